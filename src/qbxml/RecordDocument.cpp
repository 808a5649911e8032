#include "qbxml/RecordDocument.h"

#include "qbxml/PugiTraversal.h"

#include <algorithm>

namespace halvane {

namespace {

std::string_view view(const QByteArray& text)
{
    return {text.constData(), std::size_t(text.size())};
}

bool isRecord(pugi::xml_node node, const RecordNames& records)
{
    const auto& names = records.names;
    return node.type() == pugi::node_element &&
           std::find(names.begin(), names.end(), std::string_view(node.name())) != names.end() &&
           (records.parent.empty() || records.parent == node.parent().name());
}

} // namespace

bool RecordDocument::load(const QByteArray& text, const RecordNames& records)
{
    m_text = text;
    m_spanOfElement.clear();
    if (loadSplit(records))
        return true;
    m_spans.clear();
    m_spanOfElement.clear();
    return m_outline.loadUtf8(m_text);
}

bool RecordDocument::loadSplit(const RecordNames& records)
{
    std::optional<std::vector<RecordSpan>> spans = findRecordSpans(view(m_text), records);
    if (!spans)
        return false;
    m_spans = std::move(*spans);
    if (!m_outline.loadUtf8(textAroundRecords(view(m_text), m_spans)))
        return false;
    for (const RecordSpan& span : m_spans) {
        if (!loadRecord(span))
            return false;
    }
    // The outline's records stand in the order the spans were found.
    std::size_t next = 0;
    bool matched = true;
    forEachDescendant(*m_outline.m_document, [&](pugi::xml_node node) {
        if (!isRecord(node, records))
            return;
        if (next < m_spans.size() &&
            recordName(view(m_text), m_spans[next]) == std::string_view(node.name()))
            m_spanOfElement.emplace(node.internal_object(), next++);
        else
            matched = false;
    });
    return matched && next == m_spans.size();
}

bool RecordDocument::loadRecord(const RecordSpan& span)
{
    return m_record.loadUtf8(QByteArray::fromRawData(m_text.constData() + span.begin, span.size()));
}

XmlNode RecordDocument::record(const XmlNode& element)
{
    const auto found = m_spanOfElement.find(element.m_node);
    if (found == m_spanOfElement.end())
        return element;
    loadRecord(m_spans[found->second]);
    return m_record.documentElement();
}

} // namespace halvane
