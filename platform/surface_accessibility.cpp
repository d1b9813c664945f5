/*
 * Exposes surfaces and their windowless controls to Qt's accessibility tree through a factory that
 * Qt consults by class name. A surface's interface lists its ordinary child widgets first and then
 * its controls. Each control's interface lists the parts the control reports through
 * accessibleParts(), creating one registered part interface per index on first request. A part
 * interface holds only a guarded pointer to its control and an index, and re-reads the part list
 * on every query. It therefore still answers after the control is gone, but as invalid and
 * invisible.
 */
#include "platform/surface_accessibility.h"

#include "platform/control_surface.h"
#include "platform/windowless_control.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <vector>

namespace platform {

namespace {

// Null when there is no control or it is not on a surface; otherwise the window handle of the
// surface's top-level widget, which may itself be null.
QWindow* windowOf(const WindowlessControl* control)
{
    return control && control->surface() ? control->surface()->window()->windowHandle() : nullptr;
}

// One part of a control: it lives as long as its control's interface, which made it.
class PartAccessible : public QAccessibleInterface
{
public:
    PartAccessible(WindowlessControl* control, int index) : m_control(control), m_index(index) {}

    // The QPointer clears itself when the control is destroyed, so the part turns invalid instead
    // of dangling.
    bool isValid() const override { return m_control; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return windowOf(m_control); }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_control);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // Only Name and Description come from the part; every other text kind is empty, and setText
    // ignores changes.
    QString text(QAccessible::Text t) const override
    {
        const AccessibleItem part = item();
        return t == QAccessible::Name          ? part.name
               : t == QAccessible::Description ? part.description
                                               : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const AccessibleItem part = item();
        // Part rectangles are in the control's coordinates, so only the corner is mapped to the
        // screen: a part at (4, 2) on a control whose origin is at screen (100, 50) reports (104,
        // 52) with its own size.
        return m_control ? QRect(m_control->mapToGlobal(part.rect.topLeft()), part.rect.size())
                         : QRect();
    }
    QAccessible::Role role() const override { return item().role; }
    QAccessible::State state() const override
    {
        QAccessible::State state = item().state;
        // The part counts as invisible if it says so, if its control is gone, or if the control is
        // hidden.
        state.invisible = state.invisible || !m_control || !m_control->isVisible();
        return state;
    }

private:
    AccessibleItem item() const
    {
        // Looked up afresh on each call; an index past the current list yields a default
        // AccessibleItem through QList::value.
        return m_control ? m_control->accessibleParts().value(m_index) : AccessibleItem();
    }

    QPointer<WindowlessControl> m_control;
    int m_index;
};

class ControlAccessible : public QAccessibleObject
{
public:
    explicit ControlAccessible(WindowlessControl* control) : QAccessibleObject(control) {}
    ~ControlAccessible() override
    {
        // Part interfaces are registered with Qt, and only this destructor deletes them, so they
        // live exactly as long as the control's interface.
        for (QAccessible::Id id : m_parts)
            QAccessible::deleteAccessibleInterface(id);
    }

    QWindow* window() const override { return windowOf(control()); }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(control()->parent());
    }
    int childCount() const override { return int(control()->accessibleParts().size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Parts are created in index order, so m_parts[i] is always the part for index i: child(2)
        // on an empty list creates parts 0, 1 and 2. The list never shrinks; the childCount check
        // above keeps stale entries unreachable.
        while (int(m_parts.size()) <= index)
            m_parts.push_back(QAccessible::registerAccessibleInterface(
                new PartAccessible(control(), int(m_parts.size()))));
        return QAccessible::accessibleInterface(m_parts[size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only parts that child() has already created can be found.
        for (size_t i = 0; i < m_parts.size(); ++i)
            if (QAccessible::accessibleInterface(m_parts[i]) == child)
                return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Converts the screen point to the control's coordinates, in which part rectangles are
        // given.
        const QPoint at = QPoint(x, y) - control()->mapToGlobal(QPoint());
        const QList<AccessibleItem> parts = control()->accessibleParts();
        // The search runs from last to first, so where parts overlap, the later one in the list
        // wins; invisible parts are skipped.
        for (qsizetype i = parts.size() - 1; i >= 0; --i)
            if (!parts[i].state.invisible && parts[i].rect.contains(at))
                return child(int(i));
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        const AccessibleItem self = control()->accessibleItem();
        return t == QAccessible::Name          ? self.name
               : t == QAccessible::Description ? self.description
                                               : QString();
    }
    QRect rect() const override { return {control()->mapToGlobal(QPoint()), control()->size()}; }
    QAccessible::Role role() const override { return control()->accessibleItem().role; }
    QAccessible::State state() const override
    {
        QAccessible::State state = control()->accessibleItem().state;
        // Focus and visibility come from the control itself and override whatever accessibleItem
        // reports for them.
        state.focusable = control()->focusPolicy() != Qt::NoFocus;
        state.focused = control()->hasFocus();
        state.invisible = !control()->isVisible();
        return state;
    }

private:
    WindowlessControl* control() const { return static_cast<WindowlessControl*>(object()); }

    // Mutable because child(), a const method, creates part interfaces lazily.
    mutable std::vector<QAccessible::Id> m_parts;
};

// The surface's widgets first, then its controls in z-order.
class SurfaceAccessible : public QAccessibleWidget
{
public:
    explicit SurfaceAccessible(ControlSurface* surface) : QAccessibleWidget(surface) {}

    int childCount() const override
    {
        return QAccessibleWidget::childCount() + int(surface()->controls().size());
    }
    QAccessibleInterface* child(int index) const override
    {
        // Indices below the widget count go to QAccessibleWidget, and the rest index the controls:
        // with 2 widgets and 3 controls, index 3 is controls[1] and index 5 is null.
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const auto& controls = surface()->controls();
        if (size_t(index - widgets) >= controls.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(controls[size_t(index - widgets)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto& controls = surface()->controls();
        // Controls are matched by their object; any other child is left to the widget base.
        for (size_t i = 0; i < controls.size(); ++i)
            if (child && child->object() == controls[i])
                return QAccessibleWidget::childCount() + int(i);
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // A control under the point wins over any widget there; the point arrives in screen
        // coordinates and is mapped to the surface's.
        if (WindowlessControl* control =
                surface()->controlAt(surface()->mapFromGlobal(QPoint(x, y))))
            return QAccessible::queryAccessibleInterface(control);
        return QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface* focusChild() const override
    {
        // The focus control is reported only while the surface itself has keyboard focus.
        if (surface()->hasFocus() && surface()->focusControl())
            return QAccessible::queryAccessibleInterface(surface()->focusControl());
        return QAccessibleWidget::focusChild();
    }

private:
    ControlSurface* surface() const { return static_cast<ControlSurface*>(widget()); }
};

// Matched on the namespace-qualified class name from the meta-object; any other class gets null,
// which leaves it to Qt's other factories.
QAccessibleInterface* surfaceFactory(const QString& className, QObject* object)
{
    if (className == u"platform::ControlSurface")
        return new SurfaceAccessible(static_cast<ControlSurface*>(object));
    if (className == u"platform::WindowlessControl")
        return new ControlAccessible(static_cast<WindowlessControl*>(object));
    return nullptr;
}

} // namespace

void installSurfaceAccessibility()
{
    // The function-local static runs its initialiser once, so the factory is installed only on the
    // first call.
    static const bool installed = [] {
        QAccessible::installFactory(surfaceFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace platform
