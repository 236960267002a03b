// SPDX-License-Identifier: MIT
// Exactness: readings of the real gate, priority change included, on
// libport's sim at frequencies from 1 Hz to 1 MHz.
#include "measurements.h"
#include "gate.h"

#include <cstdlib>

namespace {

constexpr long frequencies[] = {1, 555, 10'000, 38'000, 100'000, 1'000'000};
constexpr int gatesPerFrequency = 10;

} // namespace

void measureExactness(Report &report, const LoadedPort &port)
{
    report.section("Exactness: real gate on libport.so sim:F, 10 gates each");
    long highestExact = 0;
    bool allExactSoFar = true;
    for (const long frequency : frequencies) {
        const std::string source = "sim:" + std::to_string(frequency);
        if (!port.openSim(source)) {
            report.note("libport did not open " + source);
            allExactSoFar = false;
            continue;
        }
        std::vector<double> readings, errors;
        int exact = 0;
        for (int gate = 0; gate < gatesPerFrequency; ++gate) {
            const std::int64_t reading = runGate(port.table());
            readings.push_back(static_cast<double>(reading));
            errors.push_back(static_cast<double>(reading - frequency));
            if (std::llabs(reading - frequency) <= 1)
                ++exact;
        }
        if (exact == gatesPerFrequency && allExactSoFar)
            highestExact = frequency;
        else
            allExactSoFar = false;
        report.add({"exact_reading_" + std::to_string(frequency), source + " reading", "Hz",
                    spreadOf(readings), 0, {}, {}});
        report.add({"exact_error_" + std::to_string(frequency), source + " error", "Hz",
                    spreadOf(errors), 0, {},
                    std::to_string(exact) + " of " + std::to_string(gatesPerFrequency)
                            + " gates within +-1"});
    }
    port.table().CLOSECOM();
    const double highest = static_cast<double>(highestExact);
    report.add({"exact_highest", "highest F read F +-1 in 10 of 10 gates", "Hz",
                {highest, highest, highest, 1}, 0, {}, {}});
}
