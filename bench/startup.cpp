// SPDX-License-Identifier: MIT
// Start-up: time until the window is shown and resident memory of the meter
// against a bare Qt Widgets program with one window, run in turn; the same
// window with one label shows what Qt's font set-up adds.
#include "idleprobe.h"
#include "measurements.h"

namespace {

constexpr int runs = 7;

struct Series
{
    std::vector<double> times, memory;
};

// The ratio of each run of the meter to the same run of the reference.
std::vector<double> ratios(const std::vector<double> &meter, const std::vector<double> &reference)
{
    std::vector<double> result;
    for (std::size_t run = 0; run < meter.size(); ++run)
        result.push_back(meter[run] / reference[run]);
    return result;
}

} // namespace

void measureStartup(Report &report, const std::string &program, const std::string &bareProgram)
{
    const std::vector<std::string> commands[] = {{program}, {bareProgram}, {bareProgram, "--text"}};
    Series series[3];
    // One start each to warm the file cache, not counted; then the three in
    // turn, keeping only rounds in which all three came up.
    bool started = true;
    for (const auto &command : commands)
        started = started && startUntilIdle(command);
    for (int run = 0; started && run < runs; ++run) {
        std::optional<IdleStart> round[3];
        for (int c = 0; c < 3; ++c)
            round[c] = startUntilIdle(commands[c]);
        if (!round[0] || !round[1] || !round[2])
            continue;
        for (int c = 0; c < 3; ++c) {
            series[c].times.push_back(round[c]->shownMs);
            series[c].memory.push_back(round[c]->rssKiB / 1024);
        }
    }
    if (series[0].times.empty()) {
        report.note("the programs did not reach an idle event loop; start-up not measured");
        return;
    }
    const Series &meter = series[0];
    const Series &bare = series[1];
    const Series &text = series[2];
    report.section("Start-up on QT_QPA_PLATFORM=offscreen, until the shown window is idle");
    report.add({"startup_time", "tilvano: start to window shown", "ms", spreadOf(meter.times), 1,
                {}, {}});
    report.add({"startup_bare_time", "bare Qt Widgets window", "ms", spreadOf(bare.times), 1, {},
                {}});
    report.add({"startup_text_time", "bare window with one label", "ms", spreadOf(text.times), 1,
                {}, {}});
    report.add({"startup_time_ratio", "time ratio tilvano / bare", "ratio",
                spreadOf(ratios(meter.times, bare.times)), 3, Goal{Goal::AtMost, 1.2}, {}});
    report.add({"startup_text_time_ratio", "time ratio tilvano / window with label", "ratio",
                spreadOf(ratios(meter.times, text.times)), 3, {}, {}});
    report.add({"startup_rss", "tilvano: resident memory", "MiB", spreadOf(meter.memory), 1, {},
                {}});
    report.add({"startup_bare_rss", "bare Qt Widgets window", "MiB", spreadOf(bare.memory), 1, {},
                {}});
    report.add({"startup_text_rss", "bare window with one label", "MiB", spreadOf(text.memory), 1,
                {}, {}});
    report.add({"startup_rss_ratio", "memory ratio tilvano / bare", "ratio",
                spreadOf(ratios(meter.memory, bare.memory)), 3, Goal{Goal::AtMost, 1.2}, {}});
    report.add({"startup_text_rss_ratio", "memory ratio tilvano / window with label", "ratio",
                spreadOf(ratios(meter.memory, text.memory)), 3, {}, {}});
}
