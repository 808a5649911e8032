#pragma once

#include <QByteArray>
#include <QString>

namespace halvane {

// Answers a qbXML query request from a company file, the way QuickBooks
// answers it, as UTF-8 text. Throws Failure when the request does not parse or
// the company file cannot be read.
QByteArray answerQbxmlRequest(const QString& companyFilePath, const QString& request);

class StandInCompany;

// The same from a company kept between requests.
QByteArray answerQbxmlRequest(StandInCompany& company, const QString& request);

} // namespace halvane
