// Undo Last Export on a Kelvora on the server while another connection
// changes a row the undo has checked: the server stops the undo as a
// conflict, and the undo is tried again whole, or fails whole saying so.
#include "DatabaseSeams.h"
#include "ServerDatabase.h"
#include "StagingFixture.h"
#include "export/ExportItems.h"
#include "export/UndoLastExport.h"
#include "workspace/SchemaWriter.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <memory>
#include <optional>

using namespace halvane;
using namespace halvane::testing;

namespace {

struct ConflictCase {
    const char* name;
    // What another workstation does to the undo's row after the undo checked
    // it, each time the undo is about to take it out.
    const char* change;
    int times;
    const char* state;        // the journal's state of the export afterwards
    QList<QStringList> after; // Kelvora's sales lines and item 500's on hand afterwards
    const char* said;         // what the operator is told, in part
};

void PrintTo(const ConflictCase& c, std::ostream* os)
{
    *os << c.name;
}

class ServerUndoConflictTest : public StagingFixture,
                               public ::testing::WithParamInterface<ConflictCase> {
protected:
    void SetUp() override
    {
        StagingFixture::SetUp();
        server = std::make_unique<ServerDatabase>();
        ASSERT_FALSE(server->connectionString().isEmpty()) << qPrintable(server->error());
        workspace::createKelvoraOnServer(server->dataPath());
        workspace::setUpServerForHalvane(server->dataPath());
        kelvora = std::make_unique<Database>(server->dataPath());
        kelvora->execute("insert into customer (c_number, c_name) values (7, 'Corner Deli')");
        kelvora->execute("insert into inventory (item_number, description, inventory_onhand) "
                         "values (500, 'claw hammer', 10)");
        session.settings.PM_PATH = server->dataPath();
        session.settings.DEDUCT_SALES = true;
        session.settings.PROCESS_INVENTORY = false;

        // The other workstation: a connection of its own, outside Halvane's
        // Database, whose statements the recorder below does not see.
        other = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), otherName);
        other.setDatabaseName(server->connectionString());
        ASSERT_TRUE(other.open()) << qPrintable(other.lastError().text());
    }

    void TearDown() override
    {
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(otherName);
        kelvora.reset();
        server.reset();
    }

    // Runs change on the other connection, committed at once.
    void changeElsewhere(const QString& change)
    {
        QSqlQuery query(other);
        ASSERT_TRUE(query.exec(change)) << qPrintable(query.lastError().text());
    }

    const QString otherName = QUuid::createUuid().toString();
    std::unique_ptr<ServerDatabase> server;
    std::unique_ptr<Database> kelvora;
    QSqlDatabase other;
};

TEST_P(ServerUndoConflictTest, TriesAgainWholeOrFailsWholeSayingSo)
{
    const ConflictCase& c = GetParam();
    exec("insert into Brimwell (Invoice_Date, Invoice_Ref, C_Name, Quantity, C_Number, "
         "Item_Number, TxnID, TxnLineID, QB_Company) values ('2026-12-15', '1001', 'Corner Deli', "
         "2, 7, 500, 'TXN-1', 'L-1', 'Corner Deli Supply')");
    op.answerYes();
    op.answerNo();
    exportItems(*ctx);
    ASSERT_EQ(rowsOf(*kelvora, "select inventory_onhand from inventory"),
              (QList<QStringList>{{"8"}}));

    int changesLeft = c.times;
    std::optional<StatementRecording> recording(std::in_place, [&](const QString& sql, bool) {
        if (changesLeft > 0 && sql.startsWith("delete from item_tracking")) {
            --changesLeft;
            changeElsewhere(QString::fromLatin1(c.change));
        }
    });
    op = ScriptedOperator();
    op.answerYes();
    QString failure;
    try {
        undoLastExport(*ctx);
    } catch (const DatabaseError& error) {
        failure = error.description();
    }
    recording.reset();

    EXPECT_EQ(changesLeft, 0);
    const QString told = failure.isEmpty() ? op.boxes().last().text : failure;
    EXPECT_TRUE(told.contains(QString::fromUtf8(c.said))) << qPrintable(told);
    EXPECT_EQ(rows("select State from Export_Journal"), (QList<QStringList>{{c.state}}));
    EXPECT_EQ(rowsOf(*kelvora, "select quantity_shipped from item_tracking union all select "
                               "inventory_onhand from inventory"),
              c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Undo, ServerUndoConflictTest,
    ::testing::Values(
        ConflictCase{"row_touched_once",
                     "update item_tracking set quantity_shipped = "
                     "quantity_shipped",
                     1,
                     "undone",
                     {{"10"}},
                     "Kelvora no longer holds what it wrote."},
        ConflictCase{"row_edited_once",
                     "update item_tracking set quantity_shipped = 3",
                     1,
                     "exported",
                     {{"3"}, {"8"}},
                     "The sales line of invoice 1001 (item 500, customer 7, quantity 2) was "
                     "changed in item_tracking."},
        ConflictCase{"row_touched_at_every_try",
                     "update item_tracking set quantity_shipped = quantity_shipped",
                     4,
                     "exported",
                     {{"2"}, {"8"}},
                     "Nothing of it was kept; try again. Halvane tried it 4 times, and it was "
                     "stopped each time: other workstations are busy with the same rows, so let "
                     "a minute pass first."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
