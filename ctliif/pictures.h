#pragma once

#include <QImage>
#include <QPixmap>

namespace morvane {

// The node's background pictures, 199 x 127 pixels: a window-like frame with a
// caption band over a light grey face. Resource 101 is the selected picture
// (blue band), 102 the one of a node that is not selected (grey band).
const QImage& backgroundPicture(int resource);
// The same picture drawn at the size a box shows it: its frame on the box's edges at every
// zoom. Kept for the few sizes in use.
const QPixmap& backgroundPicture(int resource, QSize size);

} // namespace morvane
