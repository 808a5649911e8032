#include "bench/ServerBench.h"

#include "core/Errors.h"
#include "data/Database.h"
#include "data/Dialect.h"
#include "data/StagingStore.h"
#include "workspace/Workstations.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>
#include <QUuid>
#include <memory>
#include <vector>

namespace halvane::bench {

namespace {

const QList<int> workstationCounts{1, 2, 4, 8};
const QString everythingFrom = QStringLiteral("1900-01-01");
const QString everythingTo = QStringLiteral("9999-12-31");

QString runProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("halvane-run"));
}

QString connectionString(const QString& given)
{
    QFile file(given);
    if (!QFileInfo(given).isFile())
        return given;
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Cannot read %1: %2").arg(given, file.errorString()));
    return QString::fromUtf8(file.readAll()).trimmed();
}

QString withDatabase(const QString& connection, const QString& database)
{
    static const QRegularExpression named(QStringLiteral("(^|;)\\s*Database\\s*=[^;]*"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString result = connection;
    if (!result.contains(named))
        return result + QStringLiteral(";Database=") + database;
    return result.replace(named, QStringLiteral("\\1Database=") + database);
}

// halvane-run in each workspace at once; the seconds from the first start to the last end.
double runAtOnce(const QStringList& workspaces, const QStringList& steps)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    QElapsedTimer timer;
    timer.start();
    for (const QString& workspace : workspaces) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(runProgram(), QStringList{QStringLiteral("--workspace"), workspace,
                                                 QStringLiteral("--from"), everythingFrom,
                                                 QStringLiteral("--to"), everythingTo} +
                                         steps);
        processes.push_back(std::move(process));
    }
    for (const auto& process : processes) {
        process->waitForFinished(-1);
        // 3: finished with lines left unmatched, as on every generated workspace.
        if (process->exitStatus() != QProcess::NormalExit ||
            (process->exitCode() != 0 && process->exitCode() != 3))
            throw Failure(
                QStringLiteral("halvane-run %1 failed:\n%2")
                    .arg(steps.join(QLatin1Char(' ')), QString::fromUtf8(process->readAll())));
    }
    return timer.nsecsElapsed() / 1e9;
}

WorkstationsFigures timedExport(const QString& kelvora, const QStringList& workspaces,
                                const QString& kelvoraLocation)
{
    for (const QString& workspace : workspaces)
        runAtOnce({workspace}, {QStringLiteral("import"), QStringLiteral("validate")});
    WorkstationsFigures figures{kelvora, int(workspaces.size())};
    figures.seconds = runAtOnce(workspaces, {QStringLiteral("export")});
    figures.lines =
        Database(kelvoraLocation).count(QStringLiteral("select count(*) from item_tracking"));
    return figures;
}

WorkstationsFigures onSqliteFile(const QString& dir, workspace::WorkspaceOptions options)
{
    options.force = true;
    workspace::createWorkspace(dir, options);
    {
        // Deducted as on the server, and nothing replaced.
        StagingStore staging(QDir(dir).filePath(QStringLiteral("brimwell.mdb")));
        Settings settings = staging.getPath();
        settings.DEDUCT_SALES = true;
        settings.PROCESS_INVENTORY = false;
        staging.saveSettings(settings);
    }
    return timedExport(QStringLiteral("SQLite file"), {dir},
                       QDir(dir).filePath(QStringLiteral("kelvora/torvex.mdb")));
}

// The floor under an export into the server: the sales lines the export
// wrote, written again through one connection as inserts of many rows, and
// one update of every item's on-hand value (one an item where the server
// binds no lists), in one transaction.
WorkstationsFigures floorOf(const QString& dataPath)
{
    Database kelvora(dataPath);
    const QStringList columns{QStringLiteral("item_number"), QStringLiteral("c_number"),
                              QStringLiteral("invoice_date"), QStringLiteral("invoice_number"),
                              QStringLiteral("quantity_shipped")};
    QList<QVariantList> rows;
    QHash<qint64, double> sold;
    Statement line =
        kelvora.prepare(QStringLiteral("select %1 from item_tracking").arg(columns.join(u", ")))
            .run();
    while (line.next()) {
        rows << QVariantList{line.value(0), line.value(1), line.value(2), line.value(3),
                             line.value(4)};
        sold[line.value(0).toLongLong()] += line.value(4).toDouble();
    }
    QElapsedTimer timer;
    timer.start();
    ImmediateWriteTransaction transaction(kelvora);
    kelvora.insertRows(QStringLiteral("item_tracking"), columns, rows);
    const Dialect& dialect = kelvora.dialect();
    if (const std::optional<QString> rows =
            dialect.rowsOfLists({QStringLiteral("integer"), QStringLiteral("double precision")})) {
        QVariantList items;
        QVariantList quantities;
        for (auto item = sold.cbegin(); item != sold.cend(); ++item) {
            items << item.key();
            quantities << item.value();
        }
        kelvora.execute(QStringLiteral("update inventory set inventory_onhand = inventory_onhand "
                                       "- d.quantity from %1 as d(item, quantity) where "
                                       "inventory.item_number = d.item")
                            .arg(*rows),
                        {dialect.boundList(items), dialect.boundList(quantities)},
                        SqlFor::ThisEngine);
    } else {
        Statement deduct = kelvora.prepare(QStringLiteral(
            "update inventory set inventory_onhand = inventory_onhand - ? where item_number = ?"));
        for (auto item = sold.cbegin(); item != sold.cend(); ++item)
            deduct.run({item.value(), item.key()});
    }
    transaction.commit();
    return {QStringLiteral("floor"), 1, rows.size(), timer.nsecsElapsed() / 1e9};
}

// The export by count workstations, each selling items none of the others
// sells; after one workstation's, the floor under it as well.
QList<WorkstationsFigures> onServer(const QString& dir, const QString& connection, int count,
                                    const workspace::WorkspaceOptions& options)
{
    const QString name =
        QStringLiteral("halvane_bench_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString server = QStringLiteral("odbc:") + connection;
    // A database's name is no value a statement can bind; this one is made here.
    Database(server).execute(QStringLiteral("create database %1").arg(name));
    const QString dataPath = QStringLiteral("odbc:") + withDatabase(connection, name);
    QList<WorkstationsFigures> figures;
    try {
        workspace::WorkstationsOptions workstations{options, {}, count};
        for (int i = 0; i < count; ++i)
            workstations.salesSeeds << options.seed + 1 + quint32(i);
        QDir(dir).removeRecursively();
        figures << timedExport(QStringLiteral("server"),
                               workspace::createWorkstations(dir, dataPath, workstations),
                               dataPath);
        if (count == 1)
            figures << floorOf(dataPath);
    } catch (const Failure&) {
        Database(server).execute(QStringLiteral("drop database if exists %1").arg(name));
        throw;
    }
    Database(server).execute(QStringLiteral("drop database if exists %1").arg(name));
    return figures;
}

QString grouped(double value)
{
    return QLocale(QLocale::English).toString(value, 'f', 0);
}

} // namespace

QList<WorkstationsFigures> benchWorkstations(const QString& dir, const QString& connection,
                                             const workspace::WorkspaceOptions& workspace)
{
    const QString server = connectionString(connection);
    QList<WorkstationsFigures> figures{
        onSqliteFile(QDir(dir).filePath(QStringLiteral("sqlite")), workspace)};
    for (int count : workstationCounts) {
        QTextStream(stderr) << "Export Items by " << count << " workstations on the server ..."
                            << Qt::endl;
        figures += onServer(QDir(dir).filePath(QStringLiteral("server-%1").arg(count)), server,
                            count, workspace);
    }
    return figures;
}

QString workstationsReport(const QList<WorkstationsFigures>& figures)
{
    QString text;
    QTextStream out(&text);
    out << "Export Items, workstations at once (halvane-run processes), deducting from on hand, "
           "each workstation items of its own; "
        << QThread::idealThreadCount() << " cores\n";
    out << qSetFieldWidth(14) << Qt::left << "Kelvora" << qSetFieldWidth(14) << Qt::right
        << "Workstations" << qSetFieldWidth(10) << "Lines"
        << "Wall s"
        << "Lines/s" << qSetFieldWidth(0) << "\n";
    for (const WorkstationsFigures& row : figures)
        out << qSetFieldWidth(14) << Qt::left << row.kelvora << qSetFieldWidth(14) << Qt::right
            << row.workstations << qSetFieldWidth(10) << grouped(row.lines)
            << QLocale(QLocale::English).toString(row.seconds, 'f', 2)
            << grouped(row.linesPerSecond()) << qSetFieldWidth(0) << "\n";
    return text;
}

} // namespace halvane::bench
