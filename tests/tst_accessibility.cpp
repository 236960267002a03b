// SPDX-License-Identifier: MIT
// What assistive technology reads through QAccessible: Slovenian names and
// descriptions of the button, the options, the readout and the lamp, the
// lamp's state and the reading, sound or approximate.
#include "fakegateclock.h"
#include "mainform.h"
#include "recordingport.h"

#include <QtTest>
#include <QtWidgets>

class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void described_data();
    void described();
    void stateAndReading_data();
    void stateAndReading();

private:
    static QString read(QWidget *widget, QAccessible::Text text);
};

void tst_Accessibility::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

QString tst_Accessibility::read(QWidget *widget, QAccessible::Text text)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(text) : QStringLiteral("(not accessible)");
}

void tst_Accessibility::described_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("description");

    QTest::newRow("Command1") << "Command1" << QAccessible::Button << "Start"
                              << "Poženi merjenje frekvence";
    QTest::newRow("Option1") << "Option1" << QAccessible::RadioButton << "COM1"
                             << "Merjenje na vratih COM1";
    QTest::newRow("Option2") << "Option2" << QAccessible::RadioButton << "COM2"
                             << "Merjenje na vratih COM2";
    QTest::newRow("Label1") << "Label1" << QAccessible::StaticText << "Odčitek frekvence"
                            << "_______ Hz";
    QTest::newRow("Shape1") << "Shape1" << QAccessible::Client << "Lučka meritve"
                            << "Rdeča: merjenje ne teče";
}

void tst_Accessibility::described()
{
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, accessibleName);
    QFETCH(QString, description);

    RecordingPort port;
    MainForm form(port.module());
    auto *widget = form.findChild<QWidget *>(name);
    QVERIFY(widget);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
    QCOMPARE(accessible->text(QAccessible::Description), description);
}

void tst_Accessibility::stateAndReading_data()
{
    QTest::addColumn<int>("samplesPerLevel");
    QTest::addColumn<QString>("description");
    // 555 rises either way, the samples 1 us apart: a line that changes at
    // every sample may have changed unseen between two of them.
    QTest::newRow("sound") << 2 << QStringLiteral("555 Hz");
    QTest::newRow("approximate") << 1 << QStringLiteral("Približen odčitek: 555 Hz");
}

void tst_Accessibility::stateAndReading()
{
    QFETCH(int, samplesPerLevel);
    QFETCH(QString, description);

    RecordingPort port;
    port.dsr = [=](int n) { return std::int16_t(n / samplesPerLevel % 2); };
    port.clock = [=](int n) { return n < 2 * 555 * samplesPerLevel ? 0 : 1000; };
    FakeGateClock clock;
    clock.source = [&port] { return port.samples() * GateClock::Time(1000); };
    MainForm form(port.module(), clock);
    form.load();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *lamp = form.findChild<QWidget *>(QStringLiteral("Shape1"));
    auto *readout = form.findChild<QWidget *>(QStringLiteral("Label1"));
    auto *option1 = form.findChild<QRadioButton *>(QStringLiteral("Option1"));

    QVERIFY(!(QAccessible::queryAccessibleInterface(option1)->state().checked));
    QVERIFY(QAccessible::queryAccessibleInterface(
                    form.findChild<QWidget *>(QStringLiteral("Option2")))->state().checked);

    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    QCOMPARE(read(lamp, QAccessible::Description), QStringLiteral("Zelena: merjenje čaka ali teče"));
    QCOMPARE(read(readout, QAccessible::Description), QStringLiteral("Merim"));

    QTRY_COMPARE_WITH_TIMEOUT(read(readout, QAccessible::Description), description, 10000);
    QCOMPARE(read(lamp, QAccessible::Description), QStringLiteral("Rdeča: merjenje ne teče"));
    QCOMPARE(read(readout, QAccessible::Name), QStringLiteral("Odčitek frekvence"));
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
