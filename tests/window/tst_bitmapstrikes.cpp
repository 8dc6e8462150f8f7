#include "text/BitmapStrikes.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

struct Strike
{
    int ppem;
    int bitDepth;
};

// An 'EBLC' table with one record per strike, as much of it as the reader
// looks at; count overrides the number of records the header claims.
QByteArray eblc(const QList<Strike> &strikes, qint64 count = -1)
{
    QByteArray table(8 + 48 * strikes.size(), '\0');
    auto *data = reinterpret_cast<uchar *>(table.data());
    qToBigEndian<quint32>(0x00020000, data);
    qToBigEndian<quint32>(quint32(count == -1 ? strikes.size() : count), data + 4);
    for (qsizetype i = 0; i < strikes.size(); ++i) {
        uchar *record = data + 8 + 48 * i;
        record[44] = uchar(strikes[i].ppem);
        record[45] = uchar(strikes[i].ppem);
        record[46] = uchar(strikes[i].bitDepth);
    }
    return table;
}

} // namespace

class TestBitmapStrikes : public QObject
{
    Q_OBJECT

private slots:
    void heights_data();
    void heights();
    void damagedTables_data();
    void damagedTables();
    void fontsFollowTheirFace_data();
    void fontsFollowTheirFace();
    void scaledScreensGetOutlines();
};

void TestBitmapStrikes::heights_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("no strikes") << eblc({}) << QList<int>{};
    QTest::newRow("six one-bit strikes")
        << eblc({{11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}}) << QList<int>{11, 12, 13, 14, 15, 16};
    QTest::newRow("grey strikes are not ours") << eblc({{13, 8}, {16, 1}, {20, 2}}) << QList<int>{16};
    QTest::newRow("a height named twice counts once") << eblc({{13, 1}, {13, 1}}) << QList<int>{13};
    QTest::newRow("zero height skipped") << eblc({{0, 1}, {12, 1}}) << QList<int>{12};
}

void TestBitmapStrikes::heights()
{
    QFETCH(QByteArray, table);
    QFETCH(QList<int>, expected);
    QCOMPARE(bitmapStrikeHeights(table), expected);
}

void TestBitmapStrikes::damagedTables_data()
{
    QTest::addColumn<QByteArray>("table");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("shorter than its header") << QByteArray(7, '\0');
    QTest::newRow("claims more records than it holds") << eblc({{13, 1}}, 2);
    QTest::newRow("claims four billion records") << eblc({{13, 1}}, 0xFFFFFFF0);
    QTest::newRow("last record cut short") << eblc({{12, 1}, {13, 1}}).chopped(1);
}

void TestBitmapStrikes::damagedTables()
{
    QFETCH(QByteArray, table);
    QCOMPARE(bitmapStrikeHeights(table), QList<int>{});
}

void TestBitmapStrikes::fontsFollowTheirFace_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bitmaps");

    // AR PL UMing carries bitmaps from 11 to 16 pixels; Noto Sans CJK none.
    QTest::newRow("Ming face at 13 px") << u"AR PL UMing CN"_s << 13 << true;
    QTest::newRow("Ming face at 16 px") << u"AR PL UMing CN"_s << 16 << true;
    QTest::newRow("Ming face at 24 px") << u"AR PL UMing CN"_s << 24 << false;
    QTest::newRow("Ming face at 10 px") << u"AR PL UMing CN"_s << 10 << false;
    QTest::newRow("outline-only face at 13 px") << u"Noto Sans CJK SC"_s << 13 << false;
}

void TestBitmapStrikes::fontsFollowTheirFace()
{
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bitmaps);
    if (!QFontDatabase::hasFamily(family))
        QSKIP("face not installed");
    if (qApp->devicePixelRatio() != 1)
        QSKIP("sizes in device pixels differ on a scaled screen");

    QFont font(family);
    font.setPixelSize(pixelSize);
    // Whatever the font held before, the face decides.
    font.setStyleStrategy(bitmaps ? QFont::PreferAntialias : QFont::NoAntialias);
    preferBitmapStrikes(font);
    QCOMPARE(font.styleStrategy() == QFont::NoAntialias, bitmaps);
    QCOMPARE(font.hintingPreference(), bitmaps ? QFont::PreferDefaultHinting : QFont::PreferNoHinting);
}

// Run with QT_SCALE_FACTOR=1.25 or 2: 13 and 16 px become 16.25 and 20, or
// 26 and 32 device pixels, none of them a size the Ming face has bitmaps for.
// They are drawn from the outline in one bit, as crisp as the bitmaps; the
// banner's 24 px, which has no bitmaps at any scale, antialiased.
void TestBitmapStrikes::scaledScreensGetOutlines()
{
    if (qApp->devicePixelRatio() == 1)
        QSKIP("needs a scaled screen");
    if (!QFontDatabase::hasFamily(u"AR PL UMing CN"_s))
        QSKIP("face not installed");
    for (const int pixelSize : {13, 16, 24}) {
        QFont font(u"AR PL UMing CN"_s);
        font.setPixelSize(pixelSize);
        preferBitmapStrikes(font);
        QCOMPARE(font.styleStrategy(), pixelSize == 24 ? QFont::PreferDefault : QFont::NoAntialias);
    }
}

QTEST_MAIN(TestBitmapStrikes)
#include "tst_bitmapstrikes.moc"
