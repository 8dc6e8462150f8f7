/*
 * Checks two Platform functions with Qt Test tables: the choice of how images reach the X server,
 * made through an environment variable, and the alias that leads a font family name to an
 * installed face. Each _data function supplies the rows for the test of the same name. Both
 * functions act on the whole process, so what one row sets can outlive it.
 */
#include "platform/FontConfig.h"
#include "platform/X11.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <QTest>

using namespace Qt::StringLiterals;

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void x11ImageTransfer_data();
    void x11ImageTransfer();
    void fontFamilyAlias_data();
    void fontFamilyAlias();
};

void TestPlatform::x11ImageTransfer_data()
{
    QTest::addColumn<bool>("userSet");
    QTest::addColumn<QByteArray>("userValue");
    QTest::addColumn<QByteArray>("expected");

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QTest::newRow("unset: through the socket") << false << QByteArray() << QByteArray("1");
#endif
    QTest::newRow("the user's choice stays") << true << QByteArray("0") << QByteArray("0");
    QTest::newRow("an empty setting stays too") << true << QByteArray() << QByteArray();
}

void TestPlatform::x11ImageTransfer()
{
    QFETCH(bool, userSet);
    QFETCH(QByteArray, userValue);
    QFETCH(QByteArray, expected);

    // Clears what an earlier row or the calling shell left behind.
    qunsetenv("QT_XCB_NO_MITSHM");
    if (userSet)
        qputenv("QT_XCB_NO_MITSHM", userValue);
    Platform::chooseX11ImageTransfer();
    // qgetenv returns an empty array for an unset variable as well as an empty one, so only this
    // check tells them apart in the last row.
    QVERIFY(qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"));
    QCOMPARE(qgetenv("QT_XCB_NO_MITSHM"), expected);
}

void TestPlatform::fontFamilyAlias_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("expected");

    // The first name is expected to be missing and passed over; UMing must then win although
    // DejaVu Sans may be installed too.
    QTest::newRow("first installed face wins")
        << u"Lumivex Song"_s << QStringList{u"No Such Face"_s, u"AR PL UMing CN"_s, u"DejaVu Sans"_s}
        << u"AR PL UMing CN"_s;
    QTest::newRow("markup in a name stays a name")
        << u"Lumivex <b>&amp; \"Sans\"</b>"_s << QStringList{u"DejaVu Sans"_s} << u"DejaVu Sans"_s;
}

void TestPlatform::fontFamilyAlias()
{
    QFETCH(QString, alias);
    QFETCH(QStringList, preferred);
    QFETCH(QString, expected);
#ifndef LUMIVEX_HAVE_FONTCONFIG
    QVERIFY(!Platform::addFontFamilyAlias(alias, preferred));
    QSKIP("fonts do not come from fontconfig here");
#endif
    if (!QFontDatabase::hasFamily(expected))
        QSKIP("face not installed");
    QVERIFY(Platform::addFontFamilyAlias(alias, preferred));
    // QFontInfo names the face really matched, whereas QFont::family() would just repeat the
    // alias.
    QCOMPARE(QFontInfo(QFont(alias)).family(), expected);
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
