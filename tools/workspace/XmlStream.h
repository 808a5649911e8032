#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

namespace halvane::workspace {

// Writes an XML document to a file as it is made, buffered, in UTF-8, one
// element a line without indentation, as QuickBooks writes its responses. Texts and attribute
// values are escaped as an XML writer does it, apostrophes and quotation marks included. Element
// names are plain ASCII given by the caller. Failures throw Failure naming the file.
class XmlStream {
public:
    using Attributes = std::initializer_list<std::pair<const char*, QByteArrayView>>;

    // Creates or replaces the file and writes the declaration QuickBooks writes.
    explicit XmlStream(const QString& path);
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    void start(const char* name, Attributes attributes = {});
    void end();
    // <name>value</name>; value is UTF-8.
    void element(const char* name, QByteArrayView value);
    void textElement(const char* name, const QString& value) { element(name, value.toUtf8()); }
    // Closes every open element and writes everything out.
    void finish();

private:
    void newLine();
    void escaped(QByteArrayView value);
    void flushIfFull();
    void flush();
    [[noreturn]] void writeFailed() const;

    QFile m_file;
    QByteArray m_buffer;
    std::vector<const char*> m_open;
};

} // namespace halvane::workspace
