#include "data/RowColumns.h"

namespace halvane {

template <> qint64 columnValue<qint64>(const QVariant& value)
{
    return value.toLongLong();
}

template <> double columnValue<double>(const QVariant& value)
{
    return value.toDouble();
}

template <> QString columnValue<QString>(const QVariant& value)
{
    return value.toString();
}

template <> QVariant columnValue<QVariant>(const QVariant& value)
{
    return value;
}

QString selectText(const QStringList& columns, const QString& rest)
{
    return QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QLatin1Char(' ') + rest;
}

} // namespace halvane
