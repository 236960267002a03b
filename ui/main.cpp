// SPDX-License-Identifier: MIT
// Entry point of the tilvano program.
#include "portlibrary.h"
#include "program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return runProgram(PortLibrary::defaultCandidates());
}
