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
    int run(int argc, char** argv);

private:
    struct Row
    {
        std::string name;
        std::string unit;
        double limit;
        Figure figure;
    };
    std::vector<Row> m_rows;
};
