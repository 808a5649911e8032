#include "TestKelvora.h"

#include "ServerDatabase.h"
#include "core/Errors.h"
#include "data/Database.h"
#include "workspace/SchemaWriter.h"

#include <QDir>
#include <QStringList>

#include <memory>
#include <vector>

namespace halvane::testing {

namespace {

// The databases newKelvora made, dropped at the end of the program.
std::vector<std::unique_ptr<ServerDatabase>>& madeOnServer()
{
    static std::vector<std::unique_ptr<ServerDatabase>> databases;
    return databases;
}

} // namespace

bool kelvoraOnServer()
{
    return !qEnvironmentVariableIsEmpty(kelvoraServerConnectionFile);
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
    auto database = std::make_unique<ServerDatabase>(kelvoraServerConnectionFile);
    if (database->connectionString().isEmpty())
        throw Failure(QStringLiteral("No Kelvora could be made on the test server: ") +
                      database->error());
    const QString dataPath = database->dataPath();
    madeOnServer().push_back(std::move(database));
    workspace::createKelvoraOnServer(dataPath);
    // As an office's administrator sets up a server once, before any export.
    workspace::setUpServerForHalvane(dataPath);
    return dataPath;
}

void dropServerKelvoras()
{
    QStringList errors;
    for (const std::unique_ptr<ServerDatabase>& database : madeOnServer()) {
        const QString error = database->drop();
        if (!error.isEmpty())
            errors << error;
    }
    madeOnServer().clear();
    if (!errors.isEmpty())
        throw Failure(errors.join(QLatin1Char('\n')));
}

} // namespace halvane::testing

namespace halvane::testing {

void stampStagedLinesWithCompany(Database& staging)
{
    if (!kelvoraOnServer())
        return;
    staging.execute(
        QStringLiteral(
            "create trigger test_company after insert on Brimwell when new.QB_Company is null "
            "begin update Brimwell set QB_Company = 'Test Company' where rowid = new.rowid; end"),
        {}, SqlFor::SqliteOnly);
}

} // namespace halvane::testing
