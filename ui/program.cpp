// SPDX-License-Identifier: MIT
// Start-up order: signals are caught from before the port is first opened,
// so one that comes during start-up still ends the program through the
// window's unload; before that, nothing needs closing and they end it at once.
#include "program.h"

#include "mainform.h"
#include "messages.h"
#include "portlibrary.h"
#include "signalcloser.h"

#include <QApplication>
#include <QIcon>

#include <cstdlib>

int runProgram(const std::vector<std::string> &libraryCandidates)
{
    QIcon icon(QStringLiteral(":/icons/tilvano.svg"));
    icon.addFile(QStringLiteral(":/icons/tilvano-32.png"), QSize(32, 32));
    QApplication::setWindowIcon(icon);
    const PortLibrary library(libraryCandidates);
    if (!library.isLoaded()) {
        showFailureMessage(nullptr, QString::fromStdString(library.error()));
        return EXIT_FAILURE;
    }
    SignalCloser closer;
    MainForm form(library.module());
    form.load();
    form.centreOnScreen();
    form.show();
    closer.watch(&form);
    return QApplication::exec();
}
