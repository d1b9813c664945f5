#pragma once

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QPixmap;
class QWidget;

namespace platform {

class ControlSurface;

// What assistive technology is told of a control or of one of its parts.
struct AccessibleItem
{
    QString name;
    QString description;
    QAccessible::Role role = QAccessible::NoRole;
    QRect rect; // the control's own pixels
    QAccessible::State state{};
};

// A control without a window of its own. It lies on a surface, its parent, which draws it
// with everything else in one pass and gives it the mouse, the keyboard, the focus, its
// tooltips and what assistive technology asks, by hit area: a tree of thousands of controls
// costs the toolkit one widget. Its placement is kept in twips, as the model's; the surface
// shows it at its zoom and origin.
//
// The surface sends it real events (QMouseEvent, QKeyEvent, QFocusEvent, QHelpEvent, Enter and
// Leave) in its own pixels, so that event filters installed on it see them as on a widget.
class WindowlessControl : public QObject
{
    Q_OBJECT

public:
    // A parent that is no surface owns the control without drawing it.
    explicit WindowlessControl(QWidget* parent = nullptr);
    ~WindowlessControl() override;

    ControlSurface* surface() const { return m_surface; }

    QRect twipsGeometry() const { return m_twips; }
    void setTwipsGeometry(const QRect& twips);
    // Where the surface shows it, in the surface's pixels.
    QRect geometry() const;
    QPoint pos() const { return geometry().topLeft(); }
    QSize size() const { return geometry().size(); }
    int x() const { return pos().x(); }
    int y() const { return pos().y(); }
    int width() const { return size().width(); }
    int height() const { return size().height(); }
    QRect rect() const { return {QPoint(), size()}; }

    // Hidden once hide() is called, until show(); visible while shown on a visible surface.
    bool isHidden() const { return m_hidden; }
    bool isVisible() const;
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    // In front of the other controls of its surface.
    void raise();

    // The control the surface gives its keys to; the surface takes the window's focus for it.
    void setFocus(Qt::FocusReason reason = Qt::OtherFocusReason);
    bool hasFocus() const;
    // As a widget's: with Qt::ClickFocus, a press of any button gives the control the focus.
    Qt::FocusPolicy focusPolicy() const { return m_focusPolicy; }
    void setFocusPolicy(Qt::FocusPolicy policy) { m_focusPolicy = policy; }

    // Asks the surface to draw the control again, or one of its own rectangles.
    void update();
    void update(const QRect& local);

    QPoint mapTo(const QWidget* widget, QPoint local) const;
    QPoint mapToGlobal(QPoint local) const;
    // The control drawn alone, as a drag shows it.
    QPixmap grab();

    // Draws the control, the painter's origin at its top-left corner; `exposed` is the part of
    // its own rectangle that has to be drawn.
    virtual void paint(QPainter& painter, const QRect& exposed) = 0;
    // Tab and Shift+Tab while it has the focus: true when the focus moved inside the control,
    // false to let the surface move it on.
    virtual bool focusNextPrevChild(bool next);
    // The context help topic at a point of the control; 0 for the surface's own.
    virtual int helpContextAt(QPoint local) const;
    // The control, then its parts, as assistive technology sees them.
    virtual AccessibleItem accessibleItem() const;
    virtual QList<AccessibleItem> accessibleParts() const;

protected:
    bool event(QEvent* event) override;
    // Each ignores its event unless overridden, so that it reaches the surface's parents.
    virtual void mousePressEvent(QMouseEvent* event);
    virtual void mouseReleaseEvent(QMouseEvent* event);
    virtual void mouseDoubleClickEvent(QMouseEvent* event);
    virtual void mouseMoveEvent(QMouseEvent* event);
    virtual void keyPressEvent(QKeyEvent* event);
    virtual void keyReleaseEvent(QKeyEvent* event);
    virtual void focusInEvent(QFocusEvent* event);
    virtual void focusOutEvent(QFocusEvent* event);

private:
    friend class ControlSurface;

    void forgetDrawing();

    ControlSurface* m_surface = nullptr;
    QRect m_twips;
    bool m_hidden = false;
    QRect m_drawnAt;            // where the surface drew it last; none once that is gone
    bool m_updateAsked = false; // a repaint of its place is asked for and not yet done
    Qt::FocusPolicy m_focusPolicy = Qt::NoFocus;
};

} // namespace platform
