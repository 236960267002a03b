// SPDX-License-Identifier: MIT
// The English account of a doubtful gate.
#include "gateresult.h"

#include <cstdio>

namespace {

double milliseconds(std::int64_t ns)
{
    return static_cast<double>(ns) / 1e6;
}

std::string formatted(const char *format, double first, double second)
{
    char text[160];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

} // namespace

std::string doubtReason(const GateResult &result)
{
    switch (result.doubt) {
    case GateDoubt::None:
        return {};
    case GateDoubt::SampleGap:
        return formatted("DSR went unsampled for %.3f ms, as long as the shortest run of the line "
                         "seen (%.3f ms)",
                         milliseconds(result.measured), milliseconds(result.bound));
    case GateDoubt::Overrun:
        return formatted("the gate ended %.3f ms late, as long as the shortest run of the line "
                         "seen (%.3f ms)",
                         milliseconds(result.measured), milliseconds(result.bound));
    case GateDoubt::Parity:
        return "the port's count of DSR changes disagrees with the line's state, so it lost "
               "changes";
    case GateDoubt::Interval:
        return formatted("the counted gate lasted %.3f ms instead of %.0f ms",
                         milliseconds(result.measured), milliseconds(result.bound));
    case GateDoubt::Ceiling:
        return formatted("the port cannot show more than %.0f Hz, the reading was %.0f Hz",
                         static_cast<double>(result.bound), static_cast<double>(result.measured));
    }
    return {};
}
