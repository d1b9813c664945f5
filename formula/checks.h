#pragma once

#include "formula/calllist.h"
#include "formula/textparams.h"

#include <QString>
#include <vector>

namespace formula {

// Something the text of a formula proves wrong, or very likely not meant, in its logic.
struct Finding
{
    enum class Kind {
        SameValues,          // both values of a call are the same
        RepeatedCondition,   // a condition asked again on its own path
        ConstantCondition,   // a condition that no data can change
        MissingValueIfFalse, // no value if false where other calls have one: Null
        EmptyPart,           // a condition or a value with no text
        Placeholder,         // a placeholder text left from a new or added call
        TooDeep,             // nesting past the limit
        NegatedCondition,    // a condition that is an ancestor's, the other way round
    };
    enum class Part { Call, Condition, IfTrue, IfFalse };

    Kind kind = Kind::SameValues;
    int call = 0; // in the order of listCalls()
    Part part = Part::Call;
    QString text; // in French, as the window shows it
    int help = 0; // the help topic
    bool operator==(const Finding&) const = default;
};

struct CheckOptions
{
    int maxLevel = 7; // deeper calls are reported
};

// The help topic of each kind of finding.
int helpTopic(Finding::Kind kind);

// Every finding of a formula, call by call in the order of `calls`. Linear in the number
// of calls, whatever their depth.
std::vector<Finding> check(const std::vector<CallPlace>& calls, const TextParams& params,
                           const CheckOptions& options = {});
// The same, the comparisons above each call given (comparedAbove()), as the simulation uses
// them too.
std::vector<Finding> check(const std::vector<CallPlace>& calls,
                           const std::vector<Compared>& compared, const TextParams& params,
                           const CheckOptions& options = {});

} // namespace formula
