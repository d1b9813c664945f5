#pragma once

#include "platform/line_surface.h"

#include <QWidget>

namespace platform {

// A borderless container that is also a drawing surface: its lines are kept and painted again
// under its children on every repaint, until clearDrawing().
class PictureBox : public QWidget, public LineSurface
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    void drawLine(QPoint fromTwips, QPoint toTwips, int flags, int color) override;
    void clearDrawing() override;
    QList<Stroke> strokes() const override { return m_strokes.list(); }
    int zoomPercent() const override { return m_zoom; }
    // Only the painting follows; the owner moves and scales what the box holds.
    void setZoomPercent(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StrokeList m_strokes;
    int m_zoom = 100;
};

} // namespace platform
