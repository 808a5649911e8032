#pragma once

#include "data/Dialect.h"

namespace halvane {

// What a database file's engines (SQLite, Access) answer alike: a writer
// holds the whole file, so no rows are held apart and no holder is named,
// and an update gives nothing back and binds no lists.
class FileDialect : public Dialect {
public:
    std::optional<QString> keyedLookups() const override { return std::nullopt; }
    std::optional<QString> updateGiving(const QString&) const override { return std::nullopt; }
    std::optional<QString> rowsOfLists(const QStringList&) const override { return std::nullopt; }
    QVariant boundList(const QVariantList&) const override { return {}; }
    std::optional<QString> rowsHold() const override { return std::nullopt; }
    QString rowsRelease() const override { return {}; }
    std::optional<QString> rowsHolders() const override { return std::nullopt; }
    std::optional<QString> tableHolders() const override { return std::nullopt; }
};

} // namespace halvane
