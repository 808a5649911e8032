#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace halvane {

// What an insert statement of Halvane's own says of the row it adds: its
// table and, for each column it names, the position of the parameter that
// gives the column's value (none where a literal gives it). Only the simple
// form the program writes is read: "insert into T (a, b) values (?, ?)".
class InsertedColumns {
public:
    explicit InsertedColumns(const QString& sql);

    const QString& table() const { return m_table; }
    // The position among the statement's parameters of the one that gives
    // column's value; nullopt where the statement gives it none.
    std::optional<int> parameterOf(const QString& column) const;

private:
    QString m_table;
    QStringList m_columns;
    QList<std::optional<int>> m_parameters;
};

} // namespace halvane
