/*
 * Reads qbXML responses into sales with their lines, and into the set of deleted TxnIDs. readSales
 * handles invoices and credit memos with the same code, choosing a table of element names and a
 * sign, and passes each record to readSale, which has readLine fill the lines. A response that
 * does not parse throws Failure from both public readers. An error status throws only for sales;
 * for deletions it gives nullopt, so the caller can go on without them.
 */
#include "reconcile/QuickBooksSales.h"

#include "core/Errors.h"
#include "core/Text.h"
#include "import/QbxmlValues.h"
#include "qbxml/RecordDocument.h"
#include "qbxml/XmlDocument.h"

namespace halvane {

namespace {

// Both kinds of sale have the same shape under different element names, so a new element to be
// read by kind belongs here and in both tables below.
struct SaleElements {
    const char* response;
    const char* record;
    const char* line;
    const char* lineGroup;
};

const SaleElements invoiceElements{"InvoiceQueryRs", "InvoiceRet", "InvoiceLineRet",
                                   "InvoiceLineGroupRet"};
const SaleElements creditMemoElements{"CreditMemoQueryRs", "CreditMemoRet", "CreditMemoLineRet",
                                      "CreditMemoLineGroupRet"};

// QuickBooks' severity of a status code: 0 and 1 answer, 500 and more warn, 1000 and more fail.
bool isError(const QString& statusCode)
{
    // A missing or non-numeric code converts to 0 and so counts as an answer, not an error.
    return statusCode.toInt() >= 1000;
}

QString childFullName(const XmlNode& node)
{
    for (const XmlNode& child : node.childNodes()) {
        if (child.hasName(u"FullName"))
            return trimmedBlanks(child.text());
    }
    return {};
}

// Looks at direct children only. For a group this takes the group's own id and quantity, while
// those of its component lines lie one level deeper and cannot overwrite them. A line without a
// Quantity keeps 0.
QuickBooksLine readLine(const XmlNode& node, double sign, bool inGroup)
{
    QuickBooksLine line;
    line.inGroup = inGroup;
    // The description is cut to match the staged one, which a match by description relies on.
    for (const XmlNode& child : node.childNodes()) {
        if (child.hasName(u"TxnLineID"))
            line.txnLineId = trimmedBlanks(child.text());
        else if (child.hasName(u"ItemRef"))
            line.item = childFullName(child);
        else if (child.hasName(u"Desc"))
            line.description = leftChars(trimmedBlanks(child.text()), 30);
        else if (child.hasName(u"Quantity"))
            line.quantity = qbxmlNumber(trimmedBlanks(child.text()), "Quantity") * sign;
    }
    return line;
}

QuickBooksSale readSale(const XmlNode& record, const SaleElements& elements, bool creditMemo)
{
    QuickBooksSale sale;
    sale.creditMemo = creditMemo;
    // A quantity of 4 on a credit memo becomes -4, and a negative one becomes positive. Its 0
    // becomes -0.0, which still equals 0 in voided().
    const double sign = creditMemo ? -1 : 1;
    for (const XmlNode& child : record.childNodes()) {
        if (child.hasName(u"TxnID")) {
            sale.txnId = trimmedBlanks(child.text());
        } else if (child.hasName(u"TimeModified")) {
            sale.modified = QDateTime::fromString(trimmedBlanks(child.text()), Qt::ISODate);
        } else if (child.hasName(u"TxnDate")) {
            sale.date = qbxmlDate(child.text(), "TxnDate");
        } else if (child.hasName(u"RefNumber")) {
            sale.reference = leftChars(trimmedBlanks(child.text()), 50);
        } else if (child.hasName(u"CustomerRef")) {
            sale.customer = leftChars(childFullName(child), 30);
        } else if (child.hasName(QLatin1StringView(elements.line))) {
            sale.lines << readLine(child, sign, false);
        } else if (child.hasName(QLatin1StringView(elements.lineGroup))) {
            // The group's own line comes first, not marked inGroup, then its components, marked: a
            // group of two components gives three lines.
            sale.lines << readLine(child, sign, false);
            for (const XmlNode& component : child.childNodes()) {
                if (component.hasName(QLatin1StringView(elements.line)))
                    sale.lines << readLine(component, sign, true);
            }
        }
    }
    return sale;
}

[[noreturn]] void unreadable(const QString& reason)
{
    throw Failure(QStringLiteral("QuickBooks' answer could not be read (%1); nothing was "
                                 "compared. Check QuickBooks Changes again.")
                      .arg(reason));
}

// The answers named so in response; throws where it does not parse.
QList<XmlNode> answersIn(XmlDocument& document, const QByteArray& response, const char* name)
{
    if (!document.loadUtf8(response))
        unreadable(document.parseErrorReason());
    return document.elementsByTagName(QLatin1StringView(name));
}

} // namespace

// A group's own line names no item: its quantity is not the group's lines'.
bool QuickBooksSale::voided() const
{
    // Needs at least one line with an item: a sale of text lines only is not voided, while one
    // with two item lines at 0 is.
    bool anyItem = false;
    for (const QuickBooksLine& line : lines) {
        if (line.item.isEmpty())
            continue;
        if (line.quantity != 0)
            return false;
        anyItem = true;
    }
    return anyItem;
}

QList<QuickBooksSale> readSales(const QByteArray& response, bool creditMemos)
{
    const SaleElements& elements = creditMemos ? creditMemoElements : invoiceElements;
    // A record at a time, as Import Data reads them: a whole response's nodes
    // would outweigh its text.
    RecordDocument document;
    // The outline gives the answers with their status; each record's content is fetched through
    // document.record() when its turn comes.
    if (!document.load(response, {{elements.record}, elements.response}))
        unreadable(document.parseErrorReason());
    QList<QuickBooksSale> sales;
    for (const XmlNode& answer :
         document.outline().elementsByTagName(QLatin1StringView(elements.response))) {
        // Throwing here drops sales already read from an earlier answer, so a caller never
        // compares against part of a response.
        if (isError(answer.attribute(u"statusCode")))
            throw Failure(
                QStringLiteral("QuickBooks refused the query of %1: %2; nothing was "
                               "compared.")
                    .arg(creditMemos ? QStringLiteral("credit memos") : QStringLiteral("invoices"),
                         answer.attribute(u"statusMessage")));
        for (const XmlNode& record : answer.childNodes()) {
            if (record.hasName(QLatin1StringView(elements.record)))
                sales << readSale(document.record(record), elements, creditMemos);
        }
    }
    return sales;
}

std::optional<QSet<QString>> readDeletedTxnIds(const QByteArray& response)
{
    XmlDocument document;
    const QList<XmlNode> answers = answersIn(document, response, "TxnDeletedQueryRs");
    // A response without the answer element is treated like a refusal. Callers must keep nullopt
    // apart from an empty set, which means the query was answered and listed no deletion.
    if (answers.isEmpty() || isError(answers.first().attribute(u"statusCode")))
        return std::nullopt;
    QSet<QString> txnIds;
    for (const XmlNode& deleted : document.elementsByTagName(u"TxnDeletedRet")) {
        for (const XmlNode& child : deleted.childNodes()) {
            if (child.hasName(u"TxnID"))
                txnIds.insert(trimmedBlanks(child.text()));
        }
    }
    return txnIds;
}

} // namespace halvane
