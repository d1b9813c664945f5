#include "ui/toolbaricons.h"

namespace brelok {

QStringList toolbarIconKeys()
{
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
    if (!toolbarIconKeys().contains(key))
        return {};
    return QIcon(QStringLiteral(":/icons/") + key + QStringLiteral(".svg"));
}

} // namespace brelok
