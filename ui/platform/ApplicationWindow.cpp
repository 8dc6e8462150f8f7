#include "ApplicationWindow.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

#include "ApplicationTitle.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <qt_windows.h>

#include <commctrl.h>

// A frameless top-level window without WS_THICKFRAME keeps the size it is
// given, none at all here; with its system menu and minimise box the task bar
// offers Restore, Minimise and Close for it.
class Platform::ApplicationWindow::Owner final : public QWindow
{
public:
    explicit Owner(QWidget &mainWindow)
        : m_mainWindow(&mainWindow)
    {
        setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
        setTitle(applicationTitle());
        setIcon(mainWindow.windowIcon());
        // Shown without taking the focus that the main window, shown next, takes.
        setProperty("_q_showWithoutActivating", true);
        create();
        const QPoint at = mainWindow.geometry().center();
        SetWindowPos(handle(), nullptr, at.x(), at.y(), 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
        show();

        // Owned from its first showing on: Qt sets the owner of a window with
        // a transient parent whenever it shows one.
        m_mainHandle = reinterpret_cast<HWND>(mainWindow.winId());
        QWindow *main = mainWindow.windowHandle();
        main->setTransientParent(this);
        // A window with a transient parent does not end the program when it
        // closes: this one, closing with it, does.
        QObject::connect(main, &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible)
                close();
        });
        QObject::connect(this, &QWindow::windowStateChanged, this, &Owner::followState);
        // Alt+Tab and the task bar activate this window; the user means the
        // main window (Qt itself moves on to a modal box that blocks both).
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
            if (focus == this && m_mainWindow && m_mainWindow->windowHandle())
                m_mainWindow->windowHandle()->requestActivate();
        });
        // Ahead of Qt, which hands native filters no WM_SYSCOMMAND.
        SetWindowSubclass(m_mainHandle, mainWindowProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
    }

    ~Owner() override
    {
        if (IsWindow(m_mainHandle))
            RemoveWindowSubclass(m_mainHandle, mainWindowProcedure, 0);
    }

private:
    // The main window's minimise box and system menu minimise the
    // application: an owned window minimised on its own would sit as a small
    // caption in a corner of the screen, with no button to bring it back.
    static LRESULT CALLBACK mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                DWORD_PTR owner)
    {
        if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MINIMIZE) {
            reinterpret_cast<Owner *>(owner)->showMinimized();
            return 0;
        }
        return DefSubclassProc(window, message, wParam, lParam);
    }

    HWND handle() const { return reinterpret_cast<HWND>(winId()); }

    // The main window goes and comes back with the button, whoever minimised
    // or restored it (its own minimise box, the task bar, the system menu).
    void followState(Qt::WindowState state)
    {
        if (!m_mainWindow || !m_mainWindow->isVisible())
            return;
        if (state == Qt::WindowMinimized) {
            ShowWindow(m_mainHandle, SW_HIDE);
        } else if (!IsWindowVisible(m_mainHandle)) {
            ShowWindow(m_mainHandle, SW_SHOW);
            m_mainWindow->windowHandle()->requestActivate();
        }
    }

    QPointer<QWidget> m_mainWindow;
    HWND m_mainHandle = nullptr;
};

Platform::ApplicationWindow::ApplicationWindow(QWidget &mainWindow)
    : m_owner(std::make_unique<Owner>(mainWindow))
{
}

#else

class Platform::ApplicationWindow::Owner
{
};

Platform::ApplicationWindow::ApplicationWindow(QWidget &) { }

#endif

Platform::ApplicationWindow::~ApplicationWindow() = default;
