// SPDX-License-Identifier: MIT
// RecordingPort: a fake of the port library for tests. It logs every call
// with its arguments and answers from scripts: OPENCOM results, DSR samples,
// the stopwatch's readings and, where offered, the count of DSR changes and
// the port's ceiling.
#pragma once

#include "module1.h"

#include <QList>
#include <QStringList>

#include <cstdint>
#include <functional>

class RecordingPort
{
public:
    // The fake the table's functions reach; one at a time.
    RecordingPort();
    ~RecordingPort();
    RecordingPort(const RecordingPort &) = delete;
    RecordingPort &operator=(const RecordingPort &) = delete;

    const Module1 &module() const { return m_module; }

    // Every call in order, as "OPENCOM COM2,1200,N,8,1", "TXD 1", "DSR", ...
    // Other fakes of a test may append their own events to it.
    QStringList log;
    // Results of the coming OPENCOM calls in order; 1 once they run out.
    QList<std::int16_t> openResults;
    // DSR's value for its n-th call since the last TIMEINIT, and TIMEREAD's
    // value for its n-th call since then. By default the line stays off and
    // the stopwatch counts 0, 1, 2, ... ms, one per reading.
    std::function<std::int16_t(int n)> dsr = [](int) { return std::int16_t(0); };
    std::function<std::int32_t(int n)> clock = [](int n) { return std::int32_t(n); };

    // The log entries that are port calls named `operation`.
    int count(const QString &operation) const;
    // DSR samples since the last TIMEINIT.
    int samples() const { return m_samples; }

    // Offers DSRCHANGES, answering its n-th call with changes(n).
    void offerDsrChanges(std::function<long long(int n)> changes);
    // Offers DSRCEILING, answering every call with hertz.
    void offerDsrCeiling(long long hertz);

private:
    static RecordingPort *current;
    static std::int16_t openCom(const char *settings);
    static void closeCom();
    static void txd(std::int16_t level);
    static void rts(std::int16_t level);
    static void dtr(std::int16_t level);
    static std::int16_t readDsr();
    static void timeInit();
    static std::int32_t timeRead();
    static void realTime(std::int16_t on);
    static long long dsrChanges();
    static long long dsrCeiling();

    Module1 m_module;
    int m_samples = 0;
    int m_reads = 0;
    std::function<long long(int n)> m_changes;
    int m_changeReads = 0;
    long long m_ceiling = -1;
};
