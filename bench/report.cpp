// SPDX-License-Identifier: MIT
// The benchmark's figures, grouped in sections, printed as a table and
// written as JSON.
#include "report.h"

#include <cstdio>
#include <ostream>

namespace {

constexpr std::size_t labelWidth = 62;

std::string fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string goalText(const Goal &goal)
{
    return (goal.kind == Goal::AtLeast ? ">= " : "<= ") + fixed(goal.bound, 2);
}

std::string padded(const std::string &text, std::size_t width)
{
    return text.size() >= width ? text + ' ' : text + std::string(width - text.size(), ' ');
}

std::string jsonString(const std::string &text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

} // namespace

void Report::section(std::string title)
{
    m_section = std::move(title);
}

void Report::add(Figure figure)
{
    m_entries.push_back({m_section, std::move(figure)});
}

void Report::note(std::string text)
{
    m_notes.push_back(std::move(text));
}

std::optional<double> Report::median(const std::string &key) const
{
    for (const auto &entry : m_entries) {
        if (entry.figure.key == key)
            return entry.figure.value.median;
    }
    return std::nullopt;
}

void Report::printTable(std::ostream &out) const
{
    std::string section;
    out << padded("figure", labelWidth) << padded("median", 14) << padded("spread (min .. max)", 26)
        << padded("runs", 6) << "goal\n";
    for (const auto &[entrySection, f] : m_entries) {
        if (entrySection != section) {
            section = entrySection;
            out << "-- " << section << '\n';
        }
        const auto &v = f.value;
        std::string goal;
        if (f.goal)
            goal = goalText(*f.goal) + (f.goal->metBy(v.median) ? "  met  " : "  MISSED  ");
        goal += f.remark;
        out << padded(f.label + " [" + f.unit + ']', labelWidth)
            << padded(fixed(v.median, f.decimals), 14)
            << padded(fixed(v.min, f.decimals) + " .. " + fixed(v.max, f.decimals), 26)
            << padded(std::to_string(v.runs), 6) << goal << '\n';
    }
    for (const auto &text : m_notes)
        out << "note: " << text << '\n';
}

void Report::writeJson(std::ostream &out) const
{
    out << "{\n  \"figures\": [";
    const char *separator = "\n";
    for (const auto &[section, f] : m_entries) {
        const auto &v = f.value;
        out << separator << "    {\"section\": " << jsonString(section)
            << ", \"key\": " << jsonString(f.key) << ", \"label\": " << jsonString(f.label)
            << ", \"unit\": " << jsonString(f.unit) << ", \"median\": " << fixed(v.median, 6)
            << ", \"min\": " << fixed(v.min, 6) << ", \"max\": " << fixed(v.max, 6)
            << ", \"runs\": " << v.runs;
        if (!f.remark.empty())
            out << ", \"remark\": " << jsonString(f.remark);
        if (f.goal)
            out << ", \"goal\": " << jsonString(goalText(*f.goal))
                << ", \"met\": " << (f.goal->metBy(v.median) ? "true" : "false");
        out << '}';
        separator = ",\n";
    }
    out << "\n  ],\n  \"notes\": [";
    separator = "\n";
    for (const auto &text : m_notes) {
        out << separator << "    " << jsonString(text);
        separator = ",\n";
    }
    out << "\n  ]\n}\n";
}
