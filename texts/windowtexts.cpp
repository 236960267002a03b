// SPDX-License-Identifier: MIT
// The window's texts that are made of parts: the readings, and the Help and
// About messages, the only place the contact address is compiled in.
#include "windowtexts.h"

#include <cmath>
#include <cstdlib>

namespace Texts::Window {

namespace {

constexpr char contactAddress[] = TILVANO_CONTACT_ADDRESS;

// Whole and tenths with a decimal comma, "36,7"; no tenths where they are
// nought and `always` is not set.
std::string tenthsText(long tenths, bool always)
{
    const long whole = std::labs(tenths) / 10;
    const long tenth = std::labs(tenths) % 10;
    return std::to_string(whole) + (always || tenth != 0 ? ',' + std::to_string(tenth) : "");
}

} // namespace

std::string reading(std::int64_t count)
{
    return ' ' + readingDescription(count);
}

std::string approximateReading(std::int64_t count)
{
    return '~' + readingDescription(count);
}

std::string readingDescription(std::int64_t count)
{
    return std::to_string(count) + " Hz";
}

std::string approximateDescription(std::int64_t count)
{
    return "Približen odčitek: " + readingDescription(count);
}

std::string carrierNote(int carrierHertz, double deviationPercent, const char *fit)
{
    // The sign of the deviation as shown: a tenth rounded to nought has none.
    const long tenths = std::lround(deviationPercent * 10);
    const char *sign = tenths > 0 ? "+" : tenths < 0 ? "\u2212" : "";
    return "Najbližji standardni nosilec " + tenthsText(carrierHertz / 100, false) + " kHz, odmik "
            + sign + tenthsText(tenths, true) + " %: " + fit;
}

std::string dutyNote(long percent)
{
    return "Delovni cikel " + std::to_string(percent) + " %";
}

std::string describedWithNote(const std::string &description, const std::string &note)
{
    return description + ". " + note;
}

std::string toolTipWithNote(const std::string &toolTip, const std::string &note)
{
    return toolTip.empty() ? note : toolTip + '\n' + note;
}

std::string helpMessage()
{
    return std::string("Za vprašanja piši na: ") + contactAddress;
}

std::string aboutMessage()
{
    return std::string("Tilvano z uporabo štetja impulsov na vhodu COM porta.       \r\r"
                       "Avtor in podpora: ")
            + contactAddress;
}

} // namespace Texts::Window
