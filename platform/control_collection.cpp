#include "platform/control_collection.h"

#include "platform/control_registry.h"

#include <algorithm>

namespace platform {

ControlCollection::ControlCollection(QWidget* form) : m_form(form) {}

QWidget* ControlCollection::add(const QString& classId, const QString& name, QWidget* container)
{
    if (name.isEmpty() || find(name) != nullptr)
        return nullptr;
    QWidget* control = ControlRegistry::create(classId, container ? container : m_form);
    if (control == nullptr)
        return nullptr;
    control->setObjectName(name);
    // An explicit hide keeps it hidden when its parent is shown later.
    control->hide();
    m_entries.insert(name, {control, m_added++});
    return control;
}

bool ControlCollection::adopt(QWidget* control)
{
    if (control == nullptr || control->objectName().isEmpty() || find(control->objectName()))
        return false;
    m_entries.insert(control->objectName(), {control, m_added++});
    return true;
}

QWidget* ControlCollection::find(const QString& name) const
{
    const auto it = m_entries.constFind(name);
    if (it == m_entries.constEnd())
        return nullptr;
    if (it->control.isNull()) {
        m_entries.remove(name);
        return nullptr;
    }
    return it->control;
}

bool ControlCollection::remove(const QString& name)
{
    QWidget* control = find(name);
    if (control == nullptr)
        return false;
    m_entries.remove(name);
    control->hide();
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
