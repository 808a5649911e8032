#pragma once

// Small qbXML response fixtures for the reader tests.
#include <QString>

namespace halvane::testing {

inline const QString statusOk =
    QStringLiteral(R"(statusCode="0" statusSeverity="Info" statusMessage="Status OK")");

inline QString qbxmlResponse(const QString& responseElement, const QString& body,
                             const QString& status = statusOk)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" ?>\n<QBXML><QBXMLMsgsRs><%1 requestID=\"\" %2>%3</%1>"
               "</QBXMLMsgsRs></QBXML>\n")
        .arg(responseElement, status, body);
}

// An element with a text, or nothing when the text is null (the element is absent).
inline QString element(const char* name, const QString& text)
{
    if (text.isNull())
        return {};
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), text.toHtmlEscaped());
}

inline QString salesLine(const char* lineElement, const QString& item, const QString& desc,
                         const QString& quantity, const QString& rate = QStringLiteral("10.00"))
{
    const QString itemRef = item.isNull()
                                ? QString()
                                : QStringLiteral("<ItemRef><ListID>80000001-1646382185</ListID>") +
                                      element("FullName", item) + QStringLiteral("</ItemRef>");
    // Each line its own, as in QuickBooks: a line already staged is not staged again.
    static int lines = 0;
    return QStringLiteral("<%1><TxnLineID>%2-1</TxnLineID>%3%4%5%6<Amount>0.00</Amount></%1>")
        .arg(QLatin1String(lineElement), QString::number(++lines), itemRef, element("Desc", desc),
             element("Quantity", quantity), element("Rate", rate));
}

inline QString salesRecord(const char* recordElement, const QString& date, const QString& ref,
                           const QString& customer, const QString& lines)
{
    const QString customerRef = customer.isNull() ? QString()
                                                  : QStringLiteral("<CustomerRef>") +
                                                        element("FullName", customer) +
                                                        QStringLiteral("</CustomerRef>");
    return QStringLiteral("<%1><TxnID>7-1646382259</TxnID>%2%3%4%5</%1>")
        .arg(QLatin1String(recordElement), customerRef, element("TxnDate", date),
             element("RefNumber", ref), lines);
}

inline QString invoiceLine(const QString& item, const QString& desc, const QString& quantity,
                           const QString& rate = QStringLiteral("10.00"))
{
    return salesLine("InvoiceLineRet", item, desc, quantity, rate);
}

inline QString invoice(const QString& date, const QString& ref, const QString& customer,
                       const QString& lines)
{
    return salesRecord("InvoiceRet", date, ref, customer, lines);
}

inline QString invoiceResponse(const QString& invoices, const QString& status = statusOk)
{
    return qbxmlResponse(QStringLiteral("InvoiceQueryRs"), invoices, status);
}

} // namespace halvane::testing
