#pragma once

#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace platform {

// Process-wide table from class identifier ("Morvane.CtlIif", say) to the function that builds such
// a control: a widget, or a windowless control lying on the surface given as its parent. A library
// registers its classes once; forms then create controls by identifier.
class ControlRegistry
{
public:
    using Factory = std::function<QObject*(QWidget* parent)>;

    // Registering an identifier again replaces its factory.
    static void registerClass(const QString& classId, Factory factory);
    static bool isRegistered(const QString& classId);
    // nullptr when the identifier is unknown.
    static QObject* create(const QString& classId, QWidget* parent);
};

} // namespace platform
