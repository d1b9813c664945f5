/*
 * Lets a QWidget host windowless controls kept in a vector in z-order, back first. Painting walks
 * that vector from the back control to the front one, and hit testing walks it the other way, so
 * the front control wins where controls overlap. Each mouse, key, tooltip and focus event is
 * copied in the control's own coordinates, by subtracting its pos(), and sent to the control that
 * applies. The focus, hover and grab pointers are QPointers, so a destroyed control leaves them
 * null; detach and hiding also clear them. Overlays register with the surface when they are built
 * and are painted after every control.
 */
#include "platform/control_surface.h"

#include "platform/surface_accessibility.h"
#include "platform/twips.h"
#include "platform/windowless_control.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace platform {

namespace {
void tellAccessibleFocus(WindowlessControl* control)
{
    // With no assistive client listening, no focus event is built or sent.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(control, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}
} // namespace

SurfaceOverlay::SurfaceOverlay(ControlSurface* surface) : QObject(surface)
{
    // The overlay is a QObject child of the surface, so the surface deletes it. The list holds
    // QPointers, so paintEvent skips an overlay that was deleted earlier.
    surface->m_overlays.emplace_back(this);
}

ControlSurface::ControlSurface(QWidget* parent) : QWidget(parent)
{
    // Without tracking, move events arrive only while a button is held, and hover could not follow
    // a still button.
    setMouseTracking(true); // the hover of each control
    installSurfaceAccessibility();
}

// The controls go while the surface is still whole, in the order they came: a tree's top goes
// first and lets go of its boxes, so that none of them climbs the tree as it goes.
ControlSurface::~ControlSurface()
{
    // The vector is emptied first and every back pointer is cleared before any delete, so a
    // control being destroyed cannot reach back into the surface or change the list being walked.
    const std::vector<WindowlessControl*> controls = std::exchange(m_controls, {});
    for (WindowlessControl* control : controls)
        control->m_surface = nullptr;
    for (WindowlessControl* control : controls)
        delete control;
}

int ControlSurface::zoomPercent() const
{
    // The base surface does not zoom; subclasses override this.
    return kZoomNormal;
}

QPoint ControlSurface::origin() const
{
    // The model's point (0, 0) sits at the widget's top-left.
    return {};
}

QRect ControlSurface::pixelsOf(const QRect& twips) const
{
    // The origin is added after scaling, so it is in pixels and is not zoomed.
    return toPixels(twips, zoomPercent()).translated(origin());
}

WindowlessControl* ControlSurface::controlAt(QPoint pixels) const
{
    const int zoom = zoomPercent();
    const QPoint shift = origin();
    // Reverse order is front to back, so the topmost shown control under the pixel is returned.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        WindowlessControl* control = *it;
        if (!control->m_hidden &&
            toPixels(control->m_twips, zoom).translated(shift).contains(pixels))
            return control;
    }
    return nullptr;
}

void ControlSurface::setOverlaysShown(bool shown)
{
    // Setting the same value costs no repaint.
    if (m_overlaysShown == shown)
        return;
    m_overlaysShown = shown;
    update();
}

void ControlSurface::updateArea(const QRect& pixels)
{
    // A hidden surface, or one with updates off, schedules nothing.
    if (!isVisible() || !updatesEnabled())
        return;
    // Only the part the window actually shows is repainted; a change entirely out of view asks for
    // nothing.
    const QRect shown = pixels & shownRect();
    if (!shown.isEmpty())
        update(shown);
}

// The surface clipped by each widget that holds it, up to its window.
QRect ControlSurface::shownRect() const
{
    // The offset adds up each widget's position, and each parent's rect is moved into the
    // surface's pixels. Example: a surface at (0, -300) in a 400x200 parent gives an offset of (0,
    // -300), so the parent rect becomes (0, 300, 400, 200) and only rows 300 to 499 stay shown.
    QRect shown = rect();
    QPoint offset;
    for (const QWidget* w = this; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        shown &= w->parentWidget()->rect().translated(-offset);
    }
    return shown;
}

void ControlSurface::attach(WindowlessControl* control)
{
    // A new control goes at the back of the vector, so it is the front of the z-order.
    m_controls.push_back(control);
}

void ControlSurface::detach(WindowlessControl* control)
{
    // Most go in the reverse order they came in: looked for from the back.
    const auto at = std::find(m_controls.rbegin(), m_controls.rend(), control);
    if (at != m_controls.rend())
        m_controls.erase(std::next(at).base());
    // m_drawnAt is valid only once the control has been painted, so a control never painted asks
    // for no repaint.
    if (control->m_drawnAt.isValid())
        updateArea(control->m_drawnAt);
    if (m_focus == control)
        m_focus = nullptr;
    if (m_hover == control)
        m_hover = nullptr;
    if (m_grab == control)
        m_grab = nullptr;
    // The control that is now under a still mouse gets its Enter.
    scheduleHoverCheck();
}

void ControlSurface::bringToFront(WindowlessControl* control)
{
    const auto at = std::find(m_controls.rbegin(), m_controls.rend(), control);
    // A control that is absent, or already last (frontmost), needs no change.
    if (at == m_controls.rend() || at == m_controls.rbegin())
        return;
    m_controls.erase(std::next(at).base());
    m_controls.push_back(control);
    if (!control->m_hidden)
        updateArea(control->geometry());
}

void ControlSurface::giveFocus(WindowlessControl* control, Qt::FocusReason reason)
{
    if (m_focus != control) {
        // The old control is held as a QPointer because its FocusOut handler may destroy it.
        const QPointer<WindowlessControl> old = m_focus;
        m_focus = control;
        if (hasFocus()) {
            if (old) {
                QFocusEvent out(QEvent::FocusOut, reason);
                QCoreApplication::sendEvent(old, &out);
            }
            // A FocusOut handler may have moved the focus again; FocusIn goes only to a control
            // that still holds it.
            if (m_focus == control) {
                QFocusEvent in(QEvent::FocusIn, reason);
                QCoreApplication::sendEvent(control, &in);
                tellAccessibleFocus(control);
            }
        }
    }
    // When the surface lacks keyboard focus, no focus events were sent above. setFocus then brings
    // focusInEvent, which delivers FocusIn to m_focus.
    if (!hasFocus())
        setFocus(reason); // the control hears of it through focusInEvent()
}

// A control hidden loses the focus, the hover and the mouse, as a hidden widget does.
void ControlSurface::controlShownOrHidden(WindowlessControl* control)
{
    // Showing needs no state change; only hiding drops the focus, hover and grab.
    if (control->m_hidden) {
        if (m_focus == control) {
            m_focus = nullptr;
            if (hasFocus()) {
                QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
                QCoreApplication::sendEvent(control, &out);
            }
        }
        if (m_hover == control) {
            m_hover = nullptr;
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(control, &leave);
        }
        if (m_grab == control)
            m_grab = nullptr;
    }
    // Runs for both showing and hiding, so the control now under the mouse is entered.
    scheduleHoverCheck();
}

void ControlSurface::paintUnder(QPainter&, const QRect&) {}

void ControlSurface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    // save/restore keeps pen, clip and transform changes made in paintUnder from reaching the
    // controls.
    painter.save();
    paintUnder(painter, exposed);
    painter.restore();
    const int zoom = zoomPercent();
    const QPoint shift = origin();
    for (WindowlessControl* control : m_controls) {
        if (control->m_hidden)
            continue;
        const QRect at = toPixels(control->m_twips, zoom).translated(shift);
        // The exposed part in the control's own pixels. Example: a control at (100, 50) sized
        // 80x20, with exposed (0, 0, 120, 60), gives (100, 50, 20, 10), which becomes (0, 0, 20,
        // 10).
        const QRect local = (at & exposed).translated(-at.topLeft());
        if (local.isEmpty())
            continue;
        painter.save();
        painter.translate(at.topLeft());
        painter.setClipRect(local);
        control->paint(painter, local);
        painter.restore();
        // Records where the control was last drawn; detach repaints that place.
        control->m_drawnAt = at;
        control->m_updateAsked = false;
    }
    if (!m_overlaysShown)
        return;
    // Overlays are painted in the order they registered, all after the controls, so they lie on
    // top.
    for (const QPointer<SurfaceOverlay>& overlay : m_overlays) {
        if (!overlay)
            continue;
        painter.save();
        overlay->paintOver(painter, exposed);
        painter.restore();
    }
}

bool ControlSurface::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (WindowlessControl* control = controlAt(help->pos())) {
            // The tooltip position is made local to the control. When the control does not accept
            // the event, any shown tooltip is hidden; returning true keeps the widget's own
            // tooltip from showing.
            QHelpEvent local(QEvent::ToolTip, help->pos() - control->pos(), help->globalPos());
            if (!QCoreApplication::sendEvent(control, &local))
                QToolTip::hideText();
            return true;
        }
    }
    return QWidget::event(event);
}

bool ControlSurface::sendMouse(WindowlessControl* control, QMouseEvent* event)
{
    // Only the local position is shifted; the scene and global positions stay as they were.
    const QPointF at = event->position() - QPointF(control->pos());
    QMouseEvent local(event->type(), at, event->scenePosition(), event->globalPosition(),
                      event->button(), event->buttons(), event->modifiers(),
                      event->pointingDevice());
    local.setTimestamp(event->timestamp());
    QCoreApplication::sendEvent(control, &local);
    // The copy's accepted flag is what the control decided.
    return local.isAccepted();
}

// A first button pressed goes to the control under the mouse, another one to the control that
// has the mouse already (a drag may have taken the release of the last press).
void ControlSurface::mousePressEvent(QMouseEvent* event)
{
    // A press is first when the pressed button is the only one held. Example: left held, then
    // right pressed gives buttons L|R and button R, so the press is not first and goes to m_grab.
    const bool first = event->buttons() == event->button();
    const QPointer<WindowlessControl> target =
        m_grab && !first ? m_grab.data() : controlAt(event->position().toPoint());
    if (!target) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_grab = target;
    // Only a control whose policy includes click focus takes the focus on a press.
    if (target->focusPolicy() & Qt::ClickFocus)
        giveFocus(target, Qt::MouseFocusReason);
    // target is re-checked because focus handlers run in between; if the control was destroyed,
    // the QPointer is null and the press is left unaccepted.
    event->setAccepted(target && sendMouse(target, event));
}

void ControlSurface::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointer<WindowlessControl> target =
        m_grab ? m_grab.data() : controlAt(event->position().toPoint());
    // The grab ends only when the last button is up, after the target has been chosen.
    if (event->buttons() == Qt::NoButton)
        m_grab = nullptr;
    if (!target) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->setAccepted(sendMouse(target, event));
}

void ControlSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click always goes to the control under the mouse, which then takes the grab.
    const QPointer<WindowlessControl> target = controlAt(event->position().toPoint());
    if (!target) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    m_grab = target;
    event->setAccepted(sendMouse(target, event));
}

void ControlSurface::mouseMoveEvent(QMouseEvent* event)
{
    // While buttons are held, moves go only to the grabbing control, and hover does not change.
    if (m_grab && event->buttons() != Qt::NoButton) {
        event->setAccepted(sendMouse(m_grab, event));
        return;
    }
    // Hover is updated first, so the move reaches the control that just got Enter.
    hover(controlAt(event->position().toPoint()), event->position(), event->globalPosition());
    if (m_hover)
        event->setAccepted(sendMouse(m_hover, event));
    else
        QWidget::mouseMoveEvent(event);
}

void ControlSurface::leaveEvent(QEvent* event)
{
    // Leaving the surface sends Leave to the hovered control.
    hover(nullptr, {}, {});
    QWidget::leaveEvent(event);
}

void ControlSurface::hover(WindowlessControl* control, QPointF at, QPointF global)
{
    // Moving within one control sends no Enter or Leave.
    if (m_hover == control)
        return;
    const QPointer<WindowlessControl> left = m_hover;
    m_hover = control;
    if (left) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(left, &leave);
    }
    // A Leave handler may have changed the hover; Enter goes only to a control that still holds
    // it.
    if (control && m_hover == control) {
        QEnterEvent enter(at - QPointF(control->pos()), at, global);
        QCoreApplication::sendEvent(control, &enter);
    }
}

// A control shown, hidden or moved under a still mouse is entered or left all the same, once
// the change is over.
void ControlSurface::scheduleHoverCheck()
{
    // At most one check is queued, and only while the mouse is over the surface.
    if (m_hoverCheckPending || !underMouse())
        return;
    m_hoverCheckPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_hoverCheckPending = false;
            // By the time the check runs, a grab or a mouse that has left makes the check moot.
            if (m_grab || !underMouse())
                return;
            const QPoint global = QCursor::pos();
            const QPoint at = mapFromGlobal(global);
            hover(controlAt(at), at, global);
        },
        Qt::QueuedConnection);
}

void ControlSurface::keyPressEvent(QKeyEvent* event)
{
    if (m_focus) {
        // The event is accepted before sending, so a control that calls ignore() lets the base
        // handler pass the key on.
        event->accept();
        QCoreApplication::sendEvent(m_focus, event);
        if (event->isAccepted())
            return;
    }
    QWidget::keyPressEvent(event);
}

void ControlSurface::keyReleaseEvent(QKeyEvent* event)
{
    if (m_focus) {
        event->accept();
        QCoreApplication::sendEvent(m_focus, event);
        if (event->isAccepted())
            return;
    }
    QWidget::keyReleaseEvent(event);
}

// The surface's own focus is its control's: nothing of the surface is drawn for it.
void ControlSurface::focusInEvent(QFocusEvent* event)
{
    // With no focus control there is nothing to tell.
    if (!m_focus)
        return;
    QFocusEvent in(QEvent::FocusIn, event->reason());
    QCoreApplication::sendEvent(m_focus, &in);
    // A FocusIn handler may clear m_focus, so it is checked again.
    if (m_focus)
        tellAccessibleFocus(m_focus);
}

void ControlSurface::focusOutEvent(QFocusEvent* event)
{
    if (!m_focus)
        return;
    QFocusEvent out(QEvent::FocusOut, event->reason());
    QCoreApplication::sendEvent(m_focus, &out);
}

bool ControlSurface::focusNextPrevChild(bool next)
{
    // The focused control gets the first chance to move focus within itself; otherwise the
    // widget's own tab chain is used.
    if (m_focus && hasFocus() && m_focus->focusNextPrevChild(next))
        return true;
    return QWidget::focusNextPrevChild(next);
}

} // namespace platform
