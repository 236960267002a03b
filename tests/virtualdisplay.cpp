// SPDX-License-Identifier: MIT
// Xvfb picks a free display number itself and prints it (-displayfd 1).
#include "virtualdisplay.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStandardPaths>

VirtualDisplay::VirtualDisplay()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb.isEmpty() || m_xdotool.isEmpty())
        return;
    m_xvfb.start(xvfb, {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    if (!m_xvfb.waitForStarted())
        return;
    const QDeadlineTimer deadline(20000);
    while (!m_xvfb.canReadLine() && m_xvfb.state() == QProcess::Running && !deadline.hasExpired())
        m_xvfb.waitForReadyRead(100);
    if (m_xvfb.canReadLine())
        m_display = QStringLiteral(":") + QString::fromLatin1(m_xvfb.readLine().trimmed());
}

VirtualDisplay::~VirtualDisplay()
{
    m_xvfb.terminate();
    m_xvfb.waitForFinished();
}

QProcessEnvironment VirtualDisplay::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

namespace {

// Runs xdotool and returns its output, or a null string when it failed.
QString run(const QString &xdotool, const QProcessEnvironment &environment,
            const QStringList &arguments)
{
    QProcess user;
    user.setProcessEnvironment(environment);
    user.start(xdotool, arguments);
    const bool succeeded = user.waitForFinished(30000) && user.exitStatus() == QProcess::NormalExit
            && user.exitCode() == 0;
    return succeeded ? QString::fromLatin1(user.readAllStandardOutput()) + QLatin1Char('\n')
                     : QString();
}

} // namespace

bool VirtualDisplay::xdotool(const QStringList &arguments) const
{
    return !run(m_xdotool, environment(), arguments).isNull();
}

QString VirtualDisplay::windowNamed(const QString &pattern) const
{
    const QString found =
            run(m_xdotool, environment(), {"search", "--sync", "--onlyvisible", "--name", pattern});
    return found.section(QLatin1Char('\n'), 0, 0).trimmed();
}

bool VirtualDisplay::clickInClient(const QString &window, int clientHeight, int x, int y) const
{
    static const QRegularExpression height(QStringLiteral("HEIGHT=(\\d+)"));
    const QRegularExpressionMatch match =
            height.match(run(m_xdotool, environment(), {"getwindowgeometry", "--shell", window}));
    if (!match.hasMatch())
        return false;
    const int top = match.captured(1).toInt() - clientHeight;
    return xdotool({"mousemove", "--window", window, QString::number(x), QString::number(top + y),
                    "click", "1"});
}
