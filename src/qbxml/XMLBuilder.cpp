/*
 * Appends lines of XML to one growing string that GetXML hands back. Opening an aggregate writes
 * its tag at the current depth and then deepens it, closing one does the reverse, and the element
 * lines between are indented by that depth. The caller pairs openings with closings, innermost
 * first, and calls Init before starting a second text with the same builder.
 */
#include "qbxml/XMLBuilder.h"

#include "core/Errors.h"

namespace halvane {

namespace {
const QString lineEnd = QStringLiteral("\r\n");
const QString indentUnit = QStringLiteral("    ");
} // namespace

void XMLBuilder::Init()
{
    xmlText.clear();
    indentLevel = 0;
}

void XMLBuilder::AddTagTopLevel(const QString& inputStr)
{
    xmlText += u'<' + inputStr + u'>' + lineEnd;
}

void XMLBuilder::AddAggregateTagOnly(const QString& inputTag)
{
    addIndent();
    xmlText += u'<' + inputTag + u'>' + lineEnd;
    ++indentLevel;
}

void XMLBuilder::AddAggregate(const QString& inputTag, const QStringList& attNameArray,
                              const QStringList& attValueArray, qint16 attCount)
{
    // Checked before anything is appended, so a Failure leaves the text and the depth as they
    // were.
    if (attCount > attNameArray.size() || attCount > attValueArray.size()) {
        throw Failure(QStringLiteral("The tag %1 asks for %2 attributes, but only %3 names and %4 "
                                     "values were given.")
                          .arg(inputTag)
                          .arg(attCount)
                          .arg(attNameArray.size())
                          .arg(attValueArray.size()));
    }
    addIndent();
    xmlText += u'<' + inputTag;
    for (qint16 i = 0; i < attCount; ++i) {
        QString value = attValueArray[i];
        if (needsEscape(value))
            value = escapeText(value);
        // A double quote would end the quoted value early.
        value.replace(u'"', QStringLiteral("&quot;"));
        // The blanks on both sides put two between attributes and one before the bracket: a and b
        // with values 1 and 2 come out as <X a="1"  b="2" >.
        xmlText += u' ' + attNameArray[i] + QStringLiteral("=\"") + value + QStringLiteral("\" ");
    }
    xmlText += u'>' + lineEnd;
    ++indentLevel;
}

void XMLBuilder::AddEndAggregate(const QString& inputTag)
{
    // Lowered before the indent is written, so the closing tag stands under its opening tag.
    --indentLevel;
    addIndent();
    xmlText += QStringLiteral("</") + inputTag + u'>' + lineEnd;
}

void XMLBuilder::AddElement(const QString& inTag, const QString& value)
{
    addIndent();
    const QString v = needsEscape(value) ? escapeText(value) : value;
    xmlText += u'<' + inTag + u'>' + v + QStringLiteral("</") + inTag + u'>' + lineEnd;
}

void XMLBuilder::addIndent()
{
    for (qint16 level = 1; level <= indentLevel; ++level)
        xmlText += indentUnit;
}

bool XMLBuilder::needsEscape(const QString& text)
{
    for (QChar c : text) {
        if (c == u'<' || c == u'>' || c == u'&' || c == u'\'' || c == u'"')
            return true;
    }
    return false;
}

QString XMLBuilder::escapeText(const QString& text)
{
    if (!needsEscape(text))
        return text;
    // The ampersand goes first so the entities added later stay as written.
    struct Pass {
        char16_t from;
        const char16_t* to;
    };
    static constexpr Pass passes[] = {
        {u'&', u"&amp;"}, {u'<', u"&lt;"}, {u'>', u"&gt;"}, {u'\'', u"&apos;"}};
    QString result = text;
    // With < replaced first, its &lt; would become &amp;lt; in the ampersand's pass. A double
    // quote has no pass, since element text may hold it; AddAggregate replaces it itself.
    for (const Pass& pass : passes)
        result.replace(QChar(pass.from), QString::fromUtf16(pass.to));
    return result;
}

} // namespace halvane
