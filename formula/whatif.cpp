#include "formula/whatif.h"

#include "formula/conditions.h"

#include <utility>

namespace formula {

Mark nextMark(Mark mark)
{
    switch (mark) {
    case Mark::Unknown:
        return Mark::True;
    case Mark::True:
        return Mark::False;
    case Mark::False:
        break;
    }
    return Mark::Unknown;
}

bool Simulation::sideTaken(int call, bool ifTrue) const
{
    const State& s = calls[size_t(call)];
    return s.reachable && s.mark != (ifTrue ? Mark::False : Mark::True);
}

namespace {
Mark markOf(bool holds)
{
    return holds ? Mark::True : Mark::False;
}
} // namespace

Simulation simulate(const std::vector<CallPlace>& calls, const Marks& marks, QChar quote)
{
    return simulate(calls, comparedAbove(calls, quote), marks, quote);
}

Simulation simulate(const std::vector<CallPlace>& calls, const std::vector<Compared>& compared,
                    const Marks& marks, QChar quote)
{
    Simulation sim;
    sim.calls.resize(calls.size());
    // Parents come before their children: one pass in order.
    for (int i = 0; i < int(calls.size()); ++i) {
        const CallPlace& place = calls[size_t(i)];
        Simulation::State& state = sim.calls[size_t(i)];
        // A call in a condition is reached with the call that holds it.
        state.reachable =
            place.parent < 0 || (place.part == 1 ? sim.calls[size_t(place.parent)].reachable
                                                 : sim.sideTaken(place.parent, place.onTrue));
        // The nearest call above that says the same or the opposite: the way down went
        // through it, and the calls above it agree with it where the way goes on.
        const Compared& above = compared[size_t(i)];
        int nearest = -1;
        bool holds = true;
        for (const auto& [call, itsHolds] :
             {std::pair{place.sameAs, place.sameAsHolds}, std::pair{above.same, above.sameHolds},
              std::pair{above.opposite, above.oppositeHolds}})
            if (call > nearest) {
                nearest = call;
                holds = itsHolds;
            }
        const Constant constant = constantOf(place.call->condition.text.trimmed(), quote);
        state.proved = true;
        if (nearest >= 0) {
            state.mark = markOf(holds);
        } else if (constant == Constant::AlwaysTrue || constant == Constant::AlwaysFalse) {
            state.mark = markOf(constant == Constant::AlwaysTrue);
        } else {
            state.mark = marks.value(conditionKey(place.call->condition.text), Mark::Unknown);
            state.proved = false;
        }
        for (const bool ifTrue : {true, false}) {
            const Value* value = ifTrue ? &place.call->ifTrue
                                        : (place.call->ifFalse ? &*place.call->ifFalse : nullptr);
            // Only what the formula gives counts: a value that holds calls gives theirs, and
            // the calls of a condition give none of the formula's.
            if (place.inCondition || (value && value->callCount() > 0) || !sim.sideTaken(i, ifTrue))
                continue;
            ++sim.possible;
            sim.resultCall = i;
            sim.resultIfTrue = ifTrue;
        }
    }
    if (sim.possible != 1)
        sim.resultCall = -1;
    return sim;
}

QString resultText(const std::vector<CallPlace>& calls, const Simulation& simulation)
{
    if (simulation.resultCall < 0)
        return {};
    const Call& call = *calls[size_t(simulation.resultCall)].call;
    const Value* value =
        simulation.resultIfTrue ? &call.ifTrue : (call.ifFalse ? &*call.ifFalse : nullptr);
    QString text = value ? value->text : QStringLiteral("Null");
    for (int i = simulation.resultCall; i >= 0; i = calls[size_t(i)].parent) {
        const CallPlace& place = calls[size_t(i)];
        text += place.call->trailing;
        if (place.holder)
            text = place.holder->text.left(place.at) + text +
                   place.holder->text.mid(place.at + place.length);
    }
    return text;
}

} // namespace formula
