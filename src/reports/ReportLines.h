#pragma once

#include "reports/ReportDefinition.h"
#include "reports/ReportQuery.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace halvane {

// One line of a report's body as it is printed, every value already written out.
struct ReportLine {
    enum class Kind { GroupHeading, Detail, Subtotal, Total };

    Kind kind;
    QString label;     // headings and totals: "Customer: Acme", "Total for Acme: 3 lines"
    QStringList cells; // details and totals: one text per column, blank where nothing is summed

    bool operator==(const ReportLine&) const = default;
};

// A stored value as the column shows it; null shows blank.
QString formatValue(const QVariant& value, const ReportColumn& column);

// The body of a report, written out as the rows arrive in group order: a
// heading before each group, one detail line per row, subtotals after each
// group where the definition asks for them, and a closing total that counts
// the rows.
class ReportLineArranger {
public:
    // columns: the row's columns, as the query gives them.
    ReportLineArranger(ReportDefinition definition, const QStringList& columns);
    ~ReportLineArranger();
    ReportLineArranger(const ReportLineArranger&) = delete;
    ReportLineArranger& operator=(const ReportLineArranger&) = delete;

    // Appends the lines a row brings: where its group begins, the subtotal of
    // the group before and its own heading; then its detail line.
    void add(const QVariantList& row, QList<ReportLine>& lines);
    // Appends the last group's subtotal and the total.
    void finish(QList<ReportLine>& lines);

private:
    class Totals;

    QString groupText(const QVariantList& row) const;
    // What the heading of the group the row opens shows, its value being groupText.
    QString headingText(const QVariantList& row, const QString& groupText) const;
    void closeGroup(QList<ReportLine>& lines);

    ReportDefinition m_definition;
    QList<qsizetype> m_positions;      // of the listed columns in a row
    qsizetype m_groupColumn;           // -1 without a group
    QList<qsizetype> m_headingColumns; // of the group heading's columns in a row
    std::unique_ptr<Totals> m_report;
    std::unique_ptr<Totals> m_group; // of the open group, if any
    QString m_groupValue;
    QString m_groupShown; // its heading's text
};

// The body of a report whose rows are all at hand.
QList<ReportLine> arrangeReport(const ReportDefinition& definition, const ReportTable& table);

} // namespace halvane
