#include "platform/picture_box.h"

namespace platform {

PictureBox::PictureBox(QWidget* parent) : LineWidget(parent)
{
    // Clearing the drawing must leave the box's own background, not what lies behind it.
    setAutoFillBackground(true);
}

void PictureBox::setZoomPercent(int percent)
{
    if (m_zoom == percent)
        return;
    m_zoom = percent;
    update();
}

void PictureBox::setOrigin(QPoint pixels)
{
    if (m_origin == pixels)
        return;
    m_origin = pixels;
    update();
}

} // namespace platform
