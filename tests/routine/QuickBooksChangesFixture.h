#pragma once

// A company's sales exported to Kelvora, then changed in QuickBooks by the
// office: the stand-in's company as each test changes it, and a workspace
// that exported it for real.
#include "KelvoraFixture.h"
#include "SampleCompany.h"
#include "core/Errors.h"
#include "export/ExportItems.h"
#include "import/ImportData.h"
#include "standin/StandInProcessor.h"
#include "validate/ValidateItems.h"

#include <QDateTime>
#include <stdexcept>

namespace halvane::testing {

struct Line {
    QString txnLineId;
    QString item;
    QString quantity;
};

struct Sale {
    QString txnId;
    QString date;
    QString ref;
    QString customer;
    QList<Line> lines;
    bool creditMemo = false;
    QString modified = QStringLiteral("2005-01-05T09:00:00");
};

// What the office does to the company in QuickBooks after the export.
struct Company {
    QList<Sale> sales;
    QStringList deleted; // TxnIDs QuickBooks lists as deleted

    Sale& sale(const QString& txnId)
    {
        for (Sale& each : sales) {
            if (each.txnId == txnId)
                return each;
        }
        throw std::logic_error("no such sale");
    }
    // A change made after the export, as QuickBooks records it.
    Sale& edit(const QString& txnId)
    {
        Sale& edited = sale(txnId);
        edited.modified = QDateTime::currentDateTime().addDays(1).toString(Qt::ISODate);
        return edited;
    }
    void remove(const QString& txnId)
    {
        sales.removeIf([&](const Sale& each) { return each.txnId == txnId; });
    }
};

inline QString saleText(const Sale& sale)
{
    const QString record =
        sale.creditMemo ? QStringLiteral("CreditMemo") : QStringLiteral("Invoice");
    QString text = QStringLiteral("<%1Ret><TxnID>%2</TxnID><TimeModified>%3</TimeModified>"
                                  "<TxnDate>%4</TxnDate><RefNumber>%5</RefNumber><CustomerRef>"
                                  "<FullName>%6</FullName></CustomerRef>")
                       .arg(record, sale.txnId, sale.modified, sale.date, sale.ref, sale.customer);
    for (const Line& line : sale.lines)
        text += QStringLiteral("<%1LineRet><TxnLineID>%2</TxnLineID><ItemRef><FullName>"
                               "Hardware:%3</FullName></ItemRef><Desc>%3</Desc><Quantity>%4"
                               "</Quantity></%1LineRet>")
                    .arg(record, line.txnLineId, line.item, line.quantity);
    return text + QStringLiteral("</%1Ret>").arg(record);
}

inline QString companyText(const Company& company)
{
    QString invoices, creditMemos, deleted;
    for (const Sale& sale : company.sales)
        (sale.creditMemo ? creditMemos : invoices) += saleText(sale) + QLatin1Char('\n');
    for (const QString& txnId : company.deleted)
        deleted += QStringLiteral("<TxnDeletedRet><TxnDelType>Invoice</TxnDelType><TxnID>%1"
                                  "</TxnID></TxnDeletedRet>\n")
                       .arg(txnId);
    const QString status = QStringLiteral(
        "requestID=\"\" statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\"");
    // The company's name is asked first where Kelvora is on a server.
    return QStringLiteral("<?xml version=\"1.0\" ?>\n<QBXML>\n<QBXMLMsgsRs>\n"
                          "<CompanyQueryRs %1><CompanyRet><CompanyName>Brook Supplies"
                          "</CompanyName></CompanyRet></CompanyQueryRs>\n"
                          "<InvoiceQueryRs %1>\n%2</InvoiceQueryRs>\n"
                          "<CreditMemoQueryRs %1>\n%3</CreditMemoQueryRs>\n"
                          "<TxnDeletedQueryRs %1>\n%4</TxnDeletedQueryRs>\n"
                          "</QBXMLMsgsRs>\n</QBXML>\n")
        .arg(status, invoices, creditMemos, deleted);
}

// Brook Farm's two invoices and a credit memo of January 2005, all of whose
// lines Kelvora knows; Old Mill is a customer Kelvora knows too.
inline Company exportedCompany()
{
    return {{
                {"A-1",
                 "2005-01-05",
                 "1001",
                 "Brook Farm",
                 {{"A-1-1", "Bolt", "2"}, {"A-1-2", "Nut", "3"}}},
                {"B-1", "2005-01-06", "1002", "Brook Farm", {{"B-1-1", "Washer", "4"}}},
                {"C-1", "2005-01-07", "5001", "Brook Farm", {{"C-1-1", "Hinge", "1"}}, true},
            },
            {}};
}

inline const QString january = QStringLiteral("01/01/2005");
inline const QString januaryEnd = QStringLiteral("01/31/2005");

// A QuickBooks whose qbXML is older than 2.0 refuses the whole request that
// holds a TxnDeletedQueryRq, as it refuses any request it cannot parse.
class WithoutDeletedList final : public RequestProcessor {
public:
    explicit WithoutDeletedList(std::unique_ptr<RequestProcessor> inner) : m_inner(std::move(inner))
    {
    }
    void OpenConnection(const QString& appId, const QString& appName) override
    {
        m_inner->OpenConnection(appId, appName);
    }
    QString BeginSession(const QString& file, int mode) override
    {
        return m_inner->BeginSession(file, mode);
    }
    QByteArray ProcessRequest(const QString& ticket, const QString& request) override
    {
        if (request.contains(QStringLiteral("TxnDeletedQueryRq")))
            throw Failure(QStringLiteral(
                "QuickBooks found an error when parsing the provided XML text stream."));
        return m_inner->ProcessRequest(ticket, request);
    }
    void EndSession(const QString& ticket) override { m_inner->EndSession(ticket); }
    void CloseConnection() override { m_inner->CloseConnection(); }
    void setNoticeReceiver(ProcessorNotice notice) override
    {
        m_inner->setNoticeReceiver(std::move(notice));
    }

private:
    std::unique_ptr<RequestProcessor> m_inner;
};

class QuickBooksChangesTest : public KelvoraFixture {
protected:
    void SetUp() override
    {
        KelvoraFixture::SetUp();
        ctx->newRequestProcessor = standInProcessorFactory(dir.path());
        addCustomer(7, QStringLiteral("Brook Farm"));
        addCustomer(8, QStringLiteral("Old Mill"));
        qint64 number = 500;
        for (const char* description : {"Bolt", "Nut", "Washer", "Hinge"})
            addItem(number++, QString::fromLatin1(description));
    }

    void writeCompany(const Company& company)
    {
        writeFile(path(StandInProcessor::companyFileName), companyText(company));
    }

    // A real export of the company: imported, validated, exported as the operator answers.
    void exportCompany(const Company& company)
    {
        writeCompany(company);
        importData(*ctx, january, januaryEnd);
        op.answerYes();
        validateItems(*ctx);
        op.answerYes();
        op.answerNo();
        exportItems(*ctx);
        ASSERT_FALSE(op.answersLeft());
        ASSERT_EQ(count(QStringLiteral("select count(*) from Export_Journal_Tracking")), 4);
        op = ScriptedOperator();
        ctx->outcome = {};
    }

    qint64 count(const QString& sql) { return staging->database().count(sql); }

    // Each line listed: its sale, line, how it differs and by how much.
    QList<QStringList> listed()
    {
        return rows(QStringLiteral(
            "select Sale, TxnLineID, Change, Difference from QB_Changes where Part = 1 order by "
            "Group_Order, id"));
    }
};

} // namespace halvane::testing
