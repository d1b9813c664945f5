/*
 * Converts every box, with its title band, title and three parts, and every line from twips to
 * pixels at a given percent and origin, and draws them. setScale caches the results in m_laid and
 * m_laidLines and schedules a repaint. paintEvent only reads that cache and draws what meets the
 * exposed rectangle. The constructor calls setScale, so the cache is filled before the first
 * paint.
 */
#include "boxes_floor.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace bench {

namespace {
// Where a box's title band, title and parts lie in it, in twips.
const QRect kBand(120, 0, 2775, 315);
const QRect kTitle(120, 120, 2655, 195);
const QRect kParts[3] = {QRect(100, 410, 2800, 495), QRect(100, 980, 1365, 825),
                         QRect(1535, 980, 1365, 825)};

// Rounds to the nearest pixel. At 100 % a band width of 2775 twips becomes lround(2775 × 100 /
// 1500) = 185 pixels. At 25 % it is 46.25, which rounds to 46.
int pixels(int twips, int percent)
{
    return int(std::lround(double(twips) * percent / 1500.0));
}
// Position and size are scaled separately, so the right edge is the rounded left plus the rounded
// width. The origin is added after scaling, so it is in pixels.
QRect pixels(const QRect& twips, int percent, QPoint origin)
{
    return {origin + QPoint(pixels(twips.x(), percent), pixels(twips.y(), percent)),
            QSize(pixels(twips.width(), percent), pixels(twips.height(), percent))};
}

void paintText(QPainter& painter, const QRect& area, const QString& text, const QFont& font,
               const QColor& ink)
{
    const QFontMetrics metrics(font);
    // Below six pixels of line height the text is not drawn. It is replaced by a translucent grey
    // bar as long as the text would be, capped at the area's width, half the line height tall (one
    // pixel at least) and a quarter of the line height down.
    if (metrics.height() < 6) {
        const int run = qMin(area.width(), int(text.size()) * metrics.averageCharWidth());
        painter.fillRect(area.x(), area.y() + metrics.height() / 4, run,
                         qMax(1, metrics.height() / 2), QColor(0, 0, 0, 110));
        return;
    }
    painter.setFont(font);
    painter.setPen(ink);
    // A character takes a pixel at least: no more of a long text is ever measured.
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     metrics.elidedText(text.left(area.width() + 1), Qt::ElideRight, area.width()));
}
} // namespace

BoxesFloor::BoxesFloor(std::vector<Box> boxes, std::vector<QLine> lines, QWidget* parent)
    : QWidget(parent), m_boxes(std::move(boxes)), m_lines(std::move(lines))
{
    // Lays everything out at 100 % with the model's (0, 0) at pixel (0, 0), so the widget can be
    // painted before any caller scales it.
    setScale(100);
}

void BoxesFloor::setScale(int percent, QPoint origin)
{
    // The fonts are rebuilt at each scale: 8.25 points times percent / 100, so about 2.06 points
    // at 25 %. At that size paintText may fall back to bars.
    m_font = QFont(QStringLiteral("MS Sans Serif"));
    m_font.setPointSizeF(8.25 * percent / 100);
    m_bold = m_font;
    m_bold.setBold(true);
    // m_laid is kept index-aligned with m_boxes. paintEvent pairs each laid rectangle with the
    // texts at the same index.
    m_laid.resize(m_boxes.size());
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        const QRect& box = m_boxes[i].twips;
        Laid& laid = m_laid[i];
        laid.box = pixels(box, percent, origin);
        // Band, title and parts are offsets inside a box, so they are moved to the box's top-left,
        // still in twips, before scaling.
        laid.band = pixels(kBand.translated(box.topLeft()), percent, origin);
        laid.title = pixels(kTitle.translated(box.topLeft()), percent, origin);
        for (int p = 0; p < 3; ++p)
            laid.parts[p] = pixels(kParts[p].translated(box.topLeft()), percent, origin);
    }
    m_laidLines.clear();
    for (const QLine& line : m_lines)
        m_laidLines.emplace_back(
            origin + QPoint(pixels(line.x1(), percent), pixels(line.y1(), percent)),
            origin + QPoint(pixels(line.x2(), percent), pixels(line.y2(), percent)));
    // update posts a paint rather than painting now. Several setScale calls before the next
    // event-loop pass cost one paint.
    update();
}

void BoxesFloor::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.setPen(Qt::black);
    // Each line is tested through its bounding rectangle. The rectangle is normalized because a
    // line may run right to left or bottom to top. Lines are drawn first, under the boxes.
    for (const QLine& line : m_laidLines)
        if (QRect(line.p1(), line.p2()).normalized().intersects(exposed))
            painter.drawLine(line);
    for (size_t i = 0; i < m_laid.size(); ++i) {
        const Laid& laid = m_laid[i];
        // Boxes that miss the exposed rectangle are skipped, so a paint's cost follows what shows
        // rather than the number of boxes.
        if (!laid.box.intersects(exposed))
            continue;
        const Box& box = m_boxes[i];
        painter.fillRect(laid.box, QColor(212, 208, 200));
        painter.setPen(QColor(64, 64, 64));
        // The frame is one pixel smaller than the box, so its right and bottom edges fall inside
        // the filled area.
        painter.drawRect(laid.box.adjusted(0, 0, -1, -1));
        painter.fillRect(laid.band, QColor(128, 128, 128));
        paintText(painter, laid.title, box.title, m_bold, Qt::white);
        for (int p = 0; p < 3; ++p) {
            painter.fillRect(laid.parts[p], Qt::white);
            paintText(painter, laid.parts[p], box.parts[p], m_font, Qt::black);
        }
    }
}

} // namespace bench
