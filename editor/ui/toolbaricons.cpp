/*
 * Builds the toolbar icons and the program icon from images drawn at build time, asking
 * renderedImage() for one image per key and size and gathering the sizes found into one QIcon.
 */
#include "ui/toolbaricons.h"

#include <QPixmap>
#include <initializer_list>

namespace brelok {

namespace {
// An image drawn from its SVG when the program was built, at each size it was drawn at.
QIcon renderedIcon(const QString& key, std::initializer_list<int> sizes)
{
    // Sizes with no drawn image are skipped, so an icon whose sizes all miss stays null.
    QIcon icon;
    for (const int size : sizes)
        if (const QImage image = renderedImage(key, size); !image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}
} // namespace

QStringList toolbarIconKeys()
{
    // Twenty-three keys; toolbarIcon() matches them exactly, case included.
    return {QStringLiteral("Save"),
            QStringLiteral("New"),
            QStringLiteral("Coche"),
            QStringLiteral("Coche2"),
            QStringLiteral("Delete"),
            QStringLiteral("View List"),
            QStringLiteral("Reorg"),
            QStringLiteral("Help"),
            QStringLiteral("Help What's This"),
            QStringLiteral("HLP"),
            QStringLiteral("SMALLCAP"),
            QStringLiteral("Properties"),
            QStringLiteral("Cut"),
            QStringLiteral("Copy"),
            QStringLiteral("Paste"),
            QStringLiteral("Copy Formula"),
            QStringLiteral("Simulation"),
            QStringLiteral("Checks"),
            QStringLiteral("Export"),
            QStringLiteral("Undo"),
            QStringLiteral("Redo"),
            QStringLiteral("Fit"),
            QStringLiteral("Open")};
}

QIcon toolbarIcon(const QString& key)
{
    // Checking the list first turns an unknown key into a null icon without searching the images.
    if (!toolbarIconKeys().contains(key))
        return {};
    return renderedIcon(key, {16, 32});
}

QIcon applicationIcon()
{
    // The program icon is kept out of the toolbar list and is gathered at four drawn sizes.
    return renderedIcon(QStringLiteral("brelok"), {16, 32, 48, 64});
}

} // namespace brelok
