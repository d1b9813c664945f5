#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSet>

class QColor;
class QPainter;

namespace platform {

// One straight line drawn on a surface; end points in twips, colour as 0x00BBGGRR.
struct Stroke
{
    QPoint from;
    QPoint to;
    int flags = 0;
    int color = 0;

    bool operator==(const Stroke&) const = default;
};

size_t qHash(const Stroke& stroke, size_t seed = 0);

// The lines of a surface. A line drawn again over the very same pixels adds
// nothing to what is seen, so it is kept once: redrawing every line on each
// relayout must not make the list grow without end.
class StrokeList
{
public:
    // False when that very line is already there.
    bool add(const Stroke& stroke);
    void clear();
    const QList<Stroke>& list() const { return m_strokes; }

private:
    QList<Stroke> m_strokes;
    QSet<Stroke> m_present;
};

// A surface that keeps the lines drawn on it until it is cleared.
class LineSurface
{
public:
    virtual ~LineSurface();

    virtual void drawLine(QPoint fromTwips, QPoint toTwips, int flags, int color) = 0;
    virtual void clearDrawing() = 0;
    virtual QList<Stroke> strokes() const = 0;
    // The scale the surface shows its lines and nodes at, in percent.
    virtual int zoomPercent() const { return 100; }
    // The pixel of the surface where the model's point (0, 0) is shown.
    virtual QPoint origin() const { return {}; }
};

// 0x00BBGGRR, the low byte being red.
QColor colorFromValue(int color);

// Paints the strokes with a 1 pixel solid pen, without antialiasing, the model's (0, 0) at
// `origin`; with `exposed`, only those that cross it. The flags are kept with each stroke but
// do not change how it is drawn.
void paintStrokes(QPainter& painter, const QList<Stroke>& strokes, int zoomPercent = 100,
                  QPoint origin = {}, const QRect& exposed = {});

} // namespace platform
