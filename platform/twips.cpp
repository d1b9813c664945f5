/*
 * Converts between model twips and widget pixels at 15 twips per pixel, with and without a zoom
 * percent; points, sizes and rectangles convert component by component. zoomOf and originOf report
 * scaling only for a ControlSurface.
 */
#include "platform/twips.h"

#include "platform/control_surface.h"

#include <QWidget>

#include <cmath>

namespace platform {

int toPixels(int twips)
{
    // std::lround rounds halves away from zero: 22 twips gives 1.47, so 1 pixel; 23 gives 1.53, so
    // 2; -8 gives -1.
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

int toTwips(int pixels)
{
    // Exact, so converting the result back with toPixels gives the same pixels.
    return pixels * kTwipsPerPixel;
}

QPoint toPixels(QPoint twips)
{
    return {toPixels(twips.x()), toPixels(twips.y())};
}

QPoint toTwips(QPoint pixels)
{
    return {toTwips(pixels.x()), toTwips(pixels.y())};
}

QSize toPixels(QSize twips)
{
    return {toPixels(twips.width()), toPixels(twips.height())};
}

QSize toTwips(QSize pixels)
{
    return {toTwips(pixels.width()), toTwips(pixels.height())};
}

QRect toPixels(const QRect& twips)
{
    return {toPixels(twips.topLeft()), toPixels(twips.size())};
}

QRect toTwips(const QRect& pixels)
{
    return {toTwips(pixels.topLeft()), toTwips(pixels.size())};
}

int toPixels(int twips, int zoomPercent)
{
    // 150 twips at 200% gives 150 × 200 / 1500 = 20 pixels.
    return static_cast<int>(std::lround(static_cast<double>(twips) * zoomPercent /
                                        (double(kTwipsPerPixel) * kZoomNormal)));
}

int toTwips(int pixels, int zoomPercent)
{
    // The zoom is clamped to at least 1, so 0 or a negative zoom cannot divide by zero or flip the
    // sign: 20 pixels at 200% gives 20 × 1500 / 200 = 150 twips.
    return static_cast<int>(std::lround(static_cast<double>(pixels) * kTwipsPerPixel * kZoomNormal /
                                        qMax(1, zoomPercent)));
}

QPoint toPixels(QPoint twips, int zoomPercent)
{
    return {toPixels(twips.x(), zoomPercent), toPixels(twips.y(), zoomPercent)};
}

QPoint toTwips(QPoint pixels, int zoomPercent)
{
    return {toTwips(pixels.x(), zoomPercent), toTwips(pixels.y(), zoomPercent)};
}

QSize toPixels(QSize twips, int zoomPercent)
{
    return {toPixels(twips.width(), zoomPercent), toPixels(twips.height(), zoomPercent)};
}

QRect toPixels(const QRect& twips, int zoomPercent)
{
    return {toPixels(twips.topLeft(), zoomPercent), toPixels(twips.size(), zoomPercent)};
}

int zoomOf(const QWidget* widget)
{
    const auto* surface = qobject_cast<const ControlSurface*>(widget);
    return surface ? surface->zoomPercent() : kZoomNormal;
}

QPoint originOf(const QWidget* widget)
{
    const auto* surface = qobject_cast<const ControlSurface*>(widget);
    return surface ? surface->origin() : QPoint();
}

} // namespace platform
