/*
 * Checks OpenCC::convert() and OpenCC::changes() in two ways: against a few fixed pairs, and
 * against what the opencc command makes of 40,992 generated lines, in both directions. The fixed
 * pairs need nothing installed; the comparison skips itself where the command is not found. It
 * compares by position, so line i of the command's output must belong to text i, which holds
 * because no text contains a line break.
 */
#include "OpenCC.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

// The compiled OpenCC table against OpenCC itself: the opencc command
// (Debian's opencc) converts the same texts, one a line.
class TestOpenCC : public QObject
{
    Q_OBJECT

private slots:
    void knownConversions_data();
    void knownConversions();
    void agreesWithOpenCC_data();
    void agreesWithOpenCC();
};

void TestOpenCC::knownConversions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("simplifiedToTraditional");

    QTest::newRow("家 stays 家, though 傢 is among its forms") << u"家"_s << u"家"_s;
    QTest::newRow("这 is 這") << u"这"_s << u"這"_s;
    QTest::newRow("个 is 個") << u"个"_s << u"個"_s;
    QTest::newRow("长发: 髮 by the phrase") << u"长发"_s << u"長髮"_s;
    QTest::newRow("发财: 發 by the phrase") << u"发财"_s << u"發財"_s;
    QTest::newRow("干杯 is 乾杯") << u"干杯"_s << u"乾杯"_s;
    QTest::newRow("the longest phrase wins: 头发长") << u"头发长"_s << u"頭髮長"_s;
    QTest::newRow("Latin and a lone surrogate stay") << u"A"_s + QChar(0xD800) << u"A"_s + QChar(0xD800);
    QTest::newRow("empty") << QString() << QString();
}

void TestOpenCC::knownConversions()
{
    QFETCH(QString, text);
    QFETCH(QString, simplifiedToTraditional);

    QCOMPARE(OpenCC::convert(text), simplifiedToTraditional);
    // changes() must agree with convert() both ways: false for 家, which stays, and true for 这,
    // which becomes 這.
    QCOMPARE(OpenCC::changes(text), simplifiedToTraditional != text);
}

void TestOpenCC::agreesWithOpenCC_data()
{
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<int>("direction");
    QTest::newRow("s2t") << u"s2t.json"_s << int(OpenCC::Direction::SimplifiedToTraditional);
    QTest::newRow("t2s") << u"t2s.json"_s << int(OpenCC::Direction::TraditionalToSimplified);
}

void TestOpenCC::agreesWithOpenCC()
{
    QFETCH(QString, configuration);
    QFETCH(int, direction);

    const QString opencc = QStandardPaths::findExecutable(u"opencc"_s);
    if (opencc.isEmpty())
        QSKIP("opencc is not installed (Debian: opencc)");
    // Every ideograph of the unified block alone, and names of two to four of
    // the characters whose conversion depends on their neighbours.
    QStringList texts;
    for (char16_t c = 0x4E00; c <= 0x9FFF; ++c)
        texts.append(QString(QChar(c)));
    const QString ambiguous = u"发干个长头台复面里后只历系钟范松斗杯财制谷于余才冲卷"
                              u"髮發乾幹個長頭臺復麵裡後隻曆係鐘範鬆鬥財製穀於餘纔衝捲"_s;
    // A fixed seed gives the same names at each run, so a mismatch can be reproduced.
    QRandomGenerator random(25);
    for (int i = 0; i < 20000; ++i) {
        QString name;
        // bounded(3) is 0, 1 or 2, so a name has two, three or four characters.
        const int length = 2 + int(random.bounded(3));
        for (int k = 0; k < length; ++k)
            name += ambiguous.at(random.bounded(ambiguous.size()));
        texts.append(name);
    }
    QProcess process;
    process.start(opencc, {u"-c"_s, configuration});
    QVERIFY(process.waitForStarted());
    process.write((texts.join(u'\n') + u'\n').toUtf8());
    // The end of its input lets the command finish; with the channel open it would wait for more
    // text and the wait below would time out.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QStringList converted = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    // The output ends with a line break too, so split() gives an empty string after the last line:
    // two texts make three pieces.
    QCOMPARE(converted.size(), texts.size() + 1);
    int mismatches = 0;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString ours = OpenCC::convert(texts.at(i), OpenCC::Direction(direction));
        // Each mismatch is counted, but only the first ten are printed.
        if (ours != converted.at(i) && ++mismatches <= 10)
            qWarning("%s: OpenCC %s, ours %s", qPrintable(texts.at(i)), qPrintable(converted.at(i)), qPrintable(ours));
    }
    QCOMPARE(mismatches, 0);
}

QTEST_GUILESS_MAIN(TestOpenCC)
#include "tst_opencc.moc"
