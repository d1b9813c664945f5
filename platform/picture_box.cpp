#include "platform/picture_box.h"

#include <QPainter>

namespace platform {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    // Clearing the drawing must leave the box's own background, not what lies behind it.
    setAutoFillBackground(true);
}

void PictureBox::drawLine(QPoint fromTwips, QPoint toTwips, int flags, int color)
{
    if (m_strokes.add({fromTwips, toTwips, flags, color}))
        update();
}

void PictureBox::clearDrawing()
{
    m_strokes.clear();
    update();
}

void PictureBox::setZoomPercent(int percent)
{
    if (m_zoom == percent)
        return;
    m_zoom = percent;
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintStrokes(painter, m_strokes.list(), m_zoom);
}

} // namespace platform
