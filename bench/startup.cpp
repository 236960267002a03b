// SPDX-License-Identifier: MIT
// Start-up: time until the window is shown and resident memory of the meter
// against a bare Qt Widgets program with one window, run in turn.
#include "idleprobe.h"
#include "measurements.h"

namespace {

constexpr int runs = 7;

} // namespace

void measureStartup(Report &report, const std::string &program, const std::string &bareProgram)
{
    // One start each to warm the file cache; not counted.
    const bool started = startUntilIdle(program) && startUntilIdle(bareProgram);
    std::vector<double> times, bareTimes, timeRatios, memory, bareMemory, memoryRatios;
    for (int run = 0; started && run < runs; ++run) {
        const auto meter = startUntilIdle(program);
        const auto bare = startUntilIdle(bareProgram);
        if (!meter || !bare)
            continue;
        times.push_back(meter->shownMs);
        bareTimes.push_back(bare->shownMs);
        timeRatios.push_back(meter->shownMs / bare->shownMs);
        memory.push_back(meter->rssKiB / 1024);
        bareMemory.push_back(bare->rssKiB / 1024);
        memoryRatios.push_back(meter->rssKiB / bare->rssKiB);
    }
    if (times.empty()) {
        report.note("the programs did not reach an idle event loop; start-up not measured");
        return;
    }
    report.section("Start-up on QT_QPA_PLATFORM=offscreen, until the shown window is idle");
    report.add({"startup_time", "tilvano: start to window shown", "ms", spreadOf(times), 1, {}, {}});
    report.add({"startup_bare_time", "bare Qt Widgets window", "ms", spreadOf(bareTimes), 1, {},
                {}});
    report.add({"startup_time_ratio", "time ratio tilvano / bare", "ratio", spreadOf(timeRatios), 3,
                Goal{Goal::AtMost, 1.2}, {}});
    report.add({"startup_rss", "tilvano: resident memory", "MiB", spreadOf(memory), 1, {}, {}});
    report.add({"startup_bare_rss", "bare Qt Widgets window", "MiB", spreadOf(bareMemory), 1, {},
                {}});
    report.add({"startup_rss_ratio", "memory ratio tilvano / bare", "ratio",
                spreadOf(memoryRatios), 3, Goal{Goal::AtMost, 1.2}, {}});
}
