// SPDX-License-Identifier: MIT
// The gate benchmark: loop overhead, cost against the clock, exactness,
// counted against polled gates, the cost of a reading with rise times, the
// frame gate on the adapter model and its cost, gate truth, disturbed gates,
// start-up and tilvano-count's first reading, printed as a table and written
// as JSON.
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

} // namespace

int main(int argc, char *argv[])
{
    std::string jsonPath = "tilvano_bench.json";
    if (argc == 3 && std::strcmp(argv[1], "--json") == 0) {
        jsonPath = argv[2];
    } else if (argc != 1) {
        std::cerr << "usage: " << argv[0] << " [--json FILE]\n";
        return 2;
    }
    const LoadedPort port(TILVANO_BENCH_LIBPORT);
    if (!port.error().empty()) {
        std::cerr << TILVANO_BENCH_LIBPORT << ": " << port.error() << '\n';
        return 1;
    }
    Report report;
    std::cerr << "loop overhead...\n";
    measureLoopOverhead(report);
    std::cerr << "cost against the clock...\n";
    measureClockLimit(report, port);
    std::cerr << "exactness...\n";
    measureExactness(report, port);
    std::cerr << "counted against polled...\n";
    measureCountedAgainstPolled(report, port);
    std::cerr << "cost of a reading with rise times...\n";
    measureReadingCost(report, port);
    std::cerr << "frame gates on the adapter model, simulated time...\n";
    measureModelledFrames(report);
    std::cerr << "cost of a frame gate...\n";
    measureFrameCost(report, port);
    std::cerr << "gate truth...\n";
    measureGateTruth(report, port);
    std::cerr << "disturbed gates...\n";
    measureDisturbedGates(report, port);
    std::cerr << "start-up...\n";
    measureStartup(report, TILVANO_BENCH_PROGRAM, TILVANO_BENCH_BARE_WINDOW);
    std::cerr << "tilvano-count's first reading...\n";
    measureCountStartup(report, TILVANO_BENCH_COUNT);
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
