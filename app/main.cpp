#include "Startup.h"
#include "Uname.h"
#include "platform/FontConfig.h"
#include "platform/QtArguments.h"
#include "platform/X11.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The program takes no options: Qt sees only the program's name.
    Q_UNUSED(argc);
    Platform::QtArguments qtArguments(argv[0]);
    Platform::X11ImageTransfer imageTransfer;
    Platform::FontConfigLoader fontConfig;
    QApplication application(qtArguments.count(), qtArguments.values());
    imageTransfer.restoreEnvironment();
    fontConfig.wait();
    Startup::prepare(application);

    TForm1 form;
    Form1 = &form;
    form.show();
    const int exitCode = QApplication::exec();
    Form1 = nullptr;
    return exitCode;
}
