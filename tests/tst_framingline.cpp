// SPDX-License-Identifier: MIT
// The scripted receive line against the facts it models: inside the window a
// whole character a period, with the zeros of its low phase; above it one
// for every ceil(9.56 bits / period) periods, still whole; below it 0x00s;
// packets of at most 62 characters at least every millisecond while they
// come; and a change of rate dropping what was received.
#include "framingline.h"

#include <QtTest>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

struct Heard
{
    QList<unsigned char> characters;
    QList<qint64> batchSizes;
    QList<qint64> batchTimes;
};

// What the line hands over in the stretch after setting `baud`.
Heard listen(FramingLine &line, FakeGateClock &clock, long long baud, GateClock::Time length)
{
    line.rate(baud);
    const GateClock::Time until = clock.time + length;
    Heard heard;
    unsigned char bytes[64];
    while (clock.time < until) {
        std::int64_t at = 0;
        const long long taken = line.read(bytes, sizeof bytes, until.count(), &at);
        for (long long i = 0; i < taken; ++i)
            heard.characters << bytes[i];
        if (taken > 0) {
            heard.batchSizes << taken;
            heard.batchTimes << at;
        }
    }
    return heard;
}

} // namespace

class tst_FramingLine : public QObject
{
    Q_OBJECT

private slots:
    void characters_data();
    void characters();
    void packets();
    void rateChangeDrops();
};

void tst_FramingLine::characters_data()
{
    QTest::addColumn<double>("hertz");
    QTest::addColumn<double>("duty");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<long long>("baud");
    // Characters in 100 ms, and what each is.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("character");

    // 12.6 bits a period, low 6.3 of them: bits 0 to 4 sampled low.
    QTest::newRow("inside, 50 %") << 38000.0 << 50.0 << true << 480000LL << 3800 << 0xE0;
    // Low for the signal's 33 % high time (4.2 bits) on RS-232, for its 67 %
    // low time (8.4 bits) on TTL.
    QTest::newRow("inside, RS-232 33 %") << 38000.0 << 33.0 << true << 480000LL << 3800 << 0xF8;
    QTest::newRow("inside, TTL 33 %") << 38000.0 << 33.0 << false << 480000LL << 3800 << 0x80;
    // 9.3 bits a period: every other fall comes while a frame is received.
    QTest::newRow("above, half the periods") << 62000.0 << 50.0 << true << 576000LL << 3100
                                             << 0xF0;
    // 4.6 bits a period at 288 kBd: one frame in three periods, the line
    // low again at bits 4 and 5.
    QTest::newRow("above, a third, broken") << 62000.0 << 50.0 << true << 288000LL << 2067
                                            << 0xCE;
    // 39 bits low at 3 MBd: low through all data bits.
    QTest::newRow("below, 0x00 a period") << 38000.0 << 50.0 << true << 3000000LL << 3800 << 0;
}

void tst_FramingLine::characters()
{
    QFETCH(double, hertz);
    QFETCH(double, duty);
    QFETCH(bool, inverted);
    QFETCH(long long, baud);
    QFETCH(int, count);
    QFETCH(int, character);

    FakeGateClock clock;
    FramingLine line(clock, {hertz, duty, inverted}, ftdiRates());
    const Heard heard = listen(line, clock, baud, 100ms);

    // Less those still in the adapter at the end, a packet at most.
    const qsizetype waiting = count - heard.characters.size();
    QVERIFY2(waiting >= -1 && waiting <= 62, QByteArray::number(heard.characters.size()));
    for (const unsigned char received : heard.characters)
        QCOMPARE(int(received), character);
}

// At 38 kHz a packet each millisecond, of 38 characters; at 100 kHz one each
// 62 characters; each within the jitter after the last of its characters.
void tst_FramingLine::packets()
{
    for (const double hertz : {38000.0, 100000.0}) {
        FakeGateClock clock;
        FramingLine line(clock, {hertz, 50, true}, ftdiRates(), 300us);
        const Heard heard = listen(line, clock, 3000000, 200ms);
        QVERIFY(!heard.batchSizes.isEmpty());
        for (const qint64 size : heard.batchSizes)
            QVERIFY2(size <= 62, QByteArray::number(size));
        for (qsizetype i = 1; i < heard.batchTimes.size(); ++i) {
            const qint64 apart = heard.batchTimes[i] - heard.batchTimes[i - 1];
            QVERIFY2(apart >= 0 && apart <= (1000 + 300) * 1000, QByteArray::number(apart));
        }
        if (hertz > 62000)
            QCOMPARE(heard.batchSizes.count(62), heard.batchSizes.size());
    }
}

// Nothing received before a change of rate comes after it; the rate asked
// for nothing is the one set.
void tst_FramingLine::rateChangeDrops()
{
    FakeGateClock clock;
    FramingLine line(clock, {38000, 50, true}, ftdiRates(), 5000us);
    line.rate(3000000);
    clock.time += 50ms;
    QCOMPARE(line.rate(480000), 480000LL);
    QCOMPARE(line.rate(0), 480000LL);
    unsigned char byte = 0;
    std::int64_t at = 0;
    QVERIFY(line.read(&byte, 1, (clock.time + 10ms).count(), &at) > 0);
    QVERIFY(at > (50ms).count());
    QCOMPARE(int(byte), 0xE0);
}

QTEST_APPLESS_MAIN(tst_FramingLine)
#include "tst_framingline.moc"
