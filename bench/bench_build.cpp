// Speed of building trees from text and of applying an edit, against plain
// widgets composed like a node.
#include "formulas.h"
#include "targets.h"

#include "../tests/ctliif/fixture.h"

#include <QApplication>
#include <QLabel>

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

// The floor: as many plain widgets composed like a node (200 x 127 pixels, five
// labels), created and shown on the same kind of form.
void PlainWidgets(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<testing::NodeFixture>();
        f->form->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        for (int i = 0; i < count; ++i) {
            auto* box = new QWidget(f->picIntern);
            box->setGeometry(i % 4 * 200, i / 4 * 127, 200, 127);
            for (int l = 0; l < 5; ++l) {
                auto* label = new QLabel(QStringLiteral("Valeur si vrai"), box);
                label->setGeometry(5, 5 + l * 24, 190, 22);
            }
            box->show();
        }
        settle();

        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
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
    ->Repetitions(3);
BENCHMARK(PlainWidgets)->Arg(3640)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(ModifTexteLeaf)->Unit(benchmark::kMillisecond)->Repetitions(5);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);

    TargetTable table;
    const char* names[] = {"deep", "wide"};
    for (int i = 0; i < 2; ++i) {
        const std::string build = "Build/formula:" + std::to_string(i);
        table.addAtMost(
            std::string("build / plain widgets, ") + names[i], "x", 1.3,
            [build](const auto& ns) { return ns.at(build) / ns.at("PlainWidgets/3640"); });
    }
    table.addAtMost("ModifTexte on a leaf of 1,000 calls, median", "ms", 16.0,
                    [](const auto& ns) { return ns.at("ModifTexteLeaf") / 1e6; });
    return table.run(argc, argv);
}
