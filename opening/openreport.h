// SPDX-License-Identifier: MIT
// OpenReport: after each OPENCOM, says why it failed and passes on the
// library's warnings, one line each, through a function the program gives.
#pragma once

#include "module1.h"

#include <functional>
#include <set>
#include <string>

// Takes one line of English text, without its line end.
using ReportLine = std::function<void(const std::string &line)>;

class OpenReport
{
public:
    // With no function, nothing is reported and the library is not asked.
    OpenReport(const Module1 &port, ReportLine say) : m_port(port), m_say(std::move(say)) {}

    // Right after OPENCOM for COM`number` returned; `opened` when it returned
    // other than 0. A failure gets one line: PORTERROR's text where the
    // library has it and gives one, else the port's name, its source where
    // PORT_COMn sets it, and that the library does not say why; the same
    // line as the failure before is not repeated (start-up opens COM1 twice
    // in a row). Each line of PORTWARNINGS is passed on the first time it
    // comes, before the failure.
    void afterOpen(int number, bool opened);

private:
    std::string failureReason(int number) const;

    const Module1 &m_port;
    ReportLine m_say;
    std::set<std::string> m_warningsSeen;
    std::string m_lastFailure;
};
