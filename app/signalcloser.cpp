// SPDX-License-Identifier: MIT
// The self-pipe: the handler only writes a byte; the event loop reads it,
// ends the open message boxes and closes the window on the user-interface
// thread.
#include "signalcloser.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end of the pipe; the handler may use nothing else.
volatile std::sig_atomic_t writeEnd = -1;

extern "C" void onSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

SignalCloser::SignalCloser(QObject *parent) : QObject(parent)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_readEnd = ends[0];
    writeEnd = ends[1];
    m_notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalCloser::drain);
    m_signals.emplace(onSignal);
}

SignalCloser::~SignalCloser()
{
    if (m_readEnd < 0)
        return;
    m_signals.reset();
    // The notifier goes before the descriptor it watches is closed.
    delete m_notifier;
    close(writeEnd);
    writeEnd = -1;
    close(m_readEnd);
}

void SignalCloser::watch(QWidget *window)
{
    m_window = window;
    if (m_caught)
        window->close();
}

void SignalCloser::drain()
{
    char bytes[16];
    while (read(m_readEnd, bytes, sizeof bytes) > 0) {
    }
    m_caught = true;
    // Innermost first; each box's exec() returns and the code that showed it
    // goes on to its end, as after OK.
    QWidget *ended = nullptr;
    while (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
        if (box == ended)
            break;
        box->done(QDialog::Rejected);
        ended = box;
    }
    if (m_window)
        m_window->close();
}
