/*
 * Paints kept strokes with a QPainter, decodes their colours, and supports deduplicating strokes
 * with a hash set.
 */
#include "platform/line_surface.h"

#include "platform/twips.h"

#include <QColor>
#include <QPainter>
#include <QPen>

namespace platform {

LineSurface::~LineSurface() = default;

QColor colorFromValue(int color)
{
    // Example: 0x0000FF gives red 255, green 0, blue 0.
    return QColor(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
}

void paintStrokes(QPainter& painter, const QList<Stroke>& strokes, int zoomPercent, QPoint origin,
                  const QRect& exposed)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The pen width is the zoom rounded to whole hundreds, at least 1: 100 gives 1, 150 gives 2,
    // 40 gives 1.
    const int width = qMax(1, (zoomPercent + 50) / 100);
    // The exposed rect is widened by the pen width so a line whose thickness spills into it is
    // still drawn.
    const QRect reach = exposed.adjusted(-width, -width, width, width);
    int color = -1;
    for (const Stroke& stroke : strokes) {
        const QPoint from = origin + toPixels(stroke.from, zoomPercent);
        const QPoint to = origin + toPixels(stroke.to, zoomPercent);
        // A null exposed rect draws every stroke.
        if (!exposed.isNull() && !QRect(from, to).normalized().intersects(reach))
            continue;
        // The pen is rebuilt only when the colour changes between consecutive strokes.
        if (stroke.color != color) {
            color = stroke.color;
            painter.setPen(QPen(colorFromValue(color), width, Qt::SolidLine));
        }
        painter.drawLine(from, to);
    }
}

size_t qHash(const Stroke& stroke, size_t seed)
{
    // Hashes every field that operator== compares, so equal strokes hash alike.
    return qHashMulti(seed, stroke.from.x(), stroke.from.y(), stroke.to.x(), stroke.to.y(),
                      stroke.flags, stroke.color);
}

bool StrokeList::add(const Stroke& stroke)
{
    // The set answers duplicates quickly, while the list keeps drawing order.
    if (m_present.contains(stroke))
        return false;
    m_present.insert(stroke);
    m_strokes.append(stroke);
    return true;
}

void StrokeList::clear()
{
    m_strokes.clear();
    m_present.clear();
}

} // namespace platform
