#include "FileFaults.h"
#include "ReportFixture.h"
#include "reports/EditLists.h"
#include "reports/PreparedReport.h"
#include "reports/ReportPrinter.h"

#include <QDir>
#include <QFile>
#include <QWidget>

using namespace halvane;
using namespace halvane::testing;

namespace {

// What a list shows, in order: each detail line by its invoice reference, or
// by its first cell where it has none.
QStringList shown(const PreparedReport& report)
{
    QStringList keys;
    for (const ReportLine& line : report.lines) {
        if (line.kind != ReportLine::Kind::Detail)
            continue;
        const auto ref = std::find_if(line.cells.begin(), line.cells.end(), [](const QString& c) {
            return c.startsWith(QStringLiteral("INV-"));
        });
        keys << (ref != line.cells.end() ? *ref : line.cells.first());
    }
    return keys;
}

const EditList& entry(const QString& menuEntry)
{
    for (const EditList& list : editLists()) {
        if (list.menuEntry == menuEntry)
            return list;
    }
    throw std::runtime_error("no edit list " + menuEntry.toStdString());
}

// Validation has matched some customers and items: Acme is customer 101,
// Bolts item 501; Zinc Co and Nuts are unknown to Kelvora.
class EditListTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        addLine(QStringLiteral("INV-11"), QStringLiteral("Acme"), QStringLiteral("Hw:Bolts"), 4,
                101, 501);
        addLine(QStringLiteral("INV-12"), QStringLiteral("Acme"), QStringLiteral("Hw:Nuts"), 2, 101,
                0);
        addLine(QStringLiteral("INV-13"), QStringLiteral("Zinc Co"), QStringLiteral("Hw:Bolts"), 1,
                0, 501);
        addLine(QStringLiteral("INV-14"), QStringLiteral("Zinc Co"), QStringLiteral("Hw:Nuts"), -3,
                0, 0);
        addInventory(QStringLiteral("Bolts"), 40, 501);
        addInventory(QStringLiteral("Nuts"), 12, 0);
        addInventory(QStringLiteral("Washers"), 0, 0);
        addCustomer(QStringLiteral("Zinc Co"));
        addCustomer(QStringLiteral("Acme"));
        addCustomer(QStringLiteral("Midway Farm"));
    }

    QWidget window;
    ReportPrinter printer{&window};
};

// The eight lists on the fixture above.
struct ListCase {
    QString menuEntry; // empty: the customer list of the review window
    QStringList rows;  // in order
    QStringList absent;
};

const QStringList lineRefs{"INV-11", "INV-12", "INV-13", "INV-14"};
const QStringList items{"Bolts", "Nuts", "Washers"};

QStringList without(const QStringList& all, const QStringList& some)
{
    QStringList rest;
    for (const QString& s : all) {
        if (!some.contains(s))
            rest << s;
    }
    return rest;
}

ListCase listCase(const QString& menuEntry, const QStringList& rows, const QStringList& universe)
{
    return {menuEntry, rows, without(universe, rows)};
}

const ListCase listCases[] = {
    listCase(QStringLiteral("mnuAll"), {"INV-11", "INV-13", "INV-12", "INV-14"}, lineRefs),
    listCase(QStringLiteral("mnuItemsFound"), {"INV-11", "INV-13"}, lineRefs),
    listCase(QStringLiteral("mnuItems"), {"INV-12", "INV-14"}, lineRefs),
    listCase(QStringLiteral("mnuAllC"), {"INV-11", "INV-12", "INV-13", "INV-14"}, lineRefs),
    listCase(QStringLiteral("mnuCust"), {"INV-13", "INV-14"}, lineRefs),
    listCase(QStringLiteral("mnuIFound"), {"Bolts"}, items),
    listCase(QStringLiteral("mnuINot"), {"Nuts", "Washers"}, items),
    listCase(QString(), {"Acme", "Midway Farm", "Zinc Co"}, {}),
};

QString fileOf(const ListCase& c)
{
    return c.menuEntry.isEmpty() ? customerListReport : entry(c.menuEntry).reportFile;
}

QString formulaOf(const ListCase& c)
{
    return c.menuEntry.isEmpty() ? QString() : entry(c.menuEntry).formula;
}

} // namespace

TEST(EditLists, SevenEntriesInMenuOrderWithTheirFilesAndFormulas)
{
    QStringList lines;
    for (const EditList& list : editLists())
        lines << list.menuEntry + QLatin1Char(' ') + list.reportFile + QLatin1Char(' ') +
                     list.formula;
    EXPECT_EQ(lines,
              (QStringList{
                  QStringLiteral("mnuAll qb_editlist_idetail.rpt "),
                  QStringLiteral("mnuItemsFound qb_editlist.rpt {Brimwell.Item_Number} <> 0"),
                  QStringLiteral("mnuItems qb_editList_nf.rpt {Brimwell.Item_Number} = 0"),
                  QStringLiteral("mnuAllC qb_editlist_cdetail.rpt "),
                  QStringLiteral("mnuCust qb_editList_CNF.rpt {Brimwell.C_Number} = 0"),
                  QStringLiteral("mnuIFound qb_inveditList.rpt {Qb_Inventory.Item_Number} <> 0"),
                  QStringLiteral("mnuINot qb_inveditList.rpt {Qb_Inventory.Item_Number} = 0"),
              }));
    EXPECT_EQ(customerListReport, QStringLiteral("qb_CustEditList.rpt"));
}

TEST_F(ReportFixture, GroupsAndCustomersReadAlphabetically)
{
    const QStringList names{"zinc works", "Éclair", "Beta Ltd", "acme", "Alpha"};
    for (qsizetype i = 0; i < names.size(); ++i) {
        addLine(QStringLiteral("INV-%1").arg(i), names[i], names[i] + QStringLiteral(":Part"), 1, 0,
                0);
        addCustomer(names[i]);
    }
    const QStringList alphabetical{"acme", "Alpha", "Beta Ltd", "Éclair", "zinc works"};
    QStringList withPart;
    for (const QString& name : alphabetical)
        withPart << name + QStringLiteral(":Part");

    struct Case {
        QString file;
        QStringList expected; // group values, or the first cells where the list has no groups
    };
    const Case cases[] = {
        {entry(QStringLiteral("mnuAllC")).reportFile, alphabetical},
        {entry(QStringLiteral("mnuCust")).reportFile, alphabetical},
        {entry(QStringLiteral("mnuAll")).reportFile, withPart},
        {entry(QStringLiteral("mnuItems")).reportFile, withPart},
        {customerListReport, alphabetical},
    };
    for (const Case& c : cases) {
        const PreparedReport report = prepareReport(c.file, QString());
        const auto kind =
            report.definition.group ? ReportLine::Kind::GroupHeading : ReportLine::Kind::Detail;
        QStringList values;
        for (const ReportLine& line : report.lines) {
            if (line.kind == kind)
                values << (line.cells.isEmpty() ? line.label.section(QStringLiteral(": "), 1)
                                                : line.cells.first());
        }
        EXPECT_EQ(values, c.expected) << c.file.toStdString();
    }
}

TEST_F(EditListTest, EachListSelectsItsRows)
{
    for (const ListCase& c : listCases) {
        SCOPED_TRACE(fileOf(c).toStdString() + " " + formulaOf(c).toStdString());
        EXPECT_EQ(shown(prepareReport(fileOf(c), formulaOf(c))), c.rows);
    }
}

TEST_F(EditListTest, TheSelectionIsPrintedInWords)
{
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("mnuAll"), QString()},
        {QStringLiteral("mnuItems"), QStringLiteral("Lines where Kelvora Item Number is 0")},
        {QStringLiteral("mnuCust"), QStringLiteral("Lines where Kelvora Customer Number is 0")},
        {QStringLiteral("mnuIFound"), QStringLiteral("Items where Kelvora Item is not 0")},
    };
    for (const auto& [menuEntry, selection] : cases) {
        const EditList& list = entry(menuEntry);
        EXPECT_EQ(prepareReport(list.reportFile, list.formula).selection, selection);
    }
}

// The two inventory lists share a report file and are still each titled for
// what they list, in the preview, on the page and in the PDF's own title.
TEST_F(EditListTest, EachListIsTitledForWhatItLists)
{
    QStringList titles;
    for (const EditList& list : editLists())
        titles << prepareReport(list.reportFile, list.formula).definition.title;
    EXPECT_EQ(titles,
              (QStringList{"Edit List: All Items (Detail)", "Edit List: Items Found",
                           "Edit List: Items Not Found", "Edit List: All Customers (Detail)",
                           "Edit List: Customers Not Found", "Edit List: Inventory Found",
                           "Edit List: Inventory Not Found"}));
    const QString pdf = path(QStringLiteral("inventory.pdf"));
    printer.setPdfOutput(pdf);
    printEditList(printer, op, entry(QStringLiteral("mnuINot")));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Edit List: Inventory Not Found")))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("validation found no Kelvora item for")))
        << qPrintable(text);
}

TEST_F(EditListTest, BeforeValidationNothingIsFound)
{
    exec(QStringLiteral("update Brimwell set C_Number = 0, Item_Number = 0"));
    exec(QStringLiteral("update QB_Inventory set Item_Number = 0"));
    EXPECT_EQ(shown(prepareReport(QStringLiteral("qb_editlist.rpt"),
                                  entry(QStringLiteral("mnuItemsFound")).formula)),
              QStringList());
    EXPECT_EQ(shown(prepareReport(QStringLiteral("qb_editList_CNF.rpt"),
                                  entry(QStringLiteral("mnuCust")).formula))
                  .size(),
              4);
    EXPECT_EQ(shown(prepareReport(QStringLiteral("qb_editList_nf.rpt"),
                                  entry(QStringLiteral("mnuItems")).formula))
                  .size(),
              4);
}

TEST_F(EditListTest, EveryListIsPrintedToItsPdf)
{
    for (const ListCase& c : listCases) {
        const QString pdf =
            path((c.menuEntry.isEmpty() ? QStringLiteral("customers") : c.menuEntry) +
                 QStringLiteral(".pdf"));
        SCOPED_TRACE(pdf.toStdString());
        printer.setPdfOutput(pdf);
        if (c.menuEntry.isEmpty())
            printList(printer, op, customerListReport, QString());
        else
            printEditList(printer, op, entry(c.menuEntry));
        expectPdf(pdf);
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1"))) << text.toStdString();
        for (const QString& ref : c.rows)
            EXPECT_TRUE(text.contains(ref)) << ref.toStdString();
        for (const QString& ref : c.absent)
            EXPECT_FALSE(text.contains(ref)) << ref.toStdString();
    }
    EXPECT_TRUE(op.boxes().isEmpty());
}

TEST_F(EditListTest, TheFormulaOfAnEarlierRunNeverCarriesOver)
{
    const QString pdf = path(QStringLiteral("list.pdf"));
    printer.setPdfOutput(pdf);
    printEditList(printer, op, entry(QStringLiteral("mnuItems")));
    EXPECT_EQ(printer.selectionFormula(), QStringLiteral("{Brimwell.Item_Number} = 0"));

    printEditList(printer, op, entry(QStringLiteral("mnuItemsFound")));
    EXPECT_EQ(printer.reportFileName(), QStringLiteral("qb_editlist.rpt"));
    EXPECT_EQ(printer.selectionFormula(), QStringLiteral("{Brimwell.Item_Number} <> 0"));
    const QString found = pdfText(pdf);
    EXPECT_TRUE(found.contains(QStringLiteral("INV-11")));
    EXPECT_FALSE(found.contains(QStringLiteral("INV-12")));

    printEditList(printer, op, entry(QStringLiteral("mnuAll")));
    EXPECT_EQ(printer.selectionFormula(), QString());
    const QString all = pdfText(pdf);
    for (const QString& ref : lineRefs)
        EXPECT_TRUE(all.contains(ref)) << ref.toStdString();
    EXPECT_TRUE(op.boxes().isEmpty());
}

struct FailedRun {
    const char* name;
    std::function<void(ReportFixture&)> arrange;
    QString file;
    QString formula;
    int number;
};

// Test listings and failures name the case instead of dumping its bytes.
static void PrintTo(const FailedRun& run, std::ostream* os)
{
    *os << run.name;
}

class FailedRunTest : public EditListTest, public ::testing::WithParamInterface<FailedRun> {};

TEST_P(FailedRunTest, ShowsOnlyItsPrintErrorNumber)
{
    const FailedRun& run = GetParam();
    const QString pdf = path(QStringLiteral("failed.pdf"));
    printer.setPdfOutput(pdf);
    run.arrange(*this);
    printList(printer, op, run.file, run.formula);
    EXPECT_EQ(op.boxes(),
              (QList<Box>{{Box::Inform, QStringLiteral("An error occurred during printing."),
                           QStringLiteral("Print Error: %1").arg(run.number), MessageIcon::None}}));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(printer.reportFileName(), run.file);
    EXPECT_EQ(printer.selectionFormula(), run.formula);
}

void unchanged(ReportFixture&) {}

INSTANTIATE_TEST_SUITE_P(
    Reports, FailedRunTest,
    ::testing::Values(FailedRun{"MissingFile",
                                [](ReportFixture& t) {
                                    QFile::remove(t.path(QStringLiteral("qb_editList_nf.rpt")));
                                },
                                QStringLiteral("qb_editList_nf.rpt"),
                                QStringLiteral("{Brimwell.Item_Number} = 0"), 20501},
                      FailedRun{"BrokenDefinition",
                                [](ReportFixture& t) {
                                    t.writeFile(QStringLiteral("qb_editlist.rpt"), "title: only");
                                },
                                QStringLiteral("qb_editlist.rpt"), QString(), 20503},
                      FailedRun{"MissingDatabase",
                                [](ReportFixture& t) {
                                    t.writeFile(QStringLiteral("qb_editlist.rpt"),
                                                "title: T\ndatabase: gone.mdb\ntable: Brimwell\n"
                                                "column: C_Name | Customer | 1 | left | text\n");
                                },
                                QStringLiteral("qb_editlist.rpt"), QString(), 20504},
                      FailedRun{"MissingTable",
                                [](ReportFixture& t) {
                                    t.exec(QStringLiteral("drop table QB_Inventory"));
                                },
                                QStringLiteral("qb_inveditList.rpt"), QString(), 20505},
                      FailedRun{"FormulaSyntax", unchanged, QStringLiteral("qb_editlist.rpt"),
                                QStringLiteral("{Brimwell.Item_Number} == 0"), 20507},
                      FailedRun{"FormulaTable", unchanged, QStringLiteral("qb_inveditList.rpt"),
                                QStringLiteral("{Brimwell.Item_Number} = 0"), 20508},
                      FailedRun{"FormulaColumn", unchanged, QStringLiteral("qb_editlist.rpt"),
                                QStringLiteral("{Brimwell.Item_No} = 0"), 20509}),
    [](const ::testing::TestParamInfo<FailedRun>& info) { return std::string(info.param.name); });

TEST_F(EditListTest, AnUnwritableDestinationIsAPrintError)
{
    printer.setPdfOutput(path(QStringLiteral("no-such-folder/list.pdf")));
    printEditList(printer, op, entry(QStringLiteral("mnuAll")));
    ASSERT_EQ(op.boxes().size(), 1);
    EXPECT_EQ(op.boxes().first().title, QStringLiteral("Print Error: 20511"));
}

TEST_F(EditListTest, AFullDiskWhileThePdfIsWrittenIsAPrintErrorAndLeavesNoFile)
{
    const QString pdf = path(QStringLiteral("list.pdf"));
    printer.setPdfOutput(pdf);
    {
        // Room for the list's scratch files, not for its fonts and pages.
        const FileSizeLimit fullDisk(8 * 1024);
        printEditList(printer, op, entry(QStringLiteral("mnuAll")));
    }
    ASSERT_EQ(op.boxes().size(), 1);
    EXPECT_EQ(op.boxes().first().title, QStringLiteral("Print Error: 20511"));
    EXPECT_EQ(op.boxes().first().text, QStringLiteral("An error occurred during printing."));
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("list.pdf*")}).isEmpty());
}

TEST_F(EditListTest, AnEmptyTableStillPrints)
{
    exec(QStringLiteral("delete from Brimwell"));
    const QString pdf = path(QStringLiteral("empty.pdf"));
    printer.setPdfOutput(pdf);
    printEditList(printer, op, entry(QStringLiteral("mnuItems")));
    EXPECT_TRUE(op.boxes().isEmpty());
    expectPdf(pdf);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("No lines to list"))) << text.toStdString();
}

TEST_F(EditListTest, ALongListRunsOverPagesWithItsHeadingsOnEach)
{
    for (int i = 0; i < 150; ++i)
        addLine(QStringLiteral("BULK-%1").arg(i, 3, 10, QLatin1Char('0')),
                QStringLiteral("Customer %1").arg(i % 7), QStringLiteral("Hw:Bolts"), 1, 0, 0);
    const QString pdf = path(QStringLiteral("long.pdf"));
    printer.setPdfOutput(pdf);
    printEditList(printer, op, entry(QStringLiteral("mnuCust")));
    expectPdf(pdf);
    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GT(pages.size(), 2);
    for (int page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE(page + 1);
        EXPECT_TRUE(pages[page].contains(QStringLiteral("Edit List: Customers Not Found")));
        EXPECT_TRUE(pages[page].contains(QStringLiteral("Description")));
        EXPECT_TRUE(pages[page].contains(QStringLiteral("Invoice")));
        EXPECT_TRUE(
            pages[page].contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages.size())));
    }
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Total: 152 lines")));
}
