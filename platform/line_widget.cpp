#include "platform/line_widget.h"

#include <QPainter>

namespace platform {

LineWidget::LineWidget(QWidget* parent) : QWidget(parent) {}

void LineWidget::drawLine(QPoint fromTwips, QPoint toTwips, int flags, int color)
{
    if (m_strokes.add({fromTwips, toTwips, flags, color}))
        update();
}

void LineWidget::clearDrawing()
{
    m_strokes.clear();
    update();
}

void LineWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintStrokes(painter, m_strokes.list(), zoomPercent(), origin());
}

} // namespace platform
