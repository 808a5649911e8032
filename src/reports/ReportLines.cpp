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

// Sums the definition's total columns over a run of rows.
class Totals {
public:
    Totals(const ReportDefinition& definition, const ReportTable& table)
        : m_definition(definition), m_sums(definition.columns.size(), 0.0)
    {
        for (qsizetype c = 0; c < definition.columns.size(); ++c) {
            if (definition.totals.contains(definition.columns[c].name, Qt::CaseInsensitive))
                m_summed << Summed{c, table.indexOf(definition.columns[c].name)};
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
    }
    return {};
}

QList<ReportLine> arrangeReport(const ReportDefinition& definition, ReportTable table)
{
    QList<ReportLine> lines;
    const qsizetype groupColumn = definition.group ? table.indexOf(definition.group->column) : -1;
    const ReportColumn* groupFormat =
        definition.group ? definition.column(definition.group->column) : nullptr;
    auto groupText = [&](const QVariantList& row) {
        const QVariant value = row.at(groupColumn);
        return groupFormat ? formatValue(value, *groupFormat) : value.toString();
    };

    Totals report(definition, table);
    std::optional<Totals> group;
    QString groupValue;
    QString groupShown;
    auto closeGroup = [&] {
        if (group && definition.group->subtotals)
            lines << group->line(ReportLine::Kind::Subtotal,
                                 QStringLiteral("Total for %1: ").arg(groupShown));
    };

    QList<qsizetype> positions; // of the listed columns in a row
    for (const ReportColumn& column : definition.columns)
        positions << table.indexOf(column.name);
    for (QVariantList& row : table.rows) {
        if (groupColumn >= 0 && (!group || groupText(row) != groupValue)) {
            closeGroup();
            groupValue = groupText(row);
            group.emplace(definition, table);
            groupShown = groupValue.isEmpty() ? QStringLiteral("(blank)") : groupValue;
            lines << ReportLine{ReportLine::Kind::GroupHeading,
                                definition.group->label.isEmpty()
                                    ? groupShown
                                    : definition.group->label + QStringLiteral(": ") + groupShown,
                                {}};
        }
        QStringList cells;
        for (qsizetype c = 0; c < definition.columns.size(); ++c)
            cells << formatValue(row.at(positions[c]), definition.columns[c]);
        lines << ReportLine{ReportLine::Kind::Detail, {}, cells};
        report.add(row);
        if (group)
            group->add(row);
        row = QVariantList();
    }
    closeGroup();
    lines << (report.count() == 0
                  ? ReportLine{ReportLine::Kind::Total,
                               QStringLiteral("No %1 to list").arg(definition.recordPlural),
                               QStringList(definition.columns.size())}
                  : report.line(ReportLine::Kind::Total, QStringLiteral("Total: ")));
    return lines;
}

} // namespace halvane
