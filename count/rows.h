// SPDX-License-Identifier: MIT
// Rows: the texts written to standard output around and for each reading,
// in the form the command line chose.
#pragma once

#include "options.h"
#include "record.h"
#include "statistics.h"

#include <memory>
#include <string>

class Rows
{
public:
    virtual ~Rows() = default;

    // Before the first reading (a CSV header).
    virtual std::string begin() const { return {}; }
    // One reading; `statistics` already holds it.
    virtual std::string row(const Record &record, const Statistics &statistics) = 0;
    // After the last reading, so that what follows starts on a line of its own.
    virtual std::string end() const { return {}; }
};

// `out`: where the rows go; on a terminal text is one live line.
std::unique_ptr<Rows> makeRows(Options::Format format, int out);
