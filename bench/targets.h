#pragma once

#include <benchmark/benchmark.h>

#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Runs the registered benchmarks, keeps each one's real time per iteration,
// then prints a table of derived figures against their targets. Returns 0 when
// every target is met, 1 otherwise.
class TargetTable
{
public:
    using Figure = std::function<double(const std::map<std::string, double>& nsPerIteration)>;

    // A figure whose value must stay at or below `limit`.
    void addAtMost(std::string name, std::string unit, double limit, Figure figure);
    // A figure whose value must reach at least `limit`.
    void addAtLeast(std::string name, std::string unit, double limit, Figure figure);
    // A figure measured outside Google Benchmark (a spawned program's time or memory)
    // whose value must stay at or below `limit`.
    void addValue(std::string name, std::string unit, double limit, double value);
    // A figure shown for reference only, with no target.
    void addInfo(std::string name, std::string unit, double value);
    void addInfo(std::string name, std::string unit, Figure figure);
    int run(int argc, char** argv);
    // Prints the table without running any benchmark: for tables of addValue and addInfo
    // rows only. Returns 0 when every target is met, 1 otherwise.
    int print() const;

private:
    struct Row
    {
        std::string name;
        std::string unit;
        double limit; // NaN: no target
        Figure figure;
        bool atLeast = false;
    };
    int printRows(const std::map<std::string, double>& nsPerIteration) const;
    std::vector<Row> m_rows;
};
