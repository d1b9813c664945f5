#pragma once

#include <parenthesis/error.h>

#include <QString>
#include <limits>

namespace morvane {

// Counters and positions that the node keeps in 16 bits fail with an overflow
// error instead of wrapping.
[[noreturn]] inline void raiseOverflow()
{
    throw tavrin::Error(tavrin::Error::kOverflow, QStringLiteral("Dépassement de capacité"));
}

inline qint16 checked16(qint64 value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        raiseOverflow();
    return qint16(value);
}

inline qint16 checkedAdd16(qint16 a, qint64 b)
{
    return checked16(qint64(a) + b);
}

} // namespace morvane
