#include "data/Statement.h"

#include "core/Errors.h"
#include "data/Database.h"
#include "data/EngineFault.h"

#include <QSqlError>
#include <limits>

namespace halvane {

namespace {

// Access's whole numbers are 32 bits, and its ODBC driver refuses a 64-bit
// parameter outright; a larger value goes as a double, which Access converts
// or refuses for the column it is meant for.
QVariant boundValue(const QVariant& value, Engine engine)
{
    if (engine != Engine::Access || value.typeId() != QMetaType::LongLong)
        return value;
    const qint64 number = value.toLongLong();
    if (number >= std::numeric_limits<qint32>::min() &&
        number <= std::numeric_limits<qint32>::max())
        return QVariant(qint32(number));
    return QVariant(double(number));
}

} // namespace

Statement::Statement(Database& database, const QString& sql)
    : m_database(database), m_query(database.connection())
{
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        fail();
}

void Statement::run(const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        m_query.bindValue(int(i), boundValue(values.at(i), m_database.engine()));
    if (!m_query.exec())
        fail();
}

bool Statement::next()
{
    if (m_query.next())
        return true;
    if (m_query.lastError().isValid())
        fail();
    return false;
}

QVariant Statement::insertedRowKey()
{
    return m_database.insertedRowKey(m_query);
}

void Statement::fail() const
{
    throw engineFailure(m_query.lastError(), m_database.engine(), m_database.filePath());
}

} // namespace halvane
