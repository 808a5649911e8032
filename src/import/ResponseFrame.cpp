#include "import/ResponseFrame.h"

#include "core/CommandContext.h"
#include "core/Errors.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "data/StagingStore.h"
#include "import/StagingBatch.h"
#include "qbxml/XmlDocument.h"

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

} // namespace

bool readResponse(CommandContext& ctx, QAnyStringView responseElement,
                  QAnyStringView recordElement, const RecordReader& readRecord)
{
    Operator& op = ctx.op;
    XmlDocument document;
    if (!document.loadXml(ctx.session.strResponse)) {
        op.inform(QStringLiteral("loadXML failed, reason: ") + document.parseErrorReason(),
                  errorTitle, MessageIcon::Exclamation);
        return false;
    }

    std::optional<StagingBatch> batch;
    // Commits the rows stored before the failure: they stay, as the operator expects.
    auto finishBatch = [&](QString& description) {
        try {
            if (batch)
                batch->finish();
        } catch (const Failure& commitFailure) {
            description += QLatin1Char('\n') + commitFailure.description();
        }
        op.progress(0, 0);
    };

    try {
        batch.emplace(ctx.staging.database());
        const QList<XmlNode> responses = document.elementsByTagName(responseElement);
        const qint64 total = countRecords(responses, recordElement);
        qint64 done = 0;
        for (const XmlNode& response : responses) {
            const QString code = response.attribute(u"statusCode");
            const QString severity = response.attribute(u"statusSeverity");
            const QString message = response.attribute(u"statusMessage");
            if (code != QLatin1String("0")) {
                if (severity == QLatin1String("Warning")) {
                    op.inform(message, QStringLiteral("Warning from QuickBooks"),
                              MessageIcon::Exclamation);
                } else if (severity == QLatin1String("Error")) {
                    batch->finish();
                    op.progress(0, 0);
                    op.inform(message, QStringLiteral("Error from QuickBooks"),
                              MessageIcon::Exclamation);
                    return false;
                }
            }
            for (const XmlNode& child : response.childNodes()) {
                if (!child.hasName(recordElement))
                    continue;
                readRecord(child, *batch);
                op.progress(++done, total);
            }
        }
        batch->finish();
        op.progress(0, 0);
        return true;
    } catch (const Failure& failure) {
        QString description = failure.description();
        finishBatch(description);
        op.inform(description, errorTitle, MessageIcon::Exclamation);
    } catch (const std::exception& failure) {
        QString description = QString::fromLocal8Bit(failure.what());
        finishBatch(description);
        op.inform(description, errorTitle, MessageIcon::Exclamation);
    }
    return false;
}

} // namespace halvane
