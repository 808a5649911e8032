#pragma once

#include <QString>
#include <QStringList>

namespace halvane {

// Builds XML text one line at a time: every line ends with CR LF and is
// indented four spaces per open aggregate. Values are escaped; tag names,
// attribute names and top-level lines are written as given. Nothing is checked.
class XMLBuilder {
public:
    QString GetXML() const { return xmlText; }
    void Init();
    // A line at the left margin, between < and >: the declaration, the DOCTYPE.
    void AddTagTopLevel(const QString& inputStr);
    void AddAggregateTagOnly(const QString& inputTag);
    // Opens inputTag with the first attCount names and values; throws Failure
    // when either list is shorter.
    void AddAggregate(const QString& inputTag, const QStringList& attNameArray,
                      const QStringList& attValueArray, qint16 attCount);
    void AddEndAggregate(const QString& inputTag);
    void AddElement(const QString& inTag, const QString& value);

private:
    void addIndent();
    static bool needsEscape(const QString& text);
    static QString escapeText(const QString& text);

    QString xmlText;
    qint16 indentLevel = 0;
};

} // namespace halvane
