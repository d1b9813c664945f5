#pragma once

#include "platform/windowless_control.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace platform {

class ControlSurface;

// Something a surface draws over its controls, in the same pass; it lives as a child of the
// surface and never takes the mouse.
class SurfaceOverlay : public QObject
{
    Q_OBJECT

public:
    explicit SurfaceOverlay(ControlSurface* surface);
    virtual void paintOver(QPainter& painter, const QRect& exposed) = 0;
};

// A widget the windowless controls lie on. It keeps them in their z-order and draws them in
// one pass, over its own drawing and under its overlays, only where they meet what is exposed;
// it gives each one the mouse (the one pressed keeps it until every button is up), the hover
// as Enter and Leave, the keyboard and the focus (to the control that took it), tooltips and
// Tab. The controls take their pixels from the surface's zoom and origin.
class ControlSurface : public QWidget
{
    Q_OBJECT

public:
    explicit ControlSurface(QWidget* parent = nullptr);
    ~ControlSurface() override;

    // In z-order, the front one last.
    const std::vector<WindowlessControl*>& controls() const { return m_controls; }
    // The shown control in front at a pixel of the surface; nullptr over none.
    WindowlessControl* controlAt(QPoint pixels) const;
    // The control given the keys while the surface has the focus; nullptr for none.
    WindowlessControl* focusControl() const { return m_focus; }
    // The scale the surface shows its controls at, in percent, and the pixel where it shows the
    // model's point (0, 0).
    virtual int zoomPercent() const;
    virtual QPoint origin() const;
    // Where a rectangle of the model (twips) is shown on the surface, in pixels.
    QRect pixelsOf(const QRect& twips) const;

    // Hidden, the overlays leave the surface's own drawing, as a picture of it shows it.
    void setOverlaysShown(bool shown);
    // A repaint of the part of `pixels` that the window shows: a change out of sight costs
    // nothing, however many controls change.
    void updateArea(const QRect& pixels);

protected:
    // The surface's own drawing, under the controls.
    virtual void paintUnder(QPainter& painter, const QRect& exposed);

    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class SurfaceOverlay;
    friend class WindowlessControl;

    void attach(WindowlessControl* control);
    void detach(WindowlessControl* control);
    void bringToFront(WindowlessControl* control);
    void giveFocus(WindowlessControl* control, Qt::FocusReason reason);
    void controlShownOrHidden(WindowlessControl* control);
    // Sends a mouse event to `control` in its own pixels; whether it took it.
    bool sendMouse(WindowlessControl* control, QMouseEvent* event);
    void hover(WindowlessControl* control, QPointF at, QPointF global);
    void scheduleHoverCheck();
    // What of the surface its window shows, in the surface's pixels.
    QRect shownRect() const;

    std::vector<WindowlessControl*> m_controls;
    QPointer<WindowlessControl> m_focus;
    QPointer<WindowlessControl> m_hover;
    QPointer<WindowlessControl> m_grab; // pressed: it has the mouse until the buttons are up
    std::vector<QPointer<SurfaceOverlay>> m_overlays;
    bool m_overlaysShown = true;
    bool m_hoverCheckPending = false;
};

} // namespace platform
