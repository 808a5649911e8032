#include "reports/PreparedReport.h"

#include "reports/ReportQuery.h"
#include "reports/SelectionFormula.h"

namespace halvane {

namespace {

// "Lines where Kelvora Item is not 0", naming the column by its heading when
// it is listed, else by its name in words.
QString selectionText(const ReportDefinition& definition, const SelectionFormula& formula)
{
    const ReportColumn* column = definition.column(formula.column);
    QString name = formula.column;
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    QString records = definition.recordPlural;
    if (!records.isEmpty())
        records[0] = records[0].toUpper();
    return QStringLiteral("%1 where %2 %3 %4")
        .arg(records, column ? column->heading : name, comparisonWords(formula.comparison),
             formula.number.toString());
}

} // namespace

PreparedReport prepareReport(const QString& fileName, const QString& formula)
{
    ReportDefinition definition = readReportDefinition(fileName);
    const auto selection = parseSelectionFormula(formula);
    // The rows are read and sorted on a thread of their own, over a connection
    // of its own, so that a window can open and answer meanwhile.
    ReportLineList lines(definition, [definition, selection](RowSink& rows) {
        readReportRows(definition, selection, rows);
    });
    const QString selected = selection ? selectionText(definition, *selection) : QString();
    return PreparedReport{fileName, std::move(definition), selected, std::move(lines),
                          QDateTime::currentDateTime()};
}

} // namespace halvane
