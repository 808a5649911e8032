#include "standin/StandInResponder.h"

#include "core/Errors.h"
#include "qbxml/WellFormedXml.h"
#include "standin/RecordPrint.h"
#include "standin/StandInCompany.h"

#include <QDate>
#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <optional>
#include <pugixml.hpp>
#include <utility>
#include <vector>

namespace halvane {

namespace {

// What each supported query returns. Transaction queries honour a date range,
// TxnIDs and a range of modification and leave their lines out unless asked
// for them; the query of deleted transactions honours their types.
struct QueryKind {
    const char* request;
    const char* record;
    bool transactions;
    std::array<const char*, 2> lineElements;
    bool deleted = false;
};

const QueryKind queryKinds[] = {
    {"InvoiceQueryRq", "InvoiceRet", true, {"InvoiceLineRet", "InvoiceLineGroupRet"}},
    {"CreditMemoQueryRq", "CreditMemoRet", true, {"CreditMemoLineRet", "CreditMemoLineGroupRet"}},
    {"CustomerQueryRq", "CustomerRet", false, {}},
    {"ItemInventoryQueryRq", "ItemInventoryRet", false, {}},
    {"CompanyQueryRq", "CompanyRet", false, {}},
    {"TxnDeletedQueryRq", "TxnDeletedRet", false, {}, true},
};

const char* const transactionFields[] = {"TxnDateRangeFilter", "IncludeLineItems", "TxnID",
                                         "ModifiedDateRangeFilter"};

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
    RecordFilter filter;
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

QueryStatus unconvertedDate(pugi::xml_node element)
{
    return QueryStatus{3020, QStringLiteral("There was an error when converting the date "
                                            "value \"%1\" in the field \"%2\".")
                                 .arg(textOf(element), QString::fromUtf8(element.name()))};
}

// A date alone stands for the first moment of that day where it opens a range
// and for the last where it closes one, as QuickBooks reads them.
std::optional<QDateTime> momentOf(pugi::xml_node element, bool rangeEnd)
{
    const QString text = textOf(element);
    if (const QDate day = QDate::fromString(text, Qt::ISODate); day.isValid() && text.size() == 10)
        return rangeEnd ? QDateTime(day, QTime(23, 59, 59)) : QDateTime(day, QTime(0, 0));
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
    return moment.isValid() ? std::optional(moment) : std::nullopt;
}

// Reads the filters and IncludeLineItems of a transaction query; a date that
// is no date refuses the query.
std::optional<QueryStatus> readSelection(pugi::xml_node query, Selection& selection)
{
    RecordFilter& filter = selection.filter;
    const pugi::xml_node range = query.child("TxnDateRangeFilter");
    const std::pair<const char*, QDate*> ends[] = {{"FromTxnDate", &filter.range.from},
                                                   {"ToTxnDate", &filter.range.to}};
    for (const auto& [name, date] : ends) {
        const pugi::xml_node element = range.child(name);
        if (!element)
            continue; // that end of the range stays open
        *date = QDate::fromString(textOf(element), Qt::ISODate);
        if (!date->isValid())
            return unconvertedDate(element);
    }
    const pugi::xml_node modified = query.child("ModifiedDateRangeFilter");
    const std::pair<const char*, QDateTime*> moments[] = {
        {"FromModifiedDate", &filter.modifiedFrom}, {"ToModifiedDate", &filter.modifiedTo}};
    for (const auto& [name, moment] : moments) {
        const pugi::xml_node element = modified.child(name);
        if (!element)
            continue;
        const std::optional<QDateTime> read = momentOf(element, moment == &filter.modifiedTo);
        if (!read)
            return unconvertedDate(element);
        *moment = *read;
    }
    for (pugi::xml_node txnId : query.children("TxnID"))
        filter.txnIds.append(textOf(txnId));
    selection.includeLines = textOf(query.child("IncludeLineItems")) == u"true";
    return std::nullopt;
}

// The types a query of deleted transactions names; QuickBooks requires one.
std::optional<QueryStatus> readDeletedTypes(pugi::xml_node query, Selection& selection)
{
    for (pugi::xml_node type : query.children("TxnDelType"))
        selection.filter.deletedTypes.append(textOf(type));
    if (selection.filter.deletedTypes.isEmpty())
        return QueryStatus{3120, QStringLiteral("The request TxnDeletedQueryRq needs at least one "
                                                "TxnDelType.")};
    return std::nullopt;
}

bool isHonoured(pugi::xml_node field, const QueryKind& kind)
{
    if (kind.deleted)
        return qstrcmp(field.name(), "TxnDelType") == 0;
    if (!kind.transactions)
        return false;
    return std::any_of(std::begin(transactionFields), std::end(transactionFields),
                       [&](const char* name) { return qstrcmp(field.name(), name) == 0; });
}

// QuickBooks' warning for TxnIDs it does not know: the records it knows are answered.
std::optional<QueryStatus> unknownTxnId(const RecordFilter& filter,
                                        const std::vector<std::size_t>& records,
                                        StandInCompany& company)
{
    QStringList missing = filter.txnIds;
    for (std::size_t record : records)
        missing.removeAll(textOf(company.record(record).child("TxnID")));
    if (missing.isEmpty())
        return std::nullopt;
    return QueryStatus{500, QStringLiteral("The query request has not been fully completed. There "
                                           "was a required element (\"%1\") that could not be "
                                           "found in QuickBooks.")
                                .arg(missing.constFirst())};
}

// QuickBooks' warning for a field it does not support, here the first one the
// stand-in does not honour; the records are answered as if it were not there.
std::optional<QueryStatus> unhonouredField(pugi::xml_node query, const QueryKind& kind)
{
    for (pugi::xml_node child : query.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (!isHonoured(child, kind))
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
    const auto read = answer.kind->transactions ? readSelection
                      : answer.kind->deleted    ? readDeletedTypes
                                                : nullptr;
    if (read) {
        if (auto refused = read(query, selection)) {
            answer.status = *refused;
            return answer;
        }
    }
    answer.includeLines = selection.includeLines;
    answer.records = company.select(answer.kind->record, selection.filter);
    if (auto warning = unhonouredField(query, *answer.kind))
        answer.status = *warning;
    else if (auto unknown = unknownTxnId(selection.filter, answer.records, company))
        answer.status = *unknown;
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
