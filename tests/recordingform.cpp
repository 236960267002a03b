// SPDX-License-Identifier: MIT
// The fake window's log entries: "select Option1", "message ...", "lamp pending",
// "lamp idle", "readout ...", "approximate readout ...", "interval ...",
// "Timer1 start", "Timer1 stop".
#include "recordingform.h"

void RecordingForm::selectOption1()
{
    m_log << QStringLiteral("select Option1");
    option1Selected = true;
    if (onOption1Selected)
        onOption1Selected();
}

void RecordingForm::showFailure(const QString &text)
{
    m_log << QStringLiteral("message ") + text;
    if (onFailureShown)
        onFailureShown(text);
}

void RecordingForm::setLamp(Lamp state)
{
    m_log << (state == Lamp::Pending ? QStringLiteral("lamp pending") : QStringLiteral("lamp idle"));
    lamp = state;
}

void RecordingForm::setReadout(const QString &text)
{
    setReading(text, std::nullopt);
}

void RecordingForm::setReading(const QString &text, const std::optional<InfraredCarrier> &shown)
{
    m_log << QStringLiteral("readout ") + text;
    readout = text;
    approximate = false;
    carrier = shown;
}

void RecordingForm::setApproximateReadout(const QString &text,
                                          const std::optional<InfraredCarrier> &shown)
{
    m_log << QStringLiteral("approximate readout ") + text;
    readout = text;
    approximate = true;
    carrier = shown;
}

void RecordingForm::setTimer1Interval(std::chrono::milliseconds value)
{
    m_log << QStringLiteral("interval %1").arg(value.count());
    interval = value;
}

void RecordingForm::startTimer1()
{
    m_log << QStringLiteral("Timer1 start");
    timerActive = true;
}

void RecordingForm::stopTimer1()
{
    m_log << QStringLiteral("Timer1 stop");
    timerActive = false;
}
