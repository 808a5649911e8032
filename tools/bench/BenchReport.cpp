#include "bench/BenchReport.h"

#include "bench/ScaleBench.h"
#include "core/Errors.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTextStream>
#include <algorithm>

namespace halvane::bench {

namespace {

constexpr int statusPaintsPerSecond = 30;

QString grouped(double value)
{
    return QLocale(QLocale::English).toString(value, 'f', 0);
}

QString fixed(double value, int decimals)
{
    return QLocale(QLocale::English).toString(value, 'f', decimals);
}

// Estimates: tenths where they still mean something.
QString roughSeconds(double value)
{
    return value >= 100 ? grouped(value) : fixed(value, 1);
}

// Two significant digits at least, so that small and large ratios both read well.
QString ratio(double value)
{
    return value >= 10 ? grouped(value) : fixed(value, 1);
}

QString megabytes(qint64 bytes)
{
    return bytes < 0 ? QStringLiteral("?") : grouped(double(bytes) / 1e6);
}

QString sizeLine(const WorkspaceFigures& workspace)
{
    QString text;
    QTextStream out(&text);
    out << "Workspace " << QDir::toNativeSeparators(workspace.dir);
    if (const auto& options = workspace.generatedWith) {
        out << ", generated in " << fixed(workspace.generationSeconds, 1)
            << " s: " << grouped(options->customers) << " customers, " << grouped(options->items)
            << " items, " << grouped(options->sales.invoices) << " invoices of "
            << options->sales.linesPerInvoice << " lines, " << grouped(options->sales.creditMemos())
            << " credit memos, seed " << options->seed;
    } else {
        out << ", reused (--keep)";
    }
    out << "\ncompany.qbxml " << fixed(workspace.companyFileBytes / 1e6, 0) << " MB; Kelvora holds "
        << grouped(workspace.kelvoraCustomers) << " customers and "
        << grouped(workspace.kelvoraItems) << " items";
    return text;
}

void writeTable(QTextStream& out, const QList<CommandFigures>& commands)
{
    out << qSetFieldWidth(24) << Qt::left << "Command" << qSetFieldWidth(10) << Qt::right << "Lines"
        << "Wall s"
        << "Lines/s" << qSetFieldWidth(14) << "QuickBooks s" << qSetFieldWidth(15)
        << "Status writes" << qSetFieldWidth(7) << "Boxes" << qSetFieldWidth(10) << "Peak MB"
        << qSetFieldWidth(0) << "\n";
    for (const CommandFigures& command : commands) {
        out << qSetFieldWidth(24) << Qt::left << command.command << qSetFieldWidth(10) << Qt::right
            << grouped(command.lines) << fixed(command.seconds, 2)
            << grouped(command.linesPerSecond()) << qSetFieldWidth(14)
            << fixed(command.quickBooksSeconds, 2) << qSetFieldWidth(15)
            << grouped(command.statusWrites) << qSetFieldWidth(7) << grouped(command.boxes)
            << qSetFieldWidth(10) << megabytes(command.peakBytes) << qSetFieldWidth(0) << "\n";
    }
    out << "QuickBooks s: the part of the wall time spent in the request processor, here the\n"
           "stand-in, which reads the company file when it changed and logs every exchange.\n"
           "Boxes: messages and questions, answered unseen. Peak MB: the whole process's\n"
           "resident memory at its highest during the command.\n";
    for (const CommandFigures& command : commands) {
        if (command.command == QLatin1String("Import Data") && command.peakPerResponseByte() > 0)
            out << command.command << " peaked at " << fixed(command.peakPerResponseByte(), 2)
                << " times its largest response (" << megabytes(command.largestResponseBytes)
                << " MB)\n";
    }
    // The check reads the same dates from QuickBooks as the import; its goal is
    // at most one and a half times the import's time.
    const auto named = [&](const char* name) {
        return std::find_if(commands.begin(), commands.end(), [&](const CommandFigures& c) {
            return c.command == QLatin1String(name);
        });
    };
    const auto import = named("Import Data");
    const auto check = named("Check QuickBooks Changes");
    if (import != commands.end() && check != commands.end() && import->seconds > 0)
        out << "Check QuickBooks Changes took " << fixed(check->seconds / import->seconds, 2)
            << " times Import Data's time over the same dates (goal: at most 1.50)\n";
}

void writeScale(QTextStream& out, const ScaleComparison& scale,
                const QList<CommandFigures>& commands)
{
    out << "Time per line (or per item, for a command that reads items, the same ones at both\n"
           "sizes) at the full size over that at a tenth of the invoices:\n";
    for (qsizetype i = 0; i < commands.size() && i < scale.commands.size(); ++i) {
        const CommandFigures& small = scale.commands[i];
        out << "  " << qSetFieldWidth(24) << Qt::left << commands[i].command << qSetFieldWidth(0)
            << fixed(perLineRatio(small, commands[i]), 2) << " (" << grouped(small.lines) << ' '
            << small.counted << " in " << fixed(small.seconds, 2) << " s, peak "
            << megabytes(small.peakBytes) << " MB)\n";
    }
}

void writeIntegrity(QTextStream& out, const IntegrityFigures& i)
{
    out << "Integrity check of Kelvora's file before an export: " << fixed(i.seconds, 3)
        << " s for " << fixed(i.fileBytes / 1e6, 1) << " MB, " << fixed(i.shareOfExport() * 100, 1)
        << " % of Export Items\n";
}

void writeMatching(QTextStream& out, const MatchingFigures& m)
{
    out << "Matching: " << ratio(m.timesFaster()) << " times faster\n"
        << "  Validate items with in-memory indexes: " << fixed(m.validateSeconds, 2) << " s for "
        << grouped(m.lines) << " lines (" << grouped(m.matchedLines)
        << " matched on customer and item)\n"
        << "  one SQL query per line for its customer and one for its item: "
        << fixed(m.referenceSeconds / m.referenceLines * 1e3, 3) << " ms a line, about "
        << roughSeconds(m.referenceScaledSeconds()) << " s for all lines\n"
        << "  (" << grouped(m.referenceLines) << " lines timed and scaled; lookups only, nothing "
        << "written; found " << grouped(m.referenceCustomersFound) << " customers and "
        << grouped(m.referenceItemsFound) << " items)\n";
}

void writeMatchMemory(QTextStream& out, const MatchMemoryFigures& m)
{
    out << "Remembered matches: Validate items " << fixed(m.overhead() * 100, 1)
        << " % slower with " << grouped(m.matches) << " of them\n"
        << "  none: " << fixed(m.withoutSeconds, 2) << " s, " << grouped(m.matches) << ": "
        << fixed(m.withSeconds, 2) << " s, for " << grouped(m.lines) << " lines\n";
}

void writeCommits(QTextStream& out, const CommitFigures& c)
{
    out << "Staging writes: " << ratio(c.timesFaster()) << " times faster\n"
        << "  one transaction per command (the import's writer): "
        << fixed(c.batchedPerRow() * 1e6, 1) << " us a row, " << grouped(c.batchedRows)
        << " rows in " << fixed(c.batchedSeconds, 2) << " s\n"
        << "  one commit per row: " << fixed(c.committedPerRow() * 1e3, 3) << " ms a row ("
        << grouped(c.committedRows) << " rows timed and scaled)\n"
        << "  Import Data committing each row would take about "
        << roughSeconds(c.importCommittingEachRow()) << " s instead of "
        << fixed(c.importSeconds, 1) << " s\n";
}

void writeStatusLine(QTextStream& out, const StatusLineFigures& s)
{
    // A paint every 33 ms fits 31 paints into one second.
    const bool withinLimit = s.busiestSecondRepaints <= statusPaintsPerSecond + 1;
    out << "Status line: " << ratio(s.writesPerRepaint()) << " status writes per repaint\n"
        << "  Import Data of " << grouped(s.lines)
        << " lines with the status line painted: " << fixed(s.seconds, 2) << " s, "
        << grouped(s.statusWrites) << " status writes, " << grouped(s.repaints) << " repaints\n"
        << "  = " << fixed(s.repaintsPerSecond(), 1) << " repaints a second on average, "
        << s.busiestSecondRepaints << " in the busiest second ("
        << (withinLimit ? "within" : "OVER") << " the limit of about " << statusPaintsPerSecond
        << ")\n";
}

void writeFirstPages(QTextStream& out, const QList<EditListFigures>& lists)
{
    out << qSetFieldWidth(16) << Qt::left << "Edit list" << qSetFieldWidth(10) << Qt::right
        << "Page 1 s"
        << "Peak MB" << qSetFieldWidth(0) << "\n";
    for (const EditListFigures& list : lists)
        out << qSetFieldWidth(16) << Qt::left << list.menuEntry << qSetFieldWidth(10) << Qt::right
            << fixed(list.firstPageSeconds, 2) << grouped(list.peakBytes / 1e6) << qSetFieldWidth(0)
            << "\n";
    out << "Page 1: each list opened in the preview, in a process of its own, until its first\n"
           "page is drawn; Peak: the process's high-water mark by then.\n";
}

void writeEditLists(QTextStream& out, const QList<EditListFigures>& lists)
{
    if (lists.isEmpty()) // not run
        return;
    if (lists.first().firstPageOnly)
        return writeFirstPages(out, lists);
    out << qSetFieldWidth(16) << Qt::left << "Edit list" << qSetFieldWidth(10) << Qt::right
        << "Lines"
        << "Pages"
        << "Wall s"
        << "CPU s"
        << "Peak MB"
        << "Floor s"
        << "Floor CPU"
        << "x floor"
        << "Page 1 s"
        << "Stall s" << qSetFieldWidth(0) << "\n";
    for (const EditListFigures& list : lists) {
        out << qSetFieldWidth(16) << Qt::left << list.menuEntry << qSetFieldWidth(10) << Qt::right
            << grouped(list.lines) << grouped(list.pages) << fixed(list.seconds, 2)
            << fixed(list.processorSeconds, 2) << grouped(list.peakBytes / 1e6)
            << fixed(list.floorSeconds, 2) << fixed(list.floorProcessorSeconds, 2)
            << ratio(list.timesFloor()) << fixed(list.firstPageSeconds, 2)
            << fixed(list.longestStallSeconds, 2) << qSetFieldWidth(0) << "\n";
    }
    out << "Each list printed to PDF by its menu command in a process of its own; Peak: the\n"
           "process's high-water mark. Floor: the same list read again and its texts drawn\n"
           "one line per report line, unwrapped, into a PDF writer, in the same process.\n"
           "x floor: the list's processor time over the floor's. Page 1: the list opened in the\n"
           "preview until its first page is drawn; Stall: the longest the preview then leaves\n"
           "its events waiting while it counts the pages.\n";
}

} // namespace

QString benchReport(const BenchResults& results)
{
    QString text;
    QTextStream out(&text);
    out << sizeLine(results.workspace) << "; " << results.cores << " cores\n\n";
    writeTable(out, results.commands);
    if (results.scale)
        writeScale(out, *results.scale, results.commands);
    writeIntegrity(out, results.integrity);
    out << "\nDesign choices, measured on the same data in this run:\n";
    writeMatching(out, results.matching);
    writeMatchMemory(out, results.matchMemory);
    writeCommits(out, results.commits);
    writeStatusLine(out, results.statusLine);
    out << "\n";
    writeEditLists(out, results.editLists);
    return text;
}

QJsonObject benchJson(const BenchResults& results)
{
    const WorkspaceFigures& w = results.workspace;
    QJsonObject workspace{{"dir", w.dir},
                          {"reused", !w.generatedWith.has_value()},
                          {"generationSeconds", w.generationSeconds},
                          {"companyFileBytes", w.companyFileBytes},
                          {"kelvoraCustomers", w.kelvoraCustomers},
                          {"kelvoraItems", w.kelvoraItems}};
    if (const auto& options = w.generatedWith) {
        workspace.insert("generatedWith",
                         QJsonObject{{"customers", options->customers},
                                     {"items", options->items},
                                     {"invoices", options->sales.invoices},
                                     {"linesPerInvoice", options->sales.linesPerInvoice},
                                     {"creditMemos", options->sales.creditMemos()},
                                     {"seed", qint64(options->seed)}});
    }

    QJsonArray commands;
    for (const CommandFigures& c : results.commands) {
        commands.append(QJsonObject{{"command", c.command},
                                    {"lines", c.lines},
                                    {"seconds", c.seconds},
                                    {"quickBooksSeconds", c.quickBooksSeconds},
                                    {"linesPerSecond", c.linesPerSecond()},
                                    {"statusWrites", c.statusWrites},
                                    {"peakBytes", c.peakBytes},
                                    {"largestResponseBytes", c.largestResponseBytes},
                                    {"boxes", c.boxes}});
    }

    const IntegrityFigures& i = results.integrity;
    const MatchingFigures& m = results.matching;
    const MatchMemoryFigures& r = results.matchMemory;
    const CommitFigures& c = results.commits;
    const StatusLineFigures& s = results.statusLine;
    QJsonArray editLists;
    for (const EditListFigures& e : results.editLists) {
        editLists.append(QJsonObject{{"menuEntry", e.menuEntry},
                                     {"lines", e.lines},
                                     {"pages", e.pages},
                                     {"seconds", e.seconds},
                                     {"peakBytes", e.peakBytes},
                                     {"processorSeconds", e.processorSeconds},
                                     {"floorSeconds", e.floorSeconds},
                                     {"floorProcessorSeconds", e.floorProcessorSeconds},
                                     {"timesFloor", e.timesFloor()},
                                     {"firstPageSeconds", e.firstPageSeconds},
                                     {"longestStallSeconds", e.longestStallSeconds}});
    }

    QJsonObject json{
        {"cores", results.cores},
        {"editLists", editLists},
        {"workspace", workspace},
        {"commands", commands},
        {"integrityCheck", QJsonObject{{"fileBytes", i.fileBytes},
                                       {"seconds", i.seconds},
                                       {"shareOfExportItems", i.shareOfExport()}}},
        {"matching", QJsonObject{{"lines", m.lines},
                                 {"matchedLines", m.matchedLines},
                                 {"validateSeconds", m.validateSeconds},
                                 {"referenceLines", m.referenceLines},
                                 {"referenceSeconds", m.referenceSeconds},
                                 {"referenceScaledSeconds", m.referenceScaledSeconds()},
                                 {"timesFaster", m.timesFaster()}}},
        {"matchMemory", QJsonObject{{"lines", r.lines},
                                    {"matches", r.matches},
                                    {"withoutSeconds", r.withoutSeconds},
                                    {"withSeconds", r.withSeconds},
                                    {"overhead", r.overhead()}}},
        {"stagingWrites",
         QJsonObject{{"batchedRows", c.batchedRows},
                     {"batchedSeconds", c.batchedSeconds},
                     {"committedRows", c.committedRows},
                     {"committedSeconds", c.committedSeconds},
                     {"timesFaster", c.timesFaster()},
                     {"importSeconds", c.importSeconds},
                     {"importCommittingEachRowSeconds", c.importCommittingEachRow()}}},
        {"statusLine", QJsonObject{{"lines", s.lines},
                                   {"seconds", s.seconds},
                                   {"statusWrites", s.statusWrites},
                                   {"repaints", s.repaints},
                                   {"busiestSecondRepaints", s.busiestSecondRepaints},
                                   {"repaintsPerSecond", s.repaintsPerSecond()},
                                   {"writesPerRepaint", s.writesPerRepaint()}}},
    };
    if (results.scale) {
        QJsonArray ratios;
        for (qsizetype i = 0; i < results.commands.size() && i < results.scale->commands.size();
             ++i) {
            const CommandFigures& small = results.scale->commands[i];
            ratios.append(QJsonObject{{"command", small.command},
                                      {"lines", small.lines},
                                      {"counted", small.counted},
                                      {"seconds", small.seconds},
                                      {"peakBytes", small.peakBytes},
                                      {"perLineRatio", perLineRatio(small, results.commands[i])}});
        }
        json.insert("scale", QJsonObject{{"commands", ratios}});
    }
    return json;
}

void writeJson(const QJsonObject& json, const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QJsonDocument(json).toJson()) < 0 || !file.flush())
        throw Failure(QStringLiteral("Cannot write %1: %2")
                          .arg(QDir::toNativeSeparators(filePath), file.errorString()));
}

} // namespace halvane::bench
