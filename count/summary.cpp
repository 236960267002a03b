// SPDX-License-Identifier: MIT
// One line, fields named, so that a person and a script both read it.
#include "summary.h"

#include "programname.h"
#include "record.h"

std::string summaryText(const Statistics &statistics, int decimals)
{
    std::string text = std::string(programName) + ": readings "
            + std::to_string(statistics.count()) + ", doubtful "
            + std::to_string(statistics.doubtful());
    if (statistics.count() > 0) {
        text += ", min " + fixedText(statistics.min(), decimals) + " Hz, max "
                + fixedText(statistics.max(), decimals) + " Hz, mean "
                + fixedText(statistics.mean(), decimals + 1) + " Hz, standard deviation "
                + fixedText(statistics.standardDeviation(), decimals + 1) + " Hz";
    }
    return text + '\n';
}
