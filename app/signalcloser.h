// SPDX-License-Identifier: MIT
// SignalCloser: turns SIGTERM, SIGINT and SIGHUP into the program's one way
// out: every open message box ends as if answered, and the window closes, so
// the program ends through the window's unload.
#pragma once

#include "caughtsignals.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>

class QSocketNotifier;

class SignalCloser : public QObject
{
    Q_OBJECT

public:
    // Catches the signals from now on, but those the program was started
    // with ignored; each is handled by whatever event loop runs then, the
    // one of a modal message box included. Needs the application object.
    explicit SignalCloser(QObject *parent = nullptr);
    ~SignalCloser() override;

    SignalCloser(const SignalCloser &) = delete;
    SignalCloser &operator=(const SignalCloser &) = delete;

    // From now on, a caught signal also closes the window; one caught
    // already closes it at once.
    void watch(QWidget *window);

    // A signal has been handled.
    bool caught() const { return m_caught; }

private:
    void drain();

    int m_readEnd = -1;
    QSocketNotifier *m_notifier = nullptr;
    // Null once the window is gone, so a late signal closes nothing.
    QPointer<QWidget> m_window;
    bool m_caught = false;
    // Caught once the pipe is ready for the handler.
    std::optional<CaughtSignals> m_signals;
};
