// SPDX-License-Identifier: MIT
// PortSelection: opens COM2 or COM1 at start-up, the port the user picks, and
// closes the port when the window is unloaded.
#pragma once

#include "formelements.h"
#include "module1.h"

class PortSelection
{
public:
    PortSelection(const Module1 &port, FormElements &form) : m_port(port), m_form(form) {}

    // The load of the window, once, before it is first shown.
    void startUp();
    // The user (or start-up) selected Option1, or the user selected Option2.
    void pickCom1();
    void pickCom2();
    // The unload of the window.
    void shutDown();

private:
    void openAttempt(const char *settings);
    void pick(const char *settings, const QString &failure);
    void linesOn();

    const Module1 &m_port;
    FormElements &m_form;
};
