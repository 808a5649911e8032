#include "core/CommandContext.h"
#include "core/Session.h"
#include "core/Text.h"
#include "import/ResponseFrame.h"
#include "import/ResponseReaders.h"
#include "import/StagingBatch.h"
#include "qbxml/XmlDocument.h"

namespace halvane {

namespace {

struct CustomerValues {
    QString name, address, city, state, zip;
};

void readBillAddress(const XmlNode& address, CustomerValues& customer)
{
    for (const XmlNode& child : address.childNodes()) {
        if (child.hasName(u"Addr2"))
            customer.address = trimmedBlanks(child.text());
        else if (child.hasName(u"City"))
            customer.city = trimmedBlanks(child.text());
        else if (child.hasName(u"State"))
            customer.state = trimmedBlanks(child.text());
        else if (child.hasName(u"PostalCode"))
            customer.zip = trimmedBlanks(child.text());
    }
}

} // namespace

bool readCustomerResponse(CommandContext& ctx, const QByteArray& response)
{
    return readResponse(
        ctx, response, u"CustomerQueryRs", u"CustomerRet", ctx.session.retrievedCount,
        [&](const XmlNode& record, StagingBatch& batch) {
            CustomerValues customer;
            for (const XmlNode& child : record.childNodes()) {
                if (child.hasName(u"FullName"))
                    customer.name = trimmedBlanks(child.text());
                else if (child.hasName(u"BillAddress"))
                    readBillAddress(child, customer);
            }
            batch.addCustomer(leftChars(customer.name, 30), leftChars(customer.address, 25),
                              leftChars(customer.city, 25), leftChars(customer.state, 2),
                              customer.zip.isEmpty() ? QStringLiteral("0")
                                                     : leftChars(customer.zip, 10));
        });
}

} // namespace halvane
