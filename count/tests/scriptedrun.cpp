// SPDX-License-Identifier: MIT
// The run's output through temporary files, and the terminal through
// posix_openpt.
#include "scriptedrun.h"

#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

QByteArray readAll(int fd)
{
    QByteArray all;
    char buffer[4096];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        all.append(buffer, qsizetype(got));
    return all;
}

Output run(ScriptedCounter &counter, RunSetup setup, StopFlag stop,
           int out)
{
    QTemporaryFile outFile, errFile;
    if (!outFile.open() || !errFile.open())
        qFatal("no temporary files");
    Output result;
    result.status = runGates(counter, setup, out >= 0 ? out : outFile.handle(), errFile.handle(), stop);
    if (out < 0)
        result.out = readAll(outFile.handle());
    result.err = readAll(errFile.handle());
    return result;
}

RunSetup setupFor(Options::Format format, std::int64_t count, const std::string &mapping)
{
    return RunSetup{"COM2", mapping, std::chrono::seconds(1), count, format};
}

PseudoTerminal::PseudoTerminal() : m_master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC))
{
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        return;
    const int terminal = open(ptsname(m_master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (terminal < 0 || tcgetattr(terminal, &raw) != 0)
        return;
    cfmakeraw(&raw);
    if (tcsetattr(terminal, TCSANOW, &raw) == 0)
        m_terminal = terminal;
}

PseudoTerminal::~PseudoTerminal()
{
    if (m_terminal >= 0)
        close(m_terminal);
    if (m_master >= 0)
        close(m_master);
}

bool PseudoTerminal::setColumns(unsigned short columns)
{
    winsize size{};
    size.ws_row = 24;
    size.ws_col = columns;
    return ioctl(m_terminal, TIOCSWINSZ, &size) == 0;
}

QByteArray PseudoTerminal::closeAndReadAll()
{
    close(m_terminal);
    m_terminal = -1;
    QByteArray shown;
    char buffer[1024];
    for (ssize_t got; (got = read(m_master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, qsizetype(got));
    return shown;
}
