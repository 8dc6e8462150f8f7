#pragma once

#include <memory>

class QWidget;

namespace Platform {

// The running program as the task bar shows it: one button, named with the
// application title and showing the program's icon, while the main window
// keeps its own caption. X11 task bars read the main window's icon name
// (_NET_WM_ICON_NAME), which the window sets itself, so there this does
// nothing. The Windows task bar shows an unowned window's caption on its
// button and gives owned windows none: there a window of no size that carries
// the application title and the icon owns the main window, and the main window
// minimises and restores with it, so the button, Alt+Tab and the window stay
// one. Build it after the main window and before showing that; keep it as
// long as the main window.
class ApplicationWindow
{
public:
    explicit ApplicationWindow(QWidget &mainWindow);
    ~ApplicationWindow();
    ApplicationWindow(const ApplicationWindow &) = delete;
    ApplicationWindow &operator=(const ApplicationWindow &) = delete;

private:
    class Owner;
    std::unique_ptr<Owner> m_owner;
};

} // namespace Platform
