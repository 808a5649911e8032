/*
 * Checks the service's address and fills in the XML of a .qwc file from the options. The address
 * is tested before any text is built, so a refused one gives an exception and no partial text. The
 * name, address and user name pass through escaped(), while the two IDs go in as they are and must
 * already be fit for XML.
 */
#include "connector/QwcFile.h"

#include "core/Errors.h"

#include <QUrl>

namespace halvane {

namespace {

// The ampersand goes first: replaced later, it would also hit those of the entities just made, and
// a less-than sign would end as &amp;lt;.
QString escaped(QString text)
{
    return text.replace(u'&', QLatin1StringView("&amp;"))
        .replace(u'<', QLatin1StringView("&lt;"))
        .replace(u'>', QLatin1StringView("&gt;"));
}

} // namespace

QString qwcText(const QwcOptions& options)
{
    // Strict parsing makes a malformed address invalid instead of repairing it, which matters
    // because the file gets options.url as written, not the parsed form.
    const QUrl url(options.url, QUrl::StrictMode);
    const bool secure = url.scheme() == QLatin1StringView("https");
    // The host is compared as text, so plain HTTP to a numeric loopback address is refused; the
    // port plays no part.
    const bool local =
        url.scheme() == QLatin1StringView("http") && url.host() == QLatin1StringView("localhost");
    if (!url.isValid() || url.host().isEmpty() || (!secure && !local))
        throw Failure(QStringLiteral("The Web Connector accepts only an https:// address, or "
                                     "http://localhost on its own machine, not \"%1\".")
                          .arg(options.url));
    // Halvane only queries, needs no personal data, and runs in the evening
    // when QuickBooks may be closed.
    return QStringLiteral("<?xml version=\"1.0\"?>\r\n"
                          "<QBWCXML>\r\n"
                          "    <AppName>%1</AppName>\r\n"
                          "    <AppID></AppID>\r\n"
                          "    <AppURL>%2</AppURL>\r\n"
                          "    <AppDescription>Carries the evening's QuickBooks sales into "
                          "Halvane and Kelvora.</AppDescription>\r\n"
                          "    <AppSupport>%2</AppSupport>\r\n"
                          "    <UserName>%3</UserName>\r\n"
                          "    <OwnerID>%4</OwnerID>\r\n"
                          "    <FileID>%5</FileID>\r\n"
                          "    <QBType>QBFS</QBType>\r\n"
                          "    <Scheduler>\r\n"
                          "        <RunEveryNMinutes>%6</RunEveryNMinutes>\r\n"
                          "    </Scheduler>\r\n"
                          "    <IsReadOnly>true</IsReadOnly>\r\n"
                          "    <PersonalDataPref>pdpNotNeeded</PersonalDataPref>\r\n"
                          "    <UnattendedModePref>umpRequired</UnattendedModePref>\r\n"
                          "</QBWCXML>\r\n")
        .arg(escaped(options.appName), escaped(options.url), escaped(options.userName),
             options.ownerId, options.fileId)
        .arg(options.everyMinutes);
}

} // namespace halvane
