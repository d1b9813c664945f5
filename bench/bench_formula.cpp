// Speed of reading formulas with the formula library alone, and of the two fuzz checks:
// the library's, and the tree of boxes built and compared with the library.
#include "formulas.h"
#include "targets.h"

#include "../tests/fuzz/formula_check.h"
#include "../tests/fuzz/tree_check.h"

#include <formula/reader.h>

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

const QString& readFormula(int which, int& calls)
{
    static int counts[3] = {};
    static const QString texts[] = {bench::deepFormula(counts[0]), bench::wideFormula(counts[1]),
                                    bench::realisticFormula(counts[2] = 50)};
    calls = counts[which];
    return texts[which];
}

int countCalls(const formula::Call& call)
{
    int n = 0;
    std::vector<const formula::Call*> pending{&call};
    while (!pending.empty()) {
        const formula::Call* c = pending.back();
        pending.pop_back();
        ++n;
        if (c->ifTrue.call)
            pending.push_back(c->ifTrue.call.get());
        if (c->ifFalse && c->ifFalse->call)
            pending.push_back(c->ifFalse->call.get());
    }
    return n;
}

void Read(benchmark::State& state)
{
    int calls = 0;
    const QString& text = readFormula(int(state.range(0)), calls);
    const formula::TextParams params{QStringLiteral("Iif"), QStringLiteral(","), QString(),
                                     QStringLiteral("\"")};
    for (auto _ : state) {
        formula::FixedAnswers no(false);
        const formula::Reading reading = formula::read(text, params, no);
        benchmark::DoNotOptimize(reading.call.get());
        state.PauseTiming();
        if (!reading.call || countCalls(*reading.call) != calls)
            state.SkipWithError("the formula did not read");
        state.ResumeTiming();
    }
    state.counters["calls"] = calls;
}

QList<QByteArray> corpus()
{
    static const QList<QByteArray> inputs = [] {
        QList<QByteArray> out;
        const QDir dir(QStringLiteral(BRELOK_FUZZ_CORPUS));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                out << file.readAll();
        }
        return out;
    }();
    return inputs;
}

// One round of a fuzz check over the whole corpus.
void FuzzCheck(benchmark::State& state)
{
    const bool library = state.range(0) == 0;
    const QList<QByteArray> inputs = corpus();
    for (auto _ : state) {
        for (const QByteArray& input : inputs) {
            const QString problem =
                library ? fuzzing::checkFormula(input) : fuzzing::checkInput(input);
            if (!problem.isEmpty())
                state.SkipWithError("a fuzz check failed on the corpus");
        }
    }
    state.counters["inputs"] = double(inputs.size());
}

BENCHMARK(Read)->ArgName("formula")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(FuzzCheck)->ArgName("tree")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // for the tree check only: reading needs none
    app.setAttribute(Qt::AA_Use96Dpi, true);

    TargetTable table;
    // Both formulas are 32,767 characters long: time per character compares as the times do.
    table.addAtMost(
        "reading the deepest / the widest formula, per character", "x", 2.0,
        [](const auto& ns) { return ns.at("Read/formula:0") / ns.at("Read/formula:1"); });
    table.addAtMost("reading the deepest formula (3,640 calls)", "ms", 5.0,
                    [](const auto& ns) { return ns.at("Read/formula:0") / 1e6; });
    table.addAtMost("  reading the widest formula (3,640 calls)", "ms", 5.0,
                    [](const auto& ns) { return ns.at("Read/formula:1") / 1e6; });
    table.addAtMost("  reading a realistic 50-call formula", "ms", 1.0,
                    [](const auto& ns) { return ns.at("Read/formula:2") / 1e6; });
    // Executions per second of the library's check against the tree's, which builds the
    // boxes as the fuzz target did before the library, and reads with the library besides.
    table.addAtLeast("fuzz executions per second, library / tree", "x", 20.0, [](const auto& ns) {
        return ns.at("FuzzCheck/tree:1") / ns.at("FuzzCheck/tree:0");
    });
    return table.run(argc, argv);
}
