// Speed of building trees from text, against the floor (one widget drawing the same boxes with
// their texts), and of applying an edit.
#include "boxes_floor.h"
#include "formulas.h"
#include "targets.h"

#include "../tests/ctliif/fixture.h"

#include <QApplication>

#include <map>

using namespace morvane;

namespace {
const QString& benchFormula(int which, int& calls)
{
    static int counts[3] = {};
    static const QString texts[] = {bench::deepFormula(counts[0]), bench::wideFormula(counts[1]),
                                    bench::realisticFormula(counts[2] = 50)};
    calls = counts[which];
    return texts[which];
}

// Lets the window deliver what showing widgets posts and paint: the first round
// turns the posted updates into a repaint request, the next ones paint.
void settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// Builds the tree of one formula on a shown form, until everything is painted.
void Build(benchmark::State& state)
{
    int calls = 0;
    const QString& text = benchFormula(int(state.range(0)), calls);
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<testing::NodeFixture>();
        f->form->show();
        CtlIif* master = f->createMaster();
        master->setSepArg(QStringLiteral(","));
        QCoreApplication::processEvents();
        state.ResumeTiming();

        master->setTexte(text);
        settle();

        state.PauseTiming();
        if (master->GetNbIif() != calls || !f->services.shown().isEmpty())
            state.SkipWithError("the formula did not build");
        f.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["nodes"] = calls;
}

// The boxes a formula's tree shows, with their texts, and its lines: what the floor draws.
struct Drawing
{
    std::vector<bench::BoxesFloor::Box> boxes;
    std::vector<QLine> lines;
};

const Drawing& drawingOf(int which)
{
    static std::map<int, Drawing> drawings;
    auto found = drawings.find(which);
    if (found != drawings.end())
        return found->second;
    int calls = 0;
    const QString& text = benchFormula(which, calls);
    testing::NodeFixture f;
    CtlIif* master = f.createMaster();
    master->setSepArg(QStringLiteral(","));
    master->setTexte(text);
    Drawing drawing;
    for (CtlIif* box : testing::subtree(master))
        drawing.boxes.push_back({QRect(box->Left(), box->Top(), box->Width(), box->Height()),
                                 box->Titre(),
                                 {box->Caption(1), box->Caption(2), box->Caption(3)}});
    for (const platform::Stroke& stroke : f.picIntern->strokes())
        drawing.lines.emplace_back(stroke.from, stroke.to);
    return drawings.emplace(which, std::move(drawing)).first->second;
}

// The floor: one widget given the same boxes, texts and lines, laid out, shown and painted on
// the same kind of form, until everything is painted.
void Floor(benchmark::State& state)
{
    const Drawing& drawing = drawingOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<testing::NodeFixture>();
        f->form->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        // The floor keeps texts of its own, as a tree made from a formula does.
        std::vector<bench::BoxesFloor::Box> boxes = drawing.boxes;
        for (bench::BoxesFloor::Box& box : boxes)
            for (QString& text : box.parts)
                text = QString(text.constData(), text.size());
        auto* floor = new bench::BoxesFloor(std::move(boxes), drawing.lines, f->picIntern);
        floor->resize(f->picIntern->size());
        floor->show();
        settle();

        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
    state.counters["boxes"] = double(drawing.boxes.size());
}

// An edit of a leaf's value if true in a tree of 1,000 calls, the text changing
// every time.
void ModifTexteLeaf(benchmark::State& state)
{
    testing::NodeFixture f;
    f.form->show();
    CtlIif* master = f.createMaster();
    const QStringList c{QStringLiteral("x > 0")};
    const QStringList v{QStringLiteral("\"texte\"")};
    int n = 0;
    QString text;
    bench::balanced(1000, text, c, v, n);
    master->setTexte(text);
    QCoreApplication::processEvents();
    CtlIif* leaf = nullptr; // the deepest node on the Vrai side that has no child
    for (CtlIif* node : testing::subtree(master)) {
        if (!node->extVrai() && !node->extFaux() && (!leaf || node->Niveau() > leaf->Niveau()))
            leaf = node;
    }
    if (master->GetNbIif() != 1000 || !leaf)
        state.SkipWithError("the tree did not build as planned");
    int round = 0;
    for (auto _ : state) {
        const QString before = leaf->Caption(ESelectedPartVrai);
        CtlIifTestAccess::setEdition(leaf, ESelectedPartVrai, before);
        master->ModifTexte(QStringLiteral("\"texte %1\"").arg(++round));
        QCoreApplication::processEvents();
    }
    f.events.clear();
}

BENCHMARK(Build)
    ->ArgName("formula")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK(Floor)
    ->ArgName("formula")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK(ModifTexteLeaf)->Unit(benchmark::kMillisecond)->Repetitions(5);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);

    TargetTable table;
    const char* names[] = {"deepest", "widest"};
    for (int i = 0; i < 2; ++i) {
        const std::string build = "Build/formula:" + std::to_string(i);
        const std::string floor = "Floor/formula:" + std::to_string(i);
        table.addInfo(std::string("the ") + names[i] + " formula's tree built and painted", "ms",
                      [build](const auto& ns) { return ns.at(build) / 1e6; });
        table.addInfo("  one widget drawing every box (floor)", "ms",
                      [floor](const auto& ns) { return ns.at(floor) / 1e6; });
        table.addAtMost("  built / the floor", "x", 10.0,
                        [build, floor](const auto& ns) { return ns.at(build) / ns.at(floor); });
    }
    table.addAtMost("ModifTexte on a leaf of 1,000 calls, median", "ms", 16.0,
                    [](const auto& ns) { return ns.at("ModifTexteLeaf") / 1e6; });
    return table.run(argc, argv);
}
