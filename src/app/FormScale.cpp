#include "app/FormScale.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace halvane {

namespace {

constexpr double designCharWidth = 6;
constexpr double designCharHeight = 13;

QRect scaled(const QRect& rect, double x, double y)
{
    const int left = qRound(rect.left() * x);
    const int top = qRound(rect.top() * y);
    return {left, top, qRound((rect.left() + rect.width()) * x) - left,
            qRound((rect.top() + rect.height()) * y) - top};
}

// Placed by hand, not by a layout.
bool isPlaced(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    return !widget->isWindow() && parent && !parent->layout();
}

// A one-line caption wider than its place, in proportion.
double captionOverflow(const QWidget* widget)
{
    const auto* label = qobject_cast<const QLabel*>(widget);
    const bool oneLine = (label && !label->wordWrap() && !label->text().isEmpty()) ||
                         qobject_cast<const QCheckBox*>(widget);
    return oneLine ? double(widget->sizeHint().width()) / widget->width() : 0;
}

} // namespace

void scaleFormToFont(QWidget* form)
{
    const QFontMetricsF metrics(form->font());
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    double x = metrics.horizontalAdvance(alphabet) / alphabet.size() / designCharWidth;
    const double y = metrics.height() / designCharHeight;
    const QList<QWidget*> placed = form->findChildren<QWidget*>();
    for (const QWidget* child : placed) {
        if (isPlaced(child))
            x = qMax(x, captionOverflow(child));
    }
    for (QWidget* child : placed) {
        if (isPlaced(child))
            child->setGeometry(scaled(child->geometry(), x, y));
    }
    form->resize(qRound(form->width() * x), qRound(form->height() * y));
}

} // namespace halvane
