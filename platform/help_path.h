#pragma once

#include <QString>

namespace platform {

// The help file, "Brelok.hlp" beside the program: the one place its path is made.
QString helpFilePath();

} // namespace platform
