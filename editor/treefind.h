#pragma once

#include <formula/calllist.h>

#include <QString>
#include <vector>

namespace brelok {

// The parts of the tree whose text holds what the user looks for, in the order the boxes
// are visited, and the one the user is on.
class TreeFind
{
public:
    struct Match
    {
        int call;
        int part; // 1 condition, 2 value if true, 3 value if false
        bool operator==(const Match&) const = default;
    };

    // Looks again, in a changed tree or for another text; the match the user was on stays
    // the current one while it still matches.
    void search(const std::vector<formula::CallPlace>& calls, const QString& needle);
    void clear();

    const std::vector<Match>& matches() const { return m_matches; }
    int current() const { return m_current; } // -1 while nothing matches
    // The next or the previous match, round the end.
    void step(bool forward);
    // "n / m", or nothing while nothing is looked for.
    QString status() const;

private:
    QString m_needle;
    std::vector<Match> m_matches;
    int m_current = -1;
};

} // namespace brelok
