#include "connector/ConnectorProgram.h"

#include "connector/ConnectorServer.h"
#include "connector/PasswordHash.h"
#include "connector/WebConnectorService.h"
#include "run/RunArguments.h"

#include <QDate>
#include <QDir>
#include <QSettings>
#include <memory>

namespace halvane {

namespace {

const QString usage = QStringLiteral(
    "usage: halvane-connector --workspace DIR --set-password --user NAME   (password on standard "
    "input)\n"
    "       halvane-connector --workspace DIR --listen ADDRESS:PORT [--certificate FILE --key "
    "FILE]\n"
    "                         [--idle-minutes N] [--max-body-mb N] -- HALVANE-RUN ARGUMENTS\n");

// The Web Connector's user and password hash, beside the workspace's files.
QString credentialsFile(const QString& workspace)
{
    return QDir(workspace).filePath(QStringLiteral("web-connector.ini"));
}

struct ConnectorArguments {
    QString workspace;
    bool setPassword = false;
    QString user;
    QString listen;
    ListenOptions listening;
    int idleMinutes = 10;
    int maxBodyMegabytes = 64;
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
