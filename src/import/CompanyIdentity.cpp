#include "import/CompanyIdentity.h"

#include "core/CommandContext.h"
#include "core/Errors.h"
#include "qbxml/RequestComposer.h"
#include "qbxml/RequestExchange.h"
#include "qbxml/XmlDocument.h"

namespace halvane {

namespace {

QString firstText(const XmlDocument& document, QAnyStringView element)
{
    const QList<XmlNode> found = document.elementsByTagName(element);
    return found.isEmpty() ? QString() : found.first().text().trimmed();
}

} // namespace

QString askCompanyName(CommandContext& ctx)
{
    const QByteArray response =
        sendRequest(ctx.op, ctx.newRequestProcessor, buildRequest(RequestKind::Company));
    XmlDocument document;
    const auto unnamed = [](const QString& why) {
        return Failure(QStringLiteral("QuickBooks did not say which company is open (%1). "
                                      "Kelvora is on a database server, where each exported line "
                                      "is recorded by its company; nothing was imported. Open "
                                      "the company file in QuickBooks and import again.")
                           .arg(why));
    };
    if (!document.loadUtf8(response))
        throw unnamed(document.parseErrorReason());
    const QList<XmlNode> answers = document.elementsByTagName(u"CompanyQueryRs");
    if (answers.isEmpty())
        throw unnamed(QStringLiteral("its answer holds no CompanyQueryRs"));
    if (answers.first().attribute(u"statusCode") != QLatin1String("0"))
        throw unnamed(answers.first().attribute(u"statusMessage"));
    const QString name = firstText(document, u"CompanyName");
    if (name.isEmpty())
        throw unnamed(QStringLiteral("the company has no name"));
    return name;
}

} // namespace halvane
