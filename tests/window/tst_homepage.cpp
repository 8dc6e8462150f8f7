/*
 * Checks that dxButton2 opens the configured home page and nothing else, whatever text the user
 * has put into the form. init() gives each row a new form whose opener only records addresses in a
 * list, which the tests compare after visit() has pressed the button by mouse or keyboard.
 * fillEverythingWith() first loads the boxes, the memo and the clipboard with text that looks like
 * an address or a command. The last test replaces that form with one that keeps its own opener,
 * and reads from a log what the started program received.
 */
#include "ProgramFixture.h"

#include "Uname.h"
#include "widgets/TMemo.h"
#include "widgets/TcxTextEdit.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The address the build was configured with (LUMIVEX_HOME_PAGE in the CMake cache).
const QString configuredHomePage = QStringLiteral(LUMIVEX_CONFIGURED_HOME_PAGE);

// The ways to press the button. Click goes straight to the widget, ClickInWindow goes through the
// window, and the other three are keys sent to the focused button.
enum class Route { Click, ClickInWindow, Space, Return, Enter };

} // namespace

// The test table handles its column types through QMetaType, so Route is declared to it. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Route)

class TestHomePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensTheConfiguredAddress_data();
    void opensTheConfiguredAddress();
    void userInputNeverReachesTheOpener_data();
    void userInputNeverReachesTheOpener();
    void systemOpenerGetsTheAddressAsOneArgument();

private:
    // Gives null if no child has both this name and this type.
    template <typename T = QWidget>
    T *control(const QString &name) const
    {
        return form->findChild<T *>(name);
    }
    void visit(Route route);
    void clickInWindow(QWidget *widget);
    void fillEverythingWith(const QString &text);

    std::unique_ptr<TForm1> form;
    // Addresses the form asked to open, oldest first. Only the recording opener from init() adds
    // to it.
    QList<QUrl> opened;
};

void TestHomePage::initTestCase()
{
    startLikeTheProgram();
}

void TestHomePage::init()
{
    form = std::make_unique<TForm1>();
    opened.clear();
    // The lambda captures this and writes to opened, so the form must not use it after the test
    // object is gone; cleanup() destroys the form well before that.
    form->setUrlOpener([this](const QUrl &url) {
        opened.append(url);
        return true;
    });
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestHomePage::cleanup()
{
    form.reset();
    QGuiApplication::clipboard()->clear();
}

// Sends the click to the top-level window at the widget's centre, so Qt itself finds the widget
// under the pointer. A widget lying on top would take the click, which a click sent directly to
// the target would not reveal. The form must have been shown, or it has no window handle.
void TestHomePage::clickInWindow(QWidget *widget)
{
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(form.get(), widget->rect().center()));
}

void TestHomePage::visit(Route route)
{
    auto *button = control(u"dxButton2"_s);
    switch (route) {
    case Route::Click:
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    case Route::ClickInWindow:
        clickInWindow(button);
        return;
    case Route::Space:
    case Route::Return:
    case Route::Enter:
        // Focus comes first because a key press is meant for the control that has it.
        button->setFocus();
        QTest::keyClick(button, route == Route::Space ? Qt::Key_Space
                                : route == Route::Return ? Qt::Key_Return
                                                         : Qt::Key_Enter);
        return;
    }
}

// Pastes the text into every box and, after naming, onto the end of the memo;
// leaves it on the clipboard.
void TestHomePage::fillEverythingWith(const QString &text)
{
    // Set once for all the pastes below, and left in place so that the later button press happens
    // with this text still on the clipboard.
    QGuiApplication::clipboard()->setText(text);
    for (int k = 1; k <= 9; ++k) {
        auto *box = control<TcxTextEdit>(u"cxTextEdit%1"_s.arg(k));
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // Return is pressed in each box as well, so that a box which opened its text on Return
        // would leave an entry in opened.
        QTest::keyClick(box, Qt::Key_Return);
    }
    QTest::mouseClick(control(u"dxButton3"_s), Qt::LeftButton);

    auto *memo = control<TMemo>(u"na"_s);
    clickInWindow(memo);
    // The click went through the window, so this confirms that it really reached the memo before
    // keys are sent there.
    QCOMPARE(QApplication::focusWidget(), memo);
    const qsizetype named = memo->toPlainText().size();
    // Moves to the end of the text, so the paste is added after the generated names instead of
    // landing where the click put the cursor.
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Return);
    // Growth shows that the memo took the keyboard input; without it the rows would say nothing
    // about text in the memo.
    QVERIFY(memo->toPlainText().size() > named);
}

void TestHomePage::opensTheConfiguredAddress_data()
{
    QTest::addColumn<Route>("route");

    QTest::newRow("click") << Route::Click;
    QTest::newRow("click through the window") << Route::ClickInWindow;
    QTest::newRow("Space on the focused button") << Route::Space;
    QTest::newRow("Return on the focused button") << Route::Return;
    QTest::newRow("Enter on the focused button") << Route::Enter;
}

void TestHomePage::opensTheConfiguredAddress()
{
    QFETCH(Route, route);

    // Strict parsing makes a malformed configured address invalid, where the tolerant mode would
    // try to mend it.
    const QUrl expected(configuredHomePage, QUrl::StrictMode);
    QVERIFY(expected.isValid());
    QCOMPARE(TForm1::homePage(), expected);

    // The count must be 1, 2 and 3 after the successive presses, so a press that opens nothing or
    // opens twice fails, as does a button that works only once.
    for (int clicks = 1; clicks <= 3; ++clicks) {
        visit(route);
        QCOMPARE(opened.size(), clicks);
        const QUrl url = opened.last();
        QCOMPARE(url.scheme(), u"https"_s);
        QVERIFY(!url.host().isEmpty());
        QCOMPARE(url, expected);
        // Compares the spelling too, so the configured address must already be in the form that
        // QUrl writes when fully encoded.
        QCOMPARE(url.toString(QUrl::FullyEncoded), configuredHomePage);
    }
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestHomePage::userInputNeverReachesTheOpener_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("another https address") << u"https://elsewhere.example/"_s;
    QTest::newRow("a host after an at sign") << u"https://orvane.example@elsewhere.example/"_s;
    QTest::newRow("javascript address") << u"javascript:alert(1)"_s;
    QTest::newRow("file address") << u"file:///etc/passwd"_s;
    QTest::newRow("command after a semicolon") << u"; rm -rf ~"_s;
    QTest::newRow("command substitution") << u"$(touch /tmp/lumivex-owned)"_s;
    QTest::newRow("backquotes") << u"`touch /tmp/lumivex-owned`"_s;
    QTest::newRow("quotes") << u"\" ' \" '"_s;
    QTest::newRow("pipes and redirection") << u"| cat > ~/.profile && true"_s;
    QTest::newRow("line breaks") << u"x\nhttps://elsewhere.example/\r\ny"_s;
    QTest::newRow("percent escapes") << u"%0a%20%22%27"_s;
    QTest::newRow("an option") << u"--new-window https://elsewhere.example/"_s;
    QTest::newRow("right-to-left override") << u"\u202E/elpmaxe.erehwesle//:sptth"_s;
    QTest::newRow("NUL") << u"https://orvane.example/"_s + QChar(0) + u"elsewhere"_s;
    // The address has 26 characters, so 154 copies make 4,004 and left() trims them to 4,000.
    QTest::newRow("4,000 characters") << u"https://elsewhere.example/"_s.repeated(154).left(4000);
}

void TestHomePage::userInputNeverReachesTheOpener()
{
    QFETCH(QString, text);

    fillEverythingWith(text);
    // A failed check inside fillEverythingWith() returns only from that helper, so the test has to
    // stop itself here.
    if (QTest::currentTestFailed())
        return;
    // Pasting, pressing Return and naming must not open anything by themselves.
    QVERIFY(opened.isEmpty());

    visit(Route::Click);
    // Comparing the whole list proves one single request, made while the boxes, memo and clipboard
    // still hold the row's text.
    QCOMPARE(opened, QList<QUrl>{QUrl(configuredHomePage, QUrl::StrictMode)});
    QCOMPARE(opened.first().toString(QUrl::FullyEncoded), configuredHomePage);
    QCOMPARE(TForm1::homePage().toString(QUrl::FullyEncoded), configuredHomePage);
}

// With the desktop's own opener: a stand-in xdg-open first on PATH records the
// arguments it is started with.
void TestHomePage::systemOpenerGetsTheAddressAsOneArgument()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        QSKIP("needs the xcb platform, where the desktop's opener is started");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString log = dir.filePath(u"arguments"_s);
    // Both variables are set in this process before the button is pressed, because the started
    // program inherits its environment.
    qputenv("LUMIVEX_OPENER_LOG", QFile::encodeName(log));
    // The directory goes in front of the old PATH, so its xdg-open is found before an installed
    // one.
    qputenv("PATH", QFile::encodeName(QStringLiteral(LUMIVEX_STAND_IN_OPENER_DIR)) + ':' + qgetenv("PATH"));

    // The program's own opener, not the recording one init() put in.
    form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    fillEverythingWith(u"; touch /tmp/lumivex-owned $(x) `x` \"'\nhttps://elsewhere.example/"_s);
    if (QTest::currentTestFailed())
        return;

    visit(Route::Click);
    // The opener runs as a separate process and may write its log after the click has returned, so
    // the file is polled for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 10000);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The number of arguments, then each argument, each followed by a NUL.
    const QList<QByteArray> fields = file.readAll().split('\0');
    // A log of "1", NUL, address, NUL splits into three fields, the last one empty because the
    // data ends with a NUL. An address broken up at a space or joined by pasted text would change
    // the count or the second field.
    QCOMPARE(fields, (QList<QByteArray>{"1", configuredHomePage.toUtf8(), QByteArray()}));
}

QTEST_MAIN(TestHomePage)
#include "tst_homepage.moc"
