// SPDX-License-Identifier: MIT
// The two ports' texts and the open attempt with its report.
#include "comport.h"

namespace ComPort {

const char *settings(int number)
{
    return number == 1 ? com1Settings : com2Settings;
}

std::string name(int number)
{
    return "COM" + std::to_string(number);
}

std::string mappingVariable(int number)
{
    return "PORT_" + name(number);
}

bool open(const Module1 &port, int number, OpenReport &report)
{
    const bool opened = port.OPENCOM(settings(number)) != 0;
    report.afterOpen(number, opened);
    return opened;
}

void linesOn(const Module1 &port)
{
    port.TXD(lineOn);
    port.RTS(lineOn);
    port.DTR(lineOn);
}

} // namespace ComPort
