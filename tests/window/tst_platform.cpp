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
    // before anything uses Qt's font database, which reads fontconfig's
    // list of faces once
    void fontFamilyAlias_data();
    void fontFamilyAlias();
};

void TestPlatform::x11ImageTransfer_data()
{
    QTest::addColumn<bool>("userSet");
    QTest::addColumn<QByteArray>("userValue");
    QTest::addColumn<bool>("chosen");

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QTest::newRow("unset: through the socket") << false << QByteArray() << true;
#endif
    QTest::newRow("the user's choice stays") << true << QByteArray("0") << false;
    QTest::newRow("an empty setting stays too") << true << QByteArray() << false;
}

void TestPlatform::x11ImageTransfer()
{
    QFETCH(bool, userSet);
    QFETCH(QByteArray, userValue);
    QFETCH(bool, chosen);

    qunsetenv("QT_XCB_NO_MITSHM");
    if (userSet)
        qputenv("QT_XCB_NO_MITSHM", userValue);
    {
        Platform::X11ImageTransfer transfer;
        QCOMPARE(qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"), userSet || chosen);
        QCOMPARE(qgetenv("QT_XCB_NO_MITSHM"), chosen ? QByteArray("1") : userValue);
        transfer.restoreEnvironment();
        // What programs started from here see: the user's environment.
        QCOMPARE(qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"), userSet);
        QCOMPARE(qgetenv("QT_XCB_NO_MITSHM"), userValue);
    }
    QCOMPARE(qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"), userSet);
}

void TestPlatform::fontFamilyAlias_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first installed face wins")
        << u"Lumivex Test Song"_s << QStringList{u"No Such Face"_s, u"AR PL UMing CN"_s, u"DejaVu Sans"_s}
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
    QCOMPARE(QFontInfo(QFont(alias)).family(), expected);
}


QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
