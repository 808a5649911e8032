#include "data/Database.h"
#include "data/FileDialect.h"

namespace halvane {

namespace {

class SqliteDialect final : public FileDialect {
public:
    Engine engine() const override { return Engine::SQLite; }

    const QString& formOf(const EngineStatement& statement) const override
    {
        return statement.sqlite;
    }

    // By default the removal of the rollback journal, which is what commits,
    // is not synced to its folder: on a file system that does not keep its
    // metadata writes in order (a network share) a power cut could roll back
    // a commit the next step already relied on, such as Kelvora's rows under
    // the journal's "exported". EXTRA syncs the folder before a commit returns.
    QStringList connectionSetup() const override
    {
        return {QStringLiteral("PRAGMA synchronous = EXTRA")};
    }
    std::optional<QString> sessionNaming() const override { return std::nullopt; }
    QVariant boundValue(const QVariant& value) const override { return value; }
    QString boundIsNull() const override { return QStringLiteral("? is null"); }

    QString hiddenKeyDefinition() const override
    {
        return QStringLiteral("id INTEGER PRIMARY KEY");
    }
    bool keyIsRowNumber() const override { return true; }
    // Never asked: SQLite cannot add a key column, and a table whose key is
    // the row number is rebuilt with it instead.
    QString hiddenKeyAddition(const QString&) const override { return {}; }
    QString insertedKeyQuery() const override
    {
        return QStringLiteral("select last_insert_rowid()");
    }
    // A row a statement costs a file next to nothing.
    int rowsPerInsert(int) const override { return 1; }
    // The driver tells the row number the insert gave.
    std::optional<QString> keyGivingInsert(const QString&, const QString&, const QString&,
                                           const QString&) const override
    {
        return std::nullopt;
    }
    std::optional<QString> rowsGivingInsert(const QString&, const QStringList&, const QString&,
                                            const QString&) const override
    {
        return std::nullopt;
    }

    // The quick check reads every page.
    std::optional<QString> integrityCheck() const override
    {
        return QStringLiteral("PRAGMA quick_check");
    }
    // ODBC's transaction begins SQLite's deferred one with the first
    // statement, so SQLite's own statement takes the lock at once, through
    // either driver.
    std::optional<QString> lockingBegin() const override
    {
        return QStringLiteral("BEGIN IMMEDIATE");
    }

    // BEGIN IMMEDIATE holds the whole file.
    std::optional<QString> tableLock(const QString&) const override { return std::nullopt; }

    bool writesFoundNumbersAtOnce() const override { return true; }
    bool indexesStagedLines() const override { return true; }
    std::optional<QString> valueIndexQuery() const override
    {
        return QStringLiteral(
            "select 1 from pragma_index_list(?) as l, pragma_index_xinfo(l.name) as x where "
            "l.partial = 0 and x.seqno = 0 and x.name = ? collate nocase and x.coll = 'BINARY'");
    }
};

} // namespace

const Dialect& sqliteDialect()
{
    static const SqliteDialect dialect;
    return dialect;
}

} // namespace halvane
