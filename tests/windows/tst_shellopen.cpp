#include "ProgramFixture.h"

#include "Uname.h"
#include "platform/Win32Calls.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// One call of ShellExecuteW as the stand-in saw it.
struct ShellCall
{
    // The defaults false and -1 are values the test rejects, so a field left unset cannot pass.
    bool noWindow = false;
    std::optional<QString> verb;
    std::optional<QString> file;
    std::optional<QString> parameters;
    std::optional<QString> directory;
    INT show = -1;
};

// Null becomes nullopt while L"" becomes an empty QString, which lets the test tell an omitted
// argument from an empty one. The characters are copied, so a record outlives the caller's
// buffers.
std::optional<QString> text(LPCWSTR string)
{
    if (!string)
        return std::nullopt;
    return QString::fromWCharArray(string);
}

QList<ShellCall> calls;
INT_PTR answer = 0;

HINSTANCE WINAPI fakeShellExecute(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                                  LPCWSTR directory, INT show)
{
    calls.append({window == nullptr, text(verb), text(file), text(parameters), text(directory), show});
    // The HINSTANCE is just a number in pointer form: 31 goes back as the handle value 31.
    return reinterpret_cast<HINSTANCE>(answer);
}

// The message box that the click brought up, as it stood, or nothing.
struct Shown
{
    QString title;
    QString text;
    QStringList buttons;
};

} // namespace

// 访问我们 hands the home page to the shell's "open" and reports a failure,
// which ShellExecute signals with a value of 32 or less.
class TestShellOpen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void visitAsksTheShellToOpenTheHomePage_data();
    void visitAsksTheShellToOpenTheHomePage();

private:
    std::unique_ptr<TForm1> form;
};

void TestShellOpen::initTestCase()
{
    Platform::Win32::shellCalls() = {fakeShellExecute};
    startLikeTheProgram();
}

void TestShellOpen::init()
{
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestShellOpen::cleanup()
{
    form.reset();
    calls.clear();
}

void TestShellOpen::visitAsksTheShellToOpenTheHomePage_data()
{
    QTest::addColumn<qintptr>("answer");
    QTest::addColumn<bool>("reported");

    QTest::newRow("0: out of memory") << qintptr(0) << true;
    QTest::newRow("2: file not found") << qintptr(SE_ERR_FNF) << true;
    QTest::newRow("31: no association") << qintptr(SE_ERR_NOASSOC) << true;
    // This row and the next straddle the limit: a check for less than 32 would miss this failure,
    // and one for 33 or less would report a success.
    QTest::newRow("32: DLL not found") << qintptr(SE_ERR_DLLNOTFOUND) << true;
    QTest::newRow("33: the first success") << qintptr(33) << false;
    QTest::newRow("42: a browser took it") << qintptr(42) << false;
}

void TestShellOpen::visitAsksTheShellToOpenTheHomePage()
{
    QFETCH(qintptr, answer);
    QFETCH(bool, reported);
    ::answer = answer;

    // A box that comes up is read and closed from its own event loop.
    std::optional<Shown> shown;
    // Queued before the click because a modal box holds mouseClick in its own loop until done()
    // closes it.
    QTimer::singleShot(0, form.get(), [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = Shown{box->windowTitle(), box->text(), {}};
        for (QAbstractButton *button : box->buttons())
            shown->buttons.append(button->text());
        box->done(QMessageBox::Ok);
    });
    QTest::mouseClick(form->findChild<QWidget *>(u"dxButton2"_s), Qt::LeftButton);
    // Without a box the timer may still be pending; it has to run while shown, captured by
    // reference, exists.
    QCoreApplication::processEvents();

    // Checked first, since first() needs a non-empty list.
    QCOMPARE(calls.size(), 1);
    const ShellCall &call = calls.first();
    QVERIFY(call.noWindow);
    QCOMPARE(call.verb, u"open"_s);
    QCOMPARE(call.file, QStringLiteral(LUMIVEX_CONFIGURED_HOME_PAGE));
    QCOMPARE(call.parameters, std::nullopt);
    QCOMPARE(call.directory, std::nullopt);
    QCOMPARE(call.show, SW_SHOWNORMAL);

    QCOMPARE(shown.has_value(), reported);
    if (reported) {
        QCOMPARE(shown->title, u"HalvoroTervik工具箱系列--Vendaro--Lumivex名称生成器"_s);
        QCOMPARE(shown->text, u"浏览器无法定位。"_s);
        QCOMPARE(shown->buttons, QStringList{u"确定"_s});
    }
}

QTEST_MAIN(TestShellOpen)
#include "tst_shellopen.moc"
