#pragma once

#include "data/DatabaseSeam.h"

#include <QString>
#include <functional>

namespace halvane::testing {

// While it lives, SQLite files are opened through the ODBC driver named
// (for example "SQLite3"), as an Access file is; empty: directly.
class SqliteThroughOdbc final : public DatabaseSeam {
public:
    explicit SqliteThroughOdbc(QString odbcDriver);
    ~SqliteThroughOdbc() override;
    SqliteThroughOdbc(const SqliteThroughOdbc&) = delete;
    SqliteThroughOdbc& operator=(const SqliteThroughOdbc&) = delete;

    QString sqliteOdbcDriver() const override { return m_odbcDriver; }
    void prepared(const QString&, bool) override {}

private:
    QString m_odbcDriver;
};

// While it lives, every statement prepared is passed to recorder, with
// whether it is one only its file's engine accepts; files open as they did
// before it.
class StatementRecording final : public DatabaseSeam {
public:
    using Recorder = std::function<void(const QString& sql, bool engineSpecific)>;
    explicit StatementRecording(Recorder recorder);
    ~StatementRecording() override;
    StatementRecording(const StatementRecording&) = delete;
    StatementRecording& operator=(const StatementRecording&) = delete;

    QString sqliteOdbcDriver() const override;
    void prepared(const QString& sql, bool engineSpecific) override;

private:
    Recorder m_recorder;
    DatabaseSeam* m_before;
};

} // namespace halvane::testing
