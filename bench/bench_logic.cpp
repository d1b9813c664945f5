// Reading again what a tree decides after a change: its checks, and the simulation while
// values are tried out, on trees of 1,000 calls in the real window.
#include "formulas.h"
#include "targets.h"

#include <checkspanel.h>
#include <frmiif.h>

#include <ctliif/ctliif.h>
#include <platform/testing/scripted_services.h>

#include <QAction>
#include <QApplication>

using namespace morvane;

namespace {
// A balanced tree of 1,000 calls whose conditions repeat, or a chain 1,000 calls deep.
QString formulaOf(int shape)
{
    if (shape == 1) {
        QString text = QStringLiteral("\"fin\"");
        for (int i = 0; i < 1000; ++i)
            text = QStringLiteral("Iif([C] = %1, %1, %2)").arg(i).arg(text);
        return text;
    }
    const QStringList c{QStringLiteral("[Age] >= 18"), QStringLiteral("[Pays] = \"FR\""),
                        QStringLiteral("[Total] > 100")};
    const QStringList v{QStringLiteral("\"oui\""), QStringLiteral("\"non\"")};
    int n = 0;
    QString text;
    bench::balanced(1000, text, c, v, n);
    return text;
}

// Each round changes a value, so that a finding comes and goes and the panel's rows are
// written again, then reads the tree: what the window does after every change.
void Refresh(benchmark::State& state)
{
    platform::testing::ScriptedServices services;
    brelok::frmIif window(services);
    window.resize(1000, 700);
    window.show();
    window.CreeArborescence(formulaOf(int(state.range(0))));
    CtlIif* master = window.miifMaster();
    if (!master || master->GetNbIif() != 1000) {
        state.SkipWithError("the tree did not build");
        return;
    }
    window.runCommand(QStringLiteral("Verifications"));
    if (state.range(1) == 1)
        window.runCommand(QStringLiteral("Simulation")); // as a click: the button goes down
    if (window.logic().simulating() != (state.range(1) == 1))
        state.SkipWithError("the simulation is not as asked");
    CtlIif* leaf = master;
    while (leaf->extFaux())
        leaf = leaf->extFaux();
    const QString texts[] = {QStringLiteral("\"autre\""), QStringLiteral("Valeur si vrai")};
    int round = 0;
    for (auto _ : state) {
        leaf->setCaption(ESelectedPartVrai, texts[++round % 2]);
        window.refreshLogic();
    }
    state.counters["findings"] = double(window.logic().findings().size());
}

BENCHMARK(Refresh)
    ->ArgNames({"chain", "simulating"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);

    TargetTable table;
    const char* names[] = {"balanced", "1,000 deep"};
    for (int shape = 0; shape < 2; ++shape)
        for (int simulating = 0; simulating < 2; ++simulating) {
            const std::string row = "Refresh/chain:" + std::to_string(shape) +
                                    "/simulating:" + std::to_string(simulating);
            table.addAtMost(std::string("checks") + (simulating ? " and simulation" : "") +
                                " after a change, 1,000 calls, " + names[shape],
                            "ms", 5.0, [row](const auto& ns) { return ns.at(row) / 1e6; });
        }
    return table.run(argc, argv);
}
