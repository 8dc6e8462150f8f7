#pragma once

#include "Startup.h"

#include <QApplication>
#include <QTest>

// What the program does before it builds its window: the application title,
// the fonts and Qt's own Chinese texts. Call once, from initTestCase().
inline void startLikeTheProgram()
{
    Startup::prepare(*qApp);
}

// Shows a window and waits until it is active.
inline bool showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}
