// SPDX-License-Identifier: MIT
// The open with the window's settings texts and lines, reported by the
// window's OpenReport.
#include "portsession.h"

#include "meterconstants.h"
#include "porttexts.h"

#include <cstdlib>

PortSession::PortSession(const Module1 &port, int number, const std::string &source,
                         const ReportLine &say)
    : m_port(port), m_name("COM" + std::to_string(number))
{
    const std::string variable = "PORT_" + m_name;
    if (!source.empty())
        setenv(variable.c_str(), source.c_str(), 1);
    // The library passes over an empty variable as over an unset one.
    const char *mapped = std::getenv(variable.c_str());
    m_mapping = mapped && *mapped ? mapped : Texts::Port::mappingNotFromEnvironment;

    const char *settings = number == 1 ? Meter::com1Settings : Meter::com2Settings;
    m_open = m_port.OPENCOM(settings) != 0;
    OpenReport(m_port, say).afterOpen(settings, m_open);
    if (!m_open)
        return;
    m_port.TXD(Meter::lineOn);
    m_port.RTS(Meter::lineOn);
    m_port.DTR(Meter::lineOn);
}

PortSession::~PortSession()
{
    m_port.CLOSECOM();
}
