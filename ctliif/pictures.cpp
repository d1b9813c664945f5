#include "ctliif/pictures.h"

#include <QPainter>

namespace morvane {

namespace {
QImage drawPicture(const QColor& bandLeft, const QColor& bandRight)
{
    QImage image(199, 127, QImage::Format_RGB888);
    image.fill(QColor(212, 208, 200));
    QPainter p(&image);
    // Raised window frame.
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 0, 198, 0);
    p.drawLine(0, 0, 0, 126);
    p.setPen(QColor(64, 64, 64));
    p.drawLine(198, 0, 198, 126);
    p.drawLine(0, 126, 198, 126);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(197, 1, 197, 125);
    p.drawLine(1, 125, 197, 125);
    // Caption band, shaded from left to right.
    QLinearGradient band(3, 0, 195, 0);
    band.setColorAt(0, bandLeft);
    band.setColorAt(1, bandRight);
    p.fillRect(QRect(3, 3, 193, 18), band);
    return image;
}
} // namespace

const QImage& backgroundPicture(int resource)
{
    static const QImage selected = drawPicture(QColor(10, 36, 106), QColor(166, 202, 240));
    static const QImage notSelected = drawPicture(QColor(128, 128, 128), QColor(192, 192, 192));
    return resource == 101 ? selected : notSelected;
}

} // namespace morvane
