#pragma once

#include <QString>
#include <QStringView>

namespace morvane {

// A text kept as a longer text and where it stands in it. A nested call's text is a piece of
// the text of the call that holds it, and of the formula's: every box keeping its call's text
// and its parts' shares the formula's one text, rather than a copy at every level.
class TextSlice
{
public:
    TextSlice() = default;
    TextSlice(const QString& text) : m_base(text), m_size(text.size()) {} // the whole of it
    TextSlice(const QString& base, qsizetype from, qsizetype size)
        : m_base(base), m_from(from), m_size(size)
    {}

    QStringView view() const { return QStringView(m_base).sliced(m_from, m_size); }
    // The text on its own; the longer one itself, not a copy, when it is all of it.
    QString toString() const
    {
        return m_from == 0 && m_size == m_base.size() ? m_base : view().toString();
    }

private:
    QString m_base;
    qsizetype m_from = 0;
    qsizetype m_size = 0;
};

} // namespace morvane
