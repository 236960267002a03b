// SPDX-License-Identifier: MIT
// One line, fields named, so that a person and a script both read it.
#include "summary.h"

#include "counttexts.h"
#include "programnames.h"
#include "record.h"

std::string summaryText(const Statistics &statistics, int decimals)
{
    std::string text = Texts::Count::summaryCounts(statistics.count(), statistics.doubtful());
    if (statistics.sound() > 0) {
        text += Texts::Count::summaryValues(fixedText(statistics.min(), decimals),
                                            fixedText(statistics.max(), decimals),
                                            fixedText(statistics.mean(), decimals + 1),
                                            fixedText(statistics.standardDeviation(), decimals + 1));
    }
    return Texts::programLine(Texts::countProgram, text);
}
