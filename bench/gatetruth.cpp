// SPDX-License-Identifier: MIT
// Gate truth: the gate's true length and the gaps between its samples, at
// normal priority and raised, on an idle machine and with every core loaded.
#include "loadgenerator.h"
#include "measurements.h"
#include "polledgate.h"
#include "probe.h"

#include <algorithm>

namespace {

constexpr int runs = 3;
constexpr auto loadLimit = std::chrono::seconds(20);

struct Condition
{
    std::string key;
    std::string label;
    bool raisePriority;
};

struct Results
{
    std::vector<double> lengths, maxGaps, longGaps;
};

void addFigures(Report &report, const Condition &condition, const Results &results)
{
    report.add({"truth_length_" + condition.key, condition.label + ": gate length", "ms",
                spreadOf(results.lengths), 4, {}, {}});
    report.add({"truth_max_gap_" + condition.key, condition.label + ": largest gap", "us",
                spreadOf(results.maxGaps), 1, {}, {}});
    report.add({"truth_long_gaps_" + condition.key, condition.label + ": gaps over 10 us", "count",
                spreadOf(results.longGaps), 0, {}, {}});
    // A square wave at 50 % duty loses no edge while every gap is shorter
    // than half its period; the worst run decides.
    const double worstGapUs = *std::max_element(results.maxGaps.begin(), results.maxGaps.end());
    const double safe = 1e6 / (2 * worstGapUs);
    report.add({"truth_safe_frequency_" + condition.key, condition.label + ": safe F = 1/(2 gap)",
                "Hz", {safe, safe, safe, 1}, 0, {}, "from the largest gap of all runs"});
}

// Runs the gate under each condition in turn, so that both priorities see
// the same state of the machine.
void measureUnder(Report &report, const Module1 &lib, const std::string &load,
                  const std::string &loadLabel)
{
    const Condition conditions[] = {{"normal_" + load, "normal priority, " + loadLabel, false},
                                    {"raised_" + load, "REALTIME(-1), " + loadLabel, true}};
    Results results[2];
    for (int run = 0; run < runs; ++run) {
        for (int c = 0; c < 2; ++c) {
            runPolledGate(probe::timing(lib, conditions[c].raisePriority),
                          steadyGateClock());
            const probe::Timing timing = probe::lastTiming();
            results[c].lengths.push_back(timing.lengthMs);
            results[c].maxGaps.push_back(timing.maxGapUs);
            results[c].longGaps.push_back(static_cast<double>(timing.gapsOver10us));
        }
    }
    for (int c = 0; c < 2; ++c)
        addFigures(report, conditions[c], results[c]);
}

} // namespace

void measureGateTruth(Report &report, const LoadedPort &port)
{
    if (!port.openSim("sim:10000")) {
        report.note("libport did not open sim:10000; gate truth not measured");
        return;
    }
    report.section("Gate truth: samples stamped on the monotonic clock, libport.so sim");
    measureUnder(report, port.table(), "idle", "idle");
    {
        const LoadGenerator load(loadLimit);
        if (load.running())
            measureUnder(report, port.table(), "loaded", "all cores loaded");
        else
            report.note("the load generator did not start; loaded gates not measured");
    }
    port.table().CLOSECOM();
}
