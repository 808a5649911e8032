#include "reports/PreparedReport.h"

#include "reports/ReportQuery.h"
#include "reports/SelectionFormula.h"

namespace halvane {

namespace {

// A column the list does not show, as its reader knows it: the staged
// Kelvora numbers the edit lists select by, or the name in words.
QString columnInWords(const QString& column)
{
    static const std::pair<QString, QString> known[] = {
        {QStringLiteral("C_Number"), QStringLiteral("Kelvora Customer Number")},
        {QStringLiteral("Item_Number"), QStringLiteral("Kelvora Item Number")},
    };
    for (const auto& [name, words] : known) {
        if (column.compare(name, Qt::CaseInsensitive) == 0)
            return words;
    }
    QString words = column;
    return words.replace(QLatin1Char('_'), QLatin1Char(' '));
}

// "Lines where Kelvora Item is not 0", naming the column by its heading when
// it is listed, else in words.
QString selectionText(const ReportDefinition& definition, const SelectionFormula& formula)
{
    const ReportColumn* column = definition.column(formula.column);
    const QString name = column ? column->heading : columnInWords(formula.column);
    QString records = definition.recordPlural;
    if (!records.isEmpty())
        records[0] = records[0].toUpper();
    return QStringLiteral("%1 where %2 %3 %4")
        .arg(records, name, comparisonWords(formula.comparison), formula.number.toString());
}

} // namespace

PreparedReport prepareReport(const QString& fileName, const QString& formula)
{
    ReportDefinition definition = readReportDefinition(fileName);
    const auto selection = parseSelectionFormula(formula);
    if (selection)
        definition.nameFor(*selection);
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
