// SPDX-License-Identifier: MIT
// Start-up: time until the window is shown and resident memory of the meter
// against a bare Qt Widgets program with one window, run in turn; the same
// window with one label shows what Qt's font set-up adds.
#include "idleprobe.h"
#include "measurements.h"

namespace {

constexpr int runs = 7;
constexpr double startupGoal = 1.2;

// One quantity (time or memory) of each program, run by run.
struct Series
{
    std::vector<double> meter, bare, text;
};

// The ratio of each run of the meter to the same run of a reference.
std::vector<double> ratios(const std::vector<double> &meter, const std::vector<double> &reference)
{
    std::vector<double> result;
    for (std::size_t run = 0; run < meter.size(); ++run)
        result.push_back(meter[run] / reference[run]);
    return result;
}

void addSeries(Report &report, const std::string &key, const std::string &what,
               const std::string &unit, const Series &series)
{
    report.add({"startup_" + key, "tilvano: " + what, unit, spreadOf(series.meter), 1, {}, {}});
    report.add({"startup_bare_" + key, "bare Qt Widgets window", unit, spreadOf(series.bare), 1,
                {}, {}});
    report.add({"startup_text_" + key, "bare window with one label", unit, spreadOf(series.text),
                1, {}, {}});
    report.add({"startup_" + key + "_ratio", "tilvano / bare window", "ratio",
                spreadOf(ratios(series.meter, series.bare)), 3,
                Goal{Goal::AtMost, startupGoal}, {}});
    report.add({"startup_text_" + key + "_ratio", "tilvano / window with label", "ratio",
                spreadOf(ratios(series.meter, series.text)), 3, {}, {}});
}

} // namespace

void measureStartup(Report &report, const std::string &program, const std::string &bareProgram)
{
    const std::vector<std::string> commands[] = {{program}, {bareProgram}, {bareProgram, "--text"}};
    // One start each to warm the file cache, not counted; then the three in
    // turn, keeping only rounds in which all three came up.
    bool started = true;
    for (const auto &command : commands)
        started = started && startUntilIdle(command);
    Series times, memory;
    for (int run = 0; started && run < runs; ++run) {
        std::optional<IdleStart> round[3];
        for (int c = 0; c < 3; ++c)
            round[c] = startUntilIdle(commands[c]);
        if (!round[0] || !round[1] || !round[2])
            continue;
        times.meter.push_back(round[0]->shownMs);
        times.bare.push_back(round[1]->shownMs);
        times.text.push_back(round[2]->shownMs);
        memory.meter.push_back(round[0]->rssKiB / 1024);
        memory.bare.push_back(round[1]->rssKiB / 1024);
        memory.text.push_back(round[2]->rssKiB / 1024);
    }
    if (times.meter.empty()) {
        report.note("the programs did not reach an idle event loop; start-up not measured");
        return;
    }
    report.section("Start-up on QT_QPA_PLATFORM=offscreen, until the shown window is idle");
    addSeries(report, "time", "start to window shown", "ms", times);
    addSeries(report, "rss", "resident memory", "MiB", memory);
}
