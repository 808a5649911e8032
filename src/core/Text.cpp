#include "core/Text.h"

#include <QLocale>
#include <QTextBoundaryFinder>

namespace halvane {

QString trimmedBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString leftChars(const QString& text, qsizetype n)
{
    if (n <= 0)
        return {};
    if (text.size() <= n) // a character takes at least one code unit
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype position = 0;
    for (qsizetype count = 0; count < n; ++count) {
        position = finder.toNextBoundary();
        if (position < 0)
            return text;
    }
    return text.left(position);
}

static qsizetype lastCharStart(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const qsizetype start = finder.toPreviousBoundary();
    return start < 0 ? 0 : start;
}

QString lastChar(const QString& text)
{
    if (text.isEmpty())
        return {};
    return text.mid(lastCharStart(text));
}

QString chopLastChar(const QString& text)
{
    if (text.isEmpty())
        return {};
    return text.left(lastCharStart(text));
}

QString plainNumber(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // never "-0"
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString customerNameKey(const QString& name)
{
    return name.toUpper();
}

} // namespace halvane
