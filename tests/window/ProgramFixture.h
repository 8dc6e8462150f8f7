#pragma once

#include "Startup.h"

#include <QApplication>

// What the program does before it builds its window: the application title,
// the fonts and Qt's own Chinese texts. Call once, from initTestCase().
inline void startLikeTheProgram()
{
    Startup::prepare(*qApp);
}
