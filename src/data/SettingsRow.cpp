#include "data/SettingsRow.h"

#include "core/Errors.h"

#include <QVariant>
#include <limits>

namespace halvane {

namespace {

QString shown(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return QLatin1Char('\'') + value.toString() + QLatin1Char('\'');
    case QMetaType::QByteArray:
        return QStringLiteral("binary data");
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

[[noreturn]] void refuse(const QString& column, const QVariant& value, const QString& expected)
{
    throw DatabaseError(QStringLiteral("The settings column %1 holds %2, which is not %3.")
                            .arg(column, shown(value), expected));
}

bool isWholeNumber(const QVariant& value)
{
    return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int;
}

} // namespace

QVariant SettingsRow::present(const QString& column) const
{
    const QVariant value = m_row.value(column);
    if (value.isNull())
        throw DatabaseError(
            QStringLiteral("The settings column %1 holds no value (null).").arg(column));
    return value;
}

QString SettingsRow::text(const QString& column) const
{
    const QVariant value = present(column);
    if (value.typeId() != QMetaType::QString)
        refuse(column, value, QStringLiteral("text"));
    return value.toString();
}

QString SettingsRow::optionalText(const QString& column) const
{
    return m_row.value(column).isNull() ? QString() : text(column);
}

bool SettingsRow::yesNo(const QString& column) const
{
    const QVariant value = present(column);
    const qint64 number = value.toLongLong();
    if (!isWholeNumber(value) || number < -1 || number > 1)
        refuse(column, value, QStringLiteral("a yes/no value (0 for no, 1 or -1 for yes)"));
    return number != 0;
}

qint32 SettingsRow::whole32(const QString& column) const
{
    const QVariant value = present(column);
    const qint64 number = value.toLongLong();
    if (!isWholeNumber(value) || number < std::numeric_limits<qint32>::min() ||
        number > std::numeric_limits<qint32>::max())
        refuse(column, value, QStringLiteral("a whole number from -2147483648 to 2147483647"));
    return qint32(number);
}

} // namespace halvane
