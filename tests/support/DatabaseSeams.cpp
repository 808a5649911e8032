/*
 * Each object installs itself as the database seam for its lifetime. A recording puts back the
 * seam it found, so nested ones must end in reverse order.
 */
#include "DatabaseSeams.h"

namespace halvane::testing {

SqliteThroughOdbc::SqliteThroughOdbc(QString odbcDriver) : m_odbcDriver(std::move(odbcDriver))
{
    installDatabaseSeam(this);
}

SqliteThroughOdbc::~SqliteThroughOdbc()
{
    installDatabaseSeam(nullptr);
}

StatementRecording::StatementRecording(Recorder recorder)
    : m_recorder(std::move(recorder)), m_before(installedDatabaseSeam())
{
    installDatabaseSeam(this);
}

StatementRecording::~StatementRecording()
{
    installDatabaseSeam(m_before);
}

QString StatementRecording::sqliteOdbcDriver() const
{
    // A recording made inside a SqliteThroughOdbc thus still opens files through its driver.
    return m_before ? m_before->sqliteOdbcDriver() : QString();
}

void StatementRecording::prepared(const QString& sql, bool engineSpecific)
{
    m_recorder(sql, engineSpecific);
}

} // namespace halvane::testing
