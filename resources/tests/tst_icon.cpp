// SPDX-License-Identifier: MIT
// Tests the icon: the built-in PNGs linked into a program (the 32 px one
// indexed in 16 colours and up to date with its source, the larger ones at
// their sizes) and the scalable SVG all show the design.
#include <QImage>
#include <QImageReader>
#include <QTest>

namespace {

const QString smallIcon = QStringLiteral(":/icons/tilvano-32.png");
const QString scalableIcon = QStringLiteral(TILVANO_ICON_SVG);
constexpr int svgScale = 4;

// Points of the design in 32 px coordinates with the colour each must show.
struct DesignPoint
{
    const char *what;
    QPoint point;
    QRgb colour;
};

constexpr QRgb teal = qRgb(0, 128, 128), cyan = qRgb(0, 255, 255), black = qRgb(0, 0, 0),
               white = qRgb(255, 255, 255), transparent = qRgba(0, 0, 0, 0);

const DesignPoint design[] = {
    {"corner transparent", {0, 0}, transparent},
    {"body teal", {3, 16}, teal},
    {"raised edge white", {10, 2}, white},
    {"display cyan", {6, 6}, cyan},
    {"digit 0 stroke teal", {11, 9}, teal},
    {"digit 0 hole cyan", {12, 9}, cyan},
    {"digit 1 stem teal", {8, 10}, teal},
    {"first mark dark", {5, 17}, black},
    {"last mark dark", {26, 18}, black},
    {"gap between marks teal", {8, 17}, teal},
    {"field black", {6, 23}, black},
    {"trace high white", {10, 22}, white},
    {"trace low white", {14, 26}, white},
    {"under high trace black", {10, 25}, black},
};

// At 16 px a design pixel is half a picture pixel: points where the design
// has a plain 2 x 2 block, in 16 px coordinates.
const DesignPoint halfSizeDesign[] = {
    {"display cyan", {3, 4}, cyan},
    {"body between marks teal", {4, 8}, teal},
    {"field black", {3, 11}, black},
    {"under high trace black", {5, 13}, black},
};

// The hand-drawn picture has the design's colours exactly; a rendered one
// comes near them.
constexpr int drawn = 0;
constexpr int rendered = 40;

void addDesignColumns()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("tolerance");
}

// Rows for the design's points in a picture `scale` times 32 px, each at the
// middle of its scaled-up pixel, away from the anti-aliased edges.
void addDesignRows(const QString &picture, int scale, int tolerance)
{
    for (const DesignPoint &at : design) {
        QTest::addRow("%d px %s", 32 * scale, at.what)
                << picture << at.point * scale + QPoint(scale / 2, scale / 2)
                << QColor::fromRgba(at.colour) << tolerance;
    }
}

// Each channel within the tolerance; where the design is transparent, only
// the alpha counts.
bool shows(QColor seen, QColor colour, int tolerance)
{
    const auto close = [tolerance](int a, int b) { return qAbs(a - b) <= tolerance; };
    return close(seen.alpha(), colour.alpha())
            && (colour.alpha() == 0
                || (close(seen.red(), colour.red()) && close(seen.green(), colour.green())
                    && close(seen.blue(), colour.blue())));
}

// Checks the row's point of a picture read in full.
void checkDesignPoint(const QImage &picture)
{
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);
    QFETCH(int, tolerance);
    const QColor seen = picture.pixelColor(point);
    QVERIFY2(shows(seen, colour, tolerance), qPrintable(seen.name(QColor::HexArgb)));
}

QString builtIn(int size)
{
    return QStringLiteral(":/icons/tilvano-%1.png").arg(size);
}

} // namespace

class tst_Icon : public QObject
{
    Q_OBJECT

private slots:
    void smallIconIsIndexed16();
    void smallIconMatchesSource();
    void builtInSizes_data();
    void builtInSizes();
    void builtInDesign_data();
    void builtInDesign();
    void scalableIconDesign_data();
    void scalableIconDesign();
};

void tst_Icon::smallIconIsIndexed16()
{
    QImageReader reader(smallIcon);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage icon = reader.read();
    QVERIFY2(!icon.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.format(), QImage::Format_Indexed8);
    QVERIFY(icon.colorCount() <= 16);
}

void tst_Icon::smallIconMatchesSource()
{
    const QImage source(QStringLiteral(TILVANO_ICON_SOURCE));
    QVERIFY(!source.isNull());
    const QImage icon(smallIcon);
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32),
             source.convertToFormat(QImage::Format_ARGB32));
}

void tst_Icon::builtInSizes_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 32, 64, 128})
        QTest::addRow("%d px", size) << size;
}

void tst_Icon::builtInSizes()
{
    QFETCH(int, size);
    QImageReader reader(builtIn(size));
    QCOMPARE(reader.format(), QByteArray("png"));
    QCOMPARE(reader.size(), QSize(size, size));
}

void tst_Icon::builtInDesign_data()
{
    addDesignColumns();
    for (const DesignPoint &at : halfSizeDesign) {
        QTest::addRow("16 px %s", at.what)
                << builtIn(16) << at.point << QColor::fromRgba(at.colour) << rendered;
    }
    addDesignRows(smallIcon, 1, drawn);
    for (const int scale : {2, 4})
        addDesignRows(builtIn(32 * scale), scale, rendered);
}

void tst_Icon::builtInDesign()
{
    QFETCH(QString, picture);
    const QImage icon(picture);
    QVERIFY(!icon.isNull());
    checkDesignPoint(icon);
}

void tst_Icon::scalableIconDesign_data()
{
    addDesignColumns();
    addDesignRows(scalableIcon, svgScale, rendered);
}

void tst_Icon::scalableIconDesign()
{
    if (!QImageReader::supportedImageFormats().contains("svg"))
        QSKIP("Qt's svg image plugin is not installed");
    QFETCH(QString, picture);
    QImageReader reader(picture);
    reader.setScaledSize(QSize(32, 32) * svgScale);
    const QImage icon = reader.read();
    QVERIFY2(!icon.isNull(), qPrintable(reader.errorString()));
    checkDesignPoint(icon);
}

QTEST_MAIN(tst_Icon)
#include "tst_icon.moc"
