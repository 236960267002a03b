// SPDX-License-Identifier: MIT
// Opening and closing of the port; the outcome of the last open attempt is
// kept only as the enabled state of the Exit command.
#include "portselection.h"

#include "meterconstants.h"

void PortSelection::startUp()
{
    openAttempt(Meter::com2Settings);
    if (!m_form.exitEnabled()) {
        openAttempt(Meter::com1Settings);
        m_form.selectOption1();
    }
    if (!m_form.exitEnabled())
        m_form.showFailure(Meter::noPort);
    linesOn();
    m_form.setTimer1Interval(Meter::delay);
}

void PortSelection::pickCom1()
{
    pick(Meter::com1Settings, Meter::com1Unreachable);
}

void PortSelection::pickCom2()
{
    pick(Meter::com2Settings, Meter::com2Unreachable);
}

void PortSelection::shutDown()
{
    m_port.CLOSECOM();
}

void PortSelection::openAttempt(const char *settings)
{
    m_form.setExitEnabled(m_port.OPENCOM(settings) != 0);
}

void PortSelection::pick(const char *settings, const QString &failure)
{
    openAttempt(settings);
    if (!m_form.exitEnabled())
        m_form.showFailure(failure);
    linesOn();
}

void PortSelection::linesOn()
{
    m_port.TXD(Meter::lineOn);
    m_port.RTS(Meter::lineOn);
    m_port.DTR(Meter::lineOn);
}
