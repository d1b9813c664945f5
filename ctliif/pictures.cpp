/*
 * Draws the node's background pictures with QPainter: a light grey face, a raised frame one pixel
 * wide, and a caption band shaded left to right, blue when selected and grey otherwise. The two
 * pictures at the design size are each drawn once and kept in function statics. Pictures at other
 * sizes are drawn at the size asked for and kept in a cache keyed by picture and size.
 */
#include "ctliif/pictures.h"

#include <QHash>
#include <QPainter>

#include <cmath>

namespace morvane {

namespace {
constexpr QSize kDesignSize(199, 127);

// The frame is a pixel wide whatever the size; the band keeps its share of the height.
void drawPicture(QPaintDevice& device, QSize size, bool selected)
{
    const int right = size.width() - 1;
    const int bottom = size.height() - 1;
    QPainter p(&device);
    p.fillRect(QRect(QPoint(), size), QColor(212, 208, 200));
    // Raised window frame.
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 0, right, 0);
    p.drawLine(0, 0, 0, bottom);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(right - 1, 1, right - 1, bottom - 1);
    p.drawLine(1, bottom - 1, right - 1, bottom - 1);
    p.setPen(QColor(64, 64, 64));
    p.drawLine(right, 0, right, bottom);
    p.drawLine(0, bottom, right, bottom);
    // Caption band, shaded from left to right.
    const double scale = double(size.height()) / kDesignSize.height();
    // The inset and the band's height scale with the height against 127 and never drop below one
    // pixel; for example, a height of 254 gives scale 2, inset 6 and a band 36 high.
    const int inset = qMax(1, int(std::lround(3 * scale)));
    const int height = qMax(1, int(std::lround(18 * scale)));
    QLinearGradient band(inset, 0, right - inset, 0);
    band.setColorAt(0, selected ? QColor(10, 36, 106) : QColor(128, 128, 128));
    band.setColorAt(1, selected ? QColor(166, 202, 240) : QColor(192, 192, 192));
    p.fillRect(QRect(inset, inset, qMax(0, size.width() - 2 * inset), height), band);
}

QImage designPicture(bool selected)
{
    QImage image(kDesignSize, QImage::Format_RGB888);
    drawPicture(image, kDesignSize, selected);
    return image;
}
} // namespace

const QImage& backgroundPicture(int resource)
{
    static const QImage selected = designPicture(true);
    static const QImage notSelected = designPicture(false);
    // Any resource other than 101 gets the picture that is not selected.
    return resource == 101 ? selected : notSelected;
}

const QPixmap& backgroundPicture(int resource, QSize size)
{
    static QHash<quint64, QPixmap> drawn;
    // The selected flag sits at bit 40, the width from bit 20 up, and the low 20 bits of the
    // height below it, so each resource other than 101 shares the entries of 102.
    const quint64 key = (quint64(resource == 101) << 40) | (quint64(size.width()) << 20) |
                        quint64(size.height() & 0xFFFFF);
    auto found = drawn.constFind(key);
    if (found == drawn.constEnd()) {
        // Past 64 sizes, the whole cache is emptied before the new size is drawn.
        if (drawn.size() > 64)
            drawn.clear(); // a zoom long gone
        QPixmap picture(size);
        drawPicture(picture, size, resource == 101);
        found = drawn.insert(key, picture);
    }
    return *found;
}

} // namespace morvane
