#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QRawFont>
#include <QString>

class QDataStream;
class QPainter;
class QPaintDevice;
class QRectF;

namespace halvane {

// One line of a wrapped text as it was laid out: which characters it holds
// and where it is drawn from the top left corner of the text's box.
struct TextLine {
    qint32 start;
    qint32 length;
    qreal x;
    qreal baseline;

    bool operator==(const TextLine&) const = default;
};

// The lines of a wrapped text; none for a text drawn as it is, on one line.
using TextLines = QList<TextLine>;

QDataStream& operator<<(QDataStream& out, const TextLine& line);
QDataStream& operator>>(QDataStream& in, TextLine& line);

// A text measured for its box: how high it is and, if it wraps, where.
struct SetText {
    qreal height;
    TextLines lines;
};

// The text of one cell in one font on one device. Most texts fit their
// column on one line: they are measured by the font's metrics and drawn as
// they are. Only a text wider than its column is laid out, broken into lines
// between words or the parts of a full name where it can be, and that once:
// its lines are kept to draw it.
class CellText {
public:
    CellText(const QFont& font, const QPaintDevice& device);

    // The text set in a box of that width.
    SetText set(const QString& text, qreal width, Qt::Alignment alignment) const;
    // A figure (a number or a date) is never broken: it is set on one line.
    qreal figureHeight(const QString& figure) const;
    // Draws a figure on one line: smaller where it is somewhat too wide for its box,
    // and as "###" where even that would not fit, so that no part of it is lost.
    void drawFigure(QPainter& painter, const QString& figure, const QRectF& box,
                    Qt::Alignment alignment) const;
    // Draws a text as it was set for a box of that width.
    void draw(QPainter& painter, const QString& text, const TextLines& lines, const QRectF& box,
              Qt::Alignment alignment) const;

    // Texts laid out in this process so far, so that a test can see none is laid out twice.
    static qint64 layoutsMade();

private:
    // Whether the text, if it is narrow enough, is set as one line in this font.
    bool drawnAsOneLine(const QString& text) const;
    SetText wrapped(const QString& text, qreal width, Qt::Alignment alignment) const;
    void drawLine(QPainter& painter, const QString& text, const QRectF& box,
                  Qt::Alignment alignment) const;

    QFont m_font;
    const QPaintDevice& m_device;
    QFontMetricsF m_metrics;
    // The font's own face, without the fallback fonts the metrics also answer for.
    QRawFont m_face;
    qreal m_lineHeight;
};

} // namespace halvane
