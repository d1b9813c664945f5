#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace platform {

// The model measures everything in twips (1/1440 inch); widgets work in pixels.
// A fixed 96 dpi screen is assumed, so one pixel is 15 twips in both directions.
constexpr int kTwipsPerPixel = 15;

// Nearest whole pixel; halves round away from zero.
int toPixels(int twips);
int toTwips(int pixels);

QPoint toPixels(QPoint twips);
QPoint toTwips(QPoint pixels);
QSize toPixels(QSize twips);
QSize toTwips(QSize pixels);
// Corner and size are converted separately, so a rectangle keeps its rounded size wherever it lies.
QRect toPixels(const QRect& twips);
QRect toTwips(const QRect& pixels);

} // namespace platform
