// SPDX-License-Identifier: MIT
// Before QApplication is made: whether there is a display to open the window
// on, and an exit instead of Qt's abort when its platform cannot start.
#pragma once

#include <QtGlobal>

// True when DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM is set, or the
// command line chose a platform or a display.
bool windowSystemNamed(bool chosenOnCommandLine);

// While it lives, a fatal error of Qt's, such as a platform plugin that
// cannot start, ends the program with exit status 1 after Qt's message,
// instead of an abort.
class ExitOnQtFatal
{
public:
    ExitOnQtFatal();
    ~ExitOnQtFatal();
    ExitOnQtFatal(const ExitOnQtFatal &) = delete;
    ExitOnQtFatal &operator=(const ExitOnQtFatal &) = delete;
};
