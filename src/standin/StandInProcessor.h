#pragma once

#include "core/RequestProcessor.h"
#include "standin/StandInExchangeLog.h"

#include <QMap>
#include <QStringList>

namespace halvane {

class StandInCompany;

enum class StandInOperation {
    OpenConnection,
    BeginSession,
    ProcessRequest,
    EndSession,
    CloseConnection
};

// Shared between a test and the stand-ins it creates, and outliving them: which
// operations were called, in order (the cleanup of a dropped processor too),
// and which operations are to fail.
class StandInJournal {
public:
    // From now on every call of the operation fails with this description.
    void failAt(StandInOperation operation, const QString& description);
    // Names of the operations called so far ("OpenConnection", ...), failed ones included.
    const QStringList& operations() const { return m_operations; }

private:
    friend class StandInProcessor;
    // Records the call; throws the failure planned for it.
    void enter(StandInOperation operation);

    QStringList m_operations;
    QMap<StandInOperation, QString> m_failures;
};

// QuickBooks for systems without it: the company is the qbXML file
// company.qbxml in a folder, and every request with its response is appended
// to qbxml-exchange.log beside it. Processors that share a log tell the
// operator of its failure once between them; processors that share a company
// read the file again only when it changed.
class StandInProcessor final : public RequestProcessor {
public:
    static inline const QString companyFileName = QStringLiteral("company.qbxml");
    static inline const QString exchangeLogName = QStringLiteral("qbxml-exchange.log");

    explicit StandInProcessor(QString folder, std::shared_ptr<StandInJournal> journal = {},
                              std::shared_ptr<StandInExchangeLog> log = {},
                              std::shared_ptr<StandInCompany> company = {});
    ~StandInProcessor() override;

    void OpenConnection(const QString& appId, const QString& appName) override;
    QString BeginSession(const QString& companyFile, int openMode) override;
    QByteArray ProcessRequest(const QString& ticket, const QString& request) override;
    void EndSession(const QString& ticket) override;
    void CloseConnection() override;
    void setNoticeReceiver(ProcessorNotice notice) override { m_notice = std::move(notice); }

private:
    QString companyPath() const;
    void requireSession(const QString& ticket) const;
    void appendToLog(const QString& heading, const QByteArray& text);

    QString m_folder;
    std::shared_ptr<StandInJournal> m_journal;
    std::shared_ptr<StandInExchangeLog> m_log;
    std::shared_ptr<StandInCompany> m_company;
    ProcessorNotice m_notice;
    bool m_connected = false;
    QString m_ticket; // empty while no session is open
};

// The processors it makes share one exchange log and one company.
RequestProcessorFactory standInProcessorFactory(const QString& folder,
                                                std::shared_ptr<StandInJournal> journal = {});

} // namespace halvane
