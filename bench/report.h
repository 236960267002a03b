// SPDX-License-Identifier: MIT
// The benchmark's figures, grouped in sections, printed as a table and
// written as JSON.
#pragma once

#include "stats.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

struct Goal
{
    enum Kind { AtLeast, AtMost };
    Kind kind = AtLeast;
    double bound = 0;

    bool metBy(double value) const { return kind == AtLeast ? value >= bound : value <= bound; }
};

struct Figure
{
    std::string key;   // name in the JSON output
    std::string label; // name in the table
    std::string unit;
    Spread value;
    int decimals = 2;
    std::optional<Goal> goal;
    std::string remark; // shown after the goal, e.g. how many gates were exact
};

class Report
{
public:
    void section(std::string title);
    void add(Figure figure);
    void note(std::string text);

    // The median of the figure with this key, if it was measured.
    std::optional<double> median(const std::string &key) const;

    void printTable(std::ostream &out) const;
    void writeJson(std::ostream &out) const;

private:
    struct Entry
    {
        std::string section;
        Figure figure;
    };
    std::string m_section;
    std::vector<Entry> m_entries;
    std::vector<std::string> m_notes;
};
