// SPDX-License-Identifier: MIT
// Entry point of tilvano-count, the command-line counter beside the window.
#include "countprogram.h"
#include "portlibrary.h"
#include "programnames.h"
#include "standardstreams.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    // Before Qt opens descriptors of its own.
    prepareStandardStreams();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(Texts::countProgram));
    QCoreApplication::setApplicationVersion(QStringLiteral(TILVANO_VERSION));
    return runCountProgram(QCoreApplication::arguments(), PortLibrary::defaultCandidates());
}
