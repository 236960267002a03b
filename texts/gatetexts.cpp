// SPDX-License-Identifier: MIT
// The doubts' words, with their numbers at a fixed precision.
#include "gatetexts.h"

#include <cstdio>

namespace Texts::Gate {

namespace {

std::string formatted(const char *format, double first, double second)
{
    char text[160];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

} // namespace

std::string sampleGap(double gapMs, double shortestRunMs)
{
    return formatted("DSR went unsampled for %.3f ms, as long as the shortest run of the line "
                     "seen (%.3f ms)",
                     gapMs, shortestRunMs);
}

std::string overrun(double lateMs, double shortestRunMs)
{
    return formatted("the gate ended %.3f ms late, as long as the shortest run of the line "
                     "seen (%.3f ms)",
                     lateMs, shortestRunMs);
}

std::string parity()
{
    return "the port's count of DSR changes disagrees with the line's state, so it lost changes";
}

std::string interval(double lastedMs, double gateMs)
{
    return formatted("the counted gate lasted %.3f ms instead of %.0f ms", lastedMs, gateMs);
}

std::string timing(double uncertaintyNs, double periodNs)
{
    return formatted("the counted gate's ends were timed only to within %.0f ns, as long as a "
                     "period of the signal (%.0f ns)",
                     uncertaintyNs, periodNs);
}

std::string ceiling(double ceilingHz, double readingHz)
{
    return formatted("the port cannot show more than %.0f Hz, the reading was %.0f Hz", ceilingHz,
                     readingHz);
}

std::string samplesMissing(double got, double asked)
{
    return formatted("the analyzer gave %.0f of the %.0f samples the gate asked for", got, asked);
}

std::string runTooShort(double runSamples, double rateHz)
{
    return formatted("a run of the signal lasted %.0f sample at %.0f samples per second, too few "
                     "to be sure of every edge",
                     runSamples, rateHz);
}

std::string clockUnknown()
{
    return "the analyzer does not say its sample rate, so the gate's length is not known";
}

std::string sampleGapBrief(double gapMs)
{
    return formatted("sampling held off %.3f ms", gapMs, 0);
}

std::string overrunBrief(double lateMs)
{
    return formatted("gate ended %.3f ms late", lateMs, 0);
}

std::string parityBrief()
{
    return "count parity";
}

std::string intervalBrief(double lastedMs)
{
    return formatted("gate lasted %.3f ms", lastedMs, 0);
}

std::string timingBrief(double uncertaintyNs)
{
    return formatted("ends timed to %.0f ns", uncertaintyNs, 0);
}

std::string ceilingBrief(double ceilingHz)
{
    return formatted("above the port's %.0f Hz", ceilingHz, 0);
}

std::string samplesMissingBrief(double got, double asked)
{
    return formatted("%.0f of %.0f samples", got, asked);
}

std::string runTooShortBrief(double runSamples)
{
    return formatted("a run of %.0f sample", runSamples, 0);
}

std::string clockUnknownBrief()
{
    return "sample rate unknown";
}

std::string approximateNote(const std::string &shown, int gates, const std::string &reason)
{
    return shown + " is approximate: none of " + std::to_string(gates)
            + " gates was sure to see every edge; in the last, " + reason;
}

} // namespace Texts::Gate
