#include "data/Database.h"
#include "data/FileDialect.h"

#include <limits>

namespace halvane {

namespace {

class AccessDialect final : public FileDialect {
public:
    Engine engine() const override { return Engine::Access; }

    const QString& formOf(const EngineStatement& statement) const override
    {
        return statement.access;
    }

    QStringList connectionSetup() const override { return {}; }
    std::optional<QString> sessionNaming() const override { return std::nullopt; }
    QString boundIsNull() const override { return QStringLiteral("? is null"); }
    // Access's whole numbers are 32 bits, and its ODBC driver refuses a 64-bit
    // parameter outright; a larger value goes as a double, which Access converts
    // or refuses for the column it is meant for.
    QVariant boundValue(const QVariant& value) const override
    {
        if (value.typeId() != QMetaType::LongLong)
            return value;
        const qint64 number = value.toLongLong();
        if (number >= std::numeric_limits<qint32>::min() &&
            number <= std::numeric_limits<qint32>::max())
            return QVariant(qint32(number));
        return QVariant(double(number));
    }

    QString hiddenKeyDefinition() const override
    {
        return QStringLiteral("id COUNTER PRIMARY KEY");
    }
    bool keyIsRowNumber() const override { return false; }
    // Access names are bracketed; a name cannot hold a bracket. A table may
    // have one primary key, so the key is unique instead of primary where
    // the table had one already.
    QString hiddenKeyAddition(const QString& table) const override
    {
        return QStringLiteral("alter table [%1] add column id COUNTER constraint "
                              "[halvane_key_%1] unique")
            .arg(table);
    }
    QString insertedKeyQuery() const override { return QStringLiteral("select @@IDENTITY"); }
    // Access's insert takes one row of values.
    int rowsPerInsert(int) const override { return 1; }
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

    // Access's repair is Compact and Repair, with the file closed: damage
    // shows as the engine's fault on the first read.
    std::optional<QString> integrityCheck() const override { return std::nullopt; }
    // Access locks as it writes: a lock fails the first write, which rolls
    // back whole.
    std::optional<QString> lockingBegin() const override { return std::nullopt; }

    // Its locks are the engine's own, taken as it writes.
    std::optional<QString> tableLock(const QString&) const override { return std::nullopt; }

    bool writesFoundNumbersAtOnce() const override { return false; }
    bool indexesStagedLines() const override { return false; }
    std::optional<QString> valueIndexQuery() const override { return std::nullopt; }
};

} // namespace

const Dialect& accessDialect()
{
    static const AccessDialect dialect;
    return dialect;
}

} // namespace halvane
