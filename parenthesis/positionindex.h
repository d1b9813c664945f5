#pragma once

#include <QtGlobal>
#include <vector>

namespace tavrin {

// Maps a text position (1-based, 16-bit) to the 0-based index of the item
// recorded at that position, so that a keyed look-up takes constant time.
// Built on first use and dropped whenever the items change.
class PositionIndex
{
public:
    bool isBuilt() const { return m_built; }
    void invalidate()
    {
        m_built = false;
        m_at.clear();
    }

    template <typename Records, typename PosOf> void build(const Records& records, PosOf posOf)
    {
        qint32 maxPos = 0;
        for (const auto& r : records)
            maxPos = qMax<qint32>(maxPos, posOf(r));
        m_at.assign(size_t(maxPos) + 1, -1);
        for (qint32 i = 0; i < qint32(records.size()); ++i)
            m_at[size_t(posOf(records[size_t(i)]))] = i;
        m_built = true;
    }

    // -1 when nothing is recorded at that position.
    qint32 find(qint32 pos) const
    {
        if (pos < 0 || pos >= qint32(m_at.size()))
            return -1;
        return m_at[size_t(pos)];
    }

private:
    std::vector<qint32> m_at;
    bool m_built = false;
};

} // namespace tavrin
