#include "reports/ReportQuery.h"

#include "data/Database.h"
#include "reports/ReportError.h"
#include "reports/SortedRows.h"

#include <QDir>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <algorithm>
#include <memory>

namespace halvane {

namespace {

std::unique_ptr<Database> openData(const QString& fileName)
{
    try {
        return std::make_unique<Database>(fileName);
    } catch (const DatabaseError& error) {
        throw ReportError(ReportErrorNumber::DataUnreachable, error.description());
    }
}

QString storedTableName(const Database& database, const QString& table)
{
    // A view reads like a table, so that a list may join tables.
    const QSqlDatabase connection = database.connection();
    for (const QString& name : connection.tables(QSql::Tables) + connection.tables(QSql::Views)) {
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return name;
    }
    throw ReportError(
        ReportErrorNumber::TableMissing,
        QStringLiteral("The table %1 is missing from %2.").arg(table, database.location()));
}

// Names reach SQL only as the database spells them in its own catalog, quoted.
class TableColumns {
public:
    TableColumns(const Database& database, const QString& table)
        : m_driver(database.connection().driver()), m_record(database.connection().record(table)),
          m_table(table)
    {
    }

    const QString& table() const { return m_table; }

    QString quotedTable() const
    {
        return m_driver->escapeIdentifier(m_table, QSqlDriver::TableName);
    }

    // The quoted column, or nullopt when the table lacks it.
    std::optional<QString> quoted(const QString& column) const
    {
        const int index = m_record.indexOf(column);
        if (index < 0)
            return std::nullopt;
        return m_driver->escapeIdentifier(m_record.fieldName(index), QSqlDriver::FieldName);
    }

    QString required(const QString& column) const
    {
        if (const auto name = quoted(column))
            return *name;
        throw ReportError(ReportErrorNumber::ColumnMissing,
                          QStringLiteral("The table %1 has no column %2.").arg(m_table, column));
    }

private:
    QSqlDriver* m_driver;
    QSqlRecord m_record;
    QString m_table;
};

// Rows read between two looks at whether they are still wanted.
constexpr qint64 rowsBetweenLooks = 1024;

// Whether the engine finds the rows of one value of column, byte for byte,
// through an index ordered by it. An engine that cannot tell is read whole.
bool indexedByValue(Database& database, const QString& table, const QString& column)
{
    const std::optional<QString> indexQuery = database.dialect().valueIndexQuery();
    return indexQuery &&
           database.prepare(*indexQuery, SqlFor::ThisEngine).run({table, column}).next();
}

// A report's statement: what it selects, from where, and the formula's condition.
struct ReportStatement {
    QString select; // "select ... from ..."
    QString formula;
    QVariantList values; // the formula's
    int width;

    // The statement, its condition and the formula's joined.
    QString where(const QString& condition) const
    {
        QStringList conditions;
        if (!condition.isEmpty())
            conditions << condition;
        if (!formula.isEmpty())
            conditions << formula;
        return conditions.isEmpty()
                   ? select
                   : select + QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    }
};

// Reads rows into sorted rows, and hands sorted rows on to the sink.
class RowReader {
public:
    explicit RowReader(RowSink& sink) : m_sink(sink) {}

    // Adds every row the query gives to rows, then ends the query; false when
    // the sink stopped wanting rows meanwhile.
    bool readInto(Statement& query, int width, SortedRows& rows) const
    {
        for (qint64 read = 1; query.next(); ++read) {
            QVariantList row;
            row.reserve(width);
            for (int i = 0; i < width; ++i)
                row << query.value(i);
            rows.add(std::move(row));
            if (read % rowsBetweenLooks == 0 && !m_sink.wanted())
                return false;
        }
        query.finish();
        return true;
    }

    // Gives the sink the rows in order; false when it wanted no more.
    bool give(SortedRows& rows) const
    {
        if (!m_sink.wanted())
            return false;
        for (QVariantList row; rows.next(row);) {
            if (!m_sink.take(std::move(row)))
                return false;
        }
        return true;
    }

private:
    RowSink& m_sink;
};

void readWhole(Database& database, const ReportStatement& statement, const QList<SortColumn>& order,
               const RowReader& reader)
{
    SortedRows rows(order);
    Statement query = database.prepare(statement.where(QString())).run(statement.values);
    if (reader.readInto(query, statement.width, rows))
        reader.give(rows);
}

// The rows of each value of the first ordering column in turn, the values in
// list order; SQLite only. ListOrder holds two values equal only where they
// are the same, so this is the order of reading the table whole.
void readByValue(Database& database, const ReportStatement& statement, const QString& column,
                 const QString& table, const QList<SortColumn>& order, const RowReader& reader)
{
    // Each value's rows are read by a statement of their own, so that no lock
    // is held while the sink takes them. A change another program commits
    // meanwhile would mix two states of the table in one list: it fails the
    // reading instead.
    Statement version = database.prepare(QStringLiteral("pragma data_version"), SqlFor::SqliteOnly);
    const auto versionNow = [&version] {
        version.run();
        version.next();
        const qint64 now = version.value(0).toLongLong();
        version.finish();
        return now;
    };
    const qint64 versionRead = versionNow();

    SortedRows values({SortColumn{0, order.first().descending}});
    // Only the values of rows the formula selects, so that no value's rows are
    // read in vain. Those the index gives, it gives by looking up every row: a
    // scan of the table finds them sooner.
    const QString distinct =
        QStringLiteral("select distinct %1 collate binary from %2").arg(column, table);
    Statement distinctValues =
        statement.formula.isEmpty()
            ? database.prepare(distinct, SqlFor::SqliteOnly).run()
            : database
                  .prepare(distinct + QStringLiteral(" not indexed where ") + statement.formula,
                           SqlFor::SqliteOnly)
                  .run(statement.values);
    if (!reader.readInto(distinctValues, 1, values))
        return;
    Statement rowsOfValue = database.prepare(
        statement.where(column + QStringLiteral(" is ? collate binary")), SqlFor::SqliteOnly);
    for (QVariantList value; values.next(value);) {
        SortedRows rows(order.mid(1));
        rowsOfValue.run(QVariantList{value.first()} + statement.values);
        if (!reader.readInto(rowsOfValue, statement.width, rows))
            return;
        if (versionNow() != versionRead)
            throw ReportError(ReportErrorNumber::DataUnreadable,
                              QStringLiteral("%1 was changed by another program while the list "
                                             "was read. Print the list again.")
                                  .arg(QDir::toNativeSeparators(database.location())));
        if (!reader.give(rows))
            return;
    }
}

// Orders rows by the group column, then by the sort keys, as an operator
// reads a list; the engines' own order is by character code (SQLite) or by
// rules of their own (Access), and the review window must agree with the page.
QList<SortColumn> listOrderOf(const ReportDefinition& definition, const QStringList& columns)
{
    QList<SortKey> keys;
    if (definition.group) {
        // Groups run ascending unless the sort keys name the group column.
        const QString& column = definition.group->column;
        const bool descending =
            std::any_of(definition.sort.begin(), definition.sort.end(), [&](const SortKey& key) {
                return key.descending && key.column.compare(column, Qt::CaseInsensitive) == 0;
            });
        keys << SortKey{column, descending};
    }
    keys << definition.sort;
    QList<SortColumn> sortColumns;
    for (const SortKey& key : keys)
        sortColumns << SortColumn{columnIndex(columns, key.column), key.descending};
    return sortColumns;
}

} // namespace

QStringList reportColumns(const ReportDefinition& definition)
{
    QStringList columns;
    for (const ReportColumn& column : definition.columns)
        columns << column.name;
    auto addUnlisted = [&](const QString& name) {
        if (!columns.contains(name, Qt::CaseInsensitive))
            columns << name;
    };
    if (definition.group) {
        addUnlisted(definition.group->column);
        for (const ReportColumn& column : definition.group->heading)
            addUnlisted(column.name);
    }
    for (const SortKey& key : definition.sort)
        addUnlisted(key.column);
    return columns;
}

qsizetype columnIndex(const QStringList& columns, const QString& column)
{
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype ReportTable::indexOf(const QString& column) const
{
    return columnIndex(columns, column);
}

void readReportRows(const ReportDefinition& definition,
                    const std::optional<SelectionFormula>& formula, RowSink& sink)
{
    if (formula && formula->table.compare(definition.table, Qt::CaseInsensitive) != 0)
        throw ReportError(ReportErrorNumber::FormulaTable,
                          QStringLiteral("The selection formula names the table %1; the report "
                                         "reads %2.")
                              .arg(formula->table, definition.table));

    const auto database = openData(definition.database);
    const TableColumns table(*database, storedTableName(*database, definition.table));

    const QStringList columns = reportColumns(definition);
    QStringList select;
    for (const QString& column : columns)
        select << table.required(column);
    ReportStatement statement{QStringLiteral("select ") + select.join(QStringLiteral(", ")) +
                                  QStringLiteral(" from ") + table.quotedTable(),
                              {},
                              {},
                              int(columns.size())};
    if (formula) {
        const auto column = table.quoted(formula->column);
        if (!column)
            throw ReportError(ReportErrorNumber::FormulaColumn,
                              QStringLiteral("The selection formula names the column %1, which "
                                             "the table %2 lacks.")
                                  .arg(formula->column, definition.table));
        statement.formula =
            *column + QLatin1Char(' ') + sqlOperator(formula->comparison) + QStringLiteral(" ?");
        statement.values << formula->number;
    }

    const QList<SortColumn> order = listOrderOf(definition, columns);
    const RowReader reader(sink);
    try {
        const QString first = order.isEmpty() ? QString() : columns.at(order.first().position);
        if (!first.isEmpty() && indexedByValue(*database, table.table(), first))
            readByValue(*database, statement, select.at(order.first().position),
                        table.quotedTable(), order, reader);
        else
            readWhole(*database, statement, order, reader);
    } catch (const DatabaseError& error) {
        throw ReportError(ReportErrorNumber::DataUnreadable, error.description());
    }
}

ReportTable selectReportRows(const ReportDefinition& definition,
                             const std::optional<SelectionFormula>& formula)
{
    struct Collected final : RowSink {
        QList<QVariantList> rows;
        bool take(QVariantList row) override
        {
            rows << std::move(row);
            return true;
        }
    } collected;
    readReportRows(definition, formula, collected);
    return ReportTable{reportColumns(definition), std::move(collected.rows)};
}

} // namespace halvane
