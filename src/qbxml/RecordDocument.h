#pragma once

#include "qbxml/RecordSpans.h"
#include "qbxml/XmlDocument.h"

#include <unordered_map>

namespace halvane {

// A large qbXML text read a record at a time: the text around the records is
// parsed once, and each record on its own when it is asked for, so that no
// more than one record's nodes are held at once and the text is never copied
// whole. Every record is checked while loading, so a fault is found before
// anything is read. A text that cannot be split so (see findRecordSpans), or
// that is not well-formed, is parsed whole, as XmlDocument parses it, which
// names its fault.
class RecordDocument {
public:
    // True when the text is well-formed; otherwise parseErrorReason() says why.
    // The text must stay unchanged while the document is read.
    bool load(const QByteArray& text, const RecordNames& records);
    QString parseErrorReason() const { return m_outline.parseErrorReason(); }

    // The text around the records, each record standing as an empty element
    // of its name; the whole document when the text was not split.
    const XmlDocument& outline() const { return m_outline; }

    // The record that an element of the outline stands for, parsed on its own;
    // any other element is itself. Valid until the next call.
    XmlNode record(const XmlNode& element);

private:
    bool loadSplit(const RecordNames& records);
    bool loadRecord(const RecordSpan& span);

    QByteArray m_text;
    std::vector<RecordSpan> m_spans;
    std::unordered_map<const void*, std::size_t> m_spanOfElement;
    XmlDocument m_outline;
    XmlDocument m_record;
};

} // namespace halvane
