// halvane-fuzz-seeds DIR: writes a small seed corpus for every fuzz target
// into DIR/<target>/, made from the small company and the built-in report
// definitions the way the program meets them. The same build writes the same
// files.
#include "FuzzInput.h"
#include "SmallCompany.h"
#include "core/Dates.h"
#include "core/Errors.h"
#include "core/Text.h"
#include "qbxml/RequestComposer.h"
#include "reports/EditLists.h"
#include "standin/StandInResponder.h"
#include "workspace/ReportFiles.h"
#include "workspace/SampleCompany.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

using namespace halvane;

namespace {

// Records kept of each response: enough to show every element, a few KB.
const int recordsKept = 2;

void writeSeed(const QDir& corpus, const QString& target, const QString& name,
               const QByteArray& content)
{
    if (!corpus.mkpath(target))
        throw Failure(QStringLiteral("Cannot make the folder %1.").arg(corpus.filePath(target)));
    QFile file(corpus.filePath(target + QLatin1Char('/') + name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) < 0)
        throw Failure(
            QStringLiteral("Cannot write %1: %2.").arg(file.fileName(), file.errorString()));
}

// A status the stand-in never answers with on its own.
struct ToldStatus {
    const char* code;
    const char* severity;
};

// The qbXML text with only the first records of each response, laid out as
// the stand-in writes it; optionally with every response's status replaced.
QByteArray trimmedResponses(const QByteArray& text, std::optional<ToldStatus> status = {})
{
    pugi::xml_document document;
    if (!document.load_buffer(text.constData(), size_t(text.size()),
                              pugi::parse_default | pugi::parse_declaration))
        throw Failure(QStringLiteral("The stand-in wrote a response that does not parse."));
    for (pugi::xpath_node found : document.select_nodes("//*[contains(name(), 'QueryRs')]")) {
        pugi::xml_node response = found.node();
        int kept = 0;
        for (pugi::xml_node record = response.first_child(); record;) {
            const pugi::xml_node next = record.next_sibling();
            if (++kept > recordsKept)
                response.remove_child(record);
            record = next;
        }
        if (status) {
            response.attribute("statusCode").set_value(status->code);
            response.attribute("statusSeverity").set_value(status->severity);
            response.attribute("statusMessage").set_value("The stand-in was told to say so.");
        }
    }
    std::ostringstream out;
    document.save(out, "", pugi::format_indent, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Cannot read %1: %2.").arg(path, file.errorString()));
    return file.readAll();
}

struct ReaderSeeds {
    const char* target;
    RequestKind requestKind;
    const char* requestName;
    bool dated; // a date range can select nothing
};

const ReaderSeeds readerSeeds[] = {
    {"invoice-reader", RequestKind::Invoices, "invoice", true},
    {"credit-memo-reader", RequestKind::CreditMemos, "credit-memo", true},
    {"customer-reader", RequestKind::Customers, "customer", false},
    {"inventory-reader", RequestKind::Inventory, "inventory", false},
};

// The requests the program sends, the stand-in's answers to them, the same
// answers with a warning and an error, and a dated query's answer when
// nothing matched.
void writeExchangeSeeds(const QDir& corpus, const QString& companyPath)
{
    for (const ReaderSeeds& seeds : readerSeeds) {
        const QString target = QString::fromLatin1(seeds.target);
        const QString request = buildRequest(
            seeds.requestKind, fuzz::smallCompanyToday.addDays(-28), fuzz::smallCompanyToday);
        writeSeed(corpus, QStringLiteral("stand-in-request"),
                  QString::fromLatin1(seeds.requestName) + QStringLiteral(".xml"),
                  request.toUtf8());
        const QByteArray answer = answerQbxmlRequest(companyPath, request);
        writeSeed(corpus, target, QStringLiteral("answer.xml"), trimmedResponses(answer));
        writeSeed(corpus, target, QStringLiteral("warning.xml"),
                  trimmedResponses(answer, ToldStatus{"530", "Warning"}));
        writeSeed(corpus, target, QStringLiteral("error.xml"),
                  trimmedResponses(answer, ToldStatus{"3100", "Error"}));

        if (!seeds.dated)
            continue;
        const QDate nothingSold(2000, 1, 1);
        writeSeed(corpus, target, QStringLiteral("nothing-found.xml"),
                  answerQbxmlRequest(companyPath,
                                     buildRequest(seeds.requestKind, nothingSold, nothingSold)));
    }
    writeSeed(corpus, QStringLiteral("stand-in-company"), QStringLiteral("company.qbxml"),
              trimmedResponses(readFile(companyPath)));
}

void writeReportSeeds(const QDir& corpus, const QTemporaryDir& scratch)
{
    workspace::copyReportFiles(scratch.path());
    for (const QString& name : workspace::reportFileNames()) {
        if (name.endsWith(QLatin1String(".rpt")))
            writeSeed(corpus, QStringLiteral("report-definition"), name,
                      readFile(scratch.filePath(name)));
    }
    int number = 0;
    for (const EditList& list : editLists()) {
        if (!list.formula.isEmpty())
            writeSeed(corpus, QStringLiteral("selection-formula"),
                      QStringLiteral("formula-%1").arg(++number), list.formula.toUtf8());
    }
}

// Dates, numbers and names as the operator types them and QuickBooks sends them.
void writeHelperSeeds(const QDir& corpus)
{
    const QDate today = fuzz::smallCompanyToday;
    const auto misses = workspace::sampleMisses();
    const QStringList texts{
        operatorDate(today),
        today.toString(Qt::ISODate),
        QStringLiteral("1/5/2026 3:04 PM"),
        QStringLiteral(" 150.00 "),
        QStringLiteral("-1,234.5e2"),
        plainNumber(2.5),
        misses.customers.value(0),
        misses.items.value(0),
        QStringLiteral("Housewares:Kitchen:Cr\u00e8me Br\u00fbl\u00e9e Torch"),
    };
    int number = 0;
    for (const QString& text : texts)
        writeSeed(corpus, QStringLiteral("core-helpers"), QStringLiteral("text-%1").arg(++number),
                  text.toUtf8());
}

} // namespace

int main(int argc, char** argv)
{
    fuzz::ensureQtRuntime();
    QTextStream err(stderr);
    if (argc != 2) {
        err << "halvane-fuzz-seeds: give the corpus folder: halvane-fuzz-seeds DIR\n";
        return 2;
    }
    try {
        const QDir corpus(QString::fromLocal8Bit(argv[1]));
        QTemporaryDir scratch;
        if (!scratch.isValid())
            throw Failure(QStringLiteral("Cannot make a temporary folder: ") +
                          scratch.errorString());
        const QString companyPath = scratch.filePath(QStringLiteral("company.qbxml"));
        fuzz::writeSmallCompany(companyPath);
        writeExchangeSeeds(corpus, companyPath);
        writeReportSeeds(corpus, scratch);
        writeHelperSeeds(corpus);
    } catch (const Failure& failure) {
        err << "halvane-fuzz-seeds: " << failure.description() << "\n";
        return 1;
    }
    return 0;
}
