/*
 * Gives a Paire its Id once; any later call keeps the first value.
 */
#include "paire.h"

namespace tavrin {

void Paire::setId(const QString& value)
{
    if (m_idSet)
        return;
    m_id = value;
    m_idSet = true;
}

} // namespace tavrin
