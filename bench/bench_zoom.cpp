// A zoom step and a page of scrolling on a tree of 3,000 boxes in the real window, painting
// included, against the floor: one widget of the window's size drawing the same boxes, texts and
// lines, laid out again at each scale.
#include "boxes_floor.h"
#include "formulas.h"
#include "targets.h"

#include <frmiif.h>

#include <ctliif/ctliif.h>
#include <platform/picture_box.h>
#include <platform/testing/scripted_services.h>
#include <platform/twips.h>

#include <QApplication>
#include <QScrollBar>

#include <memory>

namespace {
constexpr int kCalls = 3000;
constexpr QSize kWindowSize(1000, 700);

QString formula()
{
    const QStringList c{QStringLiteral("c")};
    const QStringList v{QStringLiteral("v")};
    int n = 0;
    QString text;
    bench::balanced(kCalls, text, c, v, n);
    return text.replace(QStringLiteral(", "), QStringLiteral(","));
}

// The window with the tree built, as the user sees it; built once for every benchmark.
struct Editor
{
    platform::testing::ScriptedServices services;
    brelok::frmIif window{services};
    bool built = false;

    Editor()
    {
        window.resize(kWindowSize);
        window.show();
        window.CreeArborescence(formula());
        built = window.miifMaster() && window.miifMaster()->GetNbIif() == kCalls;
        QCoreApplication::processEvents();
    }
};
std::unique_ptr<Editor> g_editor;

// The point of the tree at the middle of the tree area: where the window zooms around.
QPoint treeCentre(const brelok::frmIif& window)
{
    const QWidget* area = window.picContain();
    const QPoint onSurface =
        window.picIntern()->mapFrom(area, QPoint(area->width() / 2, area->height() / 2));
    return platform::toTwips(onSurface - window.picIntern()->origin(), window.zoom());
}

// The floor, given the window's boxes with their texts and its lines, of the window's size.
std::unique_ptr<bench::BoxesFloor> floorOf(const brelok::frmIif& window)
{
    std::vector<bench::BoxesFloor::Box> boxes;
    for (platform::WindowlessControl* control : window.picIntern()->controls()) {
        const auto* box = qobject_cast<morvane::CtlIif*>(control);
        boxes.push_back({QRect(box->Left(), box->Top(), box->Width(), box->Height()),
                         box->Titre(),
                         {box->Caption(1), box->Caption(2), box->Caption(3)}});
    }
    std::vector<QLine> lines;
    for (const platform::Stroke& stroke : window.picIntern()->strokes())
        lines.emplace_back(stroke.from, stroke.to);
    auto floor = std::make_unique<bench::BoxesFloor>(std::move(boxes), std::move(lines));
    floor->resize(kWindowSize);
    floor->show();
    return floor;
}

// Each round goes from one zoom to the other, handles what that posted and paints the window.
void ZoomStep(benchmark::State& state)
{
    brelok::frmIif& window = g_editor->window;
    if (!g_editor->built) {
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

// The same step for the floor, around the same point of the tree.
void FloorZoomStep(benchmark::State& state)
{
    brelok::frmIif& window = g_editor->window;
    window.setZoom(int(state.range(0)));
    QCoreApplication::processEvents();
    const QPoint centre = treeCentre(window);
    const std::unique_ptr<bench::BoxesFloor> floor = floorOf(window);
    const int zooms[] = {int(state.range(0)), int(state.range(1))};
    const auto scale = [&](int percent) {
        const QPoint middle(kWindowSize.width() / 2, kWindowSize.height() / 2);
        floor->setScale(percent, middle - platform::toPixels(centre, percent));
    };
    scale(zooms[0]);
    QCoreApplication::processEvents();
    floor->repaint();
    int round = 0;
    for (auto _ : state) {
        scale(zooms[++round % 2]);
        QCoreApplication::processEvents();
        floor->repaint();
    }
}

// A page down, then a page up again, as a click in the scroll bar's groove: the window painted.
void ScrollPage(benchmark::State& state)
{
    brelok::frmIif& window = g_editor->window;
    window.setZoom(platform::kZoomNormal);
    QScrollBar* bar = window.scrVIif();
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();
    window.repaint();
    int round = 0;
    for (auto _ : state) {
        bar->triggerAction(++round % 2 ? QAbstractSlider::SliderPageStepAdd
                                       : QAbstractSlider::SliderPageStepSub);
        QCoreApplication::processEvents();
        window.repaint();
    }
    state.counters["page"] = bar->pageStep();
}

BENCHMARK(ZoomStep)
    ->ArgNames({"from", "to"})
    ->Args({25, 33})
    ->Args({100, 110})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
BENCHMARK(FloorZoomStep)
    ->ArgNames({"from", "to"})
    ->Args({25, 33})
    ->Args({100, 110})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
BENCHMARK(ScrollPage)->Unit(benchmark::kMillisecond)->Repetitions(5);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    g_editor = std::make_unique<Editor>();

    TargetTable table;
    for (const char* step : {"25/to:33", "100/to:110"}) {
        const std::string zoom = std::string("ZoomStep/from:") + step;
        const std::string floor = std::string("FloorZoomStep/from:") + step;
        const std::string name = step[0] == '2' ? "25 % to 33 %" : "100 % to 110 %";
        table.addAtMost("a zoom step, 3,000 boxes, " + name + ", painted", "ms", 16.0,
                        [zoom](const auto& ns) { return ns.at(zoom) / 1e6; });
        table.addInfo("  one widget drawing every box (floor)", "ms",
                      [floor](const auto& ns) { return ns.at(floor) / 1e6; });
        table.addAtMost("  the zoom step / the floor", "x", 4.0,
                        [zoom, floor](const auto& ns) { return ns.at(zoom) / ns.at(floor); });
    }
    table.addAtMost("a page of scrolling, 3,000 boxes, painted", "ms", 16.0,
                    [](const auto& ns) { return ns.at("ScrollPage") / 1e6; });
    const int result = table.run(argc, argv);
    g_editor.reset();
    return result;
}
