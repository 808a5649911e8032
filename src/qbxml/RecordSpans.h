#pragma once

#include <QByteArray>
#include <optional>
#include <string_view>
#include <vector>

namespace halvane {

// Where one record element lies in a text: from its '<' to just past its end.
struct RecordSpan {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype size() const { return end - begin; }
};

// Which elements are records: those named one of names, directly inside an
// element named parent (anywhere when parent is empty).
struct RecordNames {
    std::vector<std::string_view> names;
    std::string_view parent;
};

// Reads the markup of text just far enough to find its records, in document
// order, so that a large text can be parsed a record at a time. Gives nothing
// when the text holds what only a whole parse reads plainly: a DOCTYPE, an
// end tag that does not match, markup left open, a record or a parent inside a
// record, a parent inside a parent. Nothing found is checked here: the records
// and the rest of the text are to be parsed (see textAroundRecords).
std::optional<std::vector<RecordSpan>> findRecordSpans(std::string_view text,
                                                       const RecordNames& records);

// The text with each record replaced by an empty element of its name: what
// surrounds the records, to be parsed on its own. Well-formed exactly when that
// part of the text is, and each record then stands where it stood.
QByteArray textAroundRecords(std::string_view text, const std::vector<RecordSpan>& spans);

// The tag name of the element whose start tag begins at span.begin.
std::string_view recordName(std::string_view text, const RecordSpan& span);

} // namespace halvane
