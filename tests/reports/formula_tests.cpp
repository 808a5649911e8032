#include "ReportFixture.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportError.h"
#include "reports/ReportQuery.h"
#include "reports/SelectionFormula.h"

using namespace halvane;
using namespace halvane::testing;

namespace {

ReportErrorNumber failureOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const ReportError& error) {
        return error.number();
    }
    ADD_FAILURE() << "no ReportError";
    return ReportErrorNumber{};
}

} // namespace

TEST(SelectionFormula, ReadsEachOperatorSpacingAndNumber)
{
    struct Case {
        QString text;
        SelectionFormula expected;
    };
    const QString b = QStringLiteral("Brimwell");
    const QString item = QStringLiteral("Item_Number");
    const Case cases[] = {
        {QStringLiteral("{Brimwell.Item_Number} = 0"), {b, item, Comparison::Equal, 0LL}},
        {QStringLiteral("{Brimwell.Item_Number} <> 0"), {b, item, Comparison::NotEqual, 0LL}},
        {QStringLiteral("{Brimwell.Item_Number} < 5"), {b, item, Comparison::Less, 5LL}},
        {QStringLiteral("{Brimwell.Item_Number} > 5"), {b, item, Comparison::Greater, 5LL}},
        {QStringLiteral("{Brimwell.Item_Number} <= 5"), {b, item, Comparison::LessOrEqual, 5LL}},
        {QStringLiteral("{Brimwell.Item_Number} >= 5"), {b, item, Comparison::GreaterOrEqual, 5LL}},
        {QStringLiteral("{Brimwell.Item_Number}<>0"), {b, item, Comparison::NotEqual, 0LL}},
        {QStringLiteral(" \t{Brimwell.Item_Number}   =\t0  "), {b, item, Comparison::Equal, 0LL}},
        {QStringLiteral("{Qb_Inventory.item_number} = -3"),
         {QStringLiteral("Qb_Inventory"), QStringLiteral("item_number"), Comparison::Equal, -3LL}},
        {QStringLiteral("{Brimwell.Quantity} > 2.5"),
         {b, QStringLiteral("Quantity"), Comparison::Greater, 2.5}},
        {QStringLiteral("{Brimwell.Quantity} > +.5"),
         {b, QStringLiteral("Quantity"), Comparison::Greater, 0.5}},
    };
    for (const Case& c : cases) {
        const auto formula = parseSelectionFormula(c.text);
        ASSERT_TRUE(formula.has_value()) << c.text.toStdString();
        EXPECT_EQ(*formula, c.expected) << c.text.toStdString();
    }
}

TEST(SelectionFormula, EmptyOrBlankSelectsEverything)
{
    EXPECT_EQ(parseSelectionFormula(QString()), std::nullopt);
    EXPECT_EQ(parseSelectionFormula(QStringLiteral("  \t ")), std::nullopt);
}

TEST(SelectionFormula, JunkIsASyntaxError)
{
    const QString junk[] = {
        QStringLiteral("Brimwell.Item_Number = 0"),
        QStringLiteral("{Brimwell.Item_Number} == 0"),
        QStringLiteral("{Brimwell.Item_Number} => 0"),
        QStringLiteral("{Brimwell.Item_Number} = zero"),
        QStringLiteral("{Brimwell.Item_Number} = '0'"),
        QStringLiteral("{Brimwell.Item_Number} = 1e3"),
        QStringLiteral("{Brimwell.Item_Number} ="),
        QStringLiteral("{Brimwell} = 0"),
        QStringLiteral("{Brimwell.Item Number} = 0"),
        QStringLiteral("{Brimwell.Item_Number} = 0 and {Brimwell.C_Number} = 0"),
        QStringLiteral("{Brimwell.Item_Number} = 0; delete from Brimwell"),
        QStringLiteral("{Brimwell.Item_Number = 0}"),
    };
    for (const QString& text : junk) {
        EXPECT_EQ(failureOf([&] { parseSelectionFormula(text); }), ReportErrorNumber::FormulaSyntax)
            << text.toStdString();
    }
}

class ReportQueryTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        addLine(QStringLiteral("R0a"), QStringLiteral("Acme"), QStringLiteral("Bolts"), 1, 0, 0);
        addLine(QStringLiteral("R5"), QStringLiteral("Acme"), QStringLiteral("Bolts"), 1, 0, 5);
        addLine(QStringLiteral("R7"), QStringLiteral("Acme"), QStringLiteral("Bolts"), 1, 0, 7);
        addLine(QStringLiteral("R0b"), QStringLiteral("Acme"), QStringLiteral("Bolts"), 1, 0, 0);
        addLine(QStringLiteral("R12"), QStringLiteral("Acme"), QStringLiteral("Bolts"), 1, 0, 12);
        definition = parseReportDefinition(
            QStringLiteral("title: T\ndatabase: brimwell.mdb\ntable: Brimwell\nsort: Invoice_Ref\n"
                           "column: Invoice_Ref | Invoice | 5 | left | text\n"));
    }

    // The references the formula selects, in order.
    QStringList refs(const QString& formula)
    {
        QStringList result;
        for (const QVariantList& row :
             selectReportRows(definition, parseSelectionFormula(formula)).rows)
            result << row.first().toString();
        return result;
    }

    ReportDefinition definition;
};

TEST_F(ReportQueryTest, EachComparisonSelectsItsRows)
{
    struct Case {
        QString formula;
        QStringList refs;
    };
    const Case cases[] = {
        {QString(), {"R0a", "R0b", "R12", "R5", "R7"}},
        {QStringLiteral("{Brimwell.Item_Number} = 0"), {"R0a", "R0b"}},
        {QStringLiteral("{Brimwell.Item_Number} <> 0"), {"R12", "R5", "R7"}},
        {QStringLiteral("{Brimwell.Item_Number} < 7"), {"R0a", "R0b", "R5"}},
        {QStringLiteral("{Brimwell.Item_Number} > 7"), {"R12"}},
        {QStringLiteral("{Brimwell.Item_Number} <= 7"), {"R0a", "R0b", "R5", "R7"}},
        {QStringLiteral("{Brimwell.Item_Number} >= 7"), {"R12", "R7"}},
        {QStringLiteral("{Brimwell.Item_Number} > 6.5"), {"R12", "R7"}},
        {QStringLiteral("{BRIMWELL.item_number} = 0"), {"R0a", "R0b"}},
        {QStringLiteral("{brimwell.ITEM_NUMBER} = -1"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refs(c.formula), c.refs) << c.formula.toStdString();
}

TEST_F(ReportQueryTest, AFormulaThatDoesNotFitTheReportFails)
{
    EXPECT_EQ(failureOf([&] { refs(QStringLiteral("{QB_Inventory.Item_Number} = 0")); }),
              ReportErrorNumber::FormulaTable);
    EXPECT_EQ(failureOf([&] { refs(QStringLiteral("{Brimwell.Item_Numbers} = 0")); }),
              ReportErrorNumber::FormulaColumn);
    EXPECT_EQ(count(QStringLiteral("Brimwell")), 5);
}

TEST_F(ReportQueryTest, UnreachableDataAndMissingNamesHaveTheirNumbers)
{
    struct Case {
        const char* change; // of the definition
        QString value;
        ReportErrorNumber expected;
    };
    writeFile(QStringLiteral("notes.mdb"), "not a database at all");
    const Case cases[] = {
        {"database", QStringLiteral("absent.mdb"), ReportErrorNumber::DataUnreachable},
        {"database", QStringLiteral("notes.mdb"), ReportErrorNumber::DataUnreachable},
        {"table", QStringLiteral("Brimwel"), ReportErrorNumber::TableMissing},
        {"column", QStringLiteral("Invoice_Number"), ReportErrorNumber::ColumnMissing},
        {"sort", QStringLiteral("Invoice_Number"), ReportErrorNumber::ColumnMissing},
        {"group", QStringLiteral("Customer"), ReportErrorNumber::ColumnMissing},
        {"heading", QStringLiteral("Customer"), ReportErrorNumber::ColumnMissing},
    };
    for (const Case& c : cases) {
        ReportDefinition changed = definition;
        const QString change = QLatin1String(c.change);
        if (change == QLatin1String("database"))
            changed.database = c.value;
        else if (change == QLatin1String("table"))
            changed.table = c.value;
        else if (change == QLatin1String("column"))
            changed.columns.first().name = c.value;
        else if (change == QLatin1String("sort"))
            changed.sort = {{c.value, false}};
        else if (change == QLatin1String("group"))
            changed.group = ReportGroup{c.value, {}, false, {}};
        else
            changed.group = ReportGroup{definition.columns.first().name,
                                        {},
                                        false,
                                        {ReportColumn{c.value, {}, 1, {}, {}, 0}}};
        EXPECT_EQ(failureOf([&] { selectReportRows(changed, std::nullopt); }), c.expected)
            << c.change << " " << c.value.toStdString();
    }
}

TEST_F(ReportQueryTest, TableAndColumnNamesMatchWithoutRegardToCase)
{
    definition.table = QStringLiteral("BRIMWELL");
    definition.columns.first().name = QStringLiteral("invoice_REF");
    definition.sort = {{QStringLiteral("INVOICE_REF"), true}};
    EXPECT_EQ(refs(QStringLiteral("{brimwell.item_number} = 0")), (QStringList{"R0b", "R0a"}));
}

// Groups run ascending unless a sort key turns the group column down, whether
// the list is read one group value at a time (by the column's index) or whole.
TEST_F(ReportQueryTest, GroupsRunAscendingUnlessTheGroupColumnIsSortedDescending)
{
    addLine(QStringLiteral("C1"), QStringLiteral("Corner"), QStringLiteral("Bolts"), 1, 0, 0);
    addLine(QStringLiteral("B1"), QStringLiteral("Baker"), QStringLiteral("Bolts"), 1, 0, 0);
    const QStringList ascending{"Acme", "Baker", "Corner"};
    const QStringList descending{"Corner", "Baker", "Acme"};
    struct Case {
        const char* sort;
        QStringList groups;
    };
    const Case cases[] = {
        {"C_Name", ascending},
        {"C_Name asc, Invoice_Ref desc", ascending},
        {"Invoice_Ref desc", ascending},
        {"C_Name desc", descending},
    };
    for (const bool indexed : {true, false}) {
        if (!indexed)
            exec(QStringLiteral("drop index Brimwell_C_Name"));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.sort) + (indexed ? ", indexed" : ", not indexed"));
            const ReportDefinition grouped = parseReportDefinition(
                QStringLiteral("title: T\ndatabase: brimwell.mdb\ntable: Brimwell\n"
                               "group: C_Name | Customer\nsort: %1\n"
                               "column: Invoice_Ref | Invoice | 5 | left | text\n")
                    .arg(QLatin1String(c.sort)));
            QStringList groups;
            for (const QVariantList& row : selectReportRows(grouped, std::nullopt).rows) {
                if (groups.isEmpty() || groups.last() != row.at(1).toString())
                    groups << row.at(1).toString();
            }
            EXPECT_EQ(groups.join(", ").toStdString(), c.groups.join(", ").toStdString());
        }
    }
}
