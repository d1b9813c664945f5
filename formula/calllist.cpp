#include "formula/calllist.h"

#include "formula/conditions.h"

#include <QHash>
#include <algorithm>

namespace formula {

std::vector<CallPlace> listCalls(const Call& root)
{
    std::vector<CallPlace> calls;
    std::vector<int> pending{-1}; // parents of the calls still to list, -1 for the top
    std::vector<std::pair<const Call*, bool>> pendingCalls{{&root, true}};
    while (!pendingCalls.empty()) {
        const auto [call, onTrue] = pendingCalls.back();
        const int parent = pending.back();
        pendingCalls.pop_back();
        pending.pop_back();
        const int index = int(calls.size());
        calls.push_back(
            {call, parent, onTrue, parent < 0 ? 1 : calls[size_t(parent)].level + 1, -1, true});
        // The value if false goes on the stack first, so that the value if true comes out first.
        if (call->ifFalse && call->ifFalse->call) {
            pendingCalls.push_back({call->ifFalse->call.get(), false});
            pending.push_back(index);
        }
        if (call->ifTrue.call) {
            pendingCalls.push_back({call->ifTrue.call.get(), true});
            pending.push_back(index);
        }
    }

    // The same conditions above each call, from the conditions on the way down.
    QHash<QString, QList<size_t>> onTheWay; // condition → depths on the path where it stands
    std::vector<int> pathIndex;
    PathStack path(calls);
    for (int i = 0; i < int(calls.size()); ++i) {
        path.enter(i, [&](int left) {
            QList<size_t>& depths = onTheWay[conditionKey(calls[size_t(left)].call->condition)];
            depths.removeLast();
            pathIndex.pop_back();
        });
        QList<size_t>& depths = onTheWay[conditionKey(calls[size_t(i)].call->condition)];
        if (!depths.isEmpty()) {
            const size_t depth = depths.last();
            calls[size_t(i)].sameAs = pathIndex[depth];
            calls[size_t(i)].sameAsHolds = path.holdsAt(depth);
        }
        depths.append(path.depth() - 1);
        pathIndex.push_back(i);
    }
    return calls;
}

std::vector<Compared> comparedAbove(const std::vector<CallPlace>& calls, QChar quote)
{
    std::vector<Compared> out(calls.size());
    // The comparisons on the way down, by key, with the depth where each stands.
    QHash<QString, QList<size_t>> comparisons;
    std::vector<std::optional<Comparison>> comparisonAt(calls.size());
    std::vector<int> pathIndex;
    PathStack path(calls);
    for (int i = 0; i < int(calls.size()); ++i) {
        path.enter(i, [&](int left) {
            if (const auto& c = comparisonAt[size_t(left)])
                comparisons[c->key()].removeLast();
            pathIndex.pop_back();
        });
        pathIndex.push_back(i);
        const auto& c = comparisonAt[size_t(i)] =
            comparisonOf(calls[size_t(i)].call->condition.trimmed(), quote);
        if (!c)
            continue;
        Compared& found = out[size_t(i)];
        if (const QList<size_t>& same = comparisons.value(c->key()); !same.isEmpty()) {
            found.same = pathIndex[same.last()];
            found.sameHolds = path.holdsAt(same.last());
        }
        // The opposite comparison holds on this path exactly when the way down took the
        // call's value if true.
        if (const QList<size_t>& opposite = comparisons.value(c->negated().key());
            !opposite.isEmpty()) {
            found.opposite = pathIndex[opposite.last()];
            found.oppositeHolds = !path.holdsAt(opposite.last());
        }
        comparisons[c->key()].append(path.depth() - 1);
    }
    return out;
}

std::vector<Outcome::Test> chainTo(const std::vector<CallPlace>& calls, int index)
{
    std::vector<Outcome::Test> chain;
    for (int i = index; calls[size_t(i)].parent >= 0; i = calls[size_t(i)].parent) {
        const CallPlace& place = calls[size_t(i)];
        chain.push_back({calls[size_t(place.parent)].call->condition, place.onTrue});
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

Outcome pathToCall(const std::vector<CallPlace>& calls, int index, QChar quote)
{
    return pathOf(chainTo(calls, index), quote);
}

Outcome pathToValue(const std::vector<CallPlace>& calls, int index, bool ifTrue, QChar quote)
{
    std::vector<Outcome::Test> chain = chainTo(calls, index);
    chain.push_back({calls[size_t(index)].call->condition, ifTrue});
    return pathOf(chain, quote);
}

} // namespace formula
