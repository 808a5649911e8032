#include "connector/ConnectorProgram.h"

#include "connector/ConnectorServer.h"
#include "connector/PasswordHash.h"
#include "connector/QwcFile.h"
#include "connector/WebConnectorService.h"
#include "run/RunArguments.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QUuid>
#include <memory>

namespace halvane {

namespace {

const QString usage = QStringLiteral(
    "usage: halvane-connector --workspace DIR --set-password --user NAME   (password on standard "
    "input)\n"
    "       halvane-connector --workspace DIR --write-qwc FILE --url https://HOST:PORT/ "
    "[--every-minutes N]\n"
    "       halvane-connector --workspace DIR --listen ADDRESS:PORT [--certificate FILE --key "
    "FILE]\n"
    "                         [--idle-minutes N] [--max-body-mb N] [--slice-days N]\n"
    "                         -- HALVANE-RUN ARGUMENTS\n");

// The Web Connector's user and password hash, beside the workspace's files.
QString credentialsFile(const QString& workspace)
{
    return QDir(workspace).filePath(QStringLiteral("web-connector.ini"));
}

struct ConnectorArguments {
    QString workspace;
    bool setPassword = false;
    QString user;
    QString qwcFile;
    QString url;
    int everyMinutes = 60;
    QString listen;
    ListenOptions listening;
    int idleMinutes = 10;
    int maxBodyMegabytes = 64;
    int sliceDays = 0;
    QStringList runArguments;
};

int positiveNumber(const QString& option, const QString& value)
{
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    if (!isNumber || number < 1)
        throw UsageError(
            QStringLiteral("%1 takes a whole number from 1 up, not \"%2\".").arg(option, value));
    return number;
}

void readListen(const QString& text, ListenOptions& options)
{
    const qsizetype colon = text.lastIndexOf(u':');
    QString host = text.left(colon);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    bool isPort = false;
    const uint port = text.mid(colon + 1).toUInt(&isPort);
    if (colon < 0 || !isPort || port > 65535 || !options.address.setAddress(host))
        throw UsageError(QStringLiteral("--listen takes ADDRESS:PORT, such as 127.0.0.1:8080 or "
                                        "0.0.0.0:8443, not \"%1\".")
                             .arg(text));
    options.port = quint16(port);
}

ConnectorArguments parse(const QStringList& arguments)
{
    ConnectorArguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        if (option == QLatin1StringView("--")) {
            parsed.runArguments = arguments.mid(i + 1);
            break;
        }
        if (option == QLatin1StringView("--set-password")) {
            parsed.setPassword = true;
            continue;
        }
        if (i + 1 >= arguments.size())
            throw UsageError(QStringLiteral("%1 needs a value.").arg(option));
        const QString value = arguments[++i];
        if (option == QLatin1StringView("--workspace"))
            parsed.workspace = QDir(value).absolutePath();
        else if (option == QLatin1StringView("--user"))
            parsed.user = value;
        else if (option == QLatin1StringView("--write-qwc"))
            parsed.qwcFile = value;
        else if (option == QLatin1StringView("--url"))
            parsed.url = value;
        else if (option == QLatin1StringView("--every-minutes"))
            parsed.everyMinutes = positiveNumber(option, value);
        else if (option == QLatin1StringView("--listen"))
            readListen(value, parsed.listening);
        else if (option == QLatin1StringView("--certificate"))
            parsed.listening.certificateFile = value;
        else if (option == QLatin1StringView("--key"))
            parsed.listening.keyFile = value;
        else if (option == QLatin1StringView("--idle-minutes"))
            parsed.idleMinutes = positiveNumber(option, value);
        else if (option == QLatin1StringView("--max-body-mb"))
            parsed.maxBodyMegabytes = positiveNumber(option, value);
        else if (option == QLatin1StringView("--slice-days"))
            parsed.sliceDays = positiveNumber(option, value);
        else
            throw UsageError(
                QStringLiteral("%1 is not an option of halvane-connector.").arg(option));
    }
    if (parsed.workspace.isEmpty())
        throw UsageError(QStringLiteral("--workspace is needed."));
    if (parsed.setPassword) {
        if (parsed.user.isEmpty())
            throw UsageError(QStringLiteral("--set-password needs --user NAME."));
        return parsed;
    }
    if (!parsed.qwcFile.isEmpty()) {
        if (parsed.url.isEmpty())
            throw UsageError(QStringLiteral("--write-qwc needs --url, the address the Web "
                                            "Connector reaches the service at."));
        return parsed;
    }
    if (parsed.listening.port == 0 && parsed.listening.address.isNull())
        throw UsageError(QStringLiteral("--listen ADDRESS:PORT is needed."));
    if (parsed.runArguments.isEmpty())
        throw UsageError(QStringLiteral("Give the evening's steps after --, as halvane-run takes "
                                        "them (for example: -- import validate export)."));
    // The steps are read again each evening, for that day's dates; a mistake
    // in them is found now.
    parseRunArguments(QStringList{QStringLiteral("--workspace"), parsed.workspace} +
                          parsed.runArguments,
                      QDate::currentDate());
    parsed.listening.maxBodyBytes = qsizetype(parsed.maxBodyMegabytes) * 1024 * 1024;
    return parsed;
}

int storePassword(const ConnectorArguments& arguments, QTextStream& in, QTextStream& out,
                  QTextStream& err)
{
    const QString password = in.readLine();
    if (password.isEmpty()) {
        err << "halvane-connector: no password was given on standard input; nothing changed.\n";
        return 1;
    }
    QSettings stored(credentialsFile(arguments.workspace), QSettings::IniFormat);
    stored.setValue(QStringLiteral("WebConnector/UserName"), arguments.user);
    stored.setValue(QStringLiteral("WebConnector/PasswordHash"),
                    QString::fromLatin1(hashPassword(password)));
    stored.sync();
    if (stored.status() != QSettings::NoError) {
        err << "halvane-connector: " << QDir::toNativeSeparators(stored.fileName())
            << " cannot be written; check the workspace folder's permissions.\n";
        return 1;
    }
    out << "The Web Connector's password for " << arguments.user << " is set.\n";
    return 0;
}

// The GUIDs the Web Connector knows the workspace by: a new pair for the same
// company file would make it refuse the file (QBWC1039), so they are kept.
QString keptGuid(QSettings& stored, const QString& key)
{
    QString guid = stored.value(key).toString();
    if (guid.isEmpty()) {
        guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
        stored.setValue(key, guid);
    }
    return guid;
}

int writeQwc(const ConnectorArguments& arguments, QTextStream& out, QTextStream& err)
{
    QSettings stored(credentialsFile(arguments.workspace), QSettings::IniFormat);
    QwcOptions options;
    options.userName = stored.value(QStringLiteral("WebConnector/UserName")).toString();
    if (options.userName.isEmpty()) {
        err << "halvane-connector: set the Web Connector's user and password first: "
               "halvane-connector --workspace "
            << QDir::toNativeSeparators(arguments.workspace) << " --set-password --user NAME\n";
        return 1;
    }
    options.appName = QStringLiteral("Halvane (%1)").arg(QDir(arguments.workspace).dirName());
    options.url = arguments.url;
    options.everyMinutes = arguments.everyMinutes;
    options.ownerId = keptGuid(stored, QStringLiteral("WebConnector/OwnerID"));
    options.fileId = keptGuid(stored, QStringLiteral("WebConnector/FileID"));
    stored.sync();
    QFile file(arguments.qwcFile);
    try {
        const QByteArray text = qwcText(options).toUtf8();
        if (stored.status() != QSettings::NoError || !file.open(QIODevice::WriteOnly) ||
            file.write(text) != text.size() || !file.flush()) {
            err << "halvane-connector: " << QDir::toNativeSeparators(arguments.qwcFile)
                << " cannot be written (" << file.errorString()
                << "); check the folder and its permissions.\n";
            return 1;
        }
    } catch (const Failure& failure) {
        err << "halvane-connector: " << failure.description() << "\n";
        return 1;
    }
    out << "Wrote " << QDir::toNativeSeparators(arguments.qwcFile)
        << ": add it to the Web Connector (Add an application) and type the password there.\n";
    return 0;
}

ConnectorSettings settingsOf(const ConnectorArguments& arguments)
{
    const QSettings stored(credentialsFile(arguments.workspace), QSettings::IniFormat);
    ConnectorSettings settings;
    settings.workspace = arguments.workspace;
    settings.userName = stored.value(QStringLiteral("WebConnector/UserName")).toString();
    settings.passwordHash =
        stored.value(QStringLiteral("WebConnector/PasswordHash")).toString().toLatin1();
    if (settings.userName.isEmpty() || settings.passwordHash.isEmpty())
        throw Failure(QStringLiteral("No Web Connector password is set for the workspace %1. Set "
                                     "it first: halvane-connector --workspace %1 --set-password "
                                     "--user NAME")
                          .arg(QDir::toNativeSeparators(arguments.workspace)));
    settings.runArguments = arguments.runArguments;
    settings.sliceDays = arguments.sliceDays;
    settings.idleLimit = std::chrono::minutes(arguments.idleMinutes);
    settings.maxEnvelopeBytes = arguments.listening.maxBodyBytes;
    return settings;
}

} // namespace

ConnectorProgram::ConnectorProgram() = default;

ConnectorProgram::~ConnectorProgram() = default;

std::optional<int> ConnectorProgram::start(const QStringList& arguments, QTextStream& in,
                                           QTextStream& out, QTextStream& err)
{
    ConnectorArguments parsed;
    try {
        parsed = parse(arguments);
    } catch (const UsageError& error) {
        err << "halvane-connector: " << error.description() << "\n" << usage;
        return 2;
    }
    if (parsed.setPassword)
        return storePassword(parsed, in, out, err);
    if (!parsed.qwcFile.isEmpty())
        return writeQwc(parsed, out, err);
    try {
        m_service = std::make_unique<WebConnectorService>(settingsOf(parsed));
        m_server = std::make_unique<ConnectorServer>(*m_service);
        const quint16 port = m_server->listen(parsed.listening);
        out << "halvane-connector: serving the workspace "
            << QDir::toNativeSeparators(parsed.workspace) << " on "
            << (parsed.listening.certificateFile.isEmpty() ? "http" : "https") << "://"
            << parsed.listening.address.toString() << ":" << port << "/\n";
        out.flush();
    } catch (const Failure& failure) {
        err << "halvane-connector: " << failure.description() << "\n";
        return 1;
    }
    return std::nullopt;
}

} // namespace halvane
