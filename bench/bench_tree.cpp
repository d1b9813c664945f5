// Cost of laying out a large tree and of an event climbing from a deep node.
#include "targets.h"

#include "../tests/ctliif/fixture.h"

#include <QApplication>

using namespace morvane;

namespace {
constexpr int kNodes = 3000;

// The fixture writes down every event the master raises, as text; a benchmark counts
// what it needs itself, so that it times the climb and not that writing.
void quiet(CtlIif* master)
{
    QObject::disconnect(master, &CtlIif::EventRaised, nullptr, nullptr);
}

// A chain of calls nested through the value if true.
testing::NodeFixture& chain(CtlIif*& deepest)
{
    static testing::NodeFixture fixture;
    static CtlIif* last = [] {
        CtlIif* node = fixture.createMaster();
        quiet(node);
        for (int i = 1; i < kNodes; ++i)
            node = fixture.grow(node, ESelectedPartVrai);
        return node;
    }();
    deepest = last;
    return fixture;
}

// A balanced tree built breadth first.
testing::NodeFixture& balanced()
{
    static testing::NodeFixture fixture;
    static bool built = [] {
        std::vector<CtlIif*> level{fixture.createMaster()};
        quiet(level.front());
        int count = 1;
        for (size_t i = 0; count < kNodes; ++i) {
            CtlIif* parent = level[i];
            for (ESelectedPart part : {ESelectedPartVrai, ESelectedPartFaux}) {
                if (count < kNodes) {
                    level.push_back(fixture.grow(parent, part));
                    ++count;
                }
            }
        }
        return true;
    }();
    Q_UNUSED(built);
    return fixture;
}

void ArrangeChain(benchmark::State& state)
{
    CtlIif* deepest = nullptr;
    CtlIif* master = chain(deepest).node(QStringLiteral("iifMaster"));
    for (auto _ : state)
        master->Arrange();
    state.counters["nodes"] = master->GetNbIif();
}

void ArrangeBalanced(benchmark::State& state)
{
    CtlIif* master = balanced().node(QStringLiteral("iifMaster"));
    for (auto _ : state)
        master->Arrange();
    state.counters["nodes"] = master->GetNbIif();
}

// Raises ControlAdded from the deepest node of the chain, as it creates a child, with
// the given nodes listening, and returns how many times they heard it.
int raiseFromDeepest(benchmark::State& state, const std::vector<CtlIif*>& listeners)
{
    CtlIif* deepest = nullptr;
    chain(deepest);
    int received = 0;
    std::vector<QMetaObject::Connection> connections;
    for (CtlIif* node : listeners)
        connections.push_back(QObject::connect(node, &CtlIif::ControlAdded,
                                               [&received](const QString&) { ++received; }));
    for (auto _ : state)
        CtlIifTestAccess::raiseEvent(deepest, QStringLiteral("ControlAdded"), {deepest->Id()});
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
    state.counters["depth"] = deepest->Niveau();
    return received;
}

CtlIif* chainNode(const QString& name)
{
    CtlIif* deepest = nullptr;
    return chain(deepest).node(name);
}

// The event reaching the host.
void RelayFromDepth(benchmark::State& state)
{
    const int received = raiseFromDeepest(state, {chainNode(QStringLiteral("iifMaster"))});
    if (received != int(state.iterations()))
        state.SkipWithError("an event was lost on its way up");
}

// The same, with a node half-way up listening too: the event then climbs node
// by node, so that it reaches every listener on the way.
void RelayFromDepthPastListener(benchmark::State& state)
{
    const int received = raiseFromDeepest(
        state, {chainNode(QStringLiteral("iifMaster")),
                chainNode(QStringLiteral("iifMaster") + QString(kNodes / 2, u'V'))});
    if (received != 2 * int(state.iterations()))
        state.SkipWithError("an event was lost on its way up");
}

// The same with a node listened to below the master of another tree: each tree keeps
// its own count of such nodes, so this one still goes straight to its master.
void RelayBesideAListenedTree(benchmark::State& state)
{
    const int received = raiseFromDeepest(state, {chainNode(QStringLiteral("iifMaster")),
                                                  balanced().node(QStringLiteral("iifMasterV"))});
    if (received != int(state.iterations()))
        state.SkipWithError("an event reached another tree or was lost");
}

// The same event raised by the master itself: the floor of the climb.
void RelayFromMaster(benchmark::State& state)
{
    CtlIif* deepest = nullptr;
    CtlIif* master = chain(deepest).node(QStringLiteral("iifMaster"));
    for (auto _ : state)
        CtlIifTestAccess::raiseEvent(master, QStringLiteral("ControlAdded"), {master->Id()});
}

BENCHMARK(ArrangeChain)->Unit(benchmark::kMillisecond);
BENCHMARK(ArrangeBalanced)->Unit(benchmark::kMillisecond);
BENCHMARK(RelayFromDepth)->Unit(benchmark::kMicrosecond);
BENCHMARK(RelayFromDepthPastListener)->Unit(benchmark::kMicrosecond);
BENCHMARK(RelayBesideAListenedTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(RelayFromMaster)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TargetTable table;
    // Arranging 3,000 nodes stays within a few frames. An event raised deep in a tree
    // goes straight to its master while nothing below a master listens, so it costs
    // about what the master's own event does; past a listener it climbs node by node,
    // linearly.
    table.addAtMost("Arrange, 3,000-node chain", "ms", 50,
                    [](const auto& ns) { return ns.at("ArrangeChain") / 1e6; });
    table.addAtMost("Arrange, 3,000-node balanced tree", "ms", 50,
                    [](const auto& ns) { return ns.at("ArrangeBalanced") / 1e6; });
    table.addAtMost("ControlAdded from depth 3,000 / from the master", "x", 3, [](const auto& ns) {
        return ns.at("RelayFromDepth") / ns.at("RelayFromMaster");
    });
    table.addAtMost(
        "  the same past a listening node half-way up, per level", "x", 2, [](const auto& ns) {
            return ns.at("RelayFromDepthPastListener") / ns.at("RelayFromMaster") / kNodes;
        });
    table.addAtMost(
        "  the same beside another tree listened below its master", "x", 3,
        [](const auto& ns) { return ns.at("RelayBesideAListenedTree") / ns.at("RelayFromDepth"); });
    return table.run(argc, argv);
}
