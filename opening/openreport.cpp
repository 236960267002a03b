// SPDX-License-Identifier: MIT
// The library's texts are valid only until its next call, so each is copied
// before the next one is asked for.
#include "openreport.h"

#include "comport.h"
#include "porttexts.h"

#include <cstdlib>
#include <sstream>

void OpenReport::afterOpen(int number, bool opened)
{
    if (!m_say)
        return;
    const std::string reason = opened ? std::string() : failureReason(number);
    const char *warningText = m_port.PORTWARNINGS ? m_port.PORTWARNINGS() : nullptr;
    std::istringstream warnings(warningText ? warningText : "");
    for (std::string line; std::getline(warnings, line);) {
        if (!line.empty() && m_warningsSeen.insert(line).second)
            m_say(line);
    }
    if (!opened && reason != m_lastFailure)
        m_say(reason);
    m_lastFailure = reason;
}

std::string OpenReport::failureReason(int number) const
{
    const char *text = m_port.PORTERROR ? m_port.PORTERROR() : nullptr;
    if (text && *text)
        return text;
    // The environment variable is the one mapping that comes before any
    // other, so where it is set the program knows the source; a mapping from
    // the ports file or the default is the library's to tell.
    const std::string variable = ComPort::mappingVariable(number);
    const char *source = std::getenv(variable.c_str());
    return Texts::Port::notOpened(ComPort::name(number), variable, source ? source : "");
}
