#pragma once

#include <QRect>
#include <QString>

namespace brelok {

// A number read from the settings, or `fallback` when the text is not a number,
// is not finite, or lies outside [lowest, highest].
double storedNumber(const QString& text, double fallback, double lowest, double highest);

// A window's placement (pixels: the position of its frame, as QWidget::move() takes it,
// and its inner size, as resize() takes it) sized and moved onto the screen's available
// area the way Qt's own QWidget::restoreGeometry() does, after raising it to `minimum`:
// a window, title bar (`frameHeight`) included, as tall or as wide as the area is made
// 2 pixels smaller than it, and an edge on or beyond the area's brings it back inside.
QRect fitOnScreen(QRect wanted, const QRect& available, int frameHeight, QSize minimum);

} // namespace brelok
