#pragma once

#include <QImage>

namespace morvane {

// The node's background pictures, 199 x 127 pixels: a window-like frame with a
// caption band over a light grey face. Resource 101 is the selected picture
// (blue band), 102 the one of a node that is not selected (grey band).
const QImage& backgroundPicture(int resource);

} // namespace morvane
