/*
 * run hands Google Benchmark a console reporter that prints as usual. It also records each
 * benchmark's real time per iteration, in nanoseconds, under its function name and arguments.
 * printRows then evaluates every row's figure on that map and compares the result with the row's
 * limit. Rows added by addValue and addInfo ignore the map, and a NaN limit marks a row as
 * reference only. A figure that looks up a name the map lacks throws std::out_of_range; the row is
 * then printed as not measured and is not counted as a failure.
 */
#include "targets.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

namespace {
class CapturingReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> nsPerIteration;
    // Once a name has its median, single-repetition runs of that name no longer replace it, in
    // whichever order the runs arrive.
    std::set<std::string> medians;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark; otherwise its one run.
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // Only plain iteration runs and the median aggregate are kept. Mean, standard
            // deviation and other aggregates are dropped.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && run.run_type != Run::RT_Iteration)
                continue;
            // "Function/args", without the repetition count.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            if (!median && medians.count(name))
                continue;
            if (median)
                medians.insert(name);
            // GetAdjustedRealTime is in the run's own time unit. A millisecond benchmark reporting
            // 12.5 becomes 12.5 × 1e9 / 1e3 = 12,500,000 ns.
            nsPerIteration[name] =
                run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
};
} // namespace

void TargetTable::addAtMost(std::string name, std::string unit, double limit, Figure figure)
{
    m_rows.push_back({std::move(name), std::move(unit), limit, std::move(figure)});
}

void TargetTable::addAtLeast(std::string name, std::string unit, double limit, Figure figure)
{
    m_rows.push_back({std::move(name), std::move(unit), limit, std::move(figure), true});
}

int TargetTable::run(int argc, char** argv)
{
    // Initialize takes the benchmark flags out of argc and argv before anything runs.
    benchmark::Initialize(&argc, argv);
    CapturingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    return printRows(reporter.nsPerIteration);
}

void TargetTable::addValue(std::string name, std::string unit, double limit, double value)
{
    addAtMost(std::move(name), std::move(unit), limit, [value](const auto&) { return value; });
}

void TargetTable::addInfo(std::string name, std::string unit, double value)
{
    // A NaN limit is what printRows reads as having no target.
    addAtMost(std::move(name), std::move(unit), std::numeric_limits<double>::quiet_NaN(),
              [value](const auto&) { return value; });
}

void TargetTable::addInfo(std::string name, std::string unit, Figure figure)
{
    addAtMost(std::move(name), std::move(unit), std::numeric_limits<double>::quiet_NaN(),
              std::move(figure));
}

int TargetTable::print() const
{
    return printRows({});
}

int TargetTable::printRows(const std::map<std::string, double>& nsPerIteration) const
{
    int failures = 0;
    std::printf("\n%-58s %12s %12s  %s\n", "figure", "value", "target", "");
    for (const Row& row : m_rows) {
        double value = -1;
        try {
            value = row.figure(nsPerIteration);
        } catch (const std::out_of_range&) {
            std::printf("%-58s %12s %12s  (not measured)\n", row.name.c_str(), "-", "-");
            continue;
        }
        // Reference rows print their value but never count as failures.
        if (std::isnan(row.limit)) {
            std::printf("%-58s %9.2f %-3s %16s\n", row.name.c_str(), value, row.unit.c_str(),
                        "(reference)");
            continue;
        }
        // A NaN value fails both comparisons, so it counts as missed.
        const bool met = row.atLeast ? value >= row.limit : value <= row.limit;
        failures += met ? 0 : 1;
        std::printf("%-58s %9.2f %-3s %s %6.2f %-3s %s\n", row.name.c_str(), value,
                    row.unit.c_str(), row.atLeast ? ">=" : "<=", row.limit, row.unit.c_str(),
                    met ? "met" : "MISSED");
    }
    // One missed row or more gives 1; unmeasured and reference rows never change the result.
    return failures == 0 ? 0 : 1;
}
