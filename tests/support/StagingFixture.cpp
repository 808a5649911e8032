#include "StagingFixture.h"

#include "workspace/SchemaWriter.h"

#include <QSqlRecord>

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
    Statement query =
        staging->database().prepare(QStringLiteral("select count(*) from ") + table).run();
    query.next();
    return query.value(0).toInt();
}

QList<QStringList> StagingFixture::rows(const QString& sql)
{
    return rowsOf(staging->database(), sql);
}

namespace {

// A date column of a server or an Access file gives a date and time; a date
// written alone reads as SQLite's text does.
QString shownValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().time() == QTime(0, 0))
        return value.toDateTime().date().toString(Qt::ISODate);
    return value.toString();
}

} // namespace

QList<QStringList> rowsOf(Database& database, const QString& sql)
{
    Statement query = database.prepare(sql).run();
    QList<QStringList> result;
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << shownValue(query.value(i));
        result << row;
    }
    return result;
}

} // namespace halvane::testing
