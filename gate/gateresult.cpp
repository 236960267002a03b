// SPDX-License-Identifier: MIT
// The account of a doubtful gate: which one, with its numbers in
// milliseconds and hertz; the words are the texts'.
#include "gateresult.h"

#include "gatetexts.h"

namespace {

double milliseconds(std::int64_t ns)
{
    return static_cast<double>(ns) / 1e6;
}

} // namespace

std::string doubtReason(const GateResult &result)
{
    switch (result.doubt) {
    case GateDoubt::None:
        return {};
    case GateDoubt::SampleGap:
        return Texts::Gate::sampleGap(milliseconds(result.measured), milliseconds(result.bound));
    case GateDoubt::Overrun:
        return Texts::Gate::overrun(milliseconds(result.measured), milliseconds(result.bound));
    case GateDoubt::Parity:
        return Texts::Gate::parity();
    case GateDoubt::Interval:
        return Texts::Gate::interval(milliseconds(result.measured), milliseconds(result.bound));
    case GateDoubt::Timing:
        return Texts::Gate::timing(static_cast<double>(result.measured),
                                   static_cast<double>(result.bound));
    case GateDoubt::Ceiling:
        return Texts::Gate::ceiling(static_cast<double>(result.bound),
                                    static_cast<double>(result.measured));
    case GateDoubt::SamplesMissing:
        return Texts::Gate::samplesMissing(static_cast<double>(result.measured),
                                           static_cast<double>(result.bound));
    case GateDoubt::RunTooShort:
        return Texts::Gate::runTooShort(static_cast<double>(result.measured),
                                        static_cast<double>(result.bound));
    case GateDoubt::ClockUnknown:
        return Texts::Gate::clockUnknown();
    }
    return {};
}

std::string doubtBrief(const GateResult &result)
{
    switch (result.doubt) {
    case GateDoubt::None:
        return {};
    case GateDoubt::SampleGap:
        return Texts::Gate::sampleGapBrief(milliseconds(result.measured));
    case GateDoubt::Overrun:
        return Texts::Gate::overrunBrief(milliseconds(result.measured));
    case GateDoubt::Parity:
        return Texts::Gate::parityBrief();
    case GateDoubt::Interval:
        return Texts::Gate::intervalBrief(milliseconds(result.measured));
    case GateDoubt::Timing:
        return Texts::Gate::timingBrief(static_cast<double>(result.measured));
    case GateDoubt::Ceiling:
        return Texts::Gate::ceilingBrief(static_cast<double>(result.bound));
    case GateDoubt::SamplesMissing:
        return Texts::Gate::samplesMissingBrief(static_cast<double>(result.measured),
                                                static_cast<double>(result.bound));
    case GateDoubt::RunTooShort:
        return Texts::Gate::runTooShortBrief(static_cast<double>(result.measured));
    case GateDoubt::ClockUnknown:
        return Texts::Gate::clockUnknownBrief();
    }
    return {};
}
