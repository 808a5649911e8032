#include "TestKelvora.h"

#include "core/Errors.h"
#include "data/Database.h"
#include "workspace/SchemaWriter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QUuid>

namespace halvane::testing {

namespace {

const char serverFileVariable[] = "HALVANE_TEST_KELVORA_SERVER";

// The connection string to the server's own database "kelvora".
QString serverConnection()
{
    const QString path = qEnvironmentVariable(serverFileVariable);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("%1 names %2, which cannot be read (%3): start a server "
                                     "with tests/server/kelvora-server start FOLDER and name "
                                     "FOLDER/connection.")
                          .arg(QLatin1String(serverFileVariable), path, file.errorString()));
    return QString::fromUtf8(file.readAll()).trimmed();
}

QString withDatabase(QString connection, const QString& database)
{
    static const QRegularExpression attribute(QStringLiteral("(^|;)\\s*Database\\s*=[^;]*"),
                                              QRegularExpression::CaseInsensitiveOption);
    connection.remove(attribute);
    if (!connection.isEmpty() && !connection.endsWith(QLatin1Char(';')))
        connection += QLatin1Char(';');
    return connection + QStringLiteral("Database=") + database + QLatin1Char(';');
}

QStringList& madeOnServer()
{
    static QStringList names;
    return names;
}

} // namespace

bool kelvoraOnServer()
{
    return !qEnvironmentVariableIsEmpty(serverFileVariable);
}

bool numberColumnRefuses(const QVariant& value)
{
    if (!kelvoraOnServer() || value.typeId() != QMetaType::QString)
        return false;
    bool number = false;
    value.toString().toDouble(&number);
    return !number;
}

QString newKelvora(const QString& folder)
{
    if (!kelvoraOnServer()) {
        QDir().mkpath(folder);
        workspace::createKelvoraDatabase(folder + QStringLiteral("/torvex.mdb"));
        return folder;
    }
    const QString connection = serverConnection();
    // A database's name cannot be a bound value: this one holds only
    // lowercase letters, digits and '_'.
    const QString name =
        QStringLiteral("kelvora_") + QUuid::createUuid().toString(QUuid::Id128).toLower();
    {
        Database server(QStringLiteral("odbc:") + connection);
        server.execute(QStringLiteral("create database ") + name);
    }
    madeOnServer() << name;
    const QString dataPath = QStringLiteral("odbc:") + withDatabase(connection, name);
    workspace::createKelvoraOnServer(dataPath);
    // As an office's administrator sets up a server once, before any export.
    workspace::setUpServerForHalvane(dataPath);
    return dataPath;
}

void dropServerKelvoras()
{
    if (madeOnServer().isEmpty())
        return;
    Database server(QStringLiteral("odbc:") + serverConnection());
    for (const QString& name : std::as_const(madeOnServer()))
        server.execute(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    madeOnServer().clear();
}

} // namespace halvane::testing

namespace halvane::testing {

void stampStagedLinesWithCompany(Database& staging)
{
    if (!kelvoraOnServer())
        return;
    staging.sqliteQuery(QStringLiteral(
        "create trigger test_company after insert on Brimwell when new.QB_Company is null "
        "begin update Brimwell set QB_Company = 'Test Company' where rowid = new.rowid; end"));
}

} // namespace halvane::testing
