#pragma once

#include <QString>
#include <concepts>
#include <optional>

namespace tavrin {

// The index of a keyed collection: a 1-based position or a key.
class Index
{
public:
    template <std::integral T> Index(T position) : m_position(qint64(position)) {}
    Index(const QString& key) : m_key(key), m_isKey(true) {}
    Index(const char16_t* key) : m_key(QString::fromUtf16(key)), m_isKey(true) {}

    bool isKey() const { return m_isKey; }
    qint64 position() const { return m_position; }
    const QString& key() const { return m_key; }

    // A description for error messages: the position or the quoted key.
    QString toString() const;

private:
    qint64 m_position = 0;
    QString m_key;
    bool m_isKey = false;
};

// Parses a key of the form <prefix><decimal> (the prefix compared without regard
// to letter case, the number written as the library writes it: no sign, no
// leading zero). Returns the number, or nothing when the key is not of that form.
std::optional<qint32> parsePrefixedNumber(QStringView key, QStringView prefix);

} // namespace tavrin
