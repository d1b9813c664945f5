#include "parenthese.h"

namespace tavrin {

namespace {
// Stores the value the first time only; later assignments are ignored.
template <typename T> void setOnce(T& field, bool& alreadySet, const T& value)
{
    if (alreadySet)
        return;
    field = value;
    alreadySet = true;
}
} // namespace

void Parenthese::setPos(qint16 value)
{
    setOnce(m_pos, m_posSet, value);
}
void Parenthese::setId(const QString& value)
{
    setOnce(m_id, m_idSet, value);
}
void Parenthese::setSensPar(ESensPar value)
{
    setOnce(m_sensPar, m_sensParSet, value);
}
void Parenthese::setNumero(qint16 value)
{
    setOnce(m_numero, m_numeroSet, value);
}
void Parenthese::setNumAbs(qint16 value)
{
    setOnce(m_numAbs, m_numAbsSet, value);
}

} // namespace tavrin
