#include "workspace/CompanyFile.h"

#include "workspace/SalesSample.h"
#include "workspace/SampleEdits.h"
#include "workspace/XmlStream.h"

#include <QDateTime>
#include <algorithm>

namespace halvane::workspace {

namespace {

struct TransactionKind {
    const char* record;
    const char* line;
    const char* lineGroup;
    bool invoice;
};

const TransactionKind invoiceKind{"InvoiceRet", "InvoiceLineRet", "InvoiceLineGroupRet", true};
const TransactionKind creditMemoKind{"CreditMemoRet", "CreditMemoLineRet", "CreditMemoLineGroupRet",
                                     false};

class CompanyWriter {
public:
    CompanyWriter(const QString& path, const SampleCompany& company, const QDate& editedOn)
        : m_xml(path), m_company(company), m_refs(company.refs()), m_editedOn(editedOn)
    {
    }

    void write(SalesSample& sales)
    {
        m_xml.start("QBXML");
        m_xml.start("QBXMLMsgsRs");
        // What Import Data asks first where Kelvora is on a server.
        startResponse("CompanyQueryRs");
        m_xml.start("CompanyRet");
        m_xml.textElement("CompanyName", QStringLiteral("Halvane Sample Company"));
        m_xml.end();
        m_xml.end();
        startResponse("CustomerQueryRs");
        for (const SampleCustomer& customer : m_company.customers())
            writeCustomer(customer);
        m_xml.end();
        startResponse("ItemInventoryQueryRs");
        for (const SampleItem& item : m_company.items())
            writeItem(item);
        m_xml.end();
        startResponse("InvoiceQueryRs");
        for (int i = 0; i < sales.size().invoices; ++i)
            writeEdited(sales.nextInvoice(), invoiceKind, i);
        m_xml.end();
        startResponse("CreditMemoQueryRs");
        for (int i = 0; i < sales.size().creditMemos(); ++i)
            writeEdited(sales.nextCreditMemo(), creditMemoKind, i);
        if (!m_deleted.empty()) {
            m_xml.end();
            startResponse("TxnDeletedQueryRs");
            for (const DeletedTransaction& deleted : m_deleted)
                writeDeleted(deleted);
        }
        m_xml.finish();
    }

private:
    struct DeletedTransaction {
        SampleTransaction txn;
        QbMoment deletedAt;
        const TransactionKind* kind;
    };

    // Whether every line of txn goes to Kelvora with the generated settings,
    // so that a change to it shows in what went.
    bool goesWhole(const SampleTransaction& txn) const
    {
        if (m_misses.customers.contains(m_company.customers()[size_t(txn.customer)].ref.fullName))
            return false;
        return std::none_of(txn.lines.begin(), txn.lines.end(), [&](const SampleLine& line) {
            return m_misses.items.contains(m_company.items()[size_t(line.item)].salesDesc);
        });
    }

    SampleEdit editOf(const SampleTransaction& txn, const TransactionKind& kind, int index)
    {
        // The first invoice's kit stays as it was.
        if (!m_editedOn.isValid() || (kind.invoice && index == 0) || !goesWhole(txn))
            return SampleEdit::None;
        int& position = kind.invoice ? m_invoicesEdited : m_creditMemosEdited;
        return kind.invoice ? invoiceEdit(position++) : creditMemoEdit(position++);
    }

    // A sale of today made "later today" would look edited after an export made
    // before then: QuickBooks holds no moment later than now. Its ids keep the
    // moment drawn, so that a company made again gives the same lines.
    SampleTransaction notAfterWriting(SampleTransaction txn) const
    {
        if (unixTime(txn.modified) > m_writtenAt) {
            txn.modified = easternMoment(m_writtenAt);
            if (unixTime(txn.created) > m_writtenAt)
                txn.created = txn.modified;
        }
        return txn;
    }

    // The transaction as it stands after its edit, when the company is written as edited.
    void writeEdited(SampleTransaction txn, const TransactionKind& kind, int index)
    {
        const SampleEdit edit = editOf(txn, kind, index);
        if (edit == SampleEdit::None) {
            writeTransaction(notAfterWriting(std::move(txn)), kind);
        } else if (edit == SampleEdit::Deleted) {
            m_deleted.push_back({std::move(txn), editMoment(m_editedOn, index), &kind});
        } else {
            applyEdit(txn, edit, index, m_editedOn, m_company);
            writeTransaction(txn, kind);
        }
    }

    void writeDeleted(const DeletedTransaction& deleted)
    {
        m_xml.start("TxnDeletedRet");
        m_xml.element("TxnDelType", deleted.kind->invoice ? "Invoice" : "CreditMemo");
        m_xml.element("TxnID", deleted.txn.txnId);
        m_xml.element("TimeCreated", qbDateTime(deleted.txn.created));
        m_xml.element("TimeDeleted", qbDateTime(deleted.deletedAt));
        m_xml.textElement("RefNumber", deleted.txn.refNumber);
        m_xml.end();
    }

    void startResponse(const char* name)
    {
        m_xml.start(name, {{"requestID", ""},
                           {"statusCode", "0"},
                           {"statusSeverity", "Info"},
                           {"statusMessage", "Status OK"}});
    }

    void writeRef(const char* name, const QbRef& ref)
    {
        m_xml.start(name);
        m_xml.element("ListID", ref.listId);
        m_xml.textElement("FullName", ref.fullName);
        m_xml.end();
    }

    void writeHeader(const QbMoment& created, const QbMoment& modified)
    {
        m_xml.element("TimeCreated", qbDateTime(created));
        m_xml.element("TimeModified", qbDateTime(modified));
        m_xml.element("EditSequence", QByteArray::number(unixTime(modified)));
    }

    void writeAddress(const SampleAddress& address)
    {
        m_xml.start("BillAddress");
        m_xml.textElement("Addr1", address.addr1);
        m_xml.textElement("Addr2", address.addr2);
        if (!address.addr3.isEmpty())
            m_xml.textElement("Addr3", address.addr3);
        m_xml.textElement("City", address.city);
        m_xml.textElement("State", address.state);
        m_xml.textElement("PostalCode", address.postalCode);
        m_xml.textElement("Country", address.country);
        m_xml.end();
    }

    void writeCustomer(const SampleCustomer& customer)
    {
        m_xml.start("CustomerRet");
        m_xml.element("ListID", customer.ref.listId);
        writeHeader(customer.created, customer.modified);
        m_xml.textElement("Name", customer.name);
        m_xml.textElement("FullName", customer.ref.fullName);
        m_xml.element("IsActive", qbBool(true));
        if (customer.parent)
            writeRef("ParentRef", *customer.parent);
        m_xml.element("Sublevel", customer.parent ? "1" : "0");
        if (!customer.parent)
            m_xml.textElement("CompanyName", customer.name);
        if (customer.billAddress)
            writeAddress(*customer.billAddress);
        m_xml.textElement("Phone", customer.phone);
        writeRef("TermsRef", m_refs.terms);
        m_xml.element("Balance", qbMoney(customer.balanceCents));
        m_xml.element("TotalBalance", qbMoney(customer.balanceCents));
        writeRef("SalesTaxCodeRef", m_refs.taxable);
        m_xml.element("JobStatus", customer.parent ? "InProgress" : "None");
        m_xml.end();
    }

    void writeItem(const SampleItem& item)
    {
        m_xml.start("ItemInventoryRet");
        m_xml.element("ListID", item.ref.listId);
        writeHeader(item.created, item.modified);
        m_xml.textElement("Name", item.name);
        m_xml.textElement("FullName", item.ref.fullName);
        m_xml.element("IsActive", qbBool(true));
        writeRef("SalesTaxCodeRef", m_refs.taxable);
        m_xml.textElement("SalesDesc", item.salesDesc);
        m_xml.element("SalesPrice", qbMoney(item.priceCents));
        writeRef("IncomeAccountRef", m_refs.income);
        m_xml.textElement("PurchaseDesc", item.salesDesc);
        m_xml.element("PurchaseCost", qbMoney(item.costCents));
        writeRef("COGSAccountRef", m_refs.costOfGoods);
        writeRef("AssetAccountRef", m_refs.inventoryAsset);
        m_xml.element("ReorderPoint", QByteArray::number(item.reorderPoint));
        m_xml.element("QuantityOnHand", qbQuantity(item.quantityOnHand));
        m_xml.element("AverageCost", qbMoney(item.costCents));
        m_xml.element("QuantityOnOrder", "0");
        m_xml.element("QuantityOnSalesOrder", "0");
        m_xml.end();
    }

    void writeLine(const char* name, const SampleLine& line)
    {
        const SampleItem& item = m_company.items()[size_t(line.item)];
        m_xml.start(name);
        m_xml.element("TxnLineID", line.txnLineId);
        writeRef("ItemRef", item.ref);
        m_xml.textElement("Desc", item.salesDesc);
        m_xml.element("Quantity", qbQuantity(line.quantity));
        m_xml.element("Rate", qbMoney(line.rateCents));
        m_xml.element("Amount", qbMoney(line.amountCents));
        writeRef("SalesTaxCodeRef", m_refs.nonTaxable);
        m_xml.end();
    }

    void writeGroup(const SampleLineGroup& group, const TransactionKind& kind)
    {
        m_xml.start(kind.lineGroup);
        m_xml.element("TxnLineID", group.txnLineId);
        writeRef("ItemGroupRef", m_refs.starterKit);
        m_xml.textElement("Desc", m_refs.starterKit.fullName);
        m_xml.element("Quantity", "1");
        m_xml.element("IsPrintItemsInGroup", qbBool(false));
        m_xml.element("TotalAmount", qbMoney(group.totalCents()));
        for (const SampleLine& line : group.lines)
            writeLine(kind.line, line);
        m_xml.end();
    }

    void writeTransaction(const SampleTransaction& txn, const TransactionKind& kind)
    {
        const SampleCustomer& customer = m_company.customers()[size_t(txn.customer)];
        const qint64 subtotal = txn.subtotalCents();
        m_xml.start(kind.record);
        m_xml.element("TxnID", txn.txnId);
        writeHeader(txn.created, txn.modified);
        m_xml.element("TxnNumber", QByteArray::number(txn.txnNumber));
        writeRef("CustomerRef", customer.ref);
        writeRef("ARAccountRef", m_refs.receivables);
        writeRef("TemplateRef", kind.invoice ? m_refs.invoiceTemplate : m_refs.creditMemoTemplate);
        m_xml.element("TxnDate", qbDate(txn.date));
        m_xml.textElement("RefNumber", txn.refNumber);
        if (customer.billAddress)
            writeAddress(*customer.billAddress);
        m_xml.element("IsPending", qbBool(false));
        if (kind.invoice) {
            m_xml.element("IsFinanceCharge", qbBool(false));
            writeRef("TermsRef", m_refs.terms);
        }
        m_xml.element("DueDate", qbDate(txn.date.addDays(kind.invoice ? 30 : 0)));
        m_xml.element("ShipDate", qbDate(txn.date));
        m_xml.element("Subtotal", qbMoney(subtotal));
        m_xml.element("SalesTaxPercentage", "0.00");
        m_xml.element("SalesTaxTotal", "0.00");
        if (kind.invoice) {
            m_xml.element("AppliedAmount", qbMoney(txn.paid ? -subtotal : 0));
            m_xml.element("BalanceRemaining", qbMoney(txn.paid ? 0 : subtotal));
            m_xml.element("IsPaid", qbBool(txn.paid));
        } else {
            m_xml.element("TotalAmount", qbMoney(subtotal));
            m_xml.element("CreditRemaining", qbMoney(subtotal));
        }
        m_xml.element("IsToBePrinted", qbBool(true));
        m_xml.element("IsToBeEmailed", qbBool(false));
        writeRef("CustomerSalesTaxCodeRef", m_refs.taxable);
        for (size_t i = 0; i < txn.lines.size(); ++i) {
            if (txn.group && txn.groupBefore == i)
                writeGroup(*txn.group, kind);
            writeLine(kind.line, txn.lines[i]);
        }
        if (txn.group && txn.groupBefore == txn.lines.size())
            writeGroup(*txn.group, kind);
        m_xml.end();
    }

    XmlStream m_xml;
    const SampleCompany& m_company;
    const CompanyRefs& m_refs;
    QDate m_editedOn;
    qint64 m_writtenAt = QDateTime::currentSecsSinceEpoch();
    const SampleMisses m_misses = sampleMisses();
    int m_invoicesEdited = 0;
    int m_creditMemosEdited = 0;
    std::vector<DeletedTransaction> m_deleted;
};

} // namespace

void writeCompanyFile(const QString& path, const SampleCompany& company, SalesSample& sales,
                      const QDate& editedOn)
{
    CompanyWriter(path, company, editedOn).write(sales);
}

} // namespace halvane::workspace
