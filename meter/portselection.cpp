// SPDX-License-Identifier: MIT
// Opening and closing of the port; the outcome of the last open attempt is
// kept here and shown as the enabled state of the Exit command.
#include "portselection.h"

#include "meterconstants.h"
#include "windowtexts.h"

// Marks start-up or a pick as running, and closes the port when the last of
// them ends after a shutdown came meanwhile.
class PortSelection::Running
{
public:
    explicit Running(PortSelection &selection) : m_selection(selection) { ++m_selection.m_running; }
    ~Running()
    {
        if (--m_selection.m_running == 0 && m_selection.m_closeWhenDone) {
            m_selection.m_closeWhenDone = false;
            m_selection.m_port.CLOSECOM();
        }
    }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

private:
    PortSelection &m_selection;
};

void PortSelection::startUp()
{
    const Running running(*this);
    openAttempt(Meter::com2Settings);
    if (!m_portOpen) {
        openAttempt(Meter::com1Settings);
        m_form.selectOption1();
    }
    if (!m_portOpen)
        m_form.showFailure(QString::fromUtf8(Texts::Window::noPort));
    linesOn();
    m_form.setTimer1Interval(Meter::delay);
}

void PortSelection::pickCom1()
{
    pick(Meter::com1Settings, Texts::Window::com1Unreachable);
}

void PortSelection::pickCom2()
{
    pick(Meter::com2Settings, Texts::Window::com2Unreachable);
}

void PortSelection::shutDown()
{
    if (m_running > 0)
        m_closeWhenDone = true;
    else
        m_port.CLOSECOM();
}

void PortSelection::openAttempt(const char *settings)
{
    m_portOpen = m_port.OPENCOM(settings) != 0;
    m_form.setExitEnabled(m_portOpen);
    m_report.afterOpen(settings, m_portOpen);
}

void PortSelection::pick(const char *settings, const char *failure)
{
    const Running running(*this);
    openAttempt(settings);
    if (!m_portOpen)
        m_form.showFailure(QString::fromUtf8(failure));
    linesOn();
}

void PortSelection::linesOn()
{
    m_port.TXD(Meter::lineOn);
    m_port.RTS(Meter::lineOn);
    m_port.DTR(Meter::lineOn);
}
