// SPDX-License-Identifier: MIT
// The start-up cases that the port selection's and the window's tests both
// run: what the opens give, and what start-up shows and leaves behind.
#pragma once

#include <QList>
#include <QStringList>

#include <cstdint>

struct StartUpRow
{
    const char *name;
    // The results of the OPENCOM calls in order.
    QList<std::int16_t> openResults;
    // The messages shown, in order.
    QStringList messages;
    // The port's calls and the window's entries in order, as a RecordingPort
    // and a RecordingForm sharing one log write them.
    QStringList log;
    bool exitEnabled;
    bool option1Selected;
};

const QList<StartUpRow> &startUpRows();
