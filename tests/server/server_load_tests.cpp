// Eight workstations, each a halvane-run process with its own staging file
// and QuickBooks company, export at the same moment into one Kelvora on the
// server; two pairs of them import the same company. The odd ones sell one
// half of the items, the even ones the other: each deducts from items others
// deduct from too, and from none of the other half's. Afterwards every number
// is where the journals say, once.
#include "ServerDatabase.h"
#include "UndoAnsweringYes.h"
#include "data/Database.h"
#include "data/StagingStore.h"
#include "workspace/Workstations.h"

#include <QDir>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace halvane;
using namespace halvane::testing;

namespace {

const QDate today(2026, 3, 13);
// Workstations 7 and 8 import the companies of 1 and 2: their lines are the same lines.
const QList<quint32> salesSeeds{101, 102, 103, 104, 105, 106, 101, 102};

// A sales line in Kelvora as its columns read, for comparing with a journal's.
QString lineText(const Statement& row, int first)
{
    QStringList values;
    for (int column = first; column < first + 4; ++column)
        values << row.value(column).toString();
    return values.join(QLatin1Char('|'));
}

class ServerLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server.connectionString().isEmpty()) << qPrintable(server.error());
        workspace::WorkstationsOptions options;
        options.workspace.today = today;
        options.workspace.sales.invoices = 10;
        options.workspace.sales.linesPerInvoice = 3;
        options.salesSeeds = salesSeeds;
        options.itemShares = 2;
        workstations = workspace::createWorkstations(dir.path(), server.dataPath(), options);
        kelvora = std::make_unique<Database>(server.dataPath());
        onHandBefore = onHand();
        customersBefore = kelvora->count(QStringLiteral("select count(*) from customer"));
    }

    QHash<qint64, double> onHand()
    {
        QHash<qint64, double> items;
        Statement row =
            kelvora->prepare(QStringLiteral("select item_number, inventory_onhand from inventory"))
                .run();
        while (row.next())
            items.insert(row.value(0).toLongLong(), row.value(1).toDouble());
        return items;
    }

    // Every workstation's run, started together; each one's exit code and output.
    QList<std::pair<int, QString>> runAllAtOnce(const QStringList& steps)
    {
        std::vector<std::unique_ptr<QProcess>> processes;
        for (const QString& workstation : workstations) {
            auto process = std::make_unique<QProcess>();
            process->setProcessChannelMode(QProcess::MergedChannels);
            process->start(QStringLiteral(HALVANE_RUN_PROGRAM),
                           QStringList{QStringLiteral("--workspace"), workstation,
                                       QStringLiteral("--from"),
                                       today.addDays(-40).toString(Qt::ISODate),
                                       QStringLiteral("--to"), today.toString(Qt::ISODate)} +
                               steps);
            processes.push_back(std::move(process));
        }
        QList<std::pair<int, QString>> runs;
        for (const auto& process : processes) {
            process->waitForFinished(120000);
            runs.append({process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1,
                         QString::fromUtf8(process->readAll())});
        }
        return runs;
    }

    // The exported rows of the journals, as they say Kelvora holds them.
    struct Journalled {
        QMap<qint64, QString> lines;           // by Kelvora row key
        QHash<QString, QList<int>> quickBooks; // the workstations each QuickBooks line went from
        QList<QSet<qint64>> items;             // each workstation's, by its position
        QList<qint64> customerNumbers;
        QStringList unsettled;
    };

    Journalled journalled()
    {
        Journalled found;
        for (int i = 0; i < workstations.size(); ++i) {
            Database staging(QDir(workstations[i]).filePath(QStringLiteral("brimwell.mdb")));
            Statement state =
                staging
                    .prepare(QStringLiteral(
                        "select State from Export_Journal where State in ('pending', 'undoing')"))
                    .run();
            while (state.next())
                found.unsettled << QStringLiteral("workstation %1: %2")
                                       .arg(i + 1)
                                       .arg(state.value(0).toString());
            Statement line =
                staging
                    .prepare(QStringLiteral("select t.Kelvora_Row, t.TxnLineID, t.Item_Number, "
                                            "t.C_Number, t.Invoice_Number, "
                                            "t.Quantity_Shipped from Export_Journal_Tracking t "
                                            "join Export_Journal j on j.id "
                                            "= t.Export_Id where j.State = 'exported'"))
                    .run();
            found.items << QSet<qint64>();
            while (line.next()) {
                found.items.last().insert(line.value(2).toLongLong());
                const qint64 key = line.value(0).toLongLong();
                EXPECT_FALSE(found.lines.contains(key)) << "Kelvora row " << key << " twice";
                found.lines.insert(key, lineText(line, 2));
                found.quickBooks[line.value(1).toString()] << i + 1;
            }
            Statement customer =
                staging
                    .prepare(QStringLiteral("select c.C_Number from Export_Journal_Customers c "
                                            "join Export_Journal j on j.id "
                                            "= c.Export_Id where j.State = 'exported'"))
                    .run();
            while (customer.next())
                found.customerNumbers << customer.value(0).toLongLong();
        }
        return found;
    }

    // The journals agree with Kelvora, row for row, and every on-hand change
    // is the sum of the sales lines Kelvora holds.
    void expectJournalsAgreeWithKelvora(const Journalled& journals)
    {
        EXPECT_EQ(journals.unsettled, QStringList());
        QMap<qint64, QString> inKelvora;
        QHash<qint64, double> sold;
        Statement line =
            kelvora
                ->prepare(QStringLiteral(
                    "select id, item_number, c_number, invoice_number, quantity_shipped from "
                    "item_tracking"))
                .run();
        while (line.next()) {
            inKelvora.insert(line.value(0).toLongLong(), lineText(line, 1));
            sold[line.value(1).toLongLong()] += line.value(4).toDouble();
        }
        EXPECT_EQ(inKelvora, journals.lines);
        const QHash<qint64, double> now = onHand();
        for (auto item = onHandBefore.cbegin(); item != onHandBefore.cend(); ++item)
            EXPECT_NEAR(now.value(item.key()), item.value() - sold.value(item.key()), 1e-9)
                << "item " << item.key();
    }

    ServerDatabase server;
    QTemporaryDir dir;
    QStringList workstations;
    std::unique_ptr<Database> kelvora;
    QHash<qint64, double> onHandBefore;
    qint64 customersBefore = 0;
};

TEST_F(ServerLoadTest, EightWorkstationsExportingAtOnceLandEachNumberOnce)
{
    const QList<std::pair<int, QString>> runs =
        runAllAtOnce({QStringLiteral("import"), QStringLiteral("customers"),
                      QStringLiteral("validate"), QStringLiteral("export-customers"),
                      QStringLiteral("export"), QStringLiteral("--start"), QStringLiteral("1000")});
    for (int i = 0; i < runs.size(); ++i) {
        // 3: finished, some lines left unmatched, as on every generated workspace.
        if (runs[i].first == 0 || runs[i].first == 3)
            continue;
        // Of two workstations of one company, the one whose lines the other sent
        // between its look at the record and its own claim is refused whole.
        const bool sameCompanyAsAnother = salesSeeds.count(salesSeeds[i]) > 1;
        EXPECT_TRUE(sameCompanyAsAnother && runs[i].first == 1 &&
                    runs[i].second.contains(QStringLiteral("while it was being prepared")) &&
                    runs[i].second.contains(QStringLiteral("Nothing was written to Kelvora")))
            << "workstation " << i + 1 << " ended with " << runs[i].first << ":\n"
            << qPrintable(runs[i].second);
    }

    const Journalled journals = journalled();
    ASSERT_FALSE(journals.lines.isEmpty());
    expectJournalsAgreeWithKelvora(journals);
    // Workstations 3 and 5 (companies of their own) sell items in common,
    // none of those of 4.
    EXPECT_TRUE(journals.items[2].intersects(journals.items[4]));
    EXPECT_FALSE(journals.items[2].intersects(journals.items[3]));

    // No two workstations gave the same new customer number, and each is in Kelvora.
    const QList<qint64>& numbers = journals.customerNumbers;
    EXPECT_EQ(QSet<qint64>(numbers.begin(), numbers.end()).size(), numbers.size());
    EXPECT_EQ(kelvora->count(QStringLiteral("select count(*) from customer")),
              customersBefore + numbers.size());
    qint64 staged = 0;
    for (const QString& workstation : workstations)
        staged += Database(QDir(workstation).filePath(QStringLiteral("brimwell.mdb")))
                      .count(QStringLiteral("select count(*) from QB_Customers"));
    EXPECT_EQ(numbers.size(), staged);

    // Each QuickBooks line reached Kelvora at most once.
    QStringList sentTwice;
    for (auto line = journals.quickBooks.cbegin(); line != journals.quickBooks.cend(); ++line) {
        if (line.value().size() > 1) {
            QStringList from;
            for (int workstation : line.value())
                from << QString::number(workstation);
            sentTwice << line.key() + QStringLiteral(" from workstations ") + from.join(", ");
        }
    }
    EXPECT_TRUE(sentTwice.isEmpty()) << sentTwice.size() << " QuickBooks lines went twice:\n"
                                     << qPrintable(sentTwice.join('\n'));

    // Workstation 3 undoes its sales export; every other row stays whole.
    StagingStore staging(QDir(workstations[2]).filePath(QStringLiteral("brimwell.mdb")));
    const ScriptedOperator op = undoLastExportAnsweringYes(staging);
    EXPECT_TRUE(op.boxes().last().text.startsWith("Undid the export of items"))
        << qPrintable(op.boxes().last().text);
    const Journalled afterUndo = journalled();
    EXPECT_LT(afterUndo.lines.size(), journals.lines.size());
    for (auto line = afterUndo.lines.cbegin(); line != afterUndo.lines.cend(); ++line)
        EXPECT_EQ(journals.lines.value(line.key()), line.value());
    expectJournalsAgreeWithKelvora(afterUndo);
}

} // namespace
