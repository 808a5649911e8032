#include "reports/CellText.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace halvane {

namespace {

// Text broken into lines of a width, at word boundaries where it can be.
class WrappedText {
public:
    WrappedText(const QString& text, const QFont& font, qreal width, Qt::Alignment alignment,
                const QPaintDevice& device)
        : m_layout(text, font, &device)
    {
        QTextOption option(alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, m_height));
            m_height += line.height();
        }
        m_layout.endLayout();
    }

    qreal height() const { return m_height; }
    void draw(QPainter& painter, const QPointF& topLeft) const { m_layout.draw(&painter, topLeft); }

private:
    QTextLayout m_layout;
    qreal m_height = 0;
};

} // namespace

CellText::CellText(const QFont& font, const QPaintDevice& device)
    : m_font(font), m_device(device), m_metrics(font, &device),
      // A laid out line is as high as the font, rounded up to a whole pixel.
      m_lineHeight(std::ceil(m_metrics.ascent() + m_metrics.descent()))
{
}

bool CellText::drawnAsOneLine(const QString& text) const
{
    // Breaks and characters drawn from another font change the line's height.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            (c.unicode() > 0x7e && !m_metrics.inFont(c)))
            return false;
    }
    return true;
}

qreal CellText::height(const QString& text, qreal width) const
{
    if (drawnAsOneLine(text) && m_metrics.horizontalAdvance(text) <= width)
        return m_lineHeight;
    return WrappedText(text, m_font, width, Qt::AlignLeft, m_device).height();
}

void CellText::draw(QPainter& painter, const QString& text, const QRectF& box,
                    Qt::Alignment alignment) const
{
    if (text.isEmpty())
        return;
    // A text that is never set on one line is as good as too wide.
    const qreal advance = drawnAsOneLine(text) ? m_metrics.horizontalAdvance(text) : qInf();
    if (advance > box.width()) {
        WrappedText(text, m_font, box.width(), alignment, m_device).draw(painter, box.topLeft());
        return;
    }
    qreal left = box.left();
    if (alignment & (Qt::AlignRight | Qt::AlignHCenter))
        left += alignment & Qt::AlignRight ? box.width() - advance : (box.width() - advance) / 2;
    painter.setFont(m_font);
    painter.drawText(QPointF(left, box.top() + m_metrics.ascent()), text);
}

} // namespace halvane
