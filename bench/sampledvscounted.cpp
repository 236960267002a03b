// SPDX-License-Identifier: MIT
// Sampled against counted: the sampled gate on libsigrok's demo analyzer,
// whose pattern makes exact square waves on its own clock, at 38 kHz and
// 1 MHz, one gate in turn with the counted gate on libport's sim at the same
// frequency, so that both see the same state of the machine; how many read
// within +-1, and the processor time a gate of each costs the process. The
// demo's time includes making its samples, which a real analyzer does not
// cost the PC; the port is opened again for each gate, outside the time.
#include "clock.h"
#include "gatekinds.h"
#include "gatetally.h"
#include "measurements.h"

#include <cmath>

namespace {

constexpr int gatesPerFrequency = 10;
constexpr double nsPerMs = 1e6;

struct Pairing
{
    long frequency;
    const char *analyzer; // the demo's channel and rate that make the frequency
    const char *sim;
};

// D4 has 32 samples a period, D2 8.
const Pairing pairings[] = {
    {38'000, "sigrok:demo/D4@1216000", "sim:38000"},
    {1'000'000, "sigrok:demo/D2@8000000", "sim:1000000"},
};

// One kind's gates at one frequency.
struct Gates
{
    explicit Gates(long frequency) : tally(frequency) {}

    GateTally tally;
    std::vector<double> cpuMs;
};

struct Side
{
    const GateKind &kind;
    std::vector<Gates> frequencies;
};

// One gate of the kind on the source, opened for it; false when it did not
// open.
bool runOne(const LoadedPort &port, const char *source, Side &side)
{
    if (!port.openSource(source))
        return false;
    Gates &gates = side.frequencies.back();
    const std::int64_t cpuBefore = processCpuNs();
    const GateResult result = side.kind.run(port.table());
    gates.cpuMs.push_back(static_cast<double>(processCpuNs() - cpuBefore) / nsPerMs);
    gates.tally.add(result);
    port.table().CLOSECOM();
    return true;
}

void addSide(Report &report, const Side &side, const std::string &source)
{
    int within = 0, count = 0;
    for (const Gates &gates : side.frequencies) {
        within += gates.tally.within;
        count += gates.tally.gates;
        const std::string f = std::to_string(std::lround(gates.tally.frequency));
        const std::string key = "sampled_" + side.kind.key + "_" + f;
        const std::string label = side.kind.label + " " + source + " " + f + " Hz";
        report.add({key + "_reading", label + ": reading", "Hz", spreadOf(gates.tally.readings),
                    0, {}, gates.tally.remark()});
        report.add({key + "_cpu", label + ": CPU time of a gate", "ms",
                    spreadOf(gates.cpuMs), 1, {}, {}});
    }
    const double exact = within;
    report.add({"sampled_" + side.kind.key + "_within",
                side.kind.label + ": gates within +-1, all F", "gates",
                {exact, exact, exact, 1}, 0, Goal{Goal::AtLeast, static_cast<double>(count)},
                "of " + std::to_string(count)});
}

} // namespace

void measureSampledAgainstCounted(Report &report, const LoadedPort &port)
{
    if (!port.table().SAMPLEGATE || !port.openSource(pairings[0].analyzer)) {
        report.note("no logic-analyzer module, or no demo device: sampled gate not measured");
        return;
    }
    port.table().CLOSECOM();
    Side sampled{sampledGateKind(), {}};
    Side counted{countedGateKind(), {}};
    for (const Pairing &pairing : pairings) {
        sampled.frequencies.emplace_back(pairing.frequency);
        counted.frequencies.emplace_back(pairing.frequency);
        for (int gate = 0; gate < gatesPerFrequency; ++gate) {
            if (!runOne(port, pairing.analyzer, sampled) || !runOne(port, pairing.sim, counted)) {
                report.note(std::string("libport did not open ") + pairing.analyzer + " or "
                            + pairing.sim);
                return;
            }
        }
    }
    report.section("Sampled against counted: the demo analyzer and libport.so sim:F, "
                   "10 gates of each in turn");
    addSide(report, sampled, "demo analyzer");
    addSide(report, counted, "sim");
}
