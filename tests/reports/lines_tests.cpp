#include "ReportFixture.h"
#include "reports/ReportLines.h"

using namespace halvane;
using namespace halvane::testing;

namespace {

using Kind = ReportLine::Kind;

ReportColumn column(ValueFormat format, int decimals = 0)
{
    return ReportColumn{
        QStringLiteral("c"), QStringLiteral("C"), 1, ColumnAlignment::Left, format, decimals};
}

class ReportLinesTest : public ReportFixture {
protected:
    ReportDefinition definition(bool subtotals)
    {
        ReportDefinition d;
        d.title = QStringLiteral("T");
        d.columns = {column(ValueFormat::Text), column(ValueFormat::Number, 1)};
        d.columns[0].name = QStringLiteral("Ref");
        d.columns[1].name = QStringLiteral("Qty");
        d.group =
            ReportGroup{QStringLiteral("Customer"), QStringLiteral("Customer"), subtotals, {}};
        d.totals = {QStringLiteral("qty")};
        d.recordSingular = QStringLiteral("line");
        d.recordPlural = QStringLiteral("lines");
        return d;
    }

    // Rows as the query returns them: the listed columns, then the group column.
    ReportTable table{{QStringLiteral("Ref"), QStringLiteral("Qty"), QStringLiteral("Customer")},
                      {{QStringLiteral("A1"), 2.0, QStringLiteral("Acme")},
                       {QStringLiteral("A2"), 1500.26, QStringLiteral("Acme")},
                       {QStringLiteral("B1"), -1.0, QStringLiteral("Bolt Co")},
                       {QStringLiteral("N1"), 4.0, QVariant()}}};
};

} // namespace

TEST(ReportValues, EachFormatWritesItsValue)
{
    struct Case {
        QVariant value;
        ReportColumn column;
        QString expected;
    };
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Case cases[] = {
        {QStringLiteral("Acme"), column(ValueFormat::Text), QStringLiteral("Acme")},
        {QVariant(), column(ValueFormat::Text), QString()},
        {QStringLiteral("2026-03-05"), column(ValueFormat::Date), QStringLiteral("03/05/2026")},
        {QDate(2026, 12, 1), column(ValueFormat::Date), QStringLiteral("12/01/2026")},
        {QStringLiteral("soon"), column(ValueFormat::Date), QStringLiteral("soon")},
        {QVariant(), column(ValueFormat::Date), QString()},
        {1234.5, column(ValueFormat::Number, 2), QStringLiteral("1,234.50")},
        {-3, column(ValueFormat::Number, 0), QStringLiteral("-3")},
        {0, column(ValueFormat::Kelvora), QString()},
        {1042, column(ValueFormat::Kelvora), QStringLiteral("1042")},
        {QVariant(), column(ValueFormat::Kelvora), QString()},
        {QStringLiteral("2026-03-05 14:07:59"), column(ValueFormat::Moment),
         QStringLiteral("03/05/2026 14:07")},
        {QStringLiteral("2026-03-05T09:30:00"), column(ValueFormat::Moment),
         QStringLiteral("03/05/2026 09:30")},
        {QDateTime(QDate(2026, 12, 1), QTime(18, 5)), column(ValueFormat::Moment),
         QStringLiteral("12/01/2026 18:05")},
        {QStringLiteral("soon"), column(ValueFormat::Moment), QStringLiteral("soon")},
        {QVariant(), column(ValueFormat::Moment), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.value, c.column), c.expected) << c.value.toString().toStdString();
    QLocale::setDefault(QLocale::system());
}

TEST_F(ReportLinesTest, GroupsOpenWithAHeadingAndCloseWithASubtotal)
{
    const QList<ReportLine> expected{
        {Kind::GroupHeading, QStringLiteral("Customer: Acme"), {}},
        {Kind::Detail, {}, {QStringLiteral("A1"), QStringLiteral("2.0")}},
        {Kind::Detail, {}, {QStringLiteral("A2"), QStringLiteral("1,500.3")}},
        {Kind::Subtotal, QStringLiteral("Total for Acme: 2 lines"), {QString(), "1,502.3"}},
        {Kind::GroupHeading, QStringLiteral("Customer: Bolt Co"), {}},
        {Kind::Detail, {}, {QStringLiteral("B1"), QStringLiteral("-1.0")}},
        {Kind::Subtotal, QStringLiteral("Total for Bolt Co: 1 line"), {QString(), "-1.0"}},
        {Kind::GroupHeading, QStringLiteral("Customer: (blank)"), {}},
        {Kind::Detail, {}, {QStringLiteral("N1"), QStringLiteral("4.0")}},
        {Kind::Subtotal, QStringLiteral("Total for (blank): 1 line"), {QString(), "4.0"}},
        {Kind::Total, QStringLiteral("Total: 4 lines"), {QString(), "1,505.3"}},
    };
    EXPECT_EQ(arrangeReport(definition(true), table), expected);
}

// A group whose heading names columns shows them, of the group's first row
// and in their formats, in place of the grouped value, also in its subtotal.
TEST_F(ReportLinesTest, AHeadingShowsItsColumnsOfTheGroupsFirstRow)
{
    ReportDefinition d = definition(true);
    d.group->heading = {column(ValueFormat::Text), column(ValueFormat::Number, 2)};
    d.group->heading[0].name = QStringLiteral("Ref");
    d.group->heading[1].name = QStringLiteral("Qty");
    table.rows[3][0] = QVariant(); // a heading all blank
    table.rows[3][1] = QVariant();
    QStringList labels;
    for (const ReportLine& line : arrangeReport(d, table)) {
        if (line.kind != Kind::Detail)
            labels << line.label;
    }
    EXPECT_EQ(labels,
              (QStringList{"Customer: A1  2.00", "Total for A1  2.00: 2 lines",
                           "Customer: B1  -1.00", "Total for B1  -1.00: 1 line",
                           "Customer: (blank)", "Total for (blank): 1 line", "Total: 4 lines"}));
}

TEST_F(ReportLinesTest, WithoutSubtotalsOnlyTheHeadingsAndTheTotal)
{
    QList<Kind> kinds;
    for (const ReportLine& line : arrangeReport(definition(false), table))
        kinds << line.kind;
    EXPECT_EQ(kinds,
              (QList<Kind>{Kind::GroupHeading, Kind::Detail, Kind::Detail, Kind::GroupHeading,
                           Kind::Detail, Kind::GroupHeading, Kind::Detail, Kind::Total}));
}

TEST_F(ReportLinesTest, AnEmptySelectionSaysSo)
{
    table.rows.clear();
    EXPECT_EQ(arrangeReport(definition(true), table),
              (QList<ReportLine>{
                  {Kind::Total, QStringLiteral("No lines to list"), {QString(), QString()}}}));
}
