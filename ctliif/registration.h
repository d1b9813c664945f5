#pragma once

#include <QString>

namespace morvane {

// The node control's class identifier in the control registry.
inline const QString kClassId = QStringLiteral("Morvane.CtlIif");

// Makes the node control known to the control registry. Called by the program, and by
// whatever builds trees, before the first node; calling it again changes nothing.
void registerControls();

} // namespace morvane
