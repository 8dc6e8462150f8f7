/*
 * Runs X11ImageTransfer against each starting state of QT_XCB_NO_MITSHM. The variable must read
 * "1" only where the row expects the class to choose. After restoreEnvironment(), and again after
 * destruction, it must be as the user left it.
 */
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

    // A value inherited from the shell or left by the row before would decide the result, so every
    // row starts with the variable unset.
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
    // The object is destroyed by now, so this shows that its destructor does not set the variable
    // again.
    QCOMPARE(qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"), userSet);
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
