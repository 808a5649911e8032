#pragma once

#include <functional>

class QAnyStringView;
class QByteArray;

namespace halvane {

struct CommandContext;
class StagingBatch;
class XmlNode;

using RecordReader = std::function<void(const XmlNode& record, StagingBatch& batch)>;

// The frame every response reader shares: loads the response text (UTF-8), shows
// QuickBooks' warnings and errors from the status of each responseElement,
// hands each recordElement child to readRecord, and reports any failure titled
// "Error". The rows read are stored before a failure is shown, and storedRows
// grows by the rows actually stored. True when the response was read to its
// end and everything read was stored.
bool readResponse(CommandContext& ctx, const QByteArray& response, QAnyStringView responseElement,
                  QAnyStringView recordElement, double& storedRows, const RecordReader& readRecord);

} // namespace halvane
