/*
 * Registers under kClassId a factory that makes a new CtlIif on the given parent widget.
 */
#include "ctliif/registration.h"

#include "ctliif/ctliif.h"

#include <platform/control_registry.h>

#include <QWidget>

namespace morvane {

void registerControls()
{
    platform::ControlRegistry::registerClass(
        kClassId, [](QWidget* parent) -> QObject* { return new CtlIif(parent); });
}

} // namespace morvane
