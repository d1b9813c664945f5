#include "platform/control_collection.h"

#include "platform/control_registry.h"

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
    m_entries.append({name, control});
    return control;
}

bool ControlCollection::adopt(QWidget* control)
{
    if (control == nullptr || control->objectName().isEmpty() || find(control->objectName()))
        return false;
    m_entries.append({control->objectName(), control});
    return true;
}

QWidget* ControlCollection::find(const QString& name) const
{
    dropDestroyed();
    for (const Entry& entry : m_entries) {
        if (entry.name == name)
            return entry.control;
    }
    return nullptr;
}

bool ControlCollection::remove(const QString& name)
{
    dropDestroyed();
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).name != name)
            continue;
        QWidget* control = m_entries.takeAt(i).control;
        control->hide();
        control->deleteLater();
        return true;
    }
    return false;
}

int ControlCollection::count() const
{
    dropDestroyed();
    return static_cast<int>(m_entries.size());
}

QStringList ControlCollection::names() const
{
    dropDestroyed();
    QStringList result;
    for (const Entry& entry : m_entries)
        result.append(entry.name);
    return result;
}

void ControlCollection::dropDestroyed() const
{
    m_entries.removeIf([](const Entry& entry) { return entry.control.isNull(); });
}

} // namespace platform
