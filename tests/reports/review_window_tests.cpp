#include "ReportFixture.h"
#include "app/qbviewCust.h"
#include "core/Errors.h"
#include "data/Database.h"
#include "reports/EditLists.h"
#include "reports/PreparedReport.h"
#include "reports/ReportPrinter.h"
#include "workspace/SchemaWriter.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

using namespace halvane;
using namespace halvane::testing;

namespace {

class ReviewWindowTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        addCustomer(QStringLiteral("Zinc Co"), QStringLiteral("Dayton"));
        addCustomer(QStringLiteral("Acme"), QStringLiteral("Erie"));
        addCustomer(QStringLiteral("Midway Farm"), QStringLiteral("Columbus"));
    }

    void open()
    {
        window = std::make_unique<qbviewCust>(staging->database(), session.settings, op, nullptr);
        window->show();
        grid = window->findChild<QTableView*>(QStringLiteral("DBGrid1"));
        ASSERT_NE(grid, nullptr);
    }

    QPushButton* button(const QString& name) const { return window->findChild<QPushButton*>(name); }

    // The five shown columns of every grid row, in screen order.
    QList<QStringList> gridRows() const
    {
        QList<QStringList> result;
        const QHeaderView* header = grid->horizontalHeader();
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            QStringList cells;
            for (int visual = 0; visual < header->count(); ++visual) {
                const int column = header->logicalIndex(visual);
                if (!grid->isColumnHidden(column))
                    cells << grid->model()->index(row, column).data().toString();
            }
            result << cells;
        }
        return result;
    }

    QStringList storedNames()
    {
        QStringList names;
        for (const QStringList& row :
             rows(QStringLiteral("select c_name from QB_Customers order by id")))
            names << row.first();
        return names;
    }

    // The grid cell of the customer named name in the shown column number shown.
    QModelIndex cell(const QString& name, int shown) const
    {
        const QHeaderView* header = grid->horizontalHeader();
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (grid->model()->index(row, header->logicalIndex(0)).data().toString() == name)
                return grid->model()->index(row, header->logicalIndex(shown));
        }
        return {};
    }

    std::unique_ptr<qbviewCust> window;
    QTableView* grid = nullptr;
};

} // namespace

TEST_F(ReviewWindowTest, ShowsTheStagedCustomersByNameInFiveCaptionedColumns)
{
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("View Customers for Export"));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowSystemMenuHint);

    QStringList captions;
    const QHeaderView* header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!grid->isColumnHidden(column))
            captions << grid->model()->headerData(column, Qt::Horizontal).toString();
    }
    EXPECT_EQ(captions, (QStringList{"Name", "Primary Address", "City", "State", "Zip"}));
    EXPECT_EQ(gridRows(),
              (QList<QStringList>{{"Acme", "1 Main St", "Erie", "IL", "62701"},
                                  {"Midway Farm", "1 Main St", "Columbus", "IL", "62701"},
                                  {"Zinc Co", "1 Main St", "Dayton", "IL", "62701"}}));

    // The grid fills the upper part; OK and Print List sit side by side beneath it.
    const QRect ok = button(QStringLiteral("Command1"))->geometry();
    const QRect print = button(QStringLiteral("Command2"))->geometry();
    EXPECT_EQ(button(QStringLiteral("Command1"))->text(), QStringLiteral("OK"));
    EXPECT_EQ(button(QStringLiteral("Command2"))->text(), QStringLiteral("Print List"));
    EXPECT_GT(ok.top(), grid->geometry().bottom());
    EXPECT_EQ(ok.top(), print.top());
    EXPECT_LT(ok.right(), print.left());
    EXPECT_TRUE(window->rect().contains(print));
}

TEST_F(ReviewWindowTest, NamesAreInTheOrderOfThePrintedList)
{
    for (const char* name : {"zinc works", "Éclair", "Beta Ltd", "acme", "Alpha"})
        addCustomer(QString::fromUtf8(name));
    open();
    QStringList shown;
    for (const QStringList& row : gridRows())
        shown << row.first();
    EXPECT_EQ(shown, (QStringList{"acme", "Acme", "Alpha", "Beta Ltd", "Éclair", "Midway Farm",
                                  "Zinc Co", "zinc works"}));

    QStringList printed;
    for (const ReportLine& line : prepareReport(customerListReport, QString()).lines) {
        if (line.kind == ReportLine::Kind::Detail)
            printed << line.cells.first();
    }
    EXPECT_EQ(printed, shown);
}

TEST_F(ReviewWindowTest, ALongListIsInOrderFromTopToBottom)
{
    // More rows than the engine hands over at once.
    constexpr int customers = 600;
    exec(QStringLiteral("begin"));
    for (int n = customers; n > 3; --n)
        addCustomer(QStringLiteral("Customer %1").arg(n, 3, 10, QLatin1Char('0')));
    exec(QStringLiteral("commit"));
    open();
    const QList<QStringList> shown = gridRows();
    ASSERT_EQ(shown.size(), customers);
    const QStringList names{shown.at(0).first(), shown.at(1).first(),
                            shown.at(customers - 3).first(), shown.at(customers - 2).first()};
    EXPECT_EQ(names, (QStringList{"Acme", "Customer 004", "Customer 600", "Midway Farm"}));
}

TEST_F(ReviewWindowTest, AnEditedCellIsStoredAtOnce)
{
    open();
    QAbstractItemModelTester tester(grid->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QModelIndex city = cell(QStringLiteral("Acme"), 2);
    ASSERT_TRUE(city.isValid());
    grid->setCurrentIndex(city);
    grid->edit(city);
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Akron"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the grid commits a finished edit from its event loop

    EXPECT_EQ(rows(QStringLiteral("select c_city from QB_Customers where c_name = 'Acme'")),
              (QList<QStringList>{{"Akron"}}));
    EXPECT_EQ(count(QStringLiteral("QB_Customers")), 3);
    EXPECT_TRUE(op.boxes().isEmpty());
}

TEST_F(ReviewWindowTest, DeleteRemovesTheSelectedRowsAtOnceAndNothingElse)
{
    open();
    QAbstractItemModelTester tester(grid->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A cell chosen chooses its row.
    grid->setCurrentIndex(cell(QStringLiteral("Acme"), 1));
    grid->selectionModel()->select(cell(QStringLiteral("Zinc Co"), 3),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(storedNames(), QStringList{"Midway Farm"});
    EXPECT_EQ(gridRows(),
              (QList<QStringList>{{"Midway Farm", "1 Main St", "Columbus", "IL", "62701"}}));
    EXPECT_TRUE(op.boxes().isEmpty());
}

TEST_F(ReviewWindowTest, DeleteRemovesEveryRowSelectedByTheKeyboardOrTheRowSelectors)
{
    const auto stageMore = [this] {
        for (int n = 1; n <= 22; ++n)
            addCustomer(QStringLiteral("Customer %1").arg(n, 2, 10, QLatin1Char('0')));
    };
    struct Case {
        const char* gesture;
        std::function<void(QTableView*)> chooseFirstRow;
    };
    const Case cases[] = {
        {"a cell",
         [](QTableView* grid) {
             const QModelIndex city =
                 grid->model()->index(0, grid->horizontalHeader()->logicalIndex(2));
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                               grid->visualRect(city).center());
         }},
        {"a row selector",
         [](QTableView* grid) {
             QHeaderView* selectors = grid->verticalHeader();
             QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {},
                               QPoint(2, selectors->sectionViewportPosition(0) + 2));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        stageMore();
        open();
        ASSERT_EQ(grid->model()->rowCount(), 25);
        c.chooseFirstRow(grid);
        for (int row = 1; row < 24; ++row)
            QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_EQ(storedNames(), QStringList{"Zinc Co"});
        EXPECT_TRUE(op.boxes().isEmpty());
        window.reset();
        exec(QStringLiteral("delete from QB_Customers where c_name <> 'Zinc Co'"));
        addCustomer(QStringLiteral("Acme"), QStringLiteral("Erie"));
        addCustomer(QStringLiteral("Midway Farm"), QStringLiteral("Columbus"));
    }
}

TEST_F(ReviewWindowTest, SaysHowManyCustomersItDeletedAndEdited)
{
    addCustomer(QStringLiteral("Twin Oaks"));
    open();
    EXPECT_EQ(window->changesSummary(), QStringLiteral("No customer deleted or edited."));
    // Two edits of one customer are one customer edited; a customer edited and
    // then deleted is only deleted.
    ASSERT_TRUE(grid->model()->setData(cell(QStringLiteral("Acme"), 2), QStringLiteral("Lima")));
    ASSERT_TRUE(grid->model()->setData(cell(QStringLiteral("Acme"), 3), QStringLiteral("OH")));
    ASSERT_TRUE(grid->model()->setData(cell(QStringLiteral("Zinc Co"), 2), QStringLiteral("Troy")));
    EXPECT_EQ(window->changesSummary(), QStringLiteral("2 customers edited."));
    window->deleteRows({cell(QStringLiteral("Zinc Co"), 0).row()});
    window->deleteRows({cell(QStringLiteral("Twin Oaks"), 0).row()});
    EXPECT_EQ(window->changesSummary(), QStringLiteral("2 customers deleted, 1 customer edited."));
}

TEST_F(ReviewWindowTest, DeletingOneOfTwoIdenticalRowsLeavesTheOther)
{
    addCustomer(QStringLiteral("Twin Oaks"));
    addCustomer(QStringLiteral("Twin Oaks"));
    open();
    grid->selectRow(cell(QStringLiteral("Twin Oaks"), 0).row());
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(storedNames(), (QStringList{"Zinc Co", "Acme", "Midway Farm", "Twin Oaks"}));
    EXPECT_EQ(grid->model()->rowCount(), 4);
}

TEST_F(ReviewWindowTest, TheContextMenuDeletesTheRowUnderThePointer)
{
    open();
    const QModelIndex midway = cell(QStringLiteral("Midway Farm"), 3);
    QStringList entries;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            entries << action->text();
        menu->setActiveAction(menu->actions().first());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    emit grid->customContextMenuRequested(grid->visualRect(midway).center());
    EXPECT_EQ(entries, QStringList{"Delete Row"});
    EXPECT_EQ(storedNames(), (QStringList{"Zinc Co", "Acme"}));
}

TEST_F(ReviewWindowTest, PrintListPrintsTheTableAsStoredThroughTheWindowsOwnReport)
{
    open();
    auto* report = window->findChild<ReportPrinter*>(QStringLiteral("CrystalReport1"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->parent(), window.get());
    const QString pdf = path(QStringLiteral("customers.pdf"));
    report->setPdfOutput(pdf);
    report->setSelectionFormula(QStringLiteral("{QB_Customers.id} = 1")); // never carries over

    grid->selectRow(cell(QStringLiteral("Zinc Co"), 0).row());
    QTest::keyClick(grid, Qt::Key_Delete);
    button(QStringLiteral("Command2"))->click();

    EXPECT_EQ(report->reportFileName(), QStringLiteral("qb_CustEditList.rpt"));
    EXPECT_EQ(report->selectionFormula(), QString());
    expectPdf(pdf);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Acme")));
    EXPECT_TRUE(text.contains(QStringLiteral("Midway Farm")));
    EXPECT_FALSE(text.contains(QStringLiteral("Zinc Co")));
    EXPECT_TRUE(op.boxes().isEmpty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ReviewWindowTest, AFailedPrintIsReportedAndTheWindowStaysOpen)
{
    QFile::remove(path(QStringLiteral("qb_CustEditList.rpt")));
    open();
    button(QStringLiteral("Command2"))->click();
    EXPECT_EQ(op.boxes(), (QList<Box>{{Box::Inform, "An error occurred during printing.",
                                       "Print Error: 20501", MessageIcon::None}}));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ReviewWindowTest, AnEmptyTableOpensAnEmptyGridThatStillPrints)
{
    exec(QStringLiteral("delete from QB_Customers"));
    open();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    window->findChild<ReportPrinter*>(QStringLiteral("CrystalReport1"))
        ->setPdfOutput(path(QStringLiteral("empty.pdf")));
    button(QStringLiteral("Command2"))->click();
    expectPdf(path(QStringLiteral("empty.pdf")));
    EXPECT_TRUE(op.boxes().isEmpty());
}

TEST_F(ReviewWindowTest, OnlyOkClosesTheWindow)
{
    open();
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    button(QStringLiteral("Command1"))->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

TEST_F(ReviewWindowTest, AMissingTableStopsTheOpeningWithTheEnginesText)
{
    exec(QStringLiteral("drop table QB_Customers"));
    try {
        qbviewCust broken(staging->database(), session.settings, op, nullptr);
        ADD_FAILURE() << "the window opened";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("QB_Customers")))
            << error.description().toStdString();
    }
}

TEST_F(ReviewWindowTest, GrowsToShowMoreRowsWithItsButtonsBelowTheGrid)
{
    for (int i = 0; i < 40; ++i)
        addCustomer(QStringLiteral("Customer %1").arg(i, 2, 10, QLatin1Char('0')));
    open();
    const QSize designed = window->size();
    EXPECT_EQ(window->minimumSize(), designed);
    const auto rowsShown = [this] {
        return grid->rowAt(grid->viewport()->height() - 1) - grid->rowAt(0) + 1;
    };
    const int before = rowsShown();
    window->resize(designed + QSize(200, 300));
    EXPECT_GT(rowsShown(), before + 5);
    EXPECT_GT(grid->width(), designed.width());
    for (QPushButton* b :
         {button(QStringLiteral("Command1")), button(QStringLiteral("Command2"))}) {
        EXPECT_GT(b->y(), grid->geometry().bottom());
        EXPECT_LE(b->geometry().bottom(), window->height());
    }
}

namespace {

// The review window beside a Kelvora file that already has some of the staged customers.
class ReviewWithKelvoraTest : public ReviewWindowTest {
protected:
    void SetUp() override
    {
        ReviewWindowTest::SetUp();
        QDir(dir.path()).mkdir(QStringLiteral("kelvora"));
        workspace::createKelvoraDatabase(path(QStringLiteral("kelvora/torvex.mdb")));
        Database kelvora(path(QStringLiteral("kelvora/torvex.mdb")));
        const auto add = [&](qint64 number, const QString& name) {
            kelvora.execute(QStringLiteral("insert into customer (c_number, c_name) values (?, ?)"),
                            {number, name});
        };
        add(1013, QStringLiteral("ACME")); // as Validate compares names, letter case aside
        add(1014, QStringLiteral("Midway Farms"));
    }

    // The staged names that are shaded, each with its tool tip.
    QStringList marked() const
    {
        QStringList names;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QModelIndex name =
                grid->model()->index(row, grid->horizontalHeader()->logicalIndex(0));
            const QModelIndex city =
                grid->model()->index(row, grid->horizontalHeader()->logicalIndex(2));
            if (city.data(Qt::BackgroundRole).isValid())
                names << name.data().toString() + QStringLiteral(": ") +
                             city.data(Qt::ToolTipRole).toString();
        }
        return names;
    }

    QString note() const
    {
        return window->findChild<QLabel*>(QStringLiteral("KelvoraNote"))->text();
    }
};

} // namespace

TEST_F(ReviewWithKelvoraTest, ShadesTheCustomersKelvoraHasByNameUntilTheyAreDeletedOrRenamed)
{
    open();
    EXPECT_EQ(marked(), QStringList({"Acme: Already Kelvora customer 1013: Export Customers would "
                                     "add it again. Delete the row to leave it out."}));
    EXPECT_EQ(note(), QStringLiteral("1 shaded customer is already in Kelvora: delete it before "
                                     "Export Customers adds it again."));

    ASSERT_TRUE(
        grid->model()->setData(cell(QStringLiteral("Zinc Co"), 0), QStringLiteral("Midway Farms")));
    EXPECT_EQ(marked().size(), 2);
    EXPECT_EQ(note(), QStringLiteral("2 shaded customers are already in Kelvora: delete them "
                                     "before Export Customers adds them again."));

    window->deleteRows({cell(QStringLiteral("Acme"), 0).row()});
    window->deleteRows({cell(QStringLiteral("Midway Farms"), 0).row()});
    EXPECT_EQ(marked(), QStringList());
    EXPECT_EQ(note(), QString());
    EXPECT_EQ(storedNames(), QStringList({"Midway Farm"}));
}

TEST_F(ReviewWindowTest, WithoutKelvorasFileTheCustomersStillShowAndTheNoteSaysWhyNoneIsMarked)
{
    open();
    EXPECT_EQ(gridRows().size(), 3);
    const QString note = window->findChild<QLabel*>(QStringLiteral("KelvoraNote"))->text();
    EXPECT_TRUE(note.startsWith(QStringLiteral("Kelvora's customers could not be read, so none is "
                                               "marked: ")))
        << note.toStdString();
    EXPECT_TRUE(op.boxes().isEmpty());
}
