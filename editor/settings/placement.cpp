/*
 * Checks numbers read from the settings and fits a window's rectangle onto the screen's available
 * area. The rectangle is raised to its minimum, shrunk where it would not fit, then moved back
 * inside where an edge touches or crosses the area's.
 */
#include "settings/placement.h"

#include <cmath>

namespace brelok {

double storedNumber(const QString& text, double fallback, double lowest, double highest)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < lowest || value > highest)
        return fallback;
    return value;
}

QRect fitOnScreen(QRect wanted, const QRect& available, int frameHeight, QSize minimum)
{
    wanted.setSize(wanted.size().expandedTo(minimum));
    if (available.height() <= wanted.height() + frameHeight)
        wanted.setHeight(available.height() - 2 - frameHeight);
    if (available.width() <= wanted.width())
        wanted.setWidth(available.width() - 2);

    const QRect framed(wanted.topLeft(), QSize(wanted.width(), wanted.height() + frameHeight));
    if (available.contains(framed))
        return wanted;
    // Example: available top 0 and a frame top of -5 move the window's top to 1.
    if (framed.top() <= available.top())
        wanted.moveTop(available.top() + 1);
    else if (framed.bottom() >= available.bottom())
        wanted.moveTop(available.bottom() - framed.height());
    if (framed.left() <= available.left())
        wanted.moveLeft(available.left() + 1);
    else if (framed.right() >= available.right())
        wanted.moveLeft(available.right() - framed.width());
    return wanted;
}

} // namespace brelok
