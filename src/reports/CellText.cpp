#include "reports/CellText.h"

#include <QDataStream>
#include <QPainter>
#include <QTextLayout>
#include <atomic>
#include <cmath>

namespace halvane {

namespace {

std::atomic<qint64> layouts = 0;

// How small a figure too wide for its box may be drawn, against the cell's font.
constexpr qreal smallestFigure = 0.75;

bool endsLine(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// The text as it is laid out: a zero-width space after every colon lets a
// QuickBooks full name ("Electrical:Cords:Extension Cord") break between its
// parts before it has to break inside one. Where each character of the text
// went is kept so that the lines are told in the text's own positions.
struct BreakableText {
    QString text;
    QList<qint32> original; // for every position of the laid-out text, and its end

    explicit BreakableText(const QString& from)
    {
        text.reserve(from.size());
        for (qint32 i = 0; i < from.size(); ++i) {
            text += from.at(i);
            original << i;
            if (from.at(i) == QLatin1Char(':') && i + 1 < from.size() &&
                !from.at(i + 1).isSpace()) {
                text += QChar(0x200b);
                original << i + 1;
            }
        }
        original << qint32(from.size());
    }
};

} // namespace

QDataStream& operator<<(QDataStream& out, const TextLine& line)
{
    return out << line.start << line.length << line.x << line.baseline;
}

QDataStream& operator>>(QDataStream& in, TextLine& line)
{
    return in >> line.start >> line.length >> line.x >> line.baseline;
}

CellText::CellText(const QFont& font, const QPaintDevice& device)
    : m_font(font), m_device(device), m_metrics(font, &device), m_face(QRawFont::fromFont(font)),
      // A laid out line is as high as the font, rounded up to a whole pixel.
      m_lineHeight(std::ceil(m_metrics.ascent() + m_metrics.descent()))
{
}

qint64 CellText::layoutsMade()
{
    return layouts;
}

bool CellText::drawnAsOneLine(const QString& text) const
{
    // Breaks and characters drawn from a fallback font change the line's height. The
    // metrics' inFont() counts the fallbacks as the font's own, so the face is asked.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            (c.unicode() > 0x7e && !m_face.supportsCharacter(c)))
            return false;
    }
    return true;
}

SetText CellText::wrapped(const QString& text, qreal width, Qt::Alignment alignment) const
{
    ++layouts;
    const BreakableText breakable(text);
    QTextLayout layout(breakable.text, m_font, &m_device);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    SetText laidOut{0, {}};
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, laidOut.height));
        laidOut.height += line.height();
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // The alignment moves a line only where it is drawn, and so at its first cursor position.
        const qreal start = line.cursorToX(line.textStart());
        const qint32 first = breakable.original.at(line.textStart());
        const qint32 end = breakable.original.at(line.textStart() + line.textLength());
        laidOut.lines << TextLine{first, end - first, start, line.y() + line.ascent()};
    }
    return laidOut;
}

SetText CellText::set(const QString& text, qreal width, Qt::Alignment alignment) const
{
    if (drawnAsOneLine(text) && m_metrics.horizontalAdvance(text) <= width)
        return {m_lineHeight, {}};
    return wrapped(text, width, alignment);
}

void CellText::draw(QPainter& painter, const QString& text, const TextLines& lines,
                    const QRectF& box, Qt::Alignment alignment) const
{
    if (text.isEmpty())
        return;
    painter.setFont(m_font);
    for (const TextLine& line : lines) {
        qsizetype length = line.length;
        while (length > 0 && endsLine(text.at(line.start + length - 1)))
            --length;
        painter.drawText(box.topLeft() + QPointF(line.x, line.baseline),
                         text.mid(line.start, length));
    }
    if (lines.isEmpty())
        drawLine(painter, text, box, alignment);
}

void CellText::drawLine(QPainter& painter, const QString& text, const QRectF& box,
                        Qt::Alignment alignment) const
{
    const qreal advance = m_metrics.horizontalAdvance(text);
    qreal left = box.left();
    if (alignment & (Qt::AlignRight | Qt::AlignHCenter))
        left += alignment & Qt::AlignRight ? box.width() - advance : (box.width() - advance) / 2;
    painter.drawText(QPointF(left, box.top() + m_metrics.ascent()), text);
}

qreal CellText::figureHeight(const QString& figure) const
{
    return set(figure, 2 * m_metrics.horizontalAdvance(figure) + 1, Qt::AlignLeft).height;
}

void CellText::drawFigure(QPainter& painter, const QString& figure, const QRectF& box,
                          Qt::Alignment alignment) const
{
    if (figure.isEmpty())
        return;
    painter.setFont(m_font);
    const qreal advance = m_metrics.horizontalAdvance(figure);
    if (advance <= box.width()) {
        drawLine(painter, figure, box, alignment);
        return;
    }
    const qreal scale = box.width() / advance;
    if (scale < smallestFigure) {
        const qsizetype marks = qMax(1, int(box.width() / m_metrics.horizontalAdvance(u'#')));
        drawLine(painter, QString(marks, u'#'), box, alignment);
        return;
    }
    // Smaller from the same baseline, so that it lines up with the figures beside it.
    painter.save();
    painter.translate(box.left(), box.top() + m_metrics.ascent());
    painter.scale(scale, scale);
    painter.drawText(QPointF(0, 0), figure);
    painter.restore();
}

} // namespace halvane
