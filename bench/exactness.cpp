// SPDX-License-Identifier: MIT
// Exactness: readings of the real gates, priority change included, on
// libport's sim at frequencies from 1 Hz to 10 MHz: the polled gate, and the
// counted gate where the library counts; with how many gates were judged
// doubtful, and how many were wrong yet judged sound.
#include "countedgate.h"
#include "measurements.h"
#include "polledgate.h"

#include <cstdlib>
#include <functional>

namespace {

constexpr int gatesPerFrequency = 10;

struct Way
{
    std::string key;
    std::string label;
    std::vector<long> frequencies;
    std::function<GateResult(const Module1 &)> run;
};

GateResult polled(const Module1 &port)
{
    return runPolledGate(port, steadyGateClock());
}

GateResult counted(const Module1 &port)
{
    return runCountedGate(port, steadyGateClock()).value_or(GateResult{-1, GateDoubt::None});
}

void measureWay(Report &report, const LoadedPort &port, const Way &way)
{
    long highestExact = 0;
    bool allExactSoFar = true;
    for (const long frequency : way.frequencies) {
        const std::string source = "sim:" + std::to_string(frequency);
        if (!port.openSim(source)) {
            report.note("libport did not open " + source);
            allExactSoFar = false;
            continue;
        }
        std::vector<double> readings, errors;
        int exact = 0, doubtful = 0, silentlyWrong = 0;
        for (int gate = 0; gate < gatesPerFrequency; ++gate) {
            const GateResult result = way.run(port.table());
            readings.push_back(static_cast<double>(result.reading));
            errors.push_back(static_cast<double>(result.reading - frequency));
            const bool within = std::llabs(result.reading - frequency) <= 1;
            exact += within;
            doubtful += result.doubtful();
            silentlyWrong += !within && !result.doubtful();
        }
        if (exact == gatesPerFrequency && allExactSoFar)
            highestExact = frequency;
        else
            allExactSoFar = false;
        const std::string f = std::to_string(frequency);
        report.add({way.key + "reading_" + f, way.label + source + " reading", "Hz",
                    spreadOf(readings), 0, {}, {}});
        report.add({way.key + "error_" + f, way.label + source + " error", "Hz", spreadOf(errors),
                    0, {},
                    std::to_string(exact) + " of " + std::to_string(gatesPerFrequency)
                            + " within +-1, " + std::to_string(doubtful) + " doubtful, "
                            + std::to_string(silentlyWrong) + " wrong yet sound"});
    }
    port.table().CLOSECOM();
    const double highest = static_cast<double>(highestExact);
    report.add({way.key + "highest", way.label + "highest F read F +-1 in 10 of 10 gates", "Hz",
                {highest, highest, highest, 1}, 0, {}, {}});
}

} // namespace

void measureExactness(Report &report, const LoadedPort &port)
{
    report.section("Exactness: real gates on libport.so sim:F, 10 gates each");
    measureWay(report, port,
               {"exact_", "polled ", {1, 555, 10'000, 38'000, 100'000, 1'000'000}, polled});
    if (!port.table().DSRCHANGES) {
        report.note("libport has no DSRCHANGES; the counted gate not measured");
        return;
    }
    measureWay(report, port,
               {"counted_", "counted ", {555, 38'000, 1'000'000, 10'000'000}, counted});
}
