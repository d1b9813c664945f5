/*
 * Collects, for every call in the list, the parts whose text holds the needle regardless of case,
 * and keeps the index of the current match. search() rebuilds the matches and tries to keep the
 * user's place, step() moves round them, and status() reports the position.
 */
#include "treefind.h"

namespace brelok {

void TreeFind::search(const std::vector<formula::CallPlace>& calls, const QString& needle)
{
    // The same search over a tree that changed keeps its place; a new search starts at the
    // first match.
    const Match was =
        m_current >= 0 && needle == m_needle ? m_matches[size_t(m_current)] : Match{-1, 0};
    // The match the user was on was read above, before the list is cleared. An empty needle leaves
    // no matches and the current index at -1.
    m_needle = needle;
    m_matches.clear();
    m_current = -1;
    if (needle.isEmpty())
        return;
    const auto holds = [&needle](const QString& text) {
        return text.contains(needle, Qt::CaseInsensitive);
    };
    // Parts are pushed per call in the order condition, value if true, value if false, so matches
    // follow the calls' order. A branch that holds a call is not searched as text.
    for (int i = 0; i < int(calls.size()); ++i) {
        const formula::Call& call = *calls[size_t(i)].call;
        if (holds(call.condition.text))
            m_matches.push_back({i, 1});
        if (!call.ifTrue.call && holds(call.ifTrue.text))
            m_matches.push_back({i, 2});
        if (call.ifFalse && !call.ifFalse->call && holds(call.ifFalse->text))
            m_matches.push_back({i, 3});
    }
    if (m_matches.empty())
        return;
    m_current = 0;
    // When the old match is gone, the first match stays current.
    for (size_t k = 0; k < m_matches.size(); ++k)
        if (m_matches[k] == was)
            m_current = int(k);
}

void TreeFind::clear()
{
    m_needle.clear();
    m_matches.clear();
    m_current = -1;
}

void TreeFind::step(bool forward)
{
    if (m_matches.empty())
        return;
    const int n = int(m_matches.size());
    // Going back adds n − 1 rather than subtracting 1, so the sum never goes negative. With 3
    // matches, going back from 0 gives (0 + 2) % 3 = 2.
    m_current = (m_current + (forward ? 1 : n - 1)) % n;
}

QString TreeFind::status() const
{
    if (m_needle.isEmpty())
        return {};
    // With a needle but no match, this reads "0 / 0".
    return QStringLiteral("%1 / %2").arg(m_current + 1).arg(m_matches.size());
}

} // namespace brelok
