// SPDX-License-Identifier: MIT
// SignalCloser: turns SIGTERM, SIGINT and SIGHUP into a close of the window,
// so the program ends through the window's unload like any other way out.
#pragma once

#include <QObject>

#include <csignal>
#include <iterator>

class QSocketNotifier;
class QWidget;

class SignalCloser : public QObject
{
    Q_OBJECT

public:
    // Catches the signals from now on; one that arrives before watch() waits.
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
    QWidget *m_window = nullptr;
    struct sigaction m_previous[std::size(caught)] = {};
};
