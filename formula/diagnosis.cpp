/*
 * Supplies the title shared by reading's message boxes and anchors Questions' destructor.
 */
#include "formula/diagnosis.h"

namespace formula {

QString readingTitle()
{
    return QStringLiteral("Création d'un contrôle Iif");
}

Questions::~Questions() = default;

} // namespace formula
