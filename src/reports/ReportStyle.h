#pragma once

#include <QColor>
#include <QFont>
#include <QPaintDevice>

// The look shared by every printed report.
namespace halvane::reportstyle {

inline const QColor ink(0x20, 0x20, 0x20);
inline const QColor quiet(0x60, 0x60, 0x60);
inline const QColor rule(0x80, 0x80, 0x80);
inline const QColor groupShade(0xe4, 0xe9, 0xef);
inline const QColor stripeShade(0xf4, 0xf4, 0xf4);

inline QFont font(qreal points, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Lengths are given in pixels at 96 dpi and drawn at the device's resolution.
class Scale {
public:
    explicit Scale(const QPaintDevice& device) : m_factor(device.logicalDpiY() / 96.0) {}
    qreal operator()(qreal pixels) const { return pixels * m_factor; }

private:
    qreal m_factor;
};

} // namespace halvane::reportstyle
