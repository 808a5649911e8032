#include "data/Statement.h"

#include "core/Errors.h"
#include "data/Database.h"
#include "data/EngineFault.h"

#include <QSqlError>

namespace halvane {

Statement::Statement(Database& database, const QString& sql)
    : m_database(database), m_query(database.connection())
{
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        fail();
}

void Statement::run(const QVariantList& values) &
{
    for (qsizetype i = 0; i < values.size(); ++i)
        m_query.bindValue(int(i), m_database.dialect().boundValue(values.at(i)));
    if (!m_query.exec())
        fail();
}

Statement Statement::run(const QVariantList& values) &&
{
    run(values);
    return std::move(*this);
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
    return m_database.insertedRowKey(*this);
}

void Statement::fail() const
{
    throw engineFailure(m_query.lastError(), m_database.engine(), m_database.location());
}

} // namespace halvane
