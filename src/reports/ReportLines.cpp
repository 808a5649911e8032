#include "reports/ReportLines.h"

#include "core/Dates.h"

#include <QDate>
#include <QLocale>

namespace halvane {

namespace {

QString countText(const ReportDefinition& definition, qsizetype count)
{
    return QStringLiteral("%1 %2").arg(QLocale().toString(count), count == 1
                                                                      ? definition.recordSingular
                                                                      : definition.recordPlural);
}

QString dateText(const QVariant& value)
{
    // Dates are stored as yyyy-mm-dd text or come from the engine as dates.
    const QDate date = value.typeId() == QMetaType::QString
                           ? QDate::fromString(value.toString().left(10), Qt::ISODate)
                           : value.toDate();
    return date.isValid() ? operatorDate(date) : value.toString();
}

} // namespace

QString formatValue(const QVariant& value, const ReportColumn& column)
{
    if (value.isNull())
        return {};
    switch (column.format) {
    case ValueFormat::Text:
        return value.toString();
    case ValueFormat::Date:
        return dateText(value);
    case ValueFormat::Number:
        return QLocale().toString(value.toDouble(), 'f', column.decimals);
    case ValueFormat::Kelvora: {
        const qlonglong number = value.toLongLong();
        return number == 0 ? QString() : QString::number(number);
    }
    case ValueFormat::Moment:
        return value.typeId() == QMetaType::QDateTime ? operatorMoment(value.toDateTime())
                                                      : operatorMoment(value.toString());
    }
    return {};
}

// Sums the definition's total columns over a run of rows.
class ReportLineArranger::Totals {
public:
    Totals(const ReportDefinition& definition, const QStringList& columns)
        : m_definition(definition), m_sums(definition.columns.size(), 0.0)
    {
        for (qsizetype c = 0; c < definition.columns.size(); ++c) {
            if (definition.totals.contains(definition.columns[c].name, Qt::CaseInsensitive))
                m_summed << Summed{c, columnIndex(columns, definition.columns[c].name)};
        }
    }

    void add(const QVariantList& row)
    {
        ++m_count;
        for (const Summed& s : m_summed)
            m_sums[s.column] += row.at(s.value).toDouble();
    }

    ReportLine line(ReportLine::Kind kind, const QString& caption) const
    {
        QStringList cells(m_definition.columns.size());
        for (const Summed& s : m_summed)
            cells[s.column] = formatValue(m_sums[s.column], m_definition.columns[s.column]);
        return {kind, caption + countText(m_definition, m_count), cells};
    }

    qsizetype count() const { return m_count; }

    void reset()
    {
        m_sums.fill(0.0);
        m_count = 0;
    }

private:
    struct Summed {
        qsizetype column; // in the definition
        qsizetype value;  // in a row
    };

    const ReportDefinition& m_definition;
    QList<Summed> m_summed;
    QList<double> m_sums;
    qsizetype m_count = 0;
};

ReportLineArranger::ReportLineArranger(ReportDefinition definition, const QStringList& columns)
    : m_definition(std::move(definition)),
      m_groupColumn(m_definition.group ? columnIndex(columns, m_definition.group->column) : -1),
      m_report(std::make_unique<Totals>(m_definition, columns))
{
    for (const ReportColumn& column : m_definition.columns)
        m_positions << columnIndex(columns, column.name);
    if (m_definition.group) {
        m_group = std::make_unique<Totals>(m_definition, columns);
        for (const ReportColumn& column : m_definition.group->heading)
            m_headingColumns << columnIndex(columns, column.name);
    }
}

ReportLineArranger::~ReportLineArranger() = default;

QString ReportLineArranger::groupText(const QVariantList& row) const
{
    const QVariant value = row.at(m_groupColumn);
    const ReportColumn* format = m_definition.column(m_definition.group->column);
    return format ? formatValue(value, *format) : value.toString();
}

QString ReportLineArranger::headingText(const QVariantList& row, const QString& groupText) const
{
    QStringList shown;
    for (qsizetype i = 0; i < m_headingColumns.size(); ++i) {
        const QString text =
            formatValue(row.at(m_headingColumns[i]), m_definition.group->heading[i]);
        if (!text.isEmpty())
            shown << text;
    }
    const QString text = m_headingColumns.isEmpty() ? groupText : shown.join(QStringLiteral("  "));
    return text.isEmpty() ? QStringLiteral("(blank)") : text;
}

void ReportLineArranger::closeGroup(QList<ReportLine>& lines)
{
    if (m_group->count() > 0 && m_definition.group->subtotals)
        lines << m_group->line(ReportLine::Kind::Subtotal,
                               QStringLiteral("Total for %1: ").arg(m_groupShown));
}

void ReportLineArranger::add(const QVariantList& row, QList<ReportLine>& lines)
{
    if (m_groupColumn >= 0) {
        const QString value = groupText(row);
        if (m_group->count() == 0 || value != m_groupValue) {
            closeGroup(lines);
            m_groupValue = value;
            m_group->reset();
            m_groupShown = headingText(row, value);
            const ReportGroup& group = *m_definition.group;
            lines << ReportLine{ReportLine::Kind::GroupHeading,
                                group.label.isEmpty()
                                    ? m_groupShown
                                    : group.label + QStringLiteral(": ") + m_groupShown,
                                {}};
        }
    }
    QStringList cells;
    cells.reserve(m_definition.columns.size());
    for (qsizetype c = 0; c < m_definition.columns.size(); ++c)
        cells << formatValue(row.at(m_positions[c]), m_definition.columns[c]);
    lines << ReportLine{ReportLine::Kind::Detail, {}, cells};
    m_report->add(row);
    if (m_group)
        m_group->add(row);
}

void ReportLineArranger::finish(QList<ReportLine>& lines)
{
    if (m_groupColumn >= 0)
        closeGroup(lines);
    lines << (m_report->count() == 0
                  ? ReportLine{ReportLine::Kind::Total,
                               QStringLiteral("No %1 to list").arg(m_definition.recordPlural),
                               QStringList(m_definition.columns.size())}
                  : m_report->line(ReportLine::Kind::Total, QStringLiteral("Total: ")));
}

QList<ReportLine> arrangeReport(const ReportDefinition& definition, const ReportTable& table)
{
    ReportLineArranger arranger(definition, table.columns);
    QList<ReportLine> lines;
    for (const QVariantList& row : table.rows)
        arranger.add(row, lines);
    arranger.finish(lines);
    return lines;
}

} // namespace halvane
