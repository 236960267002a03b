// SPDX-License-Identifier: MIT
// The gate benchmark: loop overhead, cost against the clock, exactness,
// counted against polled gates, sampled against counted ones, the cost of a
// reading with rise times, the frame gate on the adapter model and its cost,
// gate truth, disturbed gates, start-up and tilvano-count's first reading,
// printed as a table and written as JSON; all of them, or the one --only
// names.
#include "loadedport.h"
#include "measurements.h"
#include "report.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

namespace {

// What bounds the exact range: the loop's own rate, or the longest time the
// system held the sampling thread off.
void noteExactnessLimit(Report &report)
{
    const auto rate = report.median("limit_gate_rate");
    const auto gap = report.median("truth_max_gap_raised_idle");
    if (!rate || !gap)
        return;
    char text[320];
    std::snprintf(text, sizeof text,
                  "exactness is bounded by hold-offs, not by the loop: at %.1f Msamples/s the "
                  "loop alone could follow up to %.1f MHz, but in a typical gate it is held "
                  "off for up to %.0f us (REALTIME(-1), idle), which loses edges above about "
                  "%.0f Hz",
                  *rate, *rate / 2, *gap, 1e6 / (2 * *gap));
    report.note(text);
}

// Every measurement, in the order the benchmark takes them, by the name
// --only picks it by.
struct Measurement
{
    const char *name;
    const char *doing;
    void (*run)(Report &report, const LoadedPort &port);
};

const Measurement measurements[] = {
    {"overhead", "loop overhead", [](Report &r, const LoadedPort &) { measureLoopOverhead(r); }},
    {"clock", "cost against the clock", measureClockLimit},
    {"exactness", "exactness", measureExactness},
    {"counted", "counted against polled", measureCountedAgainstPolled},
    {"sampled", "sampled against counted", measureSampledAgainstCounted},
    {"readingcost", "cost of a reading with rise times", measureReadingCost},
    {"frames", "frame gates on the adapter model, simulated time",
     [](Report &r, const LoadedPort &) { measureModelledFrames(r); }},
    {"framecost", "cost of a frame gate", measureFrameCost},
    {"truth", "gate truth", measureGateTruth},
    {"disturbed", "disturbed gates", measureDisturbedGates},
    {"startup", "start-up",
     [](Report &r, const LoadedPort &) {
         measureStartup(r, TILVANO_BENCH_PROGRAM, TILVANO_BENCH_BARE_WINDOW);
     }},
    {"countstartup", "tilvano-count's first reading",
     [](Report &r, const LoadedPort &) { measureCountStartup(r, TILVANO_BENCH_COUNT); }},
};

bool isMeasurement(const char *name)
{
    for (const Measurement &measurement : measurements) {
        if (std::strcmp(name, measurement.name) == 0)
            return true;
    }
    return false;
}

int usage(const char *program)
{
    std::cerr << "usage: " << program << " [--json FILE] [--only NAME]\n  NAME:";
    for (const Measurement &measurement : measurements)
        std::cerr << ' ' << measurement.name;
    std::cerr << '\n';
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    std::string jsonPath = "tilvano_bench.json";
    std::string only;
    for (int i = 1; i < argc; i += 2) {
        const bool valued = i + 1 < argc;
        if (valued && std::strcmp(argv[i], "--json") == 0)
            jsonPath = argv[i + 1];
        else if (valued && std::strcmp(argv[i], "--only") == 0 && isMeasurement(argv[i + 1]))
            only = argv[i + 1];
        else
            return usage(argv[0]);
    }
    const LoadedPort port(TILVANO_BENCH_LIBPORT);
    if (!port.error().empty()) {
        std::cerr << TILVANO_BENCH_LIBPORT << ": " << port.error() << '\n';
        return 1;
    }
    Report report;
    for (const Measurement &measurement : measurements) {
        if (!only.empty() && only != measurement.name)
            continue;
        std::cerr << measurement.doing << "...\n";
        measurement.run(report, port);
    }
    noteExactnessLimit(report);

    report.printTable(std::cout);
    std::ofstream json(jsonPath);
    report.writeJson(json);
    if (!json) {
        std::cerr << jsonPath << ": cannot write\n";
        return 1;
    }
    std::cout << "figures written to " << jsonPath << '\n';
    return 0;
}
