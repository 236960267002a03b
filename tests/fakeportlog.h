// SPDX-License-Identifier: MIT
// The calls the stand-in libport.so (fakeport.c) appends to the file named
// by FAKEPORT_LOG, as the tests of tilvano and of tilvano-count read them:
// the steps of a start on COM2 and of a gate's opening, defined once.
#pragma once

#include <QString>
#include <QStringList>

namespace FakePortLog {

// COM2 opened and its lines put on.
inline const QStringList com2Started = {"OPENCOM COM2,1200,N,8,1", "TXD 1", "RTS 1", "DTR 1"};
// A gate's opening: the priority raised, the stopwatch started.
inline const QStringList gateOpened = {"REALTIME -1", "TIMEINIT", "REALTIME 0"};

// The calls logged so far in the file at `path`, one a line; none while
// there is no such file.
QStringList calls(const QString &path);

} // namespace FakePortLog
