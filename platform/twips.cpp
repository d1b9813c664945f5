#include "platform/twips.h"

#include <cmath>

namespace platform {

int toPixels(int twips)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

int toTwips(int pixels)
{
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

} // namespace platform
