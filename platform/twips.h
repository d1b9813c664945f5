#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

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

// A surface may show its model scaled. The model keeps its twips; only the conversion at the
// widget boundary takes the zoom, in percent.
constexpr int kZoomLeast = 10;
constexpr int kZoomNormal = 100;
constexpr int kZoomMost = 200;

int toPixels(int twips, int zoomPercent);
int toTwips(int pixels, int zoomPercent);
QPoint toPixels(QPoint twips, int zoomPercent);
QPoint toTwips(QPoint pixels, int zoomPercent);
QSize toPixels(QSize twips, int zoomPercent);
QRect toPixels(const QRect& twips, int zoomPercent);

// The zoom a surface shows its model at: the scaled surface's own, 100 for any other widget.
int zoomOf(const QWidget* widget);
// The pixel where a surface shows its model's (0, 0): the surface's own, (0, 0) for any other
// widget.
QPoint originOf(const QWidget* widget);

} // namespace platform
