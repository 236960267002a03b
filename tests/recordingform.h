// SPDX-License-Identifier: MIT
// RecordingForm: a fake window for the meter logic. It keeps the elements'
// states and logs every change into a shared log, interleaved with port calls.
#pragma once

#include "formelements.h"

#include <QStringList>

#include <functional>
#include <optional>

class RecordingForm : public FormElements
{
public:
    explicit RecordingForm(QStringList &log) : m_log(log) {}

    // Runs when Option1 is selected, as the window's selection handler would.
    std::function<void()> onOption1Selected;
    // Runs while a failure message is shown, with its text.
    std::function<void(const QString &text)> onFailureShown;

    bool exit = false;
    bool option1Selected = false;
    // Unset until the meter first sets the lamp.
    std::optional<Lamp> lamp;
    QString readout;
    bool approximate = false;
    // The carrier the last reading was shown with; none after a text.
    std::optional<InfraredCarrier> carrier;
    std::chrono::milliseconds interval{0};
    bool timerActive = false;

    void setExitEnabled(bool enabled) override { exit = enabled; }
    void selectOption1() override;
    void showFailure(const QString &text) override;
    void setLamp(Lamp state) override;
    void setReadout(const QString &text) override;
    void setReading(const QString &text, const std::optional<InfraredCarrier> &carrier) override;
    void setApproximateReadout(const QString &text,
                               const std::optional<InfraredCarrier> &carrier) override;
    void setTimer1Interval(std::chrono::milliseconds value) override;
    void startTimer1() override;
    void stopTimer1() override;

private:
    QStringList &m_log;
};
