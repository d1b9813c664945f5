// The command line at work: checking a batch of 10,000 realistic formulas, laying out the
// deepest formula there may be, and starting up, against a bare Qt Core program. The
// programs are run as a script runs them, each many times, alternately; the figures are
// medians of wall-clock times, process start included.
#include "formulas.h"
#include "targets.h"

#include <formula/format.h>
#include <formula/reader.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {
// Number of formulas in the batch file; it is also the numerator of the formulas-per-second figure
// below.
constexpr int kBatch = 10000;
// Measured runs of each program, after one warm-up run each; with 15 runs the median is the eighth
// value once sorted.
constexpr int kRuns = 15;

// The same comma separator and empty continuation that the format command below passes on its
// command line, so the in-process figure and the process figure lay out the same text the same
// way.
const formula::TextParams kDeepParams{QStringLiteral("Iif"), QStringLiteral(","), QString(),
                                      QStringLiteral("\"")};

// Reading and laying out the deepest formula, in the program's own process.
void FormatDeepest(benchmark::State& state)
{
    int calls = 0;
    // deepFormula fills `calls` with the number of calls in the text, reported as the benchmark's
    // counter.
    const QString text = bench::deepFormula(calls);
    for (auto _ : state) {
        formula::FixedAnswers no(false);
        // As the command line reads: completely.
        const formula::Reading reading =
            formula::read(text, kDeepParams, no, formula::Role::Master, formula::Grammar::Complete);
        // Stops at the first failed reading instead of timing a formula that did not read.
        if (!reading.call()) {
            state.SkipWithError("the formula did not read");
            break;
        }
        const QString laidOut = formula::format(reading.formula, reading.params);
        // Passing the size to DoNotOptimize keeps the layout from being optimised away.
        benchmark::DoNotOptimize(laidOut.size());
    }
    state.counters["calls"] = calls;
}
BENCHMARK(FormatDeepest)->Unit(benchmark::kMillisecond);

// One run of a program; its wall-clock time in milliseconds, or NaN when it failed.
double timedRun(const QString& program, const QStringList& arguments, int expectedCode,
                const QString& workDir)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    QElapsedTimer timer;
    // The timer starts before the process does, so spawning, loading and exit are all part of the
    // figure.
    timer.start();
    process.start(program, arguments);
    // A run fails if it takes longer than 60 s, crashes or exits with a code other than the
    // expected one; the first 500 bytes of its standard error are printed.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != expectedCode) {
        std::fprintf(stderr, "%s %s failed: %s\n", qPrintable(program),
                     qPrintable(arguments.join(u' ')),
                     process.readAllStandardError().left(500).constData());
        return std::nan("");
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// Any NaN, or no values at all, gives NaN, so one failed run spoils the whole figure. With {1, 2,
// 3, 10} the result is (2 + 3) / 2 = 2.5.
double median(std::vector<double> values)
{
    if (values.empty() ||
        std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); }))
        return std::nan("");
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

bool write(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString cli = QStringLiteral(BRELOK_CLI);
    const QString bare = QStringLiteral(BARE_CORE_PROGRAM);

    QTemporaryDir dir;
    QString batch;
    for (int i = 0; i < kBatch; ++i)
        batch += bench::realisticFormula(1 + i % 12) + u'\n';
    int calls = 0;
    if (!dir.isValid() || !write(dir.filePath(QStringLiteral("batch.txt")), batch) ||
        !write(dir.filePath(QStringLiteral("deep.txt")), bench::deepFormula(calls)))
        return 1;

    std::vector<double> bareMs, versionMs, batchMs, deepMs;
    const QStringList version{QStringLiteral("--version")};
    const QStringList check{QStringLiteral("check"), QStringLiteral("--lines"),
                            QStringLiteral("batch.txt")};
    const QStringList format{QStringLiteral("format"), QStringLiteral("--separator=,"),
                             QStringLiteral("--continuation="), QStringLiteral("deep.txt")};
    // The results of the warm-up runs are discarded.
    timedRun(bare, version, 0, dir.path()); // warms the caches
    timedRun(cli, version, 0, dir.path());
    // The four commands alternate within each round, so changes in machine load reach every series
    // alike.
    for (int i = 0; i < kRuns; ++i) {
        bareMs.push_back(timedRun(bare, version, 0, dir.path()));
        versionMs.push_back(timedRun(cli, version, 0, dir.path()));
        batchMs.push_back(timedRun(cli, check, 0, dir.path()));
        deepMs.push_back(timedRun(cli, format, 0, dir.path()));
    }

    TargetTable table;
    // The median is taken once, when the row is added. A median of 50 ms gives 10,000 / 0.05 =
    // 200,000 formulas per second.
    table.addAtLeast("check --lines, 10,000 realistic formulas", "/s", 100000,
                     [ms = median(batchMs)](const auto&) { return kBatch / (ms / 1000); });
    table.addAtMost("format: reading and laying out the deepest formula", "ms", 20.0,
                    [](const auto& ns) { return ns.at("FormatDeepest") / 1e6; });
    table.addInfo("  brelok-cli format of the deepest formula (process)", "ms", median(deepMs));
    table.addInfo("start-up: bare Qt Core program (median)", "ms", median(bareMs));
    table.addInfo("start-up: brelok-cli --version (median)", "ms", median(versionMs));
    // The ratio is NaN if either series had a failed run.
    table.addValue("start-up: brelok-cli --version / bare Qt Core program", "x", 1.5,
                   median(versionMs) / median(bareMs));
    return table.run(argc, argv);
}
