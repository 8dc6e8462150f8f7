#include "text/BitmapStrikes.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QTest>

using namespace Qt::StringLiterals;

class TestBitmapStrikes : public QObject
{
    Q_OBJECT

private slots:
    void fontsFollowTheirFace_data();
    void fontsFollowTheirFace();
    void scaledScreensGetOutlines();
};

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
void TestBitmapStrikes::scaledScreensGetOutlines()
{
    if (qApp->devicePixelRatio() == 1)
        QSKIP("needs a scaled screen");
    if (!QFontDatabase::hasFamily(u"AR PL UMing CN"_s))
        QSKIP("face not installed");
    for (const int pixelSize : {13, 16}) {
        QFont font(u"AR PL UMing CN"_s);
        font.setPixelSize(pixelSize);
        preferBitmapStrikes(font);
        QCOMPARE(font.styleStrategy(), QFont::PreferDefault);
    }
}

QTEST_MAIN(TestBitmapStrikes)
#include "tst_bitmapstrikes.moc"
