// SPDX-License-Identifier: MIT
// Every seed and every kept crashing input of one parser fuzzer, run through
// the fuzzer's own checks in the normal build, so a mended fault stays mended.
#include <QDir>
#include <QFile>
#include <QtTest>

#include <cstdint>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

class tst_ParserInputs : public QObject
{
    Q_OBJECT

private slots:
    void input_data();
    void input();
};

void tst_ParserInputs::input_data()
{
    QTest::addColumn<QString>("path");

    const QDir corpus(QStringLiteral(TILVANO_FUZZ_CORPUS));
    const QDir regressions(QStringLiteral(TILVANO_FUZZ_REGRESSIONS));
    QVERIFY2(!corpus.isEmpty(QDir::Files), TILVANO_FUZZ_CORPUS);
    for (const auto &[dir, kind] : {std::pair(corpus, "seed"), std::pair(regressions, "crash")}) {
        for (const QFileInfo &file : dir.entryInfoList(QDir::Files, QDir::Name))
            QTest::addRow("%s %s", kind, qPrintable(file.fileName())) << file.filePath();
    }
}

void tst_ParserInputs::input()
{
    QFETCH(QString, path);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The checks abort the program when a parser's result is wrong.
    QCOMPARE(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                    std::size_t(bytes.size())),
             0);
}

QTEST_GUILESS_MAIN(tst_ParserInputs)
#include "tst_parserinputs.moc"
