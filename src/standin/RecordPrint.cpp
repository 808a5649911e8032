#include "standin/RecordPrint.h"

#include <algorithm>
#include <cstring>

namespace halvane {

namespace {

// Compares what is printed with the stored text as it comes, holding nothing.
class StoredTextComparison final : public pugi::xml_writer {
public:
    explicit StoredTextComparison(std::string_view stored) : m_expected(stored) {}

    void write(const void* data, size_t size) override
    {
        const auto* bytes = static_cast<const char*>(data);
        const std::size_t compared = std::min(size, m_expected.size() - m_at);
        m_same = m_same && std::memcmp(bytes, m_expected.data() + m_at, compared) == 0;
        m_at += compared;
        for (std::size_t i = compared; i < size; ++i) {
            m_same = m_same && !m_lineEnded && bytes[i] == '\n';
            m_lineEnded = true;
        }
    }

    bool same() const { return m_same && m_lineEnded; }

private:
    std::string_view m_expected;
    std::size_t m_at = 0;
    bool m_same = true;
    bool m_lineEnded = false; // the one byte allowed past the stored text
};

} // namespace

void printElement(pugi::xml_node element, pugi::xml_writer& writer)
{
    element.print(writer, "", pugi::format_indent | pugi::format_no_declaration,
                  pugi::encoding_utf8);
}

bool printsAsStored(pugi::xml_node record, std::string_view stored)
{
    StoredTextComparison comparison(stored);
    printElement(record, comparison);
    return comparison.same();
}

} // namespace halvane
