#pragma once

#include "data/Database.h"
#include "data/Statement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <utility>

namespace halvane {

// The member types a column is read into. A null reads as 0 or as empty text;
// a QVariant member keeps the engine's value as it is, null included.
template <typename Value>
concept ColumnValue = std::same_as<Value, qint64> || std::same_as<Value, double> ||
    std::same_as<Value, QString> || std::same_as<Value, QVariant>;

template <ColumnValue Value> Value columnValue(const QVariant& value);

template <> qint64 columnValue<qint64>(const QVariant& value);
template <> double columnValue<double>(const QVariant& value);
template <> QString columnValue<QString>(const QVariant& value);
template <> QVariant columnValue<QVariant>(const QVariant& value);

// "select a, b, ... rest".
QString selectText(const QStringList& columns, const QString& rest);

// The columns a Row is read from, each named beside the member it fills, so
// that what is selected and where it lands come from one list and cannot
// drift apart.
template <typename Row> class RowColumns {
public:
    struct Column {
        template <ColumnValue Value>
        Column(const char* name, Value Row::*member)
            : name(QString::fromLatin1(name)), read([member](Row& row, const QVariant& value) {
                  row.*member = columnValue<Value>(value);
              })
        {
        }

        // A column read into a member of a part of the row.
        template <typename Part, ColumnValue Value>
        Column(const char* name, Part Row::*part, Value Part::*member)
            : name(QString::fromLatin1(name)),
              read([part, member](Row& row, const QVariant& value) {
                  (row.*part).*member = columnValue<Value>(value);
              })
        {
        }

        QString name;
        std::function<void(Row&, const QVariant&)> read;
    };

    RowColumns(std::initializer_list<Column> columns) : m_columns(columns) {}

    QStringList names() const
    {
        QStringList names;
        for (const Column& column : m_columns)
            names.append(column.name);
        return names;
    }

    // The row at the query's position, selected with names() from its column
    // first on (a select may hold several rows side by side).
    Row read(const Statement& query, int first = 0) const
    {
        Row row{};
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            m_columns[i].read(row, query.value(first + int(i)));
        return row;
    }

private:
    QList<Column> m_columns;
};

// Calls visit with every row of "select <columns> rest" in the order the
// engine gives them, holding one row at a time. rest is the fixed
// from/where/order text; values are bound to its placeholders.
template <typename Row, typename Visit>
void forEachRow(Database& database, const RowColumns<Row>& columns, const QString& rest,
                Visit&& visit, const QVariantList& values = {})
{
    Statement query = database.prepare(selectText(columns.names(), rest)).run(values);
    while (query.next())
        visit(columns.read(query));
}

// Every row of "select <columns> rest", as forEachRow gives them.
template <typename Row>
QList<Row> readRows(Database& database, const RowColumns<Row>& columns, const QString& rest,
                    const QVariantList& values = {})
{
    QList<Row> rows;
    forEachRow(
        database, columns, rest, [&rows](Row&& row) { rows.append(std::move(row)); }, values);
    return rows;
}

} // namespace halvane
