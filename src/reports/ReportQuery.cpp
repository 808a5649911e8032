#include "reports/ReportQuery.h"

#include "data/Database.h"
#include "reports/ReportError.h"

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
        QStringLiteral("The table %1 is missing from %2.").arg(table, database.filePath()));
}

// Names reach SQL only as the database spells them in its own catalog, quoted.
class TableColumns {
public:
    TableColumns(const Database& database, const QString& table)
        : m_driver(database.connection().driver()), m_record(database.connection().record(table)),
          m_table(table)
    {
    }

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

// The listed columns, then the group and sort columns that are not listed.
QStringList selectedColumns(const ReportDefinition& definition)
{
    QStringList columns;
    for (const ReportColumn& column : definition.columns)
        columns << column.name;
    auto addUnlisted = [&](const QString& name) {
        if (!columns.contains(name, Qt::CaseInsensitive))
            columns << name;
    };
    if (definition.group)
        addUnlisted(definition.group->column);
    for (const SortKey& key : definition.sort)
        addUnlisted(key.column);
    return columns;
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

ReportRows readReportRows(const ReportDefinition& definition,
                          const std::optional<SelectionFormula>& formula)
{
    if (formula && formula->table.compare(definition.table, Qt::CaseInsensitive) != 0)
        throw ReportError(ReportErrorNumber::FormulaTable,
                          QStringLiteral("The selection formula names the table %1; the report "
                                         "reads %2.")
                              .arg(formula->table, definition.table));

    const auto database = openData(definition.database);
    const TableColumns table(*database, storedTableName(*database, definition.table));

    const QStringList columns = selectedColumns(definition);
    QStringList select;
    for (const QString& column : columns)
        select << table.required(column);

    QString sql = QStringLiteral("select ") + select.join(QStringLiteral(", ")) +
                  QStringLiteral(" from ") + table.quotedTable();
    QVariantList values;
    if (formula) {
        const auto column = table.quoted(formula->column);
        if (!column)
            throw ReportError(ReportErrorNumber::FormulaColumn,
                              QStringLiteral("The selection formula names the column %1, which "
                                             "the table %2 lacks.")
                                  .arg(formula->column, definition.table));
        sql += QStringLiteral(" where ") + *column + QLatin1Char(' ') +
               sqlOperator(formula->comparison) + QStringLiteral(" ?");
        values << formula->number;
    }

    ReportRows result{columns, SortedRows(listOrderOf(definition, columns))};
    try {
        QSqlQuery query = database->query(sql, values);
        while (query.next()) {
            QVariantList row;
            row.reserve(columns.size());
            for (int i = 0; i < columns.size(); ++i)
                row << query.value(i);
            result.rows.add(std::move(row));
        }
        // The engine ends a read it cannot go on with as if the rows had run out.
        if (query.lastError().isValid())
            throw ReportError(ReportErrorNumber::DataUnreadable,
                              QStringLiteral("%1 failed while the rows of %2 were read: %3")
                                  .arg(QDir::toNativeSeparators(database->filePath()),
                                       definition.table, query.lastError().text()));
    } catch (const DatabaseError& error) {
        throw ReportError(ReportErrorNumber::DataUnreadable, error.description());
    }
    result.rows.finish();
    return result;
}

ReportTable selectReportRows(const ReportDefinition& definition,
                             const std::optional<SelectionFormula>& formula)
{
    ReportRows rows = readReportRows(definition, formula);
    ReportTable table{rows.columns, {}};
    for (QVariantList row; rows.rows.next(row);)
        table.rows << row;
    return table;
}

} // namespace halvane
