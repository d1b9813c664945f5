/*
 * Gives a control that has no window a place on a parent surface, which draws it and hands it its
 * events. The constructor attaches the control to the surface when the parent is one. After that,
 * drawing, focus, stacking and mapping calls pass through to that surface, or fall back to plain
 * values when there is none. Repaints are coalesced: update() asks once for the control's place
 * and sets m_updateAsked. Before a move or a change of visibility, forgetDrawing() repaints where
 * the control was last drawn and clears that flag, so the next update() asks for the new place.
 * event() routes the surface's events to overridable handlers.
 */
#include "platform/windowless_control.h"

#include "platform/control_surface.h"
#include "platform/twips.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace platform {

// qobject_cast yields null for a parent that is no ControlSurface. The control then stays
// unattached, and every surface call below is skipped.
WindowlessControl::WindowlessControl(QWidget* parent)
    : QObject(parent), m_surface(qobject_cast<ControlSurface*>(parent))
{
    if (m_surface)
        m_surface->attach(this);
}

WindowlessControl::~WindowlessControl()
{
    // Undoes the attach made in the constructor, only when there was a surface.
    if (m_surface)
        m_surface->detach(this);
}

void WindowlessControl::setTwipsGeometry(const QRect& twips)
{
    // An equal rectangle changes nothing, so it asks for no repaint and no hover check.
    if (m_twips == twips)
        return;
    // This has to run before m_twips changes. It repaints the old drawn area and clears
    // m_updateAsked, so the update() below is not swallowed by a pending request and asks for the
    // new place.
    forgetDrawing();
    m_twips = twips;
    update();
    if (m_surface && !m_hidden)
        m_surface->scheduleHoverCheck();
}

// What the surface drew of the control goes; its place now is asked for anew.
void WindowlessControl::forgetDrawing()
{
    // An invalid m_drawnAt means nothing of the control is on screen, so there is nothing to
    // erase.
    if (m_surface && m_drawnAt.isValid())
        m_surface->updateArea(m_drawnAt);
    m_drawnAt = QRect();
    m_updateAsked = false;
}

QRect WindowlessControl::geometry() const
{
    // Without a surface, toPixels is used, with no surface zoom or origin.
    return m_surface ? m_surface->pixelsOf(m_twips) : toPixels(m_twips);
}

bool WindowlessControl::isVisible() const
{
    return !m_hidden && m_surface && m_surface->isVisible();
}

void WindowlessControl::setVisible(bool visible)
{
    if (m_hidden == !visible)
        return;
    m_hidden = !visible;
    // Without a surface only the flag changes.
    if (!m_surface)
        return;
    forgetDrawing();
    update();
    m_surface->controlShownOrHidden(this);
}

void WindowlessControl::raise()
{
    if (m_surface)
        m_surface->bringToFront(this);
}

void WindowlessControl::setFocus(Qt::FocusReason reason)
{
    if (m_surface)
        m_surface->giveFocus(this, reason);
}

bool WindowlessControl::hasFocus() const
{
    // It needs both: being the surface's focus control, and the surface holding the focus.
    return m_surface && m_surface->focusControl() == this && m_surface->hasFocus();
}

// A control out of sight asks for nothing, and one asks once until it is drawn: a tree of
// thousands changes every box again and again as it is built.
void WindowlessControl::update()
{
    if (m_updateAsked || !m_surface || m_hidden || !m_surface->isVisible())
        return;
    m_updateAsked = true;
    m_surface->updateArea(geometry());
}

void WindowlessControl::update(const QRect& local)
{
    if (m_updateAsked || !m_surface || m_hidden || !m_surface->isVisible())
        return;
    // The rectangle moves from the control's pixels to the surface's and is clipped to the
    // control. For a control at (100,50) sized 80×20, local (70,10,20,20) becomes (170,60,20,20)
    // and is clipped to (170,60,10,10). This does not set m_updateAsked.
    m_surface->updateArea(local.translated(pos()) & geometry());
}

QPoint WindowlessControl::mapTo(const QWidget* widget, QPoint local) const
{
    if (!m_surface)
        return local;
    return m_surface->mapTo(widget, local + pos());
}

QPoint WindowlessControl::mapToGlobal(QPoint local) const
{
    return m_surface ? m_surface->mapToGlobal(local + pos()) : local;
}

QPixmap WindowlessControl::grab()
{
    QPixmap picture(size());
    // Pixels the paint leaves untouched stay see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paint(painter, rect());
    return picture;
}

bool WindowlessControl::focusNextPrevChild(bool)
{
    return false;
}

int WindowlessControl::helpContextAt(QPoint) const
{
    // A missing property converts to 0, which the header reads as the surface's own topic.
    return property("helpContextId").toInt();
}

AccessibleItem WindowlessControl::accessibleItem() const
{
    return {objectName(), {}, QAccessible::Client, rect(), {}};
}

QList<AccessibleItem> WindowlessControl::accessibleParts() const
{
    return {};
}

bool WindowlessControl::event(QEvent* event)
{
    // Each handled event returns true whatever its accept flag; the handler sets that flag for the
    // surface to read.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        mousePressEvent(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        mouseReleaseEvent(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonDblClick:
        mouseDoubleClickEvent(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        mouseMoveEvent(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::KeyPress:
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    case QEvent::KeyRelease:
        keyReleaseEvent(static_cast<QKeyEvent*>(event));
        return true;
    case QEvent::FocusIn:
        focusInEvent(static_cast<QFocusEvent*>(event));
        return true;
    case QEvent::FocusOut:
        focusOutEvent(static_cast<QFocusEvent*>(event));
        return true;
    default:
        return QObject::event(event);
    }
}

void WindowlessControl::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
}

void WindowlessControl::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
}

void WindowlessControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->ignore();
}

void WindowlessControl::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

void WindowlessControl::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

void WindowlessControl::keyReleaseEvent(QKeyEvent* event)
{
    event->ignore();
}

void WindowlessControl::focusInEvent(QFocusEvent*) {}

void WindowlessControl::focusOutEvent(QFocusEvent*) {}

} // namespace platform
