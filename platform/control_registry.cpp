/*
 * Holds the class factories in a function-local static table, built on first use, so registration
 * works whatever the order in which libraries run it.
 */
#include "platform/control_registry.h"

#include <QHash>

namespace platform {

namespace {

QHash<QString, ControlRegistry::Factory>& factories()
{
    static QHash<QString, ControlRegistry::Factory> table;
    return table;
}

} // namespace

void ControlRegistry::registerClass(const QString& classId, Factory factory)
{
    factories().insert(classId, std::move(factory));
}

bool ControlRegistry::isRegistered(const QString& classId)
{
    return factories().contains(classId);
}

QObject* ControlRegistry::create(const QString& classId, QWidget* parent)
{
    const auto found = factories().constFind(classId);
    // An identifier registered with an empty function also yields nullptr.
    if (found == factories().constEnd() || !*found)
        return nullptr;
    return (*found)(parent);
}

} // namespace platform
