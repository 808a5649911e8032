#include "standin/StandInResponder.h"

#include "core/Errors.h"
#include "qbxml/WellFormedXml.h"
#include "standin/RecordPrint.h"
#include "standin/StandInCompany.h"

#include <QDate>
#include <QScopeGuard>
#include <array>
#include <optional>
#include <pugixml.hpp>
#include <utility>
#include <vector>

namespace halvane {

namespace {

// What each supported query returns. Transaction queries honour a date range
// and leave their lines out unless asked for them.
struct QueryKind {
    const char* request;
    const char* record;
    bool transactions;
    std::array<const char*, 2> lineElements;
};

const QueryKind queryKinds[] = {
    {"InvoiceQueryRq", "InvoiceRet", true, {"InvoiceLineRet", "InvoiceLineGroupRet"}},
    {"CreditMemoQueryRq", "CreditMemoRet", true, {"CreditMemoLineRet", "CreditMemoLineGroupRet"}},
    {"CustomerQueryRq", "CustomerRet", false, {}},
    {"ItemInventoryQueryRq", "ItemInventoryRet", false, {}},
    {"CompanyQueryRq", "CompanyRet", false, {}},
};

// A status QuickBooks answers a query with instead of records.
struct QueryStatus {
    int code;
    QString message;

    QString severity() const
    {
        return code >= 1000  ? QStringLiteral("Error")
               : code >= 500 ? QStringLiteral("Warn")
                             : QStringLiteral("Info");
    }
};

const QueryStatus statusOk{0, QStringLiteral("Status OK")};
const QueryStatus nothingFound{
    1, QStringLiteral("A query request did not find a matching object in QuickBooks")};

struct Selection {
    DateRange range;
    bool includeLines = false;
};

const QueryKind* queryKindOf(pugi::xml_node query)
{
    for (const QueryKind& kind : queryKinds) {
        if (qstrcmp(query.name(), kind.request) == 0)
            return &kind;
    }
    return nullptr;
}

QString textOf(pugi::xml_node element)
{
    return QString::fromUtf8(element.child_value()).trimmed();
}

// Reads the date range and IncludeLineItems of a transaction query; a date
// that is no date refuses the query.
std::optional<QueryStatus> readSelection(pugi::xml_node query, Selection& selection)
{
    const pugi::xml_node range = query.child("TxnDateRangeFilter");
    const std::pair<const char*, QDate*> ends[] = {{"FromTxnDate", &selection.range.from},
                                                   {"ToTxnDate", &selection.range.to}};
    for (const auto& [name, date] : ends) {
        const pugi::xml_node element = range.child(name);
        if (!element)
            continue; // that end of the range stays open
        *date = QDate::fromString(textOf(element), Qt::ISODate);
        if (!date->isValid()) {
            return QueryStatus{3020, QStringLiteral("There was an error when converting the date "
                                                    "value \"%1\" in the field \"%2\".")
                                         .arg(textOf(element), QString::fromUtf8(name))};
        }
    }
    selection.includeLines = textOf(query.child("IncludeLineItems")) == u"true";
    return std::nullopt;
}

// QuickBooks' warning for a field it does not support, here the first one the
// stand-in does not honour; the records are answered as if it were not there.
std::optional<QueryStatus> unhonouredField(pugi::xml_node query, const QueryKind& kind)
{
    for (pugi::xml_node child : query.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const bool honoured =
            kind.transactions && (qstrcmp(child.name(), "TxnDateRangeFilter") == 0 ||
                                  qstrcmp(child.name(), "IncludeLineItems") == 0);
        if (!honoured)
            return QueryStatus{
                530, QStringLiteral("The field \"%1\" is not supported by this implementation.")
                         .arg(QString::fromUtf8(child.name()))};
    }
    return std::nullopt;
}

bool isLine(pugi::xml_node child, const QueryKind& kind)
{
    return qstrcmp(child.name(), kind.lineElements[0]) == 0 ||
           qstrcmp(child.name(), kind.lineElements[1]) == 0;
}

// What one query answers: a status and the records it selected, still in the
// company, so nothing is copied before it is written.
struct QueryAnswer {
    QueryStatus status;
    const QueryKind* kind = nullptr;
    bool includeLines = false;
    std::vector<std::size_t> records;
};

QueryAnswer answerQuery(pugi::xml_node query, StandInCompany& company)
{
    QueryAnswer answer;
    answer.status = statusOk;
    answer.kind = queryKindOf(query);
    if (!answer.kind) {
        answer.status = {
            3250, QStringLiteral("The request %1 is not supported by the QuickBooks stand-in.")
                      .arg(QString::fromUtf8(query.name()))};
        return answer;
    }
    Selection selection;
    if (answer.kind->transactions) {
        if (auto refused = readSelection(query, selection)) {
            answer.status = *refused;
            return answer;
        }
    }
    answer.includeLines = selection.includeLines;
    answer.records = company.select(answer.kind->record, selection.range);
    if (auto warning = unhonouredField(query, *answer.kind))
        answer.status = *warning;
    else if (answer.records.empty())
        answer.status = nothingFound;
    return answer;
}

QByteArray responseName(const char* requestName)
{
    QByteArray name(requestName);
    if (name.endsWith("Rq"))
        name.chop(2);
    return name + "Rs";
}

pugi::xml_node requestMessages(pugi::xml_document& request, const QString& text, QByteArray& buffer)
{
    buffer = text.toUtf8();
    const bool parsed = !parseWellFormedXml(request, buffer.data(), size_t(buffer.size()));
    const pugi::xml_node messages = request.child("QBXML").child("QBXMLMsgsRq");
    if (!parsed || !messages) {
        throw Failure(
            QStringLiteral("QuickBooks found an error when parsing the provided XML text stream."));
    }
    return messages;
}

// Writes the response text as QuickBooks lays it out: one element per line,
// no indentation. Records are printed straight from the company document.
class ResponseWriter : public pugi::xml_writer {
public:
    explicit ResponseWriter(qsizetype expectedSize)
    {
        m_text.reserve(expectedSize);
        m_text += "<?xml version=\"1.0\" ?>\n<QBXML>\n<QBXMLMsgsRs>\n";
    }

    void write(const void* data, size_t size) override
    {
        m_text.append(static_cast<const char*>(data), qsizetype(size));
    }

    void addAnswer(const QByteArray& name, pugi::xml_attribute requestId, const QueryAnswer& answer,
                   StandInCompany& company)
    {
        m_text += '<' + name;
        if (requestId)
            addAttribute(requestId.name(), requestId.value());
        addAttribute("statusCode", QByteArray::number(answer.status.code));
        addAttribute("statusSeverity", answer.status.severity().toUtf8());
        addAttribute("statusMessage", answer.status.message.toUtf8());
        if (answer.records.empty()) {
            m_text += " />\n";
            return;
        }
        m_text += ">\n";
        for (std::size_t record : answer.records)
            addRecord(company, record, *answer.kind, answer.includeLines);
        m_text += "</" + name + ">\n";
    }

    QByteArray finish()
    {
        m_text += "</QBXMLMsgsRs>\n</QBXML>\n";
        return std::move(m_text);
    }

private:
    void addAttribute(const char* name, QByteArray value)
    {
        value.replace('&', "&amp;")
            .replace('<', "&lt;")
            .replace('>', "&gt;")
            .replace('"', "&quot;");
        m_text += ' ' + QByteArray(name) + "=\"" + value + '"';
    }

    void addRecord(StandInCompany& company, std::size_t handle, const QueryKind& kind,
                   bool includeLines)
    {
        if (includeLines || !kind.transactions) {
            if (const QByteArrayView stored = company.storedPrint(handle); !stored.isEmpty())
                m_text.append(stored).append('\n');
            else
                printElement(company.record(handle), *this);
            return;
        }
        const pugi::xml_node record = company.record(handle);
        m_text += '<' + QByteArray(record.name());
        for (pugi::xml_attribute attribute : record.attributes())
            addAttribute(attribute.name(), attribute.value());
        m_text += ">\n";
        for (pugi::xml_node child : record.children()) {
            if (!isLine(child, kind))
                printElement(child, *this);
        }
        m_text += "</" + QByteArray(record.name()) + ">\n";
    }

    QByteArray m_text;
};

} // namespace

QByteArray answerQbxmlRequest(StandInCompany& company, const QString& request)
{
    pugi::xml_document requestDocument;
    QByteArray requestBuffer;
    const pugi::xml_node queries = requestMessages(requestDocument, request, requestBuffer);

    company.refresh();
    const auto released = qScopeGuard([&company] { company.release(); });
    const bool stopOnError = qstrcmp(queries.attribute("onError").value(), "stopOnError") == 0;
    std::vector<std::pair<pugi::xml_node, QueryAnswer>> answers;
    qint64 storedSize = 0;
    for (pugi::xml_node query : queries.children()) {
        if (query.type() != pugi::node_element)
            continue;
        QueryAnswer answer = answerQuery(query, company);
        storedSize += company.storedSize(answer.records);
        const bool stop = stopOnError && answer.status.code >= 1000;
        answers.emplace_back(query, std::move(answer));
        if (stop)
            break;
    }

    // An answer is about as long as its records as stored; reserving address
    // space costs nothing until it is written.
    ResponseWriter response(storedSize);
    for (const auto& [query, answer] : answers)
        response.addAnswer(responseName(query.name()), query.attribute("requestID"), answer,
                           company);
    return response.finish();
}

QByteArray answerQbxmlRequest(const QString& companyFilePath, const QString& request)
{
    StandInCompany company(companyFilePath);
    return answerQbxmlRequest(company, request);
}

} // namespace halvane
