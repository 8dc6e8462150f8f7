#pragma once

#include "Startup.h"

#include <QApplication>

#include <QString>

// What the program does before it builds its window: the application title,
// the fonts and Qt's own Chinese texts. Call once, from initTestCase().
inline void startLikeTheProgram()
{
    using namespace Qt::StringLiterals;
    Startup::setApplicationTitle(u"HalvoroTervik工具箱系列--Vendaro--Lumivex名称生成器"_s);
    Startup::installFonts();
    Startup::installQtTranslations(*qApp);
}
