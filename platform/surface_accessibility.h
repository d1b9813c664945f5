#pragma once

namespace platform {

// Lets assistive technology reach the windowless controls of every surface, and their parts:
// the surface lists its controls among its children, each control its parts. Installed once,
// by the first surface.
void installSurfaceAccessibility();

} // namespace platform
