#pragma once

#include "formula/calllist.h"

#include <QHash>
#include <QString>
#include <vector>

namespace formula {

// What the user says of a condition while trying values out.
enum class Mark { Unknown, True, False };
// Unknown, then vrai, then faux, then unknown again: what a click on a condition does.
Mark nextMark(Mark mark);

// The marks set, by condition (conditionKey): one text is one input, the same wherever
// it stands in the formula.
using Marks = QHash<QString, Mark>;

// Which calls and values of a formula can still be the way to the result, given marks. The
// text proves what it can before any mark, as the checks and the paths do: a condition takes
// the side the same condition, the same comparison however written or its opposite, above it
// on its way down, gives it, and a constant its own value. A value that can never be chosen
// is never possible: before any mark, the values possible are those whose path is not never.
struct Simulation
{
    struct State
    {
        bool reachable = false;
        Mark mark = Mark::Unknown; // in effect: set, or proved by the text
        bool proved = false;       // the mark comes from the text, whatever is set
    };
    std::vector<State> calls; // in the order of listCalls()

    // The side of a call can be taken: its call is reachable and its mark allows it.
    bool sideTaken(int call, bool ifTrue) const;
    int possible = 0; // the values that can still be the result
    // When one value is left: its call and side.
    int resultCall = -1;
    bool resultIfTrue = true;
};
// `quote` is the quote character of the text.
Simulation simulate(const std::vector<CallPlace>& calls, const Marks& marks, QChar quote);
// The same, the comparisons above each call given (comparedAbove()).
Simulation simulate(const std::vector<CallPlace>& calls, const std::vector<Compared>& compared,
                    const Marks& marks, QChar quote);

// The value the simulation leaves, as paths() write it: the value, or Null, followed by
// the text after the calls on the way. Empty while more than one value is possible.
QString resultText(const std::vector<CallPlace>& calls, const Simulation& simulation);

} // namespace formula
