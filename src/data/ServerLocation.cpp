#include "data/ServerLocation.h"

#include <QDir>
#include <QList>

namespace halvane {

namespace {

const QLatin1String serverPrefix("odbc:");

// One "key=value" of a connection string, as written; a braced value may
// hold ';' and '}' doubled.
struct Attribute {
    QString key;
    QString text;
};

QList<Attribute> attributes(const QString& connection)
{
    QList<Attribute> found;
    qsizetype at = 0;
    while (at < connection.size()) {
        const qsizetype start = at;
        bool braced = false;
        while (at < connection.size()) {
            const QChar c = connection.at(at);
            if (braced && c == QLatin1Char('}')) {
                if (at + 1 < connection.size() && connection.at(at + 1) == QLatin1Char('}'))
                    ++at;
                else
                    braced = false;
            } else if (!braced && c == QLatin1Char('{')) {
                braced = true;
            } else if (!braced && c == QLatin1Char(';')) {
                break;
            }
            ++at;
        }
        const QString text = connection.mid(start, at - start);
        found << Attribute{text.section(QLatin1Char('='), 0, 0).trimmed(), text};
        ++at; // past the ';'
    }
    return found;
}

bool isPasswordKey(const QString& key)
{
    return key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 ||
           key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0;
}

// PostgreSQL's driver passes pqopt={password=...} on to its client library.
bool givesPassword(const Attribute& attribute)
{
    if (isPasswordKey(attribute.key))
        return true;
    return attribute.key.compare(QLatin1String("pqopt"), Qt::CaseInsensitive) == 0 &&
           attribute.text.contains(QLatin1String("password"), Qt::CaseInsensitive);
}

} // namespace

bool namesServer(const QString& dataPath)
{
    return dataPath.trimmed().startsWith(serverPrefix, Qt::CaseInsensitive);
}

QString serverConnectionString(const QString& dataPath)
{
    const QString connection = dataPath.trimmed().mid(serverPrefix.size()).trimmed();
    if (connection.contains(QLatin1Char('=')))
        return connection;
    return QStringLiteral("DSN=") + connection;
}

QString shownServer(const QString& dataPath)
{
    QStringList shown;
    for (const Attribute& attribute : attributes(serverConnectionString(dataPath))) {
        shown << (givesPassword(attribute) ? attribute.key + QStringLiteral("=***")
                                           : attribute.text);
    }
    return serverPrefix + shown.join(QLatin1Char(';'));
}

QString shownLocation(const QString& location)
{
    return namesServer(location) ? location : QDir::toNativeSeparators(location);
}

bool holdsPassword(const QString& connectionString)
{
    for (const Attribute& attribute : attributes(connectionString)) {
        if (givesPassword(attribute))
            return true;
    }
    return false;
}

} // namespace halvane
