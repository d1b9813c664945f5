#pragma once

#include "platform/control_surface.h"
#include "platform/line_surface.h"

namespace platform {

// A widget that is its own drawing surface: the lines drawn on it are kept, and painted again
// under its controls and children, at its zoom, on every repaint until clearDrawing(). The form
// and the picture box are both one.
class LineWidget : public ControlSurface, public LineSurface
{
    Q_OBJECT

public:
    explicit LineWidget(QWidget* parent = nullptr);

    // The same scale and origin for the lines and the controls.
    int zoomPercent() const override { return ControlSurface::zoomPercent(); }
    QPoint origin() const override { return ControlSurface::origin(); }

    void drawLine(QPoint fromTwips, QPoint toTwips, int flags, int color) override;
    void clearDrawing() override;
    QList<Stroke> strokes() const override { return m_strokes.list(); }

protected:
    void paintUnder(QPainter& painter, const QRect& exposed) override;

private:
    StrokeList m_strokes;
};

} // namespace platform
