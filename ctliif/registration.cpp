// Makes "Morvane.CtlIif" known to the control registry as soon as the library is loaded.
#include "ctliif/ctliif.h"

#include <platform/control_registry.h>

namespace {
const bool registered = [] {
    platform::ControlRegistry::registerClass(QStringLiteral("Morvane.CtlIif"), [](QWidget* parent) {
        return new morvane::CtlIif(parent);
    });
    return true;
}();
} // namespace
