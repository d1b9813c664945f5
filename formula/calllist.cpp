#include "formula/calllist.h"

#include "formula/conditions.h"

#include <QHash>
#include <algorithm>

namespace formula {

namespace {
std::vector<CallPlace> listFrom(const std::vector<Nested>& top)
{
    std::vector<CallPlace> calls;
    struct Pending
    {
        Nested call;
        int parent;
    };
    std::vector<Pending> pending;
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        pending.push_back({*it, -1});
    while (!pending.empty()) {
        const auto [nested, parent] = pending.back();
        pending.pop_back();
        const int index = int(calls.size());
        CallPlace place;
        place.call = nested.call;
        place.parent = parent;
        place.part = nested.part;
        place.rank = nested.rank;
        place.holder = nested.holder;
        place.at = nested.at;
        place.length = nested.length;
        place.onTrue = nested.part != 3;
        if (parent >= 0) {
            const CallPlace& above = calls[size_t(parent)];
            place.level = above.level + 1;
            place.inCondition = above.inCondition || nested.part == 1;
        }
        calls.push_back(place);
        // In reverse on the stack, so that they come out in order.
        const std::vector<Nested> inside = nestedCalls(*nested.call);
        for (auto it = inside.rbegin(); it != inside.rend(); ++it)
            pending.push_back({*it, index});
    }

    // The same conditions above each call, from the conditions on the way down.
    QHash<QString, QList<size_t>> onTheWay; // condition → depths on the path where it stands
    std::vector<int> pathIndex;
    PathStack path(calls);
    for (int i = 0; i < int(calls.size()); ++i) {
        path.enter(i, [&](int left) {
            QList<size_t>& depths =
                onTheWay[conditionKey(calls[size_t(left)].call->condition.text)];
            depths.removeLast();
            pathIndex.pop_back();
        });
        QList<size_t>& depths = onTheWay[conditionKey(calls[size_t(i)].call->condition.text)];
        // The nearest one whose value the way down goes through: a call in a condition is
        // not decided by that condition.
        for (auto it = depths.crbegin(); it != depths.crend(); ++it) {
            if (path.testedAt(*it)) {
                calls[size_t(i)].sameAs = pathIndex[*it];
                calls[size_t(i)].sameAsHolds = path.holdsAt(*it);
                break;
            }
        }
        depths.append(path.depth() - 1);
        pathIndex.push_back(i);
    }
    return calls;
}
} // namespace

std::vector<CallPlace> listCalls(const Call& root)
{
    return listFrom({{&root, 0, 0}});
}

std::vector<CallPlace> listCalls(const Value& formula)
{
    return listFrom(topCalls(formula));
}

QString pathName(const std::vector<CallPlace>& calls, int index)
{
    QStringList steps;
    int i = index;
    for (; calls[size_t(i)].parent >= 0; i = calls[size_t(i)].parent)
        steps.prepend(stepName(calls[size_t(i)].part, calls[size_t(i)].rank));
    if (calls[size_t(i)].rank > 0)
        steps.prepend(stepName(0, calls[size_t(i)].rank));
    steps.prepend(QStringLiteral("P"));
    return steps.join(u'/');
}

QString titleOf(const std::vector<CallPlace>& calls, int index)
{
    return titleOf(calls[size_t(index)].part, pathName(calls, index));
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
            comparisonOf(calls[size_t(i)].call->condition.text.trimmed(), quote);
        if (!c)
            continue;
        Compared& found = out[size_t(i)];
        // The nearest one whose value the way down goes through: a call in a condition is
        // not decided by that condition.
        const auto nearest = [&path](const QList<size_t>& depths) -> qsizetype {
            for (auto it = depths.crbegin(); it != depths.crend(); ++it)
                if (path.testedAt(*it))
                    return qsizetype(*it);
            return -1;
        };
        const QString key = c->key();
        if (const qsizetype same = nearest(comparisons.value(key)); same >= 0) {
            found.same = pathIndex[size_t(same)];
            found.sameHolds = path.holdsAt(size_t(same));
        }
        // The opposite comparison holds on this path exactly when the way down took the
        // call's value if true.
        if (const qsizetype opposite = nearest(comparisons.value(c->negated().key()));
            opposite >= 0) {
            found.opposite = pathIndex[size_t(opposite)];
            found.oppositeHolds = !path.holdsAt(size_t(opposite));
        }
        comparisons[key].append(path.depth() - 1);
    }
    return out;
}

std::vector<Outcome::Test> chainTo(const std::vector<CallPlace>& calls, int index)
{
    std::vector<Outcome::Test> chain;
    for (int i = index; calls[size_t(i)].parent >= 0; i = calls[size_t(i)].parent) {
        const CallPlace& place = calls[size_t(i)];
        if (place.part != 1)
            chain.push_back({calls[size_t(place.parent)].call->condition.text, place.onTrue});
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
    chain.push_back({calls[size_t(index)].call->condition.text, ifTrue});
    return pathOf(chain, quote);
}

} // namespace formula
