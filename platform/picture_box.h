#pragma once

#include "platform/line_widget.h"

namespace platform {

// A borderless container that is also a drawing surface: its lines are kept and painted again
// under its children on every repaint, until clearDrawing().
class PictureBox : public LineWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    int zoomPercent() const override { return m_zoom; }
    // Only the painting follows; the owner moves and scales what the box holds.
    void setZoomPercent(int percent);
    QPoint origin() const override { return m_origin; }
    // The same: the owner moves what the box holds.
    void setOrigin(QPoint pixels);

private:
    int m_zoom = 100;
    QPoint m_origin;
};

} // namespace platform
