/*
 * Keeps a form's controls by name, built through ControlRegistry or adopted as designed. Each
 * entry holds a QPointer, so a control destroyed elsewhere reads as null; find drops such an entry
 * on sight, and count and names sweep them all first. An ever-growing counter stamps each entry so
 * names can list controls in the order they were added.
 */
#include "platform/control_collection.h"

#include "platform/control_registry.h"
#include "platform/windowless_control.h"

#include <QWidget>

#include <algorithm>

namespace platform {

namespace {
void hideControl(QObject* control)
{
    if (auto* widget = qobject_cast<QWidget*>(control))
        widget->hide();
    else if (auto* windowless = qobject_cast<WindowlessControl*>(control))
        windowless->hide();
}
} // namespace

ControlCollection::ControlCollection(QWidget* form) : m_form(form) {}

QObject* ControlCollection::add(const QString& classId, const QString& name, QWidget* container)
{
    // Checking the name first means no control is built when it would be refused.
    if (name.isEmpty() || find(name) != nullptr)
        return nullptr;
    QObject* control = ControlRegistry::create(classId, container ? container : m_form);
    if (control == nullptr)
        return nullptr;
    control->setObjectName(name);
    // An explicit hide keeps it hidden when its parent is shown later.
    hideControl(control);
    m_entries.insert(name, {control, m_added++});
    return control;
}

bool ControlCollection::adopt(QObject* control)
{
    if (control == nullptr || control->objectName().isEmpty() || find(control->objectName()))
        return false;
    m_entries.insert(control->objectName(), {control, m_added++});
    return true;
}

QObject* ControlCollection::find(const QString& name) const
{
    const auto it = m_entries.constFind(name);
    if (it == m_entries.constEnd())
        return nullptr;
    if (it->control.isNull()) {
        // Allowed in a const method because the table is mutable.
        m_entries.remove(name);
        return nullptr;
    }
    return it->control;
}

bool ControlCollection::remove(const QString& name)
{
    QObject* control = find(name);
    if (control == nullptr)
        return false;
    // The entry goes before deletion is scheduled, so the name is free for add at once.
    m_entries.remove(name);
    hideControl(control);
    control->deleteLater();
    return true;
}

int ControlCollection::count() const
{
    dropDestroyed();
    return static_cast<int>(m_entries.size());
}

QStringList ControlCollection::names() const
{
    dropDestroyed();
    QList<std::pair<quint64, QString>> ordered;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        ordered.append({it->order, it.key()});
    // Stamps are unique, so sorting orders by them alone: "b" stamped 0 and "a" stamped 1 give
    // ["b", "a"].
    std::sort(ordered.begin(), ordered.end());
    QStringList result;
    for (const auto& entry : ordered)
        result.append(entry.second);
    return result;
}

void ControlCollection::dropDestroyed() const
{
    m_entries.removeIf([](const auto& entry) { return entry.value().control.isNull(); });
}

} // namespace platform
