// SPDX-License-Identifier: MIT
// Numbers through std::to_chars, which ignores the locale Qt sets up: a
// decimal comma would break every CSV and JSON row.
#include "record.h"

#include <charconv>
#include <ctime>

std::string utcText(std::chrono::system_clock::time_point time)
{
    const auto milliseconds =
            std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    const int fraction = static_cast<int>(milliseconds % 1000);
    return std::string(text, length) + '.' + char('0' + fraction / 100)
            + char('0' + fraction / 10 % 10) + char('0' + fraction % 10) + 'Z';
}

std::string hertzText(const Frequency &frequency)
{
    return fixedText(frequency.hertz, frequency.decimals);
}

std::string fixedText(double value, int decimals)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                   decimals);
    return std::string(text, end.ptr);
}

std::string shortestText(double value)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

std::string roughText(double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 2);
    return std::string(text, end.ptr);
}

std::string readingText(const Frequency &frequency)
{
    std::string text = hertzText(frequency) + " Hz";
    double lastDigit = 1;
    for (int i = 0; i < frequency.decimals; ++i)
        lastDigit /= 10;
    if (frequency.resolution >= 2 * lastDigit)
        text += " (steps of " + roughText(frequency.resolution) + " Hz)";
    return text;
}
