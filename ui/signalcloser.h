// SPDX-License-Identifier: MIT
// SignalCloser: turns SIGTERM, SIGINT and SIGHUP into a close of the window,
// so the program ends through the window's unload like any other way out.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <csignal>
#include <iterator>

class QSocketNotifier;

class SignalCloser : public QObject
{
    Q_OBJECT

public:
    // Catches the signals from now on, but those the program was started
    // with ignored; one that arrives before watch() waits.
    explicit SignalCloser(QObject *parent = nullptr);
    ~SignalCloser() override;

    SignalCloser(const SignalCloser &) = delete;
    SignalCloser &operator=(const SignalCloser &) = delete;

    // From now on, a caught signal closes the window.
    void watch(QWidget *window);

private:
    static constexpr int caught[] = {SIGTERM, SIGINT, SIGHUP};

    void drain();

    int m_readEnd = -1;
    QSocketNotifier *m_notifier = nullptr;
    // Null once the window is gone, so a late signal closes nothing.
    QPointer<QWidget> m_window;
    struct sigaction m_previous[std::size(caught)] = {};
};
