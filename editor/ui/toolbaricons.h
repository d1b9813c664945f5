#pragma once

#include <QIcon>
#include <QStringList>

namespace brelok {

// Keys of the toolbar images, in the order of the image list.
QStringList toolbarIconKeys();

// The toolbar image with that key (case-sensitive), drawn as a scalable picture; a null icon for
// an unknown key.
QIcon toolbarIcon(const QString& key);

} // namespace brelok
