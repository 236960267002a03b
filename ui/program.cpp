// SPDX-License-Identifier: MIT
// Start-up order: signals are caught from before the port is first opened,
// so one that comes during start-up still ends the program through the
// window's unload; before that, nothing needs closing and they end it at once.
#include "program.h"

#include "mainform.h"
#include "messages.h"
#include "portlibrary.h"
#include "programstyle.h"
#include "signalcloser.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <cstdlib>

namespace {

// A built-in PNG, read by the PNG reader named outright: a reader left to
// find the format itself would first load every image format plugin there
// is (SVG, JPEG, ...) to ask each whether it reads PNG.
QPixmap builtInPng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// The icon from its built-in pictures, all PNGs, so that no SVG renderer is
// loaded at start-up.
QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 64, 128})
        icon.addPixmap(builtInPng(QStringLiteral(":/icons/tilvano-%1.png").arg(size)));
    return icon;
}

} // namespace

int runProgram(const std::vector<std::string> &libraryCandidates)
{
    QApplication::setStyle(new ProgramStyle);
    QApplication::setWindowIcon(programIcon());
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
