// The logins' rights the administrator's guide gives, granted on the tests' server to logins
// made for the test: with them a workstation exports and undoes and the
// set-up login makes Halvane's set-up; without one of them the command stops
// with a message naming the right, the object and the guide's section.
#include "RunSupport.h"
#include "ServerDatabase.h"
#include "UndoAnsweringYes.h"

#include "data/Database.h"
#include "workspace/SchemaWriter.h"
#include "workspace/Workspace.h"

#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

// The guide's statements for a workstation's login, "clerk" there, on
// Kelvora's tables and their identity sequences, and on Halvane's schema
// once the set-up has made it.
const QStringList workstationRights{
    QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON customer, inventory, item_tracking, "
                   "cust_sales_history TO clerk"),
    QStringLiteral("GRANT USAGE ON SEQUENCE item_tracking_id_seq, cust_sales_history_id_seq TO "
                   "clerk"),
};
const QStringList workstationSetUpRights{
    QStringLiteral("GRANT USAGE ON SCHEMA halvane TO clerk"),
    QStringLiteral("GRANT SELECT, INSERT, DELETE ON halvane.exported_lines, halvane.resent_lines, "
                   "halvane.sent_corrections TO clerk"),
};
// And for the set-up login ("halvane_setup" there), beside a workstation's
// rights on Kelvora's tables.
const QString setUpRight = QStringLiteral("GRANT CREATE ON DATABASE kelvora TO clerk");

// A login of its own on the tests' server, with no right but those given it;
// dropped at the end with everything granted to it.
class ServerLogin {
public:
    explicit ServerLogin(const ServerDatabase& server)
        : m_server(server),
          m_name(QStringLiteral("clerk_") + QUuid::createUuid().toString(QUuid::Id128).left(12))
    {
        grant({QStringLiteral("CREATE ROLE clerk LOGIN")});
    }
    ~ServerLogin()
    {
        m_server.rows(QStringLiteral("DROP OWNED BY %1").arg(m_name));
        m_server.rows(QStringLiteral("DROP ROLE %1").arg(m_name));
    }
    ServerLogin(const ServerLogin&) = delete;
    ServerLogin& operator=(const ServerLogin&) = delete;

    // Runs the statements with this login in place of "clerk" and the test's
    // database in place of "kelvora"; what failed, or empty.
    QStringList grant(const QStringList& statements) const
    {
        QStringList failed;
        for (QString statement : statements) {
            statement.replace(QStringLiteral(" clerk"), QLatin1Char(' ') + m_name)
                .replace(QStringLiteral("DATABASE kelvora"),
                         QStringLiteral("DATABASE ") +
                             m_server.rows(QStringLiteral("select current_database()")).value(0));
            failed << m_server.rows(statement).filter(QStringLiteral("error: "));
        }
        return failed;
    }

    QString dataPath() const
    {
        return QStringLiteral("odbc:") + m_server.with(QStringLiteral("Uid"), m_name);
    }

private:
    const ServerDatabase& m_server;
    QString m_name;
};

// A Kelvora of its own on the tests' server, and a workspace whose Data Path
// is a login's.
struct Office {
    Office() { EXPECT_FALSE(server.connectionString().isEmpty()) << qPrintable(server.error()); }

    // The workspace on Kelvora and Halvane's set-up as the server's owner makes them.
    void makeWorkspace(const ServerLogin& login)
    {
        workspace::WorkspaceOptions options;
        options.today = saleDay();
        options.kelvoraServer = server.dataPath();
        workspace::createWorkspace(ws, options);
        useLogin(login);
    }
    void useLogin(const ServerLogin& login)
    {
        Database(stagingFile())
            .execute(QStringLiteral("update settings set DataPath = ?"), {login.dataPath()});
    }

    ProgramRun run(const QStringList& steps)
    {
        return runInProcess(QStringList{QStringLiteral("--workspace"), ws} << saleDayArguments()
                                                                           << steps);
    }
    QString stagingFile() const { return ws + QStringLiteral("/brimwell.mdb"); }
    QString count(const QString& table) const
    {
        return server.rows(QStringLiteral("select count(*) from ") + table).value(0);
    }

    ServerDatabase server;
    QTemporaryDir dir;
    QString ws = dir.filePath(QStringLiteral("ws"));
};

const QStringList itemSteps{QStringLiteral("import"), QStringLiteral("inventory"),
                            QStringLiteral("validate"), QStringLiteral("export")};
const QStringList customerSteps{QStringLiteral("customers"), QStringLiteral("export-customers"),
                                QStringLiteral("--start"), QStringLiteral("5000")};

TEST(ServerRights, AWorkstationWithTheGuidesRightsExportsAndUndoes)
{
    Office office;
    const ServerLogin clerk(office.server);
    office.makeWorkspace(clerk);
    ASSERT_EQ(clerk.grant(workstationRights + workstationSetUpRights), QStringList());

    const ProgramRun exported = office.run(customerSteps + itemSteps);
    EXPECT_EQ(exported.exitCode, finishedNeedingAttention) << qPrintable(exported.out);
    EXPECT_NE(office.count(QStringLiteral("cust_sales_history")), QStringLiteral("0"));
    EXPECT_NE(office.count(QStringLiteral("item_tracking")), QStringLiteral("0"));
    EXPECT_NE(office.count(QStringLiteral("halvane.exported_lines")), QStringLiteral("0"));

    StagingStore staging(office.stagingFile());
    for (const char* undone : {"item_tracking", "cust_sales_history"}) {
        const ScriptedOperator op = undoLastExportAnsweringYes(staging);
        EXPECT_TRUE(
            op.boxTexts().value(op.boxTexts().size() - 1).startsWith(QStringLiteral("Undid ")))
            << qPrintable(op.boxTexts().join(QLatin1Char('\n')));
        EXPECT_EQ(office.count(QLatin1String(undone)), QStringLiteral("0"));
    }
    EXPECT_EQ(office.count(QStringLiteral("halvane.exported_lines")), QStringLiteral("0"));
}

const char* const kelvoraSection = "Kelvora on a database server";
const char* const setUpSection = "Halvane's set-up on the server";

void expectToldOf(const QString& shown, const char* lacks, const char* section)
{
    EXPECT_TRUE(shown.contains(QStringLiteral(" lacks %1 (").arg(QLatin1String(lacks))))
        << qPrintable(shown);
    EXPECT_TRUE(shown.contains(QStringLiteral("Ask whoever looks after the server to grant it, "
                                              "showing them the section \"%1\" of Halvane's "
                                              "administrator's guide (docs/administrator.md)")
                                   .arg(QLatin1String(section))))
        << qPrintable(shown);
}

TEST(ServerRights, AWorkstationLackingOneOfThemIsToldWhichAndWhomToAsk)
{
    struct Case {
        const char* revoked;
        const char* stoppedStep; // the step that stops, or "undo"
        const char* lacks;
        const char* section;
    };
    const Case cases[] = {
        {"REVOKE SELECT ON customer FROM clerk", "validate",
         "SELECT, INSERT, UPDATE and DELETE on the table customer", kelvoraSection},
        {"REVOKE UPDATE ON inventory FROM clerk", "export",
         "SELECT, INSERT, UPDATE and DELETE on the table inventory", kelvoraSection},
        {"REVOKE USAGE ON SCHEMA halvane FROM clerk", "export", "USAGE on the schema halvane",
         setUpSection},
        {"REVOKE INSERT ON halvane.exported_lines FROM clerk", "export",
         "SELECT, INSERT and DELETE on the table exported_lines", setUpSection},
        {"REVOKE DELETE ON item_tracking FROM clerk", "undo",
         "SELECT, INSERT, UPDATE and DELETE on the table item_tracking", kelvoraSection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.revoked);
        Office office;
        const ServerLogin clerk(office.server);
        office.makeWorkspace(clerk);
        ASSERT_EQ(clerk.grant(workstationRights + workstationSetUpRights), QStringList());
        const bool undoing = qstrcmp(c.stoppedStep, "undo") == 0;
        if (undoing) {
            const ProgramRun exported = office.run(itemSteps);
            ASSERT_EQ(exported.exitCode, finishedNeedingAttention) << qPrintable(exported.out);
        }
        ASSERT_EQ(clerk.grant({QLatin1String(c.revoked)}), QStringList());
        const QString before = office.count(QStringLiteral("item_tracking"));

        QString shown;
        if (undoing) {
            // The window's command runner shows what the undo throws.
            try {
                StagingStore staging(office.stagingFile());
                undoLastExportAnsweringYes(staging);
                ADD_FAILURE() << "undone";
            } catch (const Failure& failure) {
                shown = failure.description();
            }
        } else {
            const ProgramRun stopped = office.run(itemSteps);
            EXPECT_EQ(stopped.exitCode, 1) << qPrintable(stopped.out);
            EXPECT_TRUE(
                stopped.out.contains(QStringLiteral("(%1)").arg(QLatin1String(c.stoppedStep))))
                << qPrintable(stopped.out);
            shown = stopped.out;
        }
        expectToldOf(shown, c.lacks, c.section);
        EXPECT_EQ(office.count(QStringLiteral("item_tracking")), before);
    }
}

TEST(ServerRights, TheSetUpLoginMakesHalvanesSetUpAndAWorkstationsIsToldItCannot)
{
    Office office;
    QTemporaryDir other;
    office.ws = makeWorkspace(other, QStringLiteral("ws"));
    workspace::createKelvoraOnServer(office.server.dataPath());

    const ServerLogin clerk(office.server);
    ASSERT_EQ(clerk.grant(workstationRights), QStringList());
    office.useLogin(clerk);
    const ProgramRun refused = office.run({QStringLiteral("setup-server")});
    EXPECT_EQ(refused.exitCode, 1) << qPrintable(refused.out);
    expectToldOf(
        refused.out,
        qPrintable(QStringLiteral("CREATE on the database ") +
                   office.server.rows(QStringLiteral("select current_database()")).value(0)),
        setUpSection);

    const ServerLogin setUp(office.server);
    ASSERT_EQ(setUp.grant(workstationRights + QStringList{setUpRight}), QStringList());
    office.useLogin(setUp);
    const ProgramRun made = office.run({QStringLiteral("setup-server")});
    EXPECT_EQ(made.exitCode, 0) << qPrintable(made.out);
    EXPECT_EQ(office.count(QStringLiteral("halvane.exported_lines")), QStringLiteral("0"));
    // The workstations' rights on it can be granted now.
    EXPECT_EQ(clerk.grant(workstationSetUpRights), QStringList());
}

} // namespace
