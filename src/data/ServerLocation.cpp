#include "data/ServerLocation.h"

#include <QDir>
#include <QList>
#include <QRegularExpression>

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

bool isKey(const Attribute& attribute, const char* key)
{
    return attribute.key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
}

QString value(const Attribute& attribute)
{
    return attribute.text.section(QLatin1Char('='), 1).trimmed();
}

// SQL Server's driver takes a key store's secret for Always Encrypted as
// KeystoreSecret, and a client key file's password after a comma in ClientKey.
// PostgreSQL's driver passes pqopt={password=...} on to its client library.
bool givesPassword(const Attribute& attribute)
{
    if (isKey(attribute, "PWD") || isKey(attribute, "Password") ||
        isKey(attribute, "KeystoreSecret"))
        return true;
    if (isKey(attribute, "ClientKey"))
        return value(attribute).contains(QLatin1Char(','));
    return isKey(attribute, "pqopt") &&
           attribute.text.contains(QLatin1String("password"), Qt::CaseInsensitive);
}

// A driver (or its set-up library) named by its file rather than by the name
// the system registered it under: the driver manager loads any file so named.
bool namesLibraryFile(const Attribute& attribute)
{
    if (!isKey(attribute, "Driver") && !isKey(attribute, "Setup") &&
        !isKey(attribute, "Driver64") && !isKey(attribute, "Setup64"))
        return false;
    static const QRegularExpression library(QStringLiteral("\\.(so|dll|dylib)(\\.[0-9]+)*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString name = value(attribute);
    if (name.startsWith(QLatin1Char('{')) && name.endsWith(QLatin1Char('}')))
        name = name.mid(1, name.size() - 2).trimmed();
    return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
           name.contains(library);
}

// What one option would do that Halvane does not let a Data Path ask for.
QString refusal(const Attribute& attribute)
{
    const QString given = QStringLiteral("gives ") + attribute.key;
    // psqlODBC's ConnSettings (A6 for short) is SQL it runs at each connection.
    if (isKey(attribute, "ConnSettings") || isKey(attribute, "A6"))
        return given + QStringLiteral(", SQL that the driver would run at every connection");
    if (namesLibraryFile(attribute))
        return QStringLiteral("gives %1, a library file the driver manager would load in place "
                              "of a driver the system has registered")
            .arg(attribute.text.trimmed());
    // The driver manager's own: a connection's settings read from a file or
    // written to one, and attributes that name a library to load or a file
    // to trace into.
    if (isKey(attribute, "FILEDSN"))
        return given + QStringLiteral(", a file the connection's settings would be read from");
    if (isKey(attribute, "SAVEFILE"))
        return given + QStringLiteral(", a file the connection's settings would be written to");
    if (isKey(attribute, "DMEnvAttr") || isKey(attribute, "DMConnAttr") ||
        isKey(attribute, "DMStmtAttr"))
        return given + QStringLiteral(", attributes of the driver manager's own, which can name a "
                                      "library to load or a file to write");
    return {};
}

} // namespace

bool namesServer(const QString& dataPath)
{
    return dataPath.trimmed().startsWith(serverPrefix, Qt::CaseInsensitive);
}

QString serverConnectionString(const QString& dataPath)
{
    const QString connection = dataPath.trimmed().mid(serverPrefix.size()).trimmed();
    // A data source's name alone, or followed by options: "Kelvora;Database=demo".
    const QList<Attribute> given = attributes(connection);
    if (!given.isEmpty() && !given.first().text.contains(QLatin1Char('=')))
        return QStringLiteral("DSN=") + connection;
    return connection;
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

QString refusedOption(const QString& connectionString)
{
    // Qt's ODBC driver reads any text holding ".dsn" as a file data source.
    if (connectionString.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
        return QStringLiteral("names a file data source (.dsn), whose settings would be read "
                              "from that file");
    for (const Attribute& attribute : attributes(connectionString)) {
        if (const QString refused = refusal(attribute); !refused.isEmpty())
            return refused;
    }
    return {};
}

QString refusedOptionAdvice()
{
    return QStringLiteral("Halvane hands the driver no option that runs SQL, loads a library or "
                          "reads or writes a file: name the driver as the system registers it "
                          "(odbcinst -q -d; ODBC Data Sources on Windows), and keep any other "
                          "setting in the ODBC data source.");
}

QString odbcDatabaseName(const QString& connectionString)
{
    if (connectionString.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) ||
        connectionString.contains(QLatin1String("SERVER="), Qt::CaseInsensitive))
        return connectionString;
    // Qt puts "DSN=" in front: the data source's name goes first, without its key.
    QString dataSource;
    QStringList others;
    for (const Attribute& attribute : attributes(connectionString)) {
        if (isKey(attribute, "DSN") && dataSource.isEmpty())
            dataSource = value(attribute);
        else if (!attribute.text.trimmed().isEmpty())
            others << attribute.text;
    }
    return (QStringList{dataSource} << others).join(QLatin1Char(';'));
}

} // namespace halvane
