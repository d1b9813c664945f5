/*
 * Keeps the state of one Arrange run: the highest row filled so far, and the last row filled on
 * each level. Rows are handed out from 2 upward, and 0 means none is left. Each placement must end
 * with markFilled.
 */
#include "ctliif/types.h"

namespace morvane {

qint32 LayoutTable::firstFreeRow() const
{
    const qint32 next = qMax(m_lastFilled + 1, 2);
    return next <= rowCount() ? next : 0;
}

qint32 LayoutTable::previousRowOfLevel(qint32 r, qint16 niveau) const
{
    if (niveau < 0 || size_t(niveau) >= m_lastRowOfLevel.size())
        return 0;
    const qint32 last = m_lastRowOfLevel[size_t(niveau)];
    return last < r ? last : 0;
}

void LayoutTable::markFilled(qint32 r, qint16 niveau)
{
    m_lastFilled = qMax(m_lastFilled, r);
    if (niveau < 0)
        return;
    if (size_t(niveau) >= m_lastRowOfLevel.size())
        m_lastRowOfLevel.resize(size_t(niveau) + 1, 0);
    m_lastRowOfLevel[size_t(niveau)] = r;
}

} // namespace morvane
