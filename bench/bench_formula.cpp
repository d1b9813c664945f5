// Speed of reading formulas with the formula library alone, and of the two fuzz checks:
// the library's, and the tree of boxes built and compared with the library.
#include "formulas.h"
#include "targets.h"

#include "../tests/fuzz/formula_check.h"
#include "../tests/fuzz/tree_check.h"

#include <formula/calllist.h>
#include <formula/reader.h>

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

const QString& readFormula(int which, int& calls)
{
    static int counts[4] = {};
    static const QString texts[] = {bench::deepFormula(counts[0]), bench::wideFormula(counts[1]),
                                    bench::realisticFormula(counts[2] = 50),
                                    bench::sideBySideFormula(counts[3])};
    calls = counts[which];
    return texts[which];
}

// Reads a formula the documented way (complete: 0) or completely (1). The calls side by
// side read only completely.
void Read(benchmark::State& state)
{
    int calls = 0;
    const QString& text = readFormula(int(state.range(0)), calls);
    const auto grammar = state.range(1) ? formula::Grammar::Complete : formula::Grammar::Documented;
    const formula::TextParams params{QStringLiteral("Iif"), QStringLiteral(","), QString(),
                                     QStringLiteral("\"")};
    for (auto _ : state) {
        formula::FixedAnswers no(false);
        const formula::Reading reading =
            formula::read(text, params, no, formula::Role::Master, grammar);
        benchmark::DoNotOptimize(reading.formula.kind);
        state.PauseTiming();
        if (int(formula::listCalls(reading.formula).size()) != calls)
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

BENCHMARK(Read)
    ->ArgNames({"formula", "complete"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond);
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
        "reading the deepest / the widest formula, per character", "x", 2.0, [](const auto& ns) {
            return ns.at("Read/formula:0/complete:0") / ns.at("Read/formula:1/complete:0");
        });
    table.addAtMost("reading the deepest formula (3,640 calls)", "ms", 5.0,
                    [](const auto& ns) { return ns.at("Read/formula:0/complete:0") / 1e6; });
    table.addAtMost("  reading the widest formula (3,640 calls)", "ms", 5.0,
                    [](const auto& ns) { return ns.at("Read/formula:1/complete:0") / 1e6; });
    table.addAtMost("  reading a realistic 50-call formula", "ms", 1.0,
                    [](const auto& ns) { return ns.at("Read/formula:2/complete:0") / 1e6; });
    table.addAtMost("complete reading of the deepest formula", "ms", 5.0,
                    [](const auto& ns) { return ns.at("Read/formula:0/complete:1") / 1e6; });
    table.addAtMost("  complete reading of the widest formula", "ms", 5.0,
                    [](const auto& ns) { return ns.at("Read/formula:1/complete:1") / 1e6; });
    table.addAtMost("  complete reading of a realistic 50-call formula", "ms", 1.0,
                    [](const auto& ns) { return ns.at("Read/formula:2/complete:1") / 1e6; });
    table.addAtMost("complete reading of 2,000 calls side by side (32,767 characters)", "ms", 10.0,
                    [](const auto& ns) { return ns.at("Read/formula:3/complete:1") / 1e6; });
    // Executions per second of the library's check against the tree's, which builds the
    // boxes as the fuzz target did before the library, and reads with the library besides.
    table.addAtLeast("fuzz executions per second, library / tree", "x", 20.0, [](const auto& ns) {
        return ns.at("FuzzCheck/tree:1") / ns.at("FuzzCheck/tree:0");
    });
    return table.run(argc, argv);
}
