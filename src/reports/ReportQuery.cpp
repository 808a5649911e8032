#include "reports/ReportQuery.h"

#include "data/Database.h"
#include "reports/ReportError.h"

#include <QSqlDriver>
#include <QSqlRecord>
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
    for (const QString& name : database.connection().tables()) {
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

QStringList selectedColumns(const ReportDefinition& definition)
{
    QStringList columns;
    for (const ReportColumn& column : definition.columns)
        columns << column.name;
    if (definition.group && !definition.column(definition.group->column))
        columns << definition.group->column;
    return columns;
}

} // namespace

qsizetype ReportTable::indexOf(const QString& column) const
{
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

ReportTable selectReportRows(const ReportDefinition& definition,
                             const std::optional<SelectionFormula>& formula)
{
    if (formula && formula->table.compare(definition.table, Qt::CaseInsensitive) != 0)
        throw ReportError(ReportErrorNumber::FormulaTable,
                          QStringLiteral("The selection formula names the table %1; the report "
                                         "reads %2.")
                              .arg(formula->table, definition.table));

    const auto database = openData(definition.database);
    const TableColumns table(*database, storedTableName(*database, definition.table));

    ReportTable result;
    result.columns = selectedColumns(definition);
    QStringList select;
    for (const QString& column : result.columns)
        select << table.required(column);
    QStringList order;
    if (definition.group)
        order << table.required(definition.group->column);
    for (const SortKey& key : definition.sort)
        order << table.required(key.column) +
                     (key.descending ? QStringLiteral(" desc") : QStringLiteral(" asc"));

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
    if (!order.isEmpty())
        sql += QStringLiteral(" order by ") + order.join(QStringLiteral(", "));

    try {
        QSqlQuery query = database->query(sql, values);
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < result.columns.size(); ++i)
                row << query.value(i);
            result.rows << row;
        }
    } catch (const DatabaseError& error) {
        throw ReportError(ReportErrorNumber::DataUnreadable, error.description());
    }
    return result;
}

} // namespace halvane
