#include "ProgramFixture.h"

#include "Uname.h"
#include "platform/ApplicationWindow.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <qt_windows.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString windowTitle = u"Vendaro--Lumivex名称生成器----Orvane软件荣誉出品"_s;
const QString applicationTitle = u"HalvoroTervik工具箱系列--Vendaro--Lumivex名称生成器"_s;

QString captionOf(HWND window)
{
    wchar_t text[256] = {};
    const int length = GetWindowTextW(window, text, int(std::size(text)));
    return QString::fromWCharArray(text, length);
}

// The windows of this program that the task bar gives a button: visible,
// top-level, and unowned unless they ask for one (WS_EX_APPWINDOW); tool
// windows never.
QList<HWND> windowsWithButtons()
{
    QList<HWND> found;
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
            if (process == GetCurrentProcessId() && IsWindowVisible(window) && !(exStyle & WS_EX_TOOLWINDOW)
                && (!GetWindow(window, GW_OWNER) || (exStyle & WS_EX_APPWINDOW)))
                reinterpret_cast<QList<HWND> *>(list)->append(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

QStringList buttonTexts()
{
    QStringList texts;
    for (HWND window : windowsWithButtons())
        texts.append(captionOf(window));
    return texts;
}

HWND handleOf(const QWidget &widget)
{
    return reinterpret_cast<HWND>(widget.winId());
}

} // namespace

// The program on the Windows task bar: one button, with the application
// title and the icon, for the main window and its message box together.
class TestTaskBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void oneButtonCarriesTheApplicationTitle();
    void messageBoxBelongsToTheMainWindow();
    void minimiseAndRestoreGoThroughTheButton_data();
    void minimiseAndRestoreGoThroughTheButton();
    void switchingToTheButtonActivatesTheMainWindow();
    void closingTheMainWindowEndsTheProgram();

private:
    HWND main() const { return handleOf(*form); }
    HWND owner() const { return GetWindow(main(), GW_OWNER); }

    std::unique_ptr<TForm1> form;
    std::unique_ptr<Platform::ApplicationWindow> applicationWindow;
};

void TestTaskBar::initTestCase()
{
    startLikeTheProgram();
}

// As the program starts: the window, then the application window, then showing.
void TestTaskBar::init()
{
    form = std::make_unique<TForm1>();
    form->setUrlOpener([](const QUrl &) { return false; });
    applicationWindow = std::make_unique<Platform::ApplicationWindow>(*form);
    QVERIFY(showActive(*form));
}

void TestTaskBar::cleanup()
{
    applicationWindow.reset();
    form.reset();
}

void TestTaskBar::oneButtonCarriesTheApplicationTitle()
{
    QCOMPARE(buttonTexts(), QStringList{applicationTitle});
    QCOMPARE(captionOf(main()), windowTitle);
    QCOMPARE(windowsWithButtons().first(), owner());
    // Nothing of the owner shows but its button.
    RECT rect = {};
    GetWindowRect(owner(), &rect);
    QCOMPARE(rect.right - rect.left, 0);
    QCOMPARE(rect.bottom - rect.top, 0);
    // The icon the button and Alt+Tab show.
    QVERIFY(SendMessageW(owner(), WM_GETICON, ICON_SMALL, 0));
    QVERIFY(SendMessageW(owner(), WM_GETICON, ICON_BIG, 0));
}

void TestTaskBar::messageBoxBelongsToTheMainWindow()
{
    struct Seen
    {
        HWND boxOwner = nullptr;
        QStringList buttons;
        QRect boxFrame;
        QString title;
        bool modal = false;
    };
    std::optional<Seen> seen;
    QTimer::singleShot(0, form.get(), [this, &seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        const HWND handle = handleOf(*box);
        RECT frame = {};
        GetWindowRect(handle, &frame);
        seen = Seen{GetWindow(handle, GW_OWNER), buttonTexts(),
                    QRect(QPoint(frame.left, frame.top), QPoint(frame.right - 1, frame.bottom - 1)), captionOf(handle),
                    box->isModal()};
        QTest::keyClick(box, Qt::Key_Return);
    });
    QWidget *visit = form->findChild<QWidget *>(u"dxButton2"_s);
    QTest::mouseClick(visit, Qt::LeftButton);

    QVERIFY(seen);
    QCOMPARE(seen->boxOwner, main());
    QCOMPARE(seen->buttons, QStringList{applicationTitle});
    QCOMPARE(seen->title, applicationTitle);
    QVERIFY(seen->modal);
    // Its frame centred on the screen the window is on, not on the window
    // (whose centre, 442, 367, is far from the screen's).
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    QVERIFY(GetMonitorInfoW(MonitorFromWindow(main(), MONITOR_DEFAULTTONEAREST), &monitor));
    const QRect screen(QPoint(monitor.rcMonitor.left, monitor.rcMonitor.top),
                       QPoint(monitor.rcMonitor.right - 1, monitor.rcMonitor.bottom - 1));
    const QPoint offset = seen->boxFrame.center() - screen.center();
    QVERIFY2(qAbs(offset.x()) <= 3 && qAbs(offset.y()) <= 3,
             qPrintable(u"%1, %2 off"_s.arg(offset.x()).arg(offset.y())));
    QTRY_COMPARE(QApplication::focusWidget(), visit);
    QCOMPARE(buttonTexts(), QStringList{applicationTitle});
}

void TestTaskBar::minimiseAndRestoreGoThroughTheButton_data()
{
    QTest::addColumn<bool>("fromTheWindow");

    QTest::newRow("the window's minimise box") << true;
    QTest::newRow("the task bar's button") << false;
}

void TestTaskBar::minimiseAndRestoreGoThroughTheButton()
{
    QFETCH(bool, fromTheWindow);
    const HWND owner = this->owner();
    SendMessageW(fromTheWindow ? main() : owner, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    QTRY_VERIFY(IsIconic(owner));
    QTRY_VERIFY(!IsWindowVisible(main()));
    QVERIFY(!IsIconic(main()));
    QCOMPARE(buttonTexts(), QStringList{applicationTitle});

    // What the task bar does when the button of a minimised program is clicked.
    SendMessageW(owner, WM_SYSCOMMAND, SC_RESTORE, 0);
    QTRY_VERIFY(IsWindowVisible(main()));
    QVERIFY(!IsIconic(owner));
    QTRY_COMPARE(QApplication::activeWindow(), form.get());
    QCOMPARE(buttonTexts(), QStringList{applicationTitle});
    QCOMPARE(GetWindow(main(), GW_OWNER), owner);
}

// Alt+Tab and a click on the button bring the button's window forward.
void TestTaskBar::switchingToTheButtonActivatesTheMainWindow()
{
    SetForegroundWindow(owner());
    QTRY_COMPARE(GetForegroundWindow(), main());
    QTRY_COMPARE(QApplication::activeWindow(), form.get());
}

// The main window has the application window as its transient parent, which
// alone would keep the event loop running once it has closed.
void TestTaskBar::closingTheMainWindowEndsTheProgram()
{
    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTimer::singleShot(0, form.get(), [this] {
        QTest::mouseClick(form->findChild<QWidget *>(u"dxButton1"_s), Qt::LeftButton);
    });
    // Should the loop not end, this ends it with another code.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(20000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(lastWindowClosed.size(), 1);
    QVERIFY(windowsWithButtons().isEmpty());
}

QTEST_MAIN(TestTaskBar)
#include "tst_taskbar.moc"
