// SPDX-License-Identifier: MIT
// VirtualDisplay: an X display of the test's own on Xvfb, where the real
// program runs with the xcb platform and xdotool acts as its user.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

class VirtualDisplay
{
public:
    // Starts Xvfb; isRunning() is false when Xvfb or xdotool is missing.
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    bool isRunning() const { return !m_display.isEmpty(); }
    // The system environment with DISPLAY and the xcb platform set.
    QProcessEnvironment environment() const;
    // Runs xdotool on the display; true when it succeeded.
    bool xdotool(const QStringList &arguments) const;
    // The id of the first visible window whose name matches the regular
    // expression, once there is one; empty when none came.
    QString windowNamed(const QString &pattern) const;
    // Clicks at the point of a top-level window's client area (below its menu
    // bar, whose height is what the window has over `clientHeight`).
    bool clickInClient(const QString &window, int clientHeight, int x, int y) const;

private:
    QProcess m_xvfb;
    QString m_xdotool;
    QString m_display;
};
