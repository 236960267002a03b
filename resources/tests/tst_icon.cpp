// SPDX-License-Identifier: MIT
// Tests the icon resources linked into a program: the 32 px picture is indexed
// in 16 colours and up to date with its source, and both versions show the design.
#include <QImage>
#include <QImageReader>
#include <QTest>

namespace {

const QString smallIcon = QStringLiteral(":/icons/tilvano-32.png");
const QString scalableIcon = QStringLiteral(":/icons/tilvano.svg");
constexpr int svgScale = 4;

// Points of the design in 32 px coordinates with the colour each must show.
void addDesignRows()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");
    const QColor teal(0, 128, 128), cyan(0, 255, 255), black(Qt::black), white(Qt::white);
    QTest::newRow("corner transparent") << QPoint(0, 0) << QColor(Qt::transparent);
    QTest::newRow("body teal") << QPoint(3, 16) << teal;
    QTest::newRow("raised edge white") << QPoint(10, 2) << white;
    QTest::newRow("display cyan") << QPoint(6, 6) << cyan;
    QTest::newRow("digit 0 stroke teal") << QPoint(11, 9) << teal;
    QTest::newRow("digit 0 hole cyan") << QPoint(12, 9) << cyan;
    QTest::newRow("digit 1 stem teal") << QPoint(8, 10) << teal;
    QTest::newRow("first mark dark") << QPoint(5, 17) << black;
    QTest::newRow("last mark dark") << QPoint(26, 18) << black;
    QTest::newRow("gap between marks teal") << QPoint(8, 17) << teal;
    QTest::newRow("field black") << QPoint(6, 23) << black;
    QTest::newRow("trace high white") << QPoint(10, 22) << white;
    QTest::newRow("trace low white") << QPoint(14, 26) << white;
    QTest::newRow("under high trace black") << QPoint(10, 25) << black;
}

bool near(QColor a, QColor b)
{
    constexpr int tolerance = 40;
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
            && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace

class TestIcon : public QObject
{
    Q_OBJECT

private slots:
    void smallIconIsIndexed16();
    void smallIconMatchesSource();
    void smallIconDesign_data() { addDesignRows(); }
    void smallIconDesign();
    void scalableIconDesign_data() { addDesignRows(); }
    void scalableIconDesign();
};

void TestIcon::smallIconIsIndexed16()
{
    QImageReader reader(smallIcon);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage icon = reader.read();
    QVERIFY2(!icon.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.format(), QImage::Format_Indexed8);
    QVERIFY(icon.colorCount() <= 16);
}

void TestIcon::smallIconMatchesSource()
{
    const QImage source(QStringLiteral(TILVANO_ICON_SOURCE));
    QVERIFY(!source.isNull());
    const QImage icon(smallIcon);
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32),
             source.convertToFormat(QImage::Format_ARGB32));
}

void TestIcon::smallIconDesign()
{
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);
    const QImage icon(smallIcon);
    QVERIFY(!icon.isNull());
    const QColor seen = icon.pixelColor(point);
    QVERIFY2(seen.alpha() == colour.alpha() && (colour.alpha() == 0 || seen == colour),
             qPrintable(seen.name(QColor::HexArgb)));
}

void TestIcon::scalableIconDesign()
{
    if (!QImageReader::supportedImageFormats().contains("svg"))
        QSKIP("Qt's svg image plugin is not installed");
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);
    QImageReader reader(scalableIcon);
    reader.setScaledSize(QSize(32, 32) * svgScale);
    const QImage icon = reader.read();
    QVERIFY2(!icon.isNull(), qPrintable(reader.errorString()));
    // The middle of the scaled-up pixel, away from the anti-aliased edges.
    const QColor seen = icon.pixelColor(point * svgScale + QPoint(svgScale, svgScale) / 2);
    QVERIFY2(near(seen, colour), qPrintable(seen.name(QColor::HexArgb)));
}

QTEST_MAIN(TestIcon)
#include "tst_icon.moc"
