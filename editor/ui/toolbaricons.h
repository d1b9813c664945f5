#pragma once

#include <QIcon>
#include <QImage>
#include <QStringList>
#include <QStringView>

namespace brelok {

// Keys of the toolbar images, in the order of the image list.
QStringList toolbarIconKeys();

// The toolbar image with that key (case-sensitive), at 16 and 32 pixels; a null icon for an
// unknown key.
QIcon toolbarIcon(const QString& key);

// The program's icon, also its windows'.
QIcon applicationIcon();

// The image with that key at one of the sizes it was drawn at; a null image otherwise.
QImage renderedImage(QStringView key, int size);

} // namespace brelok
