#include "platform/line_widget.h"

#include "platform/twips.h"

#include <QPainter>

namespace platform {

LineWidget::LineWidget(QWidget* parent) : ControlSurface(parent) {}

// A line out of sight asks for no repaint: a tree of thousands draws all of its lines again
// after every change.
void LineWidget::drawLine(QPoint fromTwips, QPoint toTwips, int flags, int color)
{
    if (!m_strokes.add({fromTwips, toTwips, flags, color}))
        return;
    const QRect line = QRect(toPixels(fromTwips, zoomPercent()), toPixels(toTwips, zoomPercent()))
                           .normalized()
                           .translated(origin())
                           .adjusted(-2, -2, 2, 2);
    updateArea(line);
}

void LineWidget::clearDrawing()
{
    if (m_strokes.list().isEmpty())
        return;
    m_strokes.clear();
    update();
}

void LineWidget::paintUnder(QPainter& painter, const QRect& exposed)
{
    paintStrokes(painter, m_strokes.list(), zoomPercent(), origin(), exposed);
}

} // namespace platform
