// SPDX-License-Identifier: MIT
// TextRows: readings for people. On a terminal one line, rewritten after
// every gate, with the running minimum, maximum and mean; elsewhere a line
// per reading.
#pragma once

#include "rows.h"

class TextRows : public Rows
{
public:
    explicit TextRows(bool live) : m_live(live) {}

    std::string row(const Record &record, const Statistics &statistics) override;
    std::string end() const override;

private:
    bool m_live;
    // Length of the live line last written, so a shorter one blanks it out.
    std::size_t m_shown = 0;
};
