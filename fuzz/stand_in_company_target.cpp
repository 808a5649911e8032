// A hostile company file: the stand-in answers one request for each kind of
// record from it, and each reader reads the answer into a staging database.
#include "FuzzInput.h"
#include "ReaderSandbox.h"
#include "core/Errors.h"
#include "import/ResponseReaders.h"
#include "standin/StandInResponder.h"

#include <QFile>

namespace {

// Invoices in a date range, credit memos without one, both with their lines;
// customers and inventory items.
const QString requestForEveryReader = QStringLiteral(R"(<?xml version="1.0" ?>
<?qbxml version="2.0"?>
<QBXML>
<QBXMLMsgsRq onError="continueOnError">
<InvoiceQueryRq requestID="1"><TxnDateRangeFilter><FromTxnDate>2000-01-01</FromTxnDate><ToTxnDate>2030-12-31</ToTxnDate></TxnDateRangeFilter><IncludeLineItems>true</IncludeLineItems></InvoiceQueryRq>
<CreditMemoQueryRq requestID="2"><IncludeLineItems>true</IncludeLineItems></CreditMemoQueryRq>
<CustomerQueryRq requestID="3" />
<ItemInventoryQueryRq requestID="4" />
</QBXMLMsgsRq>
</QBXML>
)");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace halvane;
    static fuzz::ReaderSandbox sandbox;
    static QTemporaryDir dir;
    const QString companyPath = dir.filePath(QStringLiteral("company.qbxml"));
    QFile company(companyPath);
    if (!company.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        company.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        throw Failure(QStringLiteral("Cannot write ") + companyPath + QStringLiteral(": ") +
                      company.errorString());
    company.close();

    QByteArray response;
    try {
        response = answerQbxmlRequest(companyPath, requestForEveryReader);
    } catch (const Failure&) {
        return 0; // the stand-in refused the company file
    }
    for (SalesResponseReader reader : {readInvoiceResponse, readCreditMemoResponse})
        sandbox.read(reader, response);
    for (ListResponseReader reader : {readCustomerResponse, readInventoryResponse})
        sandbox.read(reader, response);
    return 0;
}
