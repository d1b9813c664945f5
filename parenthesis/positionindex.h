#pragma once

#include "index.h"

#include <QHash>
#include <QtGlobal>

#include <algorithm>
#include <memory>

namespace tavrin {

// Index (0-based) of the record at text position `pos` (1-based), -1 when none.
// Records stay in the order of their positions, the text order in which the
// analysis meets them, so a keyed look-up is a binary search and no table has
// to be built for each analysed text.
template <typename Records, typename PosOf>
qint32 findByPosition(const Records& records, qint32 pos, PosOf posOf)
{
    const auto it = std::lower_bound(records.begin(), records.end(), pos,
                                     [&posOf](const auto& r, qint32 p) { return posOf(r) < p; });
    if (it == records.end() || posOf(*it) != pos)
        return -1;
    return qint32(it - records.begin());
}

// The record an index names, 0-based: a 1-based position among `count` records, or a key
// that `byKey` looks up; -1 when there is none. Both collections take their indexes so.
template <typename ByKey> qint32 recordIndex(const Index& index, qint32 count, ByKey byKey)
{
    if (index.isKey())
        return byKey(index.key());
    const qint64 p = index.position();
    return (p >= 1 && p <= count) ? qint32(p - 1) : -1;
}

// The objects handed out for records, by the position of their record: only
// the records somebody asked for get one.
template <typename Object> using HandedOut = QHash<qint32, std::shared_ptr<Object>>;

} // namespace tavrin
