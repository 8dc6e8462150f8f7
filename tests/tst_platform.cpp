#include "platform/X11.h"

#include <QTest>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void x11ImageTransfer_data();
    void x11ImageTransfer();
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

    qunsetenv("QT_XCB_NO_MITSHM");
    if (userSet)
        qputenv("QT_XCB_NO_MITSHM", userValue);
    Platform::chooseX11ImageTransfer();
    QVERIFY(qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"));
    QCOMPARE(qgetenv("QT_XCB_NO_MITSHM"), expected);
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
