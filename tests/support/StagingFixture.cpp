#include "StagingFixture.h"

#include "workspace/SchemaWriter.h"

#include <QSqlQuery>

namespace halvane::testing {

void StagingFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    Settings settings;
    settings.PM_PATH = dir.path() + QStringLiteral("/kelvora");
    workspace::createStagingDatabase(path(QStringLiteral("brimwell.mdb")), settings);
    staging = std::make_unique<StagingStore>(path(QStringLiteral("brimwell.mdb")));
    session.settings = staging->getPath();
    ctx = std::make_unique<CommandContext>(CommandContext{session, op, *staging, {}});
}

void StagingFixture::exec(const QString& sql, const QVariantList& values)
{
    staging->database().execute(sql, values);
}

int StagingFixture::count(const QString& table)
{
    QSqlQuery query = staging->database().query(QStringLiteral("select count(*) from ") + table);
    query.next();
    return query.value(0).toInt();
}

} // namespace halvane::testing
