// Start-up time and peak memory of the editor program, side by side with a bare Qt
// program that shows one empty window. Each program is started many times, alternately,
// with --exit-when-ready: it prints "ready <nodes>" and quits as soon as its
// window is exposed and its event loop idle. The time from spawning the process to that
// line is its start-up time; the child's peak resident set size (wait4) its peak memory.
// Runs headless (QT_QPA_PLATFORM=offscreen) unless QT_QPA_PLATFORM says otherwise, with a
// throw-away home and configuration folder so that no user settings are read or written.
//
// The program with no tree is compared with the bare program showing one line of text (the
// font system's start-up included, which any window with text pays); the bare empty window is
// shown for reference.
//
// Usage: bench_startup [--runs N] [--program PATH] [--bare PATH]
#include "targets.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kNodes = 1000;
constexpr double kMaxRatio = 1.5;           // no tree, against a bare window showing text
constexpr double kMaxTreeMilliseconds = 50; // a 1,000-node tree's file opened to a ready window
constexpr double kMaxTreeMegabytes = 5;     // what the tree adds to the empty window's peak
constexpr auto kTimeout = std::chrono::seconds(60);

struct Run
{
    double readyMs = 0;
    double peakMegabytes = 0; // 10^6 bytes
    int nodes = 0;
};

// A balanced tree of `calls` calls, the conditions and values numbered in order.
void balanced(int calls, std::string& out, int& n)
{
    const int id = ++n;
    if (calls == 0) {
        out += (id % 2) ? "\"v" + std::to_string(id) + "\"" : std::to_string(id);
        return;
    }
    const int left = (calls - 1) / 2;
    out += "Iif(c" + std::to_string(id) + " > 0, ";
    balanced(left, out, n);
    out += ", ";
    balanced(calls - 1 - left, out, n);
    out += ')';
}

// The environment of every child: ours, with private home and configuration folders.
std::vector<std::string> childEnvironment(const fs::path& scratch, const std::string& extra = {})
{
    const std::vector<std::string> replaced{"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                            "XDG_DATA_HOME", "XDG_RUNTIME_DIR"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (std::find(replaced.begin(), replaced.end(), name) == replaced.end())
            env.push_back(entry);
    }
    for (const char* dir : {"home", "config", "cache", "data", "runtime"})
        fs::create_directories(scratch / dir);
    fs::permissions(scratch / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    env.push_back("HOME=" + (scratch / "home").string());
    env.push_back("XDG_CONFIG_HOME=" + (scratch / "config").string());
    env.push_back("XDG_CACHE_HOME=" + (scratch / "cache").string());
    env.push_back("XDG_DATA_HOME=" + (scratch / "data").string());
    env.push_back("XDG_RUNTIME_DIR=" + (scratch / "runtime").string());
    if (!std::getenv("QT_QPA_PLATFORM"))
        env.push_back("QT_QPA_PLATFORM=offscreen");
    if (!extra.empty())
        env.push_back(extra);
    return env;
}

// Starts `program` once and waits for its "ready" line and its end.
std::optional<Run> runOnce(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& env, const fs::path& errors)
{
    std::vector<char*> envp;
    for (const std::string& entry : env)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(spawned));
        return std::nullopt;
    }

    Run run;
    bool ready = false;
    std::string text;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(start + kTimeout - Clock::now());
        pollfd fd{out[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&fd, 1, int(left.count())) == 0) {
            std::fprintf(stderr, "%s: no \"ready\" line within %lld s\n", program.c_str(),
                         static_cast<long long>(kTimeout.count()));
            kill(pid, SIGKILL);
            break;
        }
        char buffer[256];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, size_t(got));
        if (!ready && text.find('\n') != std::string::npos) {
            run.readyMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            ready = std::sscanf(text.c_str(), "ready %d", &run.nodes) == 1;
        }
    }
    close(out[0]);

    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.peakMegabytes = double(usage.ru_maxrss) * 1024 / 1e6; // ru_maxrss is in KiB
    if (!ready || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d, output \"%s\"); its errors:\n", program.c_str(),
                     status, text.c_str());
        std::ifstream log(errors);
        std::fprintf(stderr, "%s\n", std::string(std::istreambuf_iterator<char>(log), {}).c_str());
        return std::nullopt;
    }
    return run;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct Series
{
    std::string program;
    std::vector<std::string> args; // the ready hook, and the formula file to open
    std::vector<std::string> env;
    std::vector<double> readyMs = {};
    double peakMegabytes = std::nan("");
    int nodes = -1;
    bool failed = false;

    void add(const std::optional<Run>& run)
    {
        if (!run) {
            failed = true;
            return;
        }
        readyMs.push_back(run->readyMs);
        peakMegabytes = std::isnan(peakMegabytes) ? run->peakMegabytes
                                                  : std::max(peakMegabytes, run->peakMegabytes);
        nodes = run->nodes;
    }
    double medianMs() const { return failed ? std::nan("") : median(readyMs); }
    double peak() const { return failed ? std::nan("") : peakMegabytes; }
};
} // namespace

int main(int argc, char** argv)
{
    int runs = 15;
    std::string program = BRELOK_PROGRAM;
    std::string bare = BARE_PROGRAM;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--program")
            program = argv[i + 1];
        else if (option == "--bare")
            bare = argv[i + 1];
    }

    char pattern[] = "/tmp/brelok-startup-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path scratch = pattern;
    const fs::path formula = scratch / "formula.txt";
    {
        std::string text;
        int n = 0;
        balanced(kNodes, text, n);
        std::ofstream(formula) << text;
    }
    const fs::path errors = scratch / "stderr.txt";

    const std::string ready = "--exit-when-ready";
    Series bareSeries{bare, {ready}, childEnvironment(scratch)};
    Series labelSeries{bare, {ready}, childEnvironment(scratch, "BRELOK_BARE_LABEL=1")};
    Series emptySeries{program, {ready}, childEnvironment(scratch)};
    Series treeSeries{program, {ready, formula.string()}, childEnvironment(scratch)};
    std::vector<Series*> all{&bareSeries, &labelSeries, &emptySeries, &treeSeries};

    // One run each to warm the caches, then the measured runs, alternating programs.
    for (Series* series : all) {
        if (!runOnce(series->program, series->args, series->env, errors))
            series->failed = true;
    }
    for (int i = 0; i < runs; ++i) {
        for (Series* series : all) {
            if (!series->failed)
                series->add(runOnce(series->program, series->args, series->env, errors));
        }
    }
    fs::remove_all(scratch);

    std::printf("start-up: %d runs of each program, QT_QPA_PLATFORM=%s\n", runs,
                std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "offscreen");
    if (!treeSeries.failed && treeSeries.nodes != kNodes) {
        std::fprintf(stderr, "the tree has %d nodes instead of %d\n", treeSeries.nodes, kNodes);
        treeSeries.failed = true;
    }

    TargetTable table;
    table.addInfo("start-up to ready window: bare Qt program (median)", "ms",
                  bareSeries.medianMs());
    table.addInfo("  bare Qt program showing one line of text (median)", "ms",
                  labelSeries.medianMs());
    table.addInfo("start-up to ready window: brelok, no tree (median)", "ms",
                  emptySeries.medianMs());
    table.addValue("start-up: brelok / bare Qt program showing text", "x", kMaxRatio,
                   emptySeries.medianMs() / labelSeries.medianMs());
    table.addValue("start-up to ready window: brelok, 1,000-node tree (median)", "ms",
                   kMaxTreeMilliseconds, treeSeries.medianMs());
    table.addInfo("peak memory: bare Qt program", "MB", bareSeries.peak());
    table.addInfo("peak memory: brelok, empty window", "MB", emptySeries.peak());
    table.addInfo("peak memory: brelok, 1,000-node tree", "MB", treeSeries.peak());
    table.addValue("peak memory: what the 1,000-node tree adds", "MB", kMaxTreeMegabytes,
                   treeSeries.peak() - emptySeries.peak());
    const int result = table.print();
    const bool failed =
        std::any_of(all.begin(), all.end(), [](const Series* s) { return s->failed; });
    return failed ? 1 : result;
}
