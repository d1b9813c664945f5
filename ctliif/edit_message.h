/*
 * The status text shown while an edit is in progress, kept in one place.
 */
#pragma once

#include <QString>

namespace morvane {

inline QString editInProgressMessage()
{
    return QStringLiteral(
        "Edition en cours - Validez, annulez ou sélectionnez un autre contrôle pour sortir");
}

} // namespace morvane
