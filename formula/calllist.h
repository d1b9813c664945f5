#pragma once

#include "formula/call.h"
#include "formula/paths.h"

#include <vector>

namespace formula {

// One call of a formula with where it stands in the tree.
struct CallPlace
{
    const Call* call = nullptr;
    int parent = -1;    // the call that holds it; -1 for a call of the formula itself
    bool onTrue = true; // it stands in its parent's value if true
    int level = 1;      // the calls of the formula itself are level 1
    // Where it stands in its parent: 1 the condition, 2 the value if true, 3 the value if
    // false (0 for a call of the formula itself); its number among the calls of that part,
    // 0 when the part is exactly this call (see nestedCalls()).
    int part = 2;
    int rank = 0;
    // The call's result is not the formula's: it stands in a condition, here or above.
    bool inCondition = false;
    // For a call standing in text: that text, and where the call's own text stands in it.
    const Value* holder = nullptr;
    qsizetype at = 0;
    qsizetype length = 0;
    // The nearest call above it with the same condition, and whether the way down goes
    // through that call's value if true; -1 when there is none.
    int sameAs = -1;
    bool sameAsHolds = true;
};

// The calls of a formula in visiting order: a call, the calls of its condition, of its
// value if true, then of its value if false, the order in which the window visits its
// boxes. A parent always comes before its children. Built without recursion.
std::vector<CallPlace> listCalls(const Call& root);
std::vector<CallPlace> listCalls(const Value& formula);

// A call's path ("P", "P/V", "P/F/C1", "P/2") and its box's title ("Principal", "Vrai P/V").
QString pathName(const std::vector<CallPlace>& calls, int index);
QString titleOf(const std::vector<CallPlace>& calls, int index);

// The nearest calls above a call, on its way down, whose condition makes the same comparison
// as its own however written ("a>0" above "a > 0"), or the opposite one ("a > 0" above
// "a <= 0"), and whether the call's own condition holds there; -1 where there is none.
struct Compared
{
    int same = -1;
    bool sameHolds = true;
    int opposite = -1;
    bool oppositeHolds = true;
};
// For each call, in the order of `calls`; `quote` is the quote character of the text.
std::vector<Compared> comparedAbove(const std::vector<CallPlace>& calls, QChar quote);

// The tests on the way to call `index`, outermost first; none for the top. A call in a
// condition is reached under the tests of the call that holds it, that call's own
// condition aside.
std::vector<Outcome::Test> chainTo(const std::vector<CallPlace>& calls, int index);

// The path to call `index`, and to one of its values: simplified, ready for pathText().
Outcome pathToCall(const std::vector<CallPlace>& calls, int index, QChar quote);
Outcome pathToValue(const std::vector<CallPlace>& calls, int index, bool ifTrue, QChar quote);

// Walks a list in visiting order while keeping the calls on the way to the current one:
// `enter(i)` takes call i, after the calls above it were left down to its parent.
class PathStack
{
public:
    explicit PathStack(const std::vector<CallPlace>& calls) : m_calls(calls) {}
    // Leaves the calls that are not above `index`, calling `leave` for each, innermost
    // first, and sets the side the way down takes at its parent.
    template <typename Leave> void enter(int index, Leave leave)
    {
        const CallPlace& place = m_calls[size_t(index)];
        while (!m_path.empty() && m_path.back().index != place.parent) {
            leave(m_path.back().index);
            m_path.pop_back();
        }
        if (!m_path.empty()) {
            m_path.back().holds = place.onTrue;
            m_path.back().tested = place.part != 1;
        }
        m_path.push_back({index, true, true});
    }
    // The side the way down takes at the call `depth` levels from the top (0-based).
    bool holdsAt(size_t depth) const { return m_path[depth].holds; }
    // Whether the way down goes through a value of that call, which its condition decides,
    // rather than through the condition itself.
    bool testedAt(size_t depth) const { return m_path[depth].tested; }
    size_t depth() const { return m_path.size(); }

private:
    struct Step
    {
        int index;
        bool holds;
        bool tested;
    };
    const std::vector<CallPlace>& m_calls;
    std::vector<Step> m_path;
};

} // namespace formula
