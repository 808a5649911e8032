#include "data/MissingRight.h"

#include <QRegularExpression>

namespace halvane {

namespace {

const QString kelvoraSection = QStringLiteral("Kelvora on a database server");
const QString setUpSection = QStringLiteral("Halvane's set-up on the server");

// Halvane's own objects on the server, which its set-up makes.
bool isHalvanes(const QString& object)
{
    return object.compare(QLatin1String("halvane"), Qt::CaseInsensitive) == 0 ||
           object.compare(QLatin1String("exported_lines"), Qt::CaseInsensitive) == 0 ||
           object.compare(QLatin1String("resent_lines"), Qt::CaseInsensitive) == 0;
}

QString sectionFor(const QString& object)
{
    return isHalvanes(object) ? setUpSection : kelvoraSection;
}

// PostgreSQL names only the object: the rights are those the administrator's
// guide grants on it, which a workstation needs all of.
MissingRight postgresRight(const QRegularExpressionMatch& match, const QString& text)
{
    const QString kind = match.captured(1);
    const QString object = match.captured(2);
    const QString on = QStringLiteral(" on the %1 %2").arg(kind, object);
    if (kind == QLatin1String("sequence") || kind == QLatin1String("schema"))
        return {QStringLiteral("USAGE") + on, sectionFor(object)};
    if (kind == QLatin1String("database")) {
        // At the login it is the right to connect; after it, the set-up's
        // right to make Halvane's schema.
        if (text.contains(QLatin1String("CONNECT privilege")))
            return {QStringLiteral("CONNECT") + on, kelvoraSection};
        return {QStringLiteral("CREATE") + on, setUpSection};
    }
    if (isHalvanes(object))
        return {QStringLiteral("SELECT, INSERT and DELETE") + on, setUpSection};
    return {QStringLiteral("SELECT, INSERT, UPDATE and DELETE") + on, kelvoraSection};
}

} // namespace

MissingRight missingRight(const QString& serverText)
{
    // PostgreSQL: 'permission denied for table item_tracking', 'permission
    // denied for database "office"' at the login.
    static const QRegularExpression postgres(
        QStringLiteral("permission denied for ([a-z]+) \"?([^\"\\s;]+)\"?"));
    if (const QRegularExpressionMatch match = postgres.match(serverText); match.hasMatch())
        return postgresRight(match, serverText);
    // SQL Server, error 229 (an object) and 230 (a column of one).
    static const QRegularExpression sqlServerObject(
        QStringLiteral("The ([A-Z ]+) permission was denied on the (?:column '([^']*)' of the )?"
                       "object '([^']*)'"));
    if (const QRegularExpressionMatch match = sqlServerObject.match(serverText); match.hasMatch()) {
        const QString column = match.captured(2);
        const QString object = match.captured(3);
        const QString on =
            column.isEmpty()
                ? QStringLiteral(" on the object %1").arg(object)
                : QStringLiteral(" on the column %1 of the object %2").arg(column, object);
        return {match.captured(1) + on, sectionFor(object)};
    }
    // SQL Server, error 262: a right of the database itself, such as CREATE SCHEMA.
    static const QRegularExpression sqlServerDatabase(
        QStringLiteral("([A-Z][A-Z ]*) permission denied in database '([^']*)'"));
    if (const QRegularExpressionMatch match = sqlServerDatabase.match(serverText); match.hasMatch())
        return {QStringLiteral("%1 in the database %2").arg(match.captured(1), match.captured(2)),
                setUpSection};
    return {QString(), kelvoraSection};
}

} // namespace halvane
