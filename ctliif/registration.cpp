#include "ctliif/registration.h"

#include "ctliif/ctliif.h"

#include <platform/control_registry.h>

namespace morvane {

void registerControls()
{
    platform::ControlRegistry::registerClass(kClassId,
                                             [](QWidget* parent) { return new CtlIif(parent); });
}

} // namespace morvane
