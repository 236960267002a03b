// SPDX-License-Identifier: MIT
// The window's texts that are made of parts: the readings, and the Help and
// About messages, the only place the contact address is compiled in.
#include "windowtexts.h"

namespace Texts::Window {

namespace {

constexpr char contactAddress[] = TILVANO_CONTACT_ADDRESS;

} // namespace

std::string reading(std::int64_t count)
{
    return ' ' + std::to_string(count) + " Hz";
}

std::string approximateReading(std::int64_t count)
{
    return '~' + std::to_string(count) + " Hz";
}

std::string approximateDescription(const std::string &shown)
{
    return "Približen odčitek: " + shown;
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
