// SPDX-License-Identifier: MIT
// The fatal message is passed on to the handler that was there before, which
// writes it, and the program then exits at once: nothing has been acquired
// yet that would need releasing.
#include "windowsystem.h"

#include <QtGlobal>

#include <cstdlib>
#include <unistd.h>

namespace {

QtMessageHandler previousHandler = nullptr;

void exitOnFatal(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    previousHandler(type, context, message);
    if (type == QtFatalMsg)
        _exit(EXIT_FAILURE);
}

} // namespace

bool windowSystemNamed(bool chosenOnCommandLine)
{
    return chosenOnCommandLine || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

ExitOnQtFatal::ExitOnQtFatal()
{
    previousHandler = qInstallMessageHandler(exitOnFatal);
}

ExitOnQtFatal::~ExitOnQtFatal()
{
    qInstallMessageHandler(previousHandler);
}
