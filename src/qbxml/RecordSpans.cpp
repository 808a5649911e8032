#include "qbxml/RecordSpans.h"

#include <algorithm>

namespace halvane {

namespace {

constexpr auto npos = std::string_view::npos;

bool endsName(char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == '/' ||
           byte == '>';
}

std::string_view nameAt(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && !endsName(text[end]))
        ++end;
    return text.substr(at, end - at);
}

// Just past the first closing after at; npos when there is none.
std::size_t pastClosing(std::string_view text, std::size_t at, std::string_view closing)
{
    const std::size_t found = text.find(closing, at);
    return found == npos ? npos : found + closing.size();
}

// Index of the '>' ending the start tag that begins at at, quoted values skipped.
std::size_t startTagEnd(std::string_view text, std::size_t at)
{
    char quote = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char byte = text[i];
        if (quote) {
            if (byte == quote)
                quote = 0;
        } else if (byte == '"' || byte == '\'') {
            quote = byte;
        } else if (byte == '>') {
            return i;
        } else if (byte == '<') {
            return npos;
        }
    }
    return npos;
}

class SpanScan {
public:
    SpanScan(std::string_view text, const RecordNames& records) : m_text(text), m_records(records)
    {
    }

    std::optional<std::vector<RecordSpan>> run()
    {
        std::size_t at = 0;
        while ((at = m_text.find('<', at)) != npos) {
            at = markupAt(at);
            if (at == npos)
                return std::nullopt;
        }
        if (!m_open.empty())
            return std::nullopt;
        return std::move(m_spans);
    }

private:
    // Reads the markup beginning at at; returns where reading goes on, npos
    // when the text is left to a whole parse.
    std::size_t markupAt(std::size_t at)
    {
        const std::string_view rest = m_text.substr(at);
        if (rest.starts_with("<!--"))
            return pastClosing(m_text, at + 4, "-->");
        if (rest.starts_with("<![CDATA["))
            return pastClosing(m_text, at + 9, "]]>");
        if (rest.starts_with("<?"))
            return pastClosing(m_text, at + 2, "?>");
        if (rest.starts_with("<!"))
            return npos;
        if (rest.starts_with("</"))
            return endTag(at);
        return startTag(at);
    }

    std::size_t endTag(std::size_t at)
    {
        const std::string_view name = nameAt(m_text, at + 2);
        const std::size_t close = m_text.find('>', at + 2 + name.size());
        if (close == npos || m_open.empty() || m_open.back() != name)
            return npos;
        m_open.pop_back();
        if (m_parentDepth > m_open.size())
            m_parentDepth = 0;
        if (m_recordBegin != npos && m_open.size() == m_recordDepth) {
            m_spans.push_back({qsizetype(m_recordBegin), qsizetype(close + 1)});
            m_recordBegin = npos;
        }
        return close + 1;
    }

    std::size_t startTag(std::size_t at)
    {
        const std::string_view name = nameAt(m_text, at + 1);
        const std::size_t close = startTagEnd(m_text, at + 1 + name.size());
        if (name.empty() || close == npos)
            return npos;
        const bool empty = m_text[close - 1] == '/';
        const bool isParent = !m_records.parent.empty() && name == m_records.parent;
        if (m_recordBegin != npos) {
            if (isRecordName(name) || isParent)
                return npos;
        } else if (isRecordName(name) && inParent()) {
            if (empty)
                m_spans.push_back({qsizetype(at), qsizetype(close + 1)});
            else {
                m_recordBegin = at;
                m_recordDepth = m_open.size();
            }
        } else if (isParent && !empty) {
            if (m_parentDepth != 0)
                return npos;
            m_parentDepth = m_open.size() + 1;
        }
        if (!empty)
            m_open.push_back(name);
        return close + 1;
    }

    bool isRecordName(std::string_view name) const
    {
        return std::find(m_records.names.begin(), m_records.names.end(), name) !=
               m_records.names.end();
    }

    bool inParent() const
    {
        return m_records.parent.empty() || (m_parentDepth != 0 && m_parentDepth == m_open.size());
    }

    std::string_view m_text;
    const RecordNames& m_records;
    std::vector<std::string_view> m_open; // names of the elements open here
    std::size_t m_parentDepth = 0;        // elements open inside the open parent; 0: none
    std::size_t m_recordBegin = npos;     // where the open record began
    std::size_t m_recordDepth = 0;        // elements open outside it
    std::vector<RecordSpan> m_spans;
};

} // namespace

std::optional<std::vector<RecordSpan>> findRecordSpans(std::string_view text,
                                                       const RecordNames& records)
{
    return SpanScan(text, records).run();
}

std::string_view recordName(std::string_view text, const RecordSpan& span)
{
    return nameAt(text, std::size_t(span.begin) + 1);
}

QByteArray textAroundRecords(std::string_view text, const std::vector<RecordSpan>& spans)
{
    QByteArray around;
    qsizetype from = 0;
    for (const RecordSpan& span : spans) {
        around.append(text.data() + from, span.begin - from);
        const std::string_view name = recordName(text, span);
        around.append('<').append(name.data(), qsizetype(name.size())).append("/>");
        from = span.end;
    }
    around.append(text.data() + from, qsizetype(text.size()) - from);
    return around;
}

} // namespace halvane
