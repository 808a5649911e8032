// Any bytes as a Web Connector's SOAP envelope: read strictly or refused with
// a reason, and whatever the service answers with is well-formed XML.
#include "FuzzInput.h"
#include "connector/SoapAnswer.h"
#include "connector/SoapCall.h"
#include "qbxml/WellFormedXml.h"

#include <pugixml.hpp>

namespace {

using namespace halvane;

void checkWellFormed(const QByteArray& envelope, const char* property, const QString& detail)
{
    QByteArray text = envelope;
    pugi::xml_document document;
    if (parseWellFormedXml(document, text.data(), std::size_t(text.size())))
        fuzz::propertyBroken(property, detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ensureQtRuntime();
    const QByteArray envelope(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const SoapCall call = readSoapCall(envelope, 64 * 1024);
        for (auto argument = call.arguments.cbegin(); argument != call.arguments.cend(); ++argument)
            checkWellFormed(soapAnswer(call.operation, argument.value()),
                            "an argument's text goes back out well-formed", argument.value());
    } catch (const SoapFault& fault) {
        checkWellFormed(soapClientFault(fault.description()), "a fault is well-formed",
                        fault.description());
    }
    return 0;
}
