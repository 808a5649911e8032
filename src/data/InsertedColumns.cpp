#include "data/InsertedColumns.h"

#include <QRegularExpression>

namespace halvane {

namespace {

QString bareName(QString name)
{
    static const QRegularExpression quotes(QStringLiteral("[\\[\\]\"`]"));
    return name.remove(quotes).trimmed();
}

} // namespace

InsertedColumns::InsertedColumns(const QString& sql)
{
    static const QRegularExpression insert(
        QStringLiteral("^\\s*insert\\s+into\\s+([^\\s(]+)\\s*"
                       "(?:\\(([^)]*)\\)\\s*values\\s*\\((.*)\\)\\s*;?\\s*$)?"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = insert.match(sql);
    if (!match.hasMatch())
        return;
    m_table = bareName(match.captured(1));
    if (!match.hasCaptured(2))
        return;
    const QStringList columns = match.captured(2).split(QLatin1Char(','));
    const QStringList values = match.captured(3).split(QLatin1Char(','));
    // A value holding a comma of its own (a function's arguments) leaves the
    // columns unread rather than read wrong.
    if (columns.size() != values.size())
        return;
    int parameter = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString value = values.at(i).trimmed();
        m_columns << bareName(columns.at(i));
        m_parameters << (value == QLatin1String("?") ? std::optional<int>(parameter)
                                                     : std::nullopt);
        parameter += int(value.count(QLatin1Char('?')));
    }
}

std::optional<int> InsertedColumns::parameterOf(const QString& column) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(bareName(column), Qt::CaseInsensitive) == 0)
            return m_parameters.at(i);
    }
    return std::nullopt;
}

} // namespace halvane
