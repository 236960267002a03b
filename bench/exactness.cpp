// SPDX-License-Identifier: MIT
// Exactness: readings of the real polled gate, priority change included, on
// libport's sim at frequencies from 1 Hz to 1 MHz, with how many gates were
// judged doubtful and how many were wrong yet judged sound; and the highest
// frequency up to which every gate read exactly.
#include "gatekinds.h"
#include "gatetally.h"
#include "measurements.h"

namespace {

constexpr int gatesPerFrequency = 10;
const long frequencies[] = {1, 555, 10'000, 38'000, 100'000, 1'000'000};

} // namespace

void measureExactness(Report &report, const LoadedPort &port)
{
    report.section("Exactness: polled gates on libport.so sim:F, 10 gates each");
    const GateKind &kind = polledGateKind();
    long highestExact = 0;
    bool allExactSoFar = true;
    for (const long frequency : frequencies) {
        const std::string source = "sim:" + std::to_string(frequency);
        if (!port.openSource(source)) {
            report.note("libport did not open " + source);
            allExactSoFar = false;
            continue;
        }
        GateTally tally(frequency);
        for (int gate = 0; gate < gatesPerFrequency; ++gate)
            tally.add(kind.run(port.table()));
        port.table().CLOSECOM();
        if (tally.within == gatesPerFrequency && allExactSoFar)
            highestExact = frequency;
        else
            allExactSoFar = false;
        const std::string f = std::to_string(frequency);
        report.add({"exact_reading_" + f, kind.label + ' ' + source + " reading", "Hz",
                    spreadOf(tally.readings), 0, {}, {}});
        report.add({"exact_error_" + f, kind.label + ' ' + source + " error", "Hz",
                    spreadOf(tally.errors), 0, {}, tally.remark()});
    }
    const double highest = static_cast<double>(highestExact);
    report.add({"exact_highest", kind.label + " highest F read F +-1 in 10 of 10 gates", "Hz",
                {highest, highest, highest, 1}, 0, {}, {}});
}
