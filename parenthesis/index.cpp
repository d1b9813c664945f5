/*
 * Describes an Index for error messages and reads keys made of a prefix, matched regardless of
 * case, followed by a plain decimal number.
 */
#include "index.h"

namespace tavrin {

QString Index::toString() const
{
    return m_isKey ? QStringLiteral("\"") + m_key + QStringLiteral("\"")
                   : QString::number(m_position);
}

std::optional<qint32> parsePrefixedNumber(QStringView key, QStringView prefix)
{
    if (!key.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    const QStringView digits = key.mid(prefix.size());
    // Positions are 16-bit, so five digits at most; no leading zero.
    if (digits.isEmpty() || digits.size() > 5 || digits.front() == u'0')
        return std::nullopt;
    qint32 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Digits accumulate left to right: "P305" with prefix "P" gives 3, 30, 305; the five-digit
        // cap keeps the value at most 99999.
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace tavrin
