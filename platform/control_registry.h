#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

// Process-wide table from class identifier ("Morvane.CtlIif", say) to the function that builds such
// a control. A library registers its classes once; forms then create controls by identifier.
class ControlRegistry
{
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;

    // Registering an identifier again replaces its factory.
    static void registerClass(const QString& classId, Factory factory);
    static bool isRegistered(const QString& classId);
    // nullptr when the identifier is unknown.
    static QWidget* create(const QString& classId, QWidget* parent);
};

} // namespace platform
