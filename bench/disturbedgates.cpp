// SPDX-License-Identifier: MIT
// Disturbed gates: both gates on libport's sim while the process is stopped
// in the middle of the gate and continued later, and while every core is
// busy; how many came out doubtful, and that none that read wrong was judged
// sound, which is what the meter would show as a plain reading.
#include "clock.h"
#include "gatechild.h"
#include "gatetally.h"
#include "loadgenerator.h"
#include "measurements.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr long frequency = 1'000;
const std::string source = "sim:" + std::to_string(frequency);

// Where in the gate the stop comes, and how long it lasts: from a short
// pause to a long one, spread over the whole gate.
struct Stop
{
    std::chrono::milliseconds after;
    std::chrono::milliseconds length;
};
const Stop stops[] = {{100ms, 300ms}, {850ms, 500ms}, {400ms, 800ms},
                      {700ms, 1300ms}, {250ms, 2000ms}, {550ms, 3000ms}};

constexpr int loadedGates = 10;
constexpr auto loadLimit = std::chrono::seconds(40);

void sleepUntilNs(std::int64_t timeNs)
{
    std::this_thread::sleep_for(std::chrono::nanoseconds(timeNs - monotonicNs()));
}

void addFigures(Report &report, const std::string &condition, const std::string &label,
                const GateKind &kind, const GateTally &tally, const std::string &extra)
{
    const std::string key = "disturbed_" + condition + '_' + kind.key;
    const double share = tally.gates ? 100.0 * tally.doubtful / tally.gates : 0;
    const double shownPlain = tally.wrongYetSound;
    report.add({key + "_doubtful", kind.label + ", " + label + ": doubtful gates", "%",
                {share, share, share, 1}, 0, {},
                std::to_string(tally.doubtful) + " of " + std::to_string(tally.gates)
                        + " gates" + extra});
    report.add({key + "_wrong_shown_plain", kind.label + ", " + label + ": wrong, shown plain",
                "gates", {shownPlain, shownPlain, shownPlain, 1}, 0, Goal{Goal::AtMost, 0},
                tally.remark()});
}

// Each gate in a child, stopped by this process part of the way in and
// continued after the stop's length; only gates the stop fell into count.
void measureStopped(Report &report, const LoadedPort &port, const std::vector<GateKind> &kinds)
{
    GateChild child(port, source, kinds);
    std::vector<GateTally> tallies(kinds.size(), GateTally(frequency));
    int missed = 0;
    for (const Stop &stop : stops) {
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            const auto opened = child.start(k);
            if (!opened) {
                report.note("the gate child did not run on " + source
                            + "; stopped gates not measured");
                return;
            }
            sleepUntilNs(*opened + std::chrono::nanoseconds(stop.after).count());
            const std::int64_t stoppedNs = monotonicNs();
            kill(child.pid(), SIGSTOP);
            std::this_thread::sleep_for(stop.length);
            kill(child.pid(), SIGCONT);
            const auto outcome = child.finish();
            if (!outcome) {
                report.note("the gate child ended in a gate; stopped gates not measured");
                return;
            }
            if (outcome->openedNs < stoppedNs && stoppedNs < outcome->closedNs)
                tallies[k].add(outcome->result);
            else
                ++missed;
        }
    }
    const std::string extra = missed ? ", " + std::to_string(missed) + " stops missed the gate"
                                     : std::string();
    for (std::size_t k = 0; k < kinds.size(); ++k)
        addFigures(report, "stopped", "stopped 0.3-3 s", kinds[k], tallies[k], extra);
}

void measureLoaded(Report &report, const LoadedPort &port, const std::vector<GateKind> &kinds)
{
    if (!port.openSource(source)) {
        report.note("libport did not open " + source + "; loaded gates not measured");
        return;
    }
    std::vector<GateTally> tallies(kinds.size(), GateTally(frequency));
    {
        const LoadGenerator load(loadLimit);
        if (!load.running()) {
            report.note("the load generator did not start; loaded gates not measured");
            port.table().CLOSECOM();
            return;
        }
        for (int gate = 0; gate < loadedGates; ++gate) {
            for (std::size_t k = 0; k < kinds.size(); ++k)
                tallies[k].add(kinds[k].run(port.table()));
        }
    }
    port.table().CLOSECOM();
    for (std::size_t k = 0; k < kinds.size(); ++k)
        addFigures(report, "loaded", "all cores loaded", kinds[k], tallies[k], {});
}

} // namespace

void measureDisturbedGates(Report &report, const LoadedPort &port)
{
    const std::vector<GateKind> kinds = gateKindsOf(port.table());
    report.section("Disturbed gates: libport.so " + source + ", gate kinds in turn");
    measureStopped(report, port, kinds);
    measureLoaded(report, port, kinds);
}
