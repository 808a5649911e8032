#include "workspace/XmlStream.h"

#include "core/Errors.h"

#include <QDir>

namespace halvane::workspace {

namespace {

constexpr qsizetype bufferSize = 1 << 20;

const char* entity(char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    default:
        return nullptr;
    }
}

} // namespace

XmlStream::XmlStream(const QString& path) : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        writeFailed();
    m_buffer.reserve(bufferSize + 4096);
    m_buffer.append("<?xml version=\"1.0\" ?>");
}

void XmlStream::start(const char* name, Attributes attributes)
{
    newLine();
    m_buffer.append('<').append(name);
    for (const auto& [attribute, value] : attributes) {
        m_buffer.append(' ').append(attribute).append("=\"");
        escaped(value);
        m_buffer.append('"');
    }
    m_buffer.append('>');
    m_open.push_back(name);
}

void XmlStream::end()
{
    const char* name = m_open.back();
    m_open.pop_back();
    newLine();
    m_buffer.append("</").append(name).append('>');
    flushIfFull();
}

void XmlStream::element(const char* name, QByteArrayView value)
{
    newLine();
    m_buffer.append('<').append(name).append('>');
    escaped(value);
    m_buffer.append("</").append(name).append('>');
}

void XmlStream::finish()
{
    while (!m_open.empty())
        end();
    m_buffer.append('\n');
    flush();
    if (!m_file.flush())
        writeFailed();
    m_file.close();
}

void XmlStream::newLine()
{
    m_buffer.append('\n');
}

void XmlStream::escaped(QByteArrayView value)
{
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (const char* replacement = entity(value[i])) {
            m_buffer.append(value.sliced(plainFrom, i - plainFrom)).append(replacement);
            plainFrom = i + 1;
        }
    }
    m_buffer.append(value.sliced(plainFrom));
}

void XmlStream::flushIfFull()
{
    if (m_buffer.size() >= bufferSize)
        flush();
}

void XmlStream::flush()
{
    if (m_file.write(m_buffer) != m_buffer.size())
        writeFailed();
    m_buffer.resize(0); // keeps the capacity
}

void XmlStream::writeFailed() const
{
    throw Failure(QStringLiteral("Cannot write %1: %2")
                      .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
}

} // namespace halvane::workspace
