#include "standin/StandInProcessor.h"

#include "core/Errors.h"
#include "standin/StandInCompany.h"
#include "standin/StandInResponder.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace halvane {

namespace {

QString operationName(StandInOperation operation)
{
    switch (operation) {
    case StandInOperation::OpenConnection:
        return QStringLiteral("OpenConnection");
    case StandInOperation::BeginSession:
        return QStringLiteral("BeginSession");
    case StandInOperation::ProcessRequest:
        return QStringLiteral("ProcessRequest");
    case StandInOperation::EndSession:
        return QStringLiteral("EndSession");
    case StandInOperation::CloseConnection:
        return QStringLiteral("CloseConnection");
    }
    Q_UNREACHABLE();
}

} // namespace

void StandInJournal::failAt(StandInOperation operation, const QString& description)
{
    m_failures.insert(operation, description);
}

void StandInJournal::enter(StandInOperation operation)
{
    m_operations << operationName(operation);
    if (const auto failure = m_failures.constFind(operation); failure != m_failures.cend())
        throw Failure(*failure);
}

StandInProcessor::StandInProcessor(QString folder, std::shared_ptr<StandInJournal> journal,
                                   std::shared_ptr<StandInExchangeLog> log,
                                   std::shared_ptr<StandInCompany> company)
    : m_folder(std::move(folder)),
      m_journal(journal ? std::move(journal) : std::make_shared<StandInJournal>()),
      m_log(log ? std::move(log)
                : std::make_shared<StandInExchangeLog>(QDir(m_folder).filePath(exchangeLogName))),
      m_company(company ? std::move(company) : std::make_shared<StandInCompany>(companyPath()))
{
}

StandInProcessor::~StandInProcessor()
{
    // Like the real processor, dropping it ends what a failed exchange left open.
    if (!m_ticket.isEmpty()) {
        try {
            EndSession(m_ticket);
        } catch (const Failure&) {
        }
        m_ticket.clear();
    }
    if (m_connected) {
        try {
            CloseConnection();
        } catch (const Failure&) {
        }
    }
}

void StandInProcessor::OpenConnection(const QString&, const QString&)
{
    m_journal->enter(StandInOperation::OpenConnection);
    if (m_connected)
        throw Failure(QStringLiteral("The connection to QuickBooks is already open."));
    m_connected = true;
}

QString StandInProcessor::BeginSession(const QString& companyFile, int)
{
    m_journal->enter(StandInOperation::BeginSession);
    if (!m_connected) {
        throw Failure(QStringLiteral(
            "Could not begin a QuickBooks session: the connection to QuickBooks is not open."));
    }
    if (!m_ticket.isEmpty())
        throw Failure(QStringLiteral("A QuickBooks session is already in progress."));
    if (!QFileInfo::exists(companyPath())) {
        throw Failure(QStringLiteral("Could not start QuickBooks: no company file is open. Open "
                                     "QuickBooks and the company file, then try again."));
    }
    // An empty name asks for the company file that is open.
    if (!companyFile.isEmpty() && QFileInfo(QDir(m_folder), companyFile).absoluteFilePath() !=
                                      QFileInfo(companyPath()).absoluteFilePath()) {
        throw Failure(QStringLiteral("A QuickBooks company data file is already open and it is "
                                     "different from the one requested."));
    }
    m_ticket = QUuid::createUuid().toString();
    return m_ticket;
}

QByteArray StandInProcessor::ProcessRequest(const QString& ticket, const QString& request)
{
    m_journal->enter(StandInOperation::ProcessRequest);
    requireSession(ticket);
    appendToLog(QStringLiteral("request"), request.toUtf8());
    try {
        const QByteArray response = answerQbxmlRequest(*m_company, request);
        appendToLog(QStringLiteral("response"), response);
        return response;
    } catch (const Failure& failure) {
        appendToLog(QStringLiteral("failure"), failure.description().toUtf8());
        throw;
    }
}

void StandInProcessor::EndSession(const QString& ticket)
{
    m_journal->enter(StandInOperation::EndSession);
    requireSession(ticket);
    m_ticket.clear();
}

void StandInProcessor::CloseConnection()
{
    m_journal->enter(StandInOperation::CloseConnection);
    if (!m_connected)
        throw Failure(QStringLiteral("The connection to QuickBooks is not open."));
    if (!m_ticket.isEmpty()) {
        throw Failure(QStringLiteral(
            "The connection to QuickBooks cannot be closed while a session is open."));
    }
    m_connected = false;
}

QString StandInProcessor::companyPath() const
{
    return QDir(m_folder).filePath(companyFileName);
}

void StandInProcessor::requireSession(const QString& ticket) const
{
    if (m_ticket.isEmpty() || ticket != m_ticket)
        throw Failure(QStringLiteral("The ticket parameter is invalid."));
}

void StandInProcessor::appendToLog(const QString& heading, const QByteArray& text)
{
    m_log->append(heading, text, m_notice);
}

RequestProcessorFactory standInProcessorFactory(const QString& folder,
                                                std::shared_ptr<StandInJournal> journal)
{
    auto log = std::make_shared<StandInExchangeLog>(
        QDir(folder).filePath(StandInProcessor::exchangeLogName));
    auto company =
        std::make_shared<StandInCompany>(QDir(folder).filePath(StandInProcessor::companyFileName));
    return [folder, journal, log, company] {
        return std::make_unique<StandInProcessor>(folder, journal, log, company);
    };
}

} // namespace halvane
