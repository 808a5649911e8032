#include "import/ResponseFrame.h"

#include "core/CommandContext.h"
#include "core/Errors.h"
#include "core/Operator.h"
#include "data/StagingStore.h"
#include "import/StagingBatch.h"
#include "qbxml/RecordDocument.h"

#include <optional>

namespace halvane {

namespace {

const QString errorTitle = QStringLiteral("Error");

// Records to read, for the progress bar.
qint64 countRecords(const QList<XmlNode>& responses, QAnyStringView recordElement)
{
    qint64 total = 0;
    for (const XmlNode& response : responses) {
        for (const XmlNode& child : response.childNodes())
            total += child.hasName(recordElement) ? 1 : 0;
    }
    return total;
}

// QuickBooks writes "Warn"; "Warning" is read the same.
bool isWarning(const QString& severity)
{
    return severity == QLatin1String("Warn") || severity == QLatin1String("Warning");
}

// Reads every record into batch, showing QuickBooks' warnings on the way.
// Returns QuickBooks' error message when a response carries one; reading stops there.
std::optional<QString> readRecords(Operator& op, RecordDocument& document,
                                   QAnyStringView responseElement, QAnyStringView recordElement,
                                   const RecordReader& readRecord, StagingBatch& batch)
{
    const QList<XmlNode> responses = document.outline().elementsByTagName(responseElement);
    const qint64 total = countRecords(responses, recordElement);
    qint64 done = 0;
    for (const XmlNode& response : responses) {
        const QString code = response.attribute(u"statusCode");
        const QString severity = response.attribute(u"statusSeverity");
        const QString message = response.attribute(u"statusMessage");
        if (code != QLatin1String("0")) {
            if (isWarning(severity))
                op.inform(message, QStringLiteral("Warning from QuickBooks"),
                          MessageIcon::Exclamation);
            else if (severity == QLatin1String("Error"))
                return message;
        }
        for (const XmlNode& child : response.childNodes()) {
            if (!child.hasName(recordElement))
                continue;
            readRecord(document.record(child), batch);
            op.progress(++done, total);
        }
    }
    return std::nullopt;
}

} // namespace

bool readResponse(CommandContext& ctx, const QByteArray& response, QAnyStringView responseElement,
                  QAnyStringView recordElement, double& storedRows, const RecordReader& readRecord)
{
    Operator& op = ctx.op;
    // Read a record at a time: a whole response's nodes would outweigh its text.
    const QByteArray responseName = responseElement.toString().toUtf8();
    const QByteArray recordName = recordElement.toString().toUtf8();
    RecordDocument document;
    const RecordNames records{
        {std::string_view(recordName.constData(), size_t(recordName.size()))},
        std::string_view(responseName.constData(), size_t(responseName.size()))};
    if (!document.load(response, records)) {
        op.inform(QStringLiteral("loadXML failed, reason: ") + document.parseErrorReason(),
                  errorTitle, MessageIcon::Exclamation);
        return false;
    }

    std::optional<StagingBatch> batch;
    std::optional<QString> quickBooksError;
    std::optional<QString> failure;
    try {
        batch.emplace(ctx.staging.database());
        quickBooksError =
            readRecords(op, document, responseElement, recordElement, readRecord, *batch);
    } catch (const Failure& error) {
        failure = error.description();
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    }

    // The rows read are stored, or counted as lost, before anything is reported.
    if (batch) {
        try {
            storedRows += double(batch->finish());
        } catch (const Failure& notStored) {
            failure = failure ? *failure + QLatin1Char('\n') + notStored.description()
                              : notStored.description();
        }
    }
    op.progress(0, 0);

    if (quickBooksError)
        op.inform(*quickBooksError, QStringLiteral("Error from QuickBooks"),
                  MessageIcon::Exclamation);
    if (failure)
        op.inform(*failure, errorTitle, MessageIcon::Exclamation);
    return !quickBooksError && !failure;
}

} // namespace halvane
