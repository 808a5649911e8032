// Invoice and credit memo lines: the same reading, with other element names
// and, for credit memos, negated quantities.
#include "core/CommandContext.h"
#include "core/Dates.h"
#include "core/Errors.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "core/Text.h"
#include "import/ItemNames.h"
#include "import/QbxmlValues.h"
#include "import/ResponseFrame.h"
#include "import/ResponseReaders.h"
#include "import/SalesLineSelection.h"
#include "qbxml/XmlDocument.h"

namespace halvane {

namespace {

struct SalesElements {
    QAnyStringView response;
    QAnyStringView record;
    QAnyStringView line;
    QAnyStringView lineGroup; // a sold item group, its lines inside it
    double quantitySign;
};

void readItemRef(const XmlNode& itemRef, LineValues& line, const Settings& settings)
{
    for (const XmlNode& child : itemRef.childNodes()) {
        if (!child.hasName(u"FullName"))
            continue;
        line.itemFullName = child.text();
        if (!trimmedBlanks(settings.GROUP_SELECT).isEmpty()) {
            line.itemName = getItemName(line.itemFullName, settings.GROUP_LEVELS);
            line.itemGroup = getItemGroup(line.itemFullName, settings.GROUP_LEVELS);
        } else {
            line.itemName = line.itemFullName;
        }
    }
}

// The line's own values; warnItem says whether a long description is told.
void readLineValues(CommandContext& ctx, const XmlNode& lineNode, double quantitySign,
                    bool warnItem, LineValues& line)
{
    const Settings& settings = ctx.session.settings;
    line.itemQty = 0;
    line.itemRate = 0;
    line.itemDesc.clear();
    line.descRef.clear();
    line.itemFullName.clear();
    line.itemName.clear();
    line.itemGroup.clear();
    line.txnLineId.clear();

    for (const XmlNode& child : lineNode.childNodes()) {
        if (child.hasName(u"TxnLineID")) {
            line.txnLineId = trimmedBlanks(child.text());
        } else if (child.hasName(u"ItemRef")) {
            readItemRef(child, line, settings);
        } else if (child.hasName(u"Desc")) {
            const QString trimmed = trimmedWithLengthWarning(
                ctx.op, child.text(), warnItem, itemDescriptionWarning, itemDescriptionTitle);
            line.itemDesc = leftChars(trimmed, 30);
            line.descRef = trimmed;
        } else if (child.hasName(u"Rate")) {
            line.itemRate = qbxmlNumber(child.text(), "Rate");
        } else if (child.hasName(u"Quantity")) {
            line.itemQty = qbxmlNumber(trimmedBlanks(child.text()), "Quantity") * quantitySign;
        }
    }
}

// A line read and not staged, which Import Data takes out where it was staged before.
void noteNotStaged(Session& session, const QString& txnLineId)
{
    if (!txnLineId.isEmpty())
        session.linesNotStaged.insert(txnLineId);
}

void readLine(CommandContext& ctx, const XmlNode& lineNode, double quantitySign, LineValues& line,
              StagingBatch& batch)
{
    readLineValues(ctx, lineNode, quantitySign, ctx.session.settings.WARNING_ITEM, line);
    ctx.op.status(line.refNumber + QStringLiteral(" Date: ") + operatorDate(line.txnDate) +
                  QStringLiteral("  Item: ") + line.itemDesc + QStringLiteral("  Qty: ") +
                  plainNumber(line.itemQty));
    if (!selectSalesLine(ctx.session.settings, line, batch))
        noteNotStaged(ctx.session, line.txnLineId);
}

// The lines of a sold item group are staged as lines of their own where the
// office asks for it. Otherwise none is staged, nor shown or warned about,
// and those that would have been are counted, for the operator to hear of.
// The group's own line is never staged.
void readLineGroup(CommandContext& ctx, const XmlNode& group, const SalesElements& elements,
                   LineValues& line, StagingBatch& batch)
{
    const bool stageLines = ctx.session.settings.STAGE_GROUP_LINES;
    for (const XmlNode& child : group.childNodes()) {
        if (child.hasName(u"TxnLineID"))
            noteNotStaged(ctx.session, trimmedBlanks(child.text()));
        if (!child.hasName(elements.line))
            continue;
        if (stageLines) {
            readLine(ctx, child, elements.quantitySign, line, batch);
            continue;
        }
        LineValues component = line;
        try {
            readLineValues(ctx, child, elements.quantitySign, false, component);
        } catch (const Failure&) {
            continue; // a value that is no number: it could not have been staged
        }
        noteNotStaged(ctx.session, component.txnLineId);
        if (wouldBeStaged(ctx.session.settings, component))
            ++ctx.session.groupLinesLeftOut;
    }
}

void readCustomerRef(CommandContext& ctx, const XmlNode& customerRef, LineValues& line)
{
    for (const XmlNode& child : customerRef.childNodes()) {
        if (!child.hasName(u"FullName"))
            continue;
        const QString trimmed = trimmedWithLengthWarning(
            ctx.op, child.text(), ctx.session.settings.WARNING_CUSTOMER,
            QStringLiteral("Warning: Customer name > 30 characters: "), customerNameTitle);
        line.custName = leftChars(trimmed, 30);
    }
}

bool readSalesResponse(CommandContext& ctx, const QByteArray& response,
                       const SalesElements& elements, LineValues& line)
{
    return readResponse(ctx, response, elements.response, elements.record, ctx.session.lineCount,
                        [&](const XmlNode& record, StagingBatch& batch) {
                            // The date is kept: a record without one takes the date read last.
                            line.custName.clear();
                            line.refNumber.clear();
                            line.txnId.clear();
                            for (const XmlNode& child : record.childNodes()) {
                                if (child.hasName(u"TxnID"))
                                    line.txnId = trimmedBlanks(child.text());
                                else if (child.hasName(u"TxnDate"))
                                    line.txnDate = qbxmlDate(child.text(), "TxnDate");
                                else if (child.hasName(u"RefNumber"))
                                    line.refNumber = leftChars(trimmedBlanks(child.text()), 50);
                                else if (child.hasName(u"CustomerRef"))
                                    readCustomerRef(ctx, child, line);
                                else if (child.hasName(elements.line))
                                    readLine(ctx, child, elements.quantitySign, line, batch);
                                else if (child.hasName(elements.lineGroup))
                                    readLineGroup(ctx, child, elements, line, batch);
                            }
                        });
}

} // namespace

bool readInvoiceResponse(CommandContext& ctx, const QByteArray& response, LineValues& line)
{
    return readSalesResponse(
        ctx, response,
        {u"InvoiceQueryRs", u"InvoiceRet", u"InvoiceLineRet", u"InvoiceLineGroupRet", 1}, line);
}

bool readCreditMemoResponse(CommandContext& ctx, const QByteArray& response, LineValues& line)
{
    return readSalesResponse(ctx, response,
                             {u"CreditMemoQueryRs", u"CreditMemoRet", u"CreditMemoLineRet",
                              u"CreditMemoLineGroupRet", -1},
                             line);
}

} // namespace halvane
