// SPDX-License-Identifier: MIT
// The frame gate on the port library's own model of USB serial adapters, in
// simulated time: across the infrared carriers, three duties, both
// polarities and every modelled chip, no plain reading is off by more than
// 1 Hz and every other one says why; signals outside every chip's rates are
// reported, not read; without host jitter the readings are plain, and so
// are those that two of the chip's rates frame.
#include "gate.h"
#include "modelledadapter.h"

#include <QtTest>

#include <cmath>
#include <cstdlib>

Q_DECLARE_METATYPE(GateDoubt)

namespace {

const QList<int> carriers{30000, 33000, 36000, 36700, 38000, 40000, 56000};
const QList<int> duties{33, 50, 67};
const QList<QByteArray> chips{"ftdi", "cp2102", "ch341"};
const QList<QByteArray> polarities{"", ",ttl"};

QByteArray mapping(int hertz, int duty, const QByteArray &chip, const QByteArray &polarity,
                   const QByteArray &more)
{
    return "sim:" + QByteArray::number(hertz) + "," + QByteArray::number(duty) + ",rxd,chip="
         + chip + polarity + more;
}

struct Tally
{
    int gates = 0;
    int plain = 0;
};

// One gate of a second on the mapping's adapter; fails the test on a plain
// reading more than 1 Hz off, or a doubtful one without its reason.
GateResult checkedGate(const QByteArray &source, int hertz, Tally &tally,
                       std::chrono::milliseconds length = Meter::gateLength)
{
    ModelledAdapter adapter(source.toStdString());
    if (!adapter.isValid())
        qFatal("%s: %s", source.constData(), adapter.error().c_str());
    GateRequest request;
    request.length = length;
    const GateResult result = runGate(adapter.port(), adapter.clock(), request);
    ++tally.gates;
    const std::int64_t expected = hertz * length.count() / 1000;
    if (!result.doubtful()) {
        ++tally.plain;
        if (std::abs(result.reading - expected) > length.count() / 1000)
            qFatal("%s read %lld Hz plain", source.constData(), (long long)result.reading);
        if (result.counting != GateCounting::Frames)
            qFatal("%s was not counted in frames", source.constData());
    } else if (doubtReason(result).empty()) {
        qFatal("%s doubtful without a reason", source.constData());
    }
    return result;
}

} // namespace

class tst_FrameModel : public QObject
{
    Q_OBJECT

private slots:
    void noPlainReadingIsWrong_data();
    void noPlainReadingIsWrong();
    void withoutJitterReadingsArePlain_data();
    void withoutJitterReadingsArePlain();
    void twoFramingRatesConfirm_data();
    void twoFramingRatesConfirm();
    void outsideEveryRate_data();
    void outsideEveryRate();
};

void tst_FrameModel::noPlainReadingIsWrong_data()
{
    QTest::addColumn<QByteArray>("chip");
    for (const QByteArray &chip : chips)
        QTest::newRow(chip.constData()) << chip;
}

// Eight seeds of every carrier, duty and polarity on the chip, at the
// model's default host jitter of up to 0.3 ms.
void tst_FrameModel::noPlainReadingIsWrong()
{
    QFETCH(QByteArray, chip);
    Tally tally;
    for (int hertz : carriers)
        for (int duty : duties)
            for (const QByteArray &polarity : polarities)
                for (int seed = 1; seed <= 8; ++seed)
                    checkedGate(mapping(hertz, duty, chip, polarity,
                                        ",seed=" + QByteArray::number(seed)),
                                hertz, tally);
    qInfo("%s: %d of %d gates plain", chip.constData(), tally.plain, tally.gates);
    QCOMPARE(tally.gates, int(carriers.size() * duties.size() * polarities.size() * 8));
}

void tst_FrameModel::withoutJitterReadingsArePlain_data()
{
    QTest::addColumn<QByteArray>("chip");
    QTest::addColumn<int>("hertz");
    for (int hertz : carriers)
        QTest::addRow("ftdi %d Hz", hertz) << QByteArray("ftdi") << hertz;
}

// With packets of 62 bytes that reach the program on their USB frame, at
// 50 % duty, the fit earns the reading at every carrier. (The CH341's packets
// of 32 bytes leave some carriers just short of it even so.)
void tst_FrameModel::withoutJitterReadingsArePlain()
{
    QFETCH(QByteArray, chip);
    QFETCH(int, hertz);
    Tally tally;
    for (const QByteArray &polarity : polarities) {
        const GateResult result =
                checkedGate(mapping(hertz, 50, chip, polarity, ",jitter=0"), hertz, tally);
        QVERIFY2(!result.doubtful(), doubtReason(result).c_str());
        QCOMPARE(result.reading, std::int64_t(hertz));
    }
}

void tst_FrameModel::twoFramingRatesConfirm_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("hertz");
    QTest::addColumn<int>("seconds");
    // The CP2102's second rate that frames these lies on the narrower side
    // of the counting rate, or a trial found it whole with a count not yet
    // sure, which a short trial of a late host leaves unsure again.
    QTest::newRow("33 kHz 50 %") << QByteArray("sim:33000,50,rxd,chip=cp2102,jitter=0") << 33000
                                 << 1;
    QTest::newRow("33 kHz 67 % ttl")
            << QByteArray("sim:33000,67,rxd,chip=cp2102,ttl,jitter=0") << 33000 << 1;
    QTest::newRow("33 kHz 50 % for 10 s, host jitter")
            << QByteArray("sim:33000,50,rxd,chip=cp2102,seed=1") << 33000 << 10;
    QTest::newRow("30 kHz 50 % for 10 s, host jitter")
            << QByteArray("sim:30000,50,rxd,chip=cp2102,seed=1") << 30000 << 10;
    QTest::newRow("30 kHz 33 % for 10 s, host jitter")
            << QByteArray("sim:30000,33,rxd,chip=cp2102,seed=1") << 30000 << 10;
}

// A count sure at one of the chip's rates that frame the signal, and sure
// again at another, is a plain reading.
void tst_FrameModel::twoFramingRatesConfirm()
{
    QFETCH(QByteArray, source);
    QFETCH(int, hertz);
    QFETCH(int, seconds);
    Tally tally;
    const GateResult result = checkedGate(source, hertz, tally, std::chrono::seconds(seconds));
    QVERIFY2(!result.doubtful(), doubtReason(result).c_str());
    QCOMPARE(result.reading, std::int64_t(hertz) * seconds);
}

void tst_FrameModel::outsideEveryRate_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<GateDoubt>("doubt");
    QTest::newRow("400 kHz on ftdi") << QByteArray("sim:400000,50,rxd") << GateDoubt::AboveRates;
    QTest::newRow("150 kHz on cp2102")
            << QByteArray("sim:150000,50,rxd,chip=cp2102") << GateDoubt::AboveRates;
}

void tst_FrameModel::outsideEveryRate()
{
    QFETCH(QByteArray, source);
    QFETCH(GateDoubt, doubt);
    ModelledAdapter adapter(source.toStdString());
    QVERIFY2(adapter.isValid(), adapter.error().c_str());
    const GateResult result = runGate(adapter.port(), adapter.clock());
    QCOMPARE(result.doubt, doubt);
    QVERIFY(!result.frames);
}

QTEST_APPLESS_MAIN(tst_FrameModel)
#include "tst_framemodel.moc"
