// SPDX-License-Identifier: MIT
// The infrared receivers' band: the ends of 25 kHz to 60 kHz, the nearest
// standard carrier and the ties between two, the deviation, and the fit on
// and just past +-2 % and +-5 %.
#include "infraredband.h"

#include <QtTest>

Q_DECLARE_METATYPE(CarrierFit)

class tst_InfraredBand : public QObject
{
    Q_OBJECT

private slots:
    void carrier_data();
    void carrier();
};

void tst_InfraredBand::carrier_data()
{
    QTest::addColumn<double>("reading");
    // 0: none, the reading lies outside the band.
    QTest::addColumn<int>("carrier");
    // To three decimals.
    QTest::addColumn<double>("deviation");
    QTest::addColumn<CarrierFit>("fit");

    const auto none = [](const char *name, double reading) {
        QTest::newRow(name) << reading << 0 << 0.0 << CarrierFit::Outside;
    };
    none("555 Hz", 555);
    none("just below 25 kHz", 24999.9);
    none("just above 60 kHz", 60000.1);
    none("far above", 1e6);

    QTest::newRow("25 kHz, lowest in the band") << 25000.0 << 30000 << -16.667
                                                << CarrierFit::Outside;
    QTest::newRow("60 kHz, highest in the band") << 60000.0 << 56000 << 7.143
                                                 << CarrierFit::Outside;
    QTest::newRow("38123 Hz") << 38123.0 << 38000 << 0.324 << CarrierFit::Full;
    QTest::newRow("right on 40 kHz") << 40000.0 << 40000 << 0.0 << CarrierFit::Full;
    QTest::newRow("a fraction of a hertz") << 36700.25 << 36700 << 0.001 << CarrierFit::Full;

    // 36 kHz and 36.7 kHz lie 1.9 % apart: both fit, the nearer is named.
    QTest::newRow("36.2 kHz: 36") << 36200.0 << 36000 << 0.556 << CarrierFit::Full;
    QTest::newRow("36349 Hz: 36") << 36349.0 << 36000 << 0.969 << CarrierFit::Full;
    QTest::newRow("36351 Hz: 36.7") << 36351.0 << 36700 << -0.951 << CarrierFit::Full;
    QTest::newRow("36.5 kHz: 36.7") << 36500.0 << 36700 << -0.545 << CarrierFit::Full;

    // Halfway between two the higher is named: the reading lies closer to it
    // in percent.
    QTest::newRow("tie 30/33 kHz") << 31500.0 << 33000 << -4.545 << CarrierFit::Reduced;
    QTest::newRow("just below the tie 30/33 kHz") << 31499.0 << 30000 << 4.997
                                                  << CarrierFit::Reduced;
    QTest::newRow("tie 36/36.7 kHz") << 36350.0 << 36700 << -0.954 << CarrierFit::Full;
    QTest::newRow("tie 36.7/38 kHz") << 37350.0 << 38000 << -1.711 << CarrierFit::Full;
    QTest::newRow("tie 38/40 kHz") << 39000.0 << 40000 << -2.5 << CarrierFit::Reduced;
    QTest::newRow("tie 40/56 kHz") << 48000.0 << 56000 << -14.286 << CarrierFit::Outside;

    // +-2 % and +-5 % belong to the better fit; a hertz further, the next.
    QTest::newRow("30 kHz -2 %") << 29400.0 << 30000 << -2.0 << CarrierFit::Full;
    QTest::newRow("30 kHz -2 % and 1 Hz") << 29399.0 << 30000 << -2.003 << CarrierFit::Reduced;
    QTest::newRow("30 kHz +2 %") << 30600.0 << 30000 << 2.0 << CarrierFit::Full;
    QTest::newRow("30 kHz +2 % and 1 Hz") << 30601.0 << 30000 << 2.003 << CarrierFit::Reduced;
    QTest::newRow("38 kHz +2 %") << 38760.0 << 38000 << 2.0 << CarrierFit::Full;
    QTest::newRow("38 kHz +2 % and 1 Hz") << 38761.0 << 38000 << 2.003 << CarrierFit::Reduced;
    QTest::newRow("30 kHz -5 %") << 28500.0 << 30000 << -5.0 << CarrierFit::Reduced;
    QTest::newRow("30 kHz -5 % and 1 Hz") << 28499.0 << 30000 << -5.003 << CarrierFit::Outside;
    QTest::newRow("56 kHz -5 %") << 53200.0 << 56000 << -5.0 << CarrierFit::Reduced;
    QTest::newRow("56 kHz -5 % and 1 Hz") << 53199.0 << 56000 << -5.002 << CarrierFit::Outside;
    QTest::newRow("56 kHz +5 %") << 58800.0 << 56000 << 5.0 << CarrierFit::Reduced;
    QTest::newRow("56 kHz +5 % and 1 Hz") << 58801.0 << 56000 << 5.002 << CarrierFit::Outside;
}

void tst_InfraredBand::carrier()
{
    QFETCH(double, reading);
    QFETCH(int, carrier);
    QFETCH(double, deviation);
    QFETCH(CarrierFit, fit);

    const std::optional<InfraredCarrier> found = infraredCarrier(reading);

    QCOMPARE(found.has_value(), carrier != 0);
    if (!found)
        return;
    QCOMPARE(found->hertz, carrier);
    QVERIFY2(qAbs(found->deviationPercent - deviation) < 0.0005,
             qPrintable(QString::number(found->deviationPercent, 'f', 6)));
    QCOMPARE(found->fit, fit);
}

QTEST_APPLESS_MAIN(tst_InfraredBand)
#include "tst_infraredband.moc"
