#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

class QPainter;
class QPaintDevice;
class QRectF;

namespace halvane {

// The text of one cell in one font on one device. Most texts fit their
// column on one line: they are measured by the font's metrics and drawn as
// they are. Only a text wider than its column is laid out, broken into lines
// at word boundaries where it can be.
class CellText {
public:
    CellText(const QFont& font, const QPaintDevice& device);

    // The height of the text set in a box of that width.
    qreal height(const QString& text, qreal width) const;
    void draw(QPainter& painter, const QString& text, const QRectF& box,
              Qt::Alignment alignment) const;

private:
    // Whether the text, if it is narrow enough, is set as one line in this font.
    bool drawnAsOneLine(const QString& text) const;

    QFont m_font;
    const QPaintDevice& m_device;
    QFontMetricsF m_metrics;
    qreal m_lineHeight;
};

} // namespace halvane
