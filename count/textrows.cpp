// SPDX-License-Identifier: MIT
// The live line returns to its start with a carriage return and pads over
// what a longer line before it left.
#include "textrows.h"

#include "carriertext.h"

namespace {

std::string hertz(double value, int decimals)
{
    return fixedText(value, decimals) + " Hz";
}

} // namespace

std::string TextRows::row(const Record &record, const Statistics &statistics)
{
    const Frequency &frequency = record.frequency;
    std::string line = readingText(frequency) + ", " + std::string(methodName(frequency.method));
    if (record.reading.doubtful)
        line += ", doubtful";
    if (const std::string carrier = carrierNote(frequency.hertz); !carrier.empty())
        line += ", " + carrier;
    if (!m_live)
        return line + '\n';

    line += "   min " + hertz(statistics.min(), frequency.decimals) + "  max "
            + hertz(statistics.max(), frequency.decimals) + "  mean "
            + hertz(statistics.mean(), frequency.decimals + 1) + "  ("
            + std::to_string(statistics.count()) + ")";
    const std::size_t length = line.size();
    if (length < m_shown)
        line.append(m_shown - length, ' ');
    m_shown = length;
    return '\r' + line;
}

std::string TextRows::end() const
{
    return m_shown > 0 ? "\n" : "";
}
