#include "ReportFixture.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportError.h"
#include "reports/ReportQuery.h"
#include "workspace/ReportFiles.h"

#include <QDir>

using namespace halvane;
using namespace halvane::testing;

namespace {

const QString wellFormed = QStringLiteral(R"(# Found items
TITLE:     Edit List: Items Found
note:      Lines whose item was found.
database:  brimwell.mdb
table:     Brimwell

group:     Full_Name | Item
subtotals: yes
sort:      Invoice_Date, invoice_ref DESC
records:   line, lines
column:    Invoice_Date | Date | 10 | left | date
column:    Quantity     | Qty  | 7.5 | Right | number 2
column:    Item_Number  | Kelvora Item | 9 | center | kelvora
column:    C_Name       | Customer | 20 | left | TEXT
totals:    Quantity
)");

// A definition with everything it needs, to which one line is added.
QString minimal(const QString& extra)
{
    return QStringLiteral("title: T\ndatabase: brimwell.mdb\ntable: Brimwell\n"
                          "column: Quantity | Qty | 5 | right | number 2\n") +
           extra;
}

ReportErrorNumber failureOf(const std::function<void()>& run, QString* description = nullptr)
{
    try {
        run();
    } catch (const ReportError& error) {
        if (description)
            *description = error.description();
        return error.number();
    }
    ADD_FAILURE() << "no ReportError";
    return ReportErrorNumber{};
}

} // namespace

TEST(ReportDefinition, ReadsEveryKeyOfAWellFormedFile)
{
    ReportDefinition expected;
    expected.title = QStringLiteral("Edit List: Items Found");
    expected.note = QStringLiteral("Lines whose item was found.");
    expected.database = QStringLiteral("brimwell.mdb");
    expected.table = QStringLiteral("Brimwell");
    expected.group = ReportGroup{QStringLiteral("Full_Name"), QStringLiteral("Item"), true, {}};
    expected.sort = {{QStringLiteral("Invoice_Date"), false},
                     {QStringLiteral("invoice_ref"), true}};
    expected.recordSingular = QStringLiteral("line");
    expected.recordPlural = QStringLiteral("lines");
    expected.columns = {
        {QStringLiteral("Invoice_Date"), QStringLiteral("Date"), 10, ColumnAlignment::Left,
         ValueFormat::Date, 0},
        {QStringLiteral("Quantity"), QStringLiteral("Qty"), 7.5, ColumnAlignment::Right,
         ValueFormat::Number, 2},
        {QStringLiteral("Item_Number"), QStringLiteral("Kelvora Item"), 9, ColumnAlignment::Center,
         ValueFormat::Kelvora, 0},
        {QStringLiteral("C_Name"), QStringLiteral("Customer"), 20, ColumnAlignment::Left,
         ValueFormat::Text, 0},
    };
    expected.totals = {QStringLiteral("Quantity")};
    EXPECT_EQ(parseReportDefinition(wellFormed), expected);
}

// A group heading can show columns of its own in place of the grouped value,
// each in a column's format, text where none is given.
TEST(ReportDefinition, ReadsTheColumnsAGroupHeadingShows)
{
    const ReportDefinition d = parseReportDefinition(minimal(
        QStringLiteral("group: Export_Id | Export | Exported_At MOMENT, Quantity number 1, Note")));
    ASSERT_TRUE(d.group);
    EXPECT_EQ(d.group->column, QStringLiteral("Export_Id"));
    EXPECT_EQ(d.group->label, QStringLiteral("Export"));
    QList<std::tuple<QString, ValueFormat, int>> heading;
    for (const ReportColumn& column : d.group->heading)
        heading.append({column.name, column.format, column.decimals});
    EXPECT_EQ(heading, (QList<std::tuple<QString, ValueFormat, int>>{
                           {QStringLiteral("Exported_At"), ValueFormat::Moment, 0},
                           {QStringLiteral("Quantity"), ValueFormat::Number, 1},
                           {QStringLiteral("Note"), ValueFormat::Text, 0}}));
}

// A file serving lists of several selections names each for its own: the
// title, and the note where one is given, of the selection the program makes.
TEST(ReportDefinition, TakesTheTitleAndNoteGivenForTheSelection)
{
    const QString text =
        minimal(QStringLiteral("note: Every item.\n"
                               "selected: {Qb_Inventory.Item_Number} <> 0 | Found | Items found.\n"
                               "selected: {qb_inventory.item_number} = 0 | Not Found\n"));
    struct Case {
        const char* formula;
        const char* title;
        const char* note;
    };
    const Case cases[] = {
        {"{QB_Inventory.Item_Number} <> 0", "Found", "Items found."},
        {" {Qb_Inventory.ITEM_NUMBER}=0 ", "Not Found", "Every item."},
        {"{Qb_Inventory.Item_Number} = 1", "T", "Every item."},
        {"{Qb_Inventory.Item_Number} > 0", "T", "Every item."},
    };
    for (const Case& c : cases) {
        ReportDefinition d = parseReportDefinition(text);
        d.nameFor(*parseSelectionFormula(QString::fromLatin1(c.formula)));
        EXPECT_EQ(d.title, QString::fromLatin1(c.title)) << c.formula;
        EXPECT_EQ(d.note, QString::fromLatin1(c.note)) << c.formula;
    }
}

TEST(ReportDefinition, DefaultsWithoutOptionalKeys)
{
    const ReportDefinition d = parseReportDefinition(minimal(QString()));
    EXPECT_EQ(d.group, std::nullopt);
    EXPECT_TRUE(d.sort.isEmpty());
    EXPECT_TRUE(d.totals.isEmpty());
    EXPECT_TRUE(d.note.isEmpty());
    EXPECT_EQ(d.recordPlural, QStringLiteral("records"));
}

TEST(ReportDefinition, BrokenTextsFailAsBrokenDefinitionNamingTheLine)
{
    struct Case {
        QString text;
        QString expected; // part of the description
    };
    const Case cases[] = {
        {minimal(QStringLiteral("colour: blue")), QStringLiteral("line 5: unknown key colour")},
        {minimal(QStringLiteral("just words")), QStringLiteral("line 5: expected key: value")},
        {minimal(QStringLiteral("note:")), QStringLiteral("line 5: note has no value")},
        {minimal(QStringLiteral("title: Again")), QStringLiteral("line 5: title is given twice")},
        {QStringLiteral("database: b.mdb\ntable: T\ncolumn: a | A | 1 | left | text"),
         QStringLiteral("the key title is missing")},
        {QStringLiteral("title: T\ntable: T\ncolumn: a | A | 1 | left | text"),
         QStringLiteral("the key database is missing")},
        {QStringLiteral("title: T\ndatabase: b.mdb\ncolumn: a | A | 1 | left | text"),
         QStringLiteral("the key table is missing")},
        {QStringLiteral("title: T\ndatabase: b.mdb\ntable: T"),
         QStringLiteral("the report lists no column")},
        {minimal(QStringLiteral("column: a | A | 1 | left")),
         QStringLiteral("line 5: a column needs five fields")},
        {minimal(QStringLiteral("column:  | A | 1 | left | text")),
         QStringLiteral("line 5: the column has no name")},
        {minimal(QStringLiteral("column: a | A | 0 | left | text")),
         QStringLiteral("width \"0\" is not a positive number")},
        {minimal(QStringLiteral("column: a | A | wide | left | text")),
         QStringLiteral("width \"wide\" is not a positive number")},
        {minimal(QStringLiteral("column: a | A | nan | left | text")),
         QStringLiteral("width \"nan\" is not a positive number")},
        {minimal(QStringLiteral("column: a | A | inf | left | text")),
         QStringLiteral("width \"inf\" is not a positive number")},
        {minimal(QStringLiteral("column: a | A | 1e308 | left | text\n"
                                "column: b | B | 1e308 | left | text")),
         QStringLiteral("the column widths add up to more than a number holds")},
        {minimal(QStringLiteral("column: a | A | 1 | middle | text")),
         QStringLiteral("alignment \"middle\" is not left, center or right")},
        {minimal(QStringLiteral("column: a | A | 1 | left | money")),
         QStringLiteral("format \"money\" is not text, date, moment, number N or kelvora")},
        {minimal(QStringLiteral("column: a | A | 1 | left | number 7")),
         QStringLiteral("a number shows at most 6 decimals")},
        {minimal(QStringLiteral("group: a | b | c | d")),
         QStringLiteral("a group is written: column | label | heading columns")},
        {minimal(QStringLiteral("group: a | b | c,")),
         QStringLiteral("a heading column is missing in \"c,\"")},
        {minimal(QStringLiteral("group: a | b | c money")),
         QStringLiteral("format \"money\" is not text, date, moment, number N or kelvora")},
        {minimal(QStringLiteral("subtotals: maybe")), QStringLiteral("\"maybe\" is not yes or no")},
        {minimal(QStringLiteral("subtotals: yes")), QStringLiteral("subtotals need a group")},
        {minimal(QStringLiteral("sort: a b c")),
         QStringLiteral("sort key \"a b c\" is not: column [asc|desc]")},
        {minimal(QStringLiteral("totals: Quantity,")), QStringLiteral("a column name is missing")},
        {minimal(QStringLiteral("totals: Price")),
         QStringLiteral("the total Price is not a listed column of format number")},
        {minimal(QStringLiteral("column: C_Name | C | 1 | left | text\ntotals: C_Name")),
         QStringLiteral("the total C_Name is not a listed column of format number")},
        {minimal(QStringLiteral("records: lines")),
         QStringLiteral("records is written: singular, plural")},
        {minimal(QStringLiteral("selected: {Brimwell.C_Number} = 0")),
         QStringLiteral("selected is written: formula | title | note")},
        {minimal(QStringLiteral("selected: C_Number is 0 | Not Found")),
         QStringLiteral("\"C_Number is 0\" is no selection formula")},
        {minimal(QStringLiteral("selected:  | Not Found")),
         QStringLiteral("\"\" is no selection formula")},
    };
    for (const Case& c : cases) {
        QString description;
        EXPECT_EQ(failureOf([&] { parseReportDefinition(c.text); }, &description),
                  ReportErrorNumber::BrokenDefinition)
            << c.text.toStdString();
        EXPECT_TRUE(description.contains(c.expected))
            << description.toStdString() << " lacks " << c.expected.toStdString();
    }
}

class ReportFileTest : public ReportFixture {};

TEST_F(ReportFileTest, MissingUnreadableAndBrokenFilesHaveTheirNumbers)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.rpt")));
    writeFile(QStringLiteral("broken.rpt"), "title: T\ndatabase: brimwell.mdb\n\ncolumn: x\n");

    EXPECT_EQ(failureOf([] { readReportDefinition(QStringLiteral("absent.rpt")); }),
              ReportErrorNumber::FileNotFound);
    EXPECT_EQ(failureOf([] { readReportDefinition(QStringLiteral("folder.rpt")); }),
              ReportErrorNumber::FileUnreadable);
    QString description;
    EXPECT_EQ(failureOf([] { readReportDefinition(QStringLiteral("broken.rpt")); }, &description),
              ReportErrorNumber::BrokenDefinition);
    EXPECT_TRUE(description.contains(QStringLiteral("broken.rpt is broken: line 4:")))
        << description.toStdString();
}

TEST_F(ReportFileTest, EveryShippedDefinitionReadsTheStagingDatabase)
{
    QStringList definitions;
    for (const QString& name : workspace::reportFileNames()) {
        if (name.endsWith(QStringLiteral(".rpt")))
            definitions << name;
    }
    EXPECT_EQ(definitions.size(), 10) << definitions.join(QLatin1Char(' ')).toStdString();
    for (const QString& name : definitions) {
        SCOPED_TRACE(name.toStdString());
        const ReportDefinition definition = readReportDefinition(name);
        EXPECT_EQ(definition.database, QStringLiteral("brimwell.mdb"));
        EXPECT_NO_THROW(selectReportRows(definition, std::nullopt));
    }
}
