// SPDX-License-Identifier: MIT
// The steady clock as the gate's fine clock.
#include "gateclock.h"

#include <thread>

namespace {

class SteadyGateClock final : public GateClock
{
public:
    Time now() override { return std::chrono::steady_clock::now().time_since_epoch(); }

    void sleepUntil(Time time) override
    {
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(time)));
    }
};

} // namespace

GateClock &steadyGateClock()
{
    static SteadyGateClock clock;
    return clock;
}
