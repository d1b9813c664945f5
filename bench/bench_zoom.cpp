// A zoom step on a tree of 3,000 boxes in the real window, painting included: at small zoom,
// where a whole large tree is looked at, and around 100 %.
#include "formulas.h"
#include "targets.h"

#include <frmiif.h>

#include <ctliif/ctliif.h>
#include <platform/testing/scripted_services.h>

#include <QApplication>

namespace {
constexpr int kCalls = 3000;

QString formula()
{
    const QStringList c{QStringLiteral("c")};
    const QStringList v{QStringLiteral("v")};
    int n = 0;
    QString text;
    bench::balanced(kCalls, text, c, v, n);
    return text.replace(QStringLiteral(", "), QStringLiteral(","));
}

// Each round goes from one zoom to the other, handles what that posted and paints the window.
void ZoomStep(benchmark::State& state)
{
    platform::testing::ScriptedServices services;
    brelok::frmIif window(services);
    window.resize(1000, 700);
    window.show();
    window.CreeArborescence(formula());
    if (!window.miifMaster() || window.miifMaster()->GetNbIif() != kCalls) {
        state.SkipWithError("the tree did not build");
        return;
    }
    const int zooms[] = {int(state.range(0)), int(state.range(1))};
    // The tree as the user sees it: built, polished and painted, its posted events handled.
    window.setZoom(zooms[0]);
    QCoreApplication::processEvents();
    window.repaint();
    int round = 0;
    for (auto _ : state) {
        window.setZoom(zooms[++round % 2]);
        QCoreApplication::processEvents();
        window.repaint();
    }
    state.counters["zoom"] = window.zoom();
}

BENCHMARK(ZoomStep)
    ->ArgNames({"from", "to"})
    ->Args({25, 33})
    ->Args({100, 110})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);

    TargetTable table;
    table.addAtMost("a zoom step, 3,000 boxes, 25 % to 33 %, painted", "ms", 50.0,
                    [](const auto& ns) { return ns.at("ZoomStep/from:25/to:33") / 1e6; });
    table.addAtMost("a zoom step, 3,000 boxes, 100 % to 110 %, painted", "ms", 50.0,
                    [](const auto& ns) { return ns.at("ZoomStep/from:100/to:110") / 1e6; });
    return table.run(argc, argv);
}
