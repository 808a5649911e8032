#pragma once

#include <QDir>
#include <QFile>
#include <QString>

namespace halvane::testing {

// A small company as the workspace generator writes it: four unfiltered query
// responses, plus one customer standing outside them. Invoices fall on both
// sides of January 2005; lines sit directly in the record and inside groups.
inline const QString sampleCompany = QStringLiteral(R"(<?xml version="1.0" ?>
<QBXML>
<QBXMLMsgsRs>
<CustomerQueryRs requestID="" statusCode="0" statusSeverity="Info" statusMessage="Status OK">
<CustomerRet><ListID>80000001-1646382185</ListID><Name>Brook Farm</Name><FullName>Brook Farm</FullName></CustomerRet>
<CustomerRet><ListID>80000002-1646382190</ListID><Name>Caf&#233; &amp; Co</Name><FullName>Caf&#233; &amp; Co</FullName></CustomerRet>
</CustomerQueryRs>
<ItemInventoryQueryRs requestID="" statusCode="0" statusSeverity="Info" statusMessage="Status OK">
<ItemInventoryRet><ListID>80000010-1646382200</ListID><Name>Bolt</Name><FullName>Hardware:Bolt</FullName><QuantityOnHand>12</QuantityOnHand></ItemInventoryRet>
</ItemInventoryQueryRs>
<InvoiceQueryRs requestID="" statusCode="0" statusSeverity="Info" statusMessage="Status OK">
<InvoiceRet><TxnID>7-1646382259</TxnID><TxnDate>2004-12-31</TxnDate><RefNumber>1000</RefNumber><CustomerRef><ListID>80000001-1646382185</ListID><FullName>Brook Farm</FullName></CustomerRef><InvoiceLineRet><TxnLineID>8-1646382259</TxnLineID><ItemRef><FullName>Hardware:Bolt</FullName></ItemRef><Quantity>1</Quantity></InvoiceLineRet></InvoiceRet>
<InvoiceRet><TxnID>9-1646382260</TxnID><TxnDate>2005-01-01</TxnDate><RefNumber>1001</RefNumber><CustomerRef><ListID>80000001-1646382185</ListID><FullName>Brook Farm</FullName></CustomerRef><Memo>first day</Memo><InvoiceLineRet><TxnLineID>10-1646382260</TxnLineID><ItemRef><FullName>Hardware:Bolt</FullName></ItemRef><Desc>Bolt *</Desc><Quantity>2</Quantity><Rate>1.50</Rate></InvoiceLineRet><InvoiceLineGroupRet><TxnLineID>11-1646382260</TxnLineID><InvoiceLineRet><TxnLineID>12-1646382260</TxnLineID><Quantity>3</Quantity></InvoiceLineRet></InvoiceLineGroupRet><Subtotal>3.00</Subtotal></InvoiceRet>
<InvoiceRet><TxnID>13-1646382261</TxnID><TxnDate>2005-02-01</TxnDate><RefNumber>1002</RefNumber><InvoiceLineRet><TxnLineID>16-1646382261</TxnLineID><Quantity>4</Quantity></InvoiceLineRet></InvoiceRet>
<InvoiceRet><TxnID>14-1646382262</TxnID><TxnDate>2005-01-31</TxnDate><RefNumber>1003</RefNumber><CustomerRef><FullName>Caf&#233; &amp; Co</FullName></CustomerRef><InvoiceLineRet><TxnLineID>17-1646382262</TxnLineID><ItemRef><FullName>Hardware:Bolt</FullName></ItemRef><Desc>Bolt</Desc><Quantity>5</Quantity><Rate>1.50</Rate></InvoiceLineRet></InvoiceRet>
</InvoiceQueryRs>
<CreditMemoQueryRs requestID="" statusCode="0" statusSeverity="Info" statusMessage="Status OK">
<CreditMemoRet><TxnID>15-1646382263</TxnID><TxnDate>2005-01-15</TxnDate><RefNumber>C1</RefNumber><CreditMemoLineRet><TxnLineID>18-1646382263</TxnLineID><Quantity>1</Quantity></CreditMemoLineRet><CreditMemoLineGroupRet><TxnLineID>19-1646382263</TxnLineID><CreditMemoLineRet><TxnLineID>20-1646382263</TxnLineID><Quantity>2</Quantity></CreditMemoLineRet></CreditMemoLineGroupRet><TotalAmount>4.50</TotalAmount></CreditMemoRet>
</CreditMemoQueryRs>
</QBXMLMsgsRs>
<Archive><CustomerRet><ListID>80000003-1646382300</ListID><Name>Old Mill</Name><FullName>Old Mill</FullName></CustomerRet></Archive>
</QBXML>
)");

inline void writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(text.toUtf8());
}

} // namespace halvane::testing
