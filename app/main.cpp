#include "Startup.h"
#include "Uname.h"
#include "platform/FontConfig.h"
#include "platform/X11.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    // The program takes no options: Qt sees only the program's name.
    Q_UNUSED(argc);
    int qtArgc = 1;
    Platform::X11ImageTransfer imageTransfer;
    Platform::FontConfigLoader fontConfig;
    QApplication application(qtArgc, argv);
    imageTransfer.restoreEnvironment();
    fontConfig.wait();
    // Ties the running program to its desktop entry (and so its icon and name).
    QGuiApplication::setDesktopFileName(QStringLiteral(LUMIVEX_APP_ID));

    Startup::setApplicationTitle(u"HalvoroTervik工具箱系列--Vendaro--Lumivex名称生成器"_s);
    Startup::installFonts();
    Startup::installQtTranslations(application);

    TForm1 form;
    Form1 = &form;
    form.show();
    const int exitCode = QApplication::exec();
    Form1 = nullptr;
    return exitCode;
}
