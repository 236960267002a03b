// SPDX-License-Identifier: MIT
// The open with the window's settings texts and lines, and the reason for a
// failure from the library where it offers PORTERROR.
#include "portsession.h"

#include "meterconstants.h"
#include "porttexts.h"

#include <cstdlib>

PortSession::PortSession(const Module1 &port, int number, const std::string &source)
    : m_port(port), m_name("COM" + std::to_string(number))
{
    const std::string variable = "PORT_" + m_name;
    if (!source.empty())
        setenv(variable.c_str(), source.c_str(), 1);
    // The library passes over an empty variable as over an unset one.
    const char *mapped = std::getenv(variable.c_str());
    m_mapping = mapped && *mapped ? mapped : Texts::Port::mappingNotFromEnvironment;

    if (m_port.OPENCOM(number == 1 ? Meter::com1Settings : Meter::com2Settings) == 0) {
        const char *reason = m_port.PORTERROR ? m_port.PORTERROR() : nullptr;
        m_failure = reason && *reason ? std::string(reason)
                                      : Texts::Port::countNotOpened(m_name, m_mapping);
        return;
    }
    m_port.TXD(Meter::lineOn);
    m_port.RTS(Meter::lineOn);
    m_port.DTR(Meter::lineOn);
}

PortSession::~PortSession()
{
    m_port.CLOSECOM();
}
