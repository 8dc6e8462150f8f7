#include "Startup.h"
#include "Uname.h"
#include "platform/X11.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The program takes no options: Qt sees only the program's name.
    Q_UNUSED(argc);
    int qtArgc = 1;
    // The environment changes only where no other thread can be reading it:
    // set before the application object (and any other thread) exists, put
    // back right after it, when the one other thread is Qt's X event reader,
    // which reads none (and Qt's own reads and writes of it share a lock).
    Platform::X11ImageTransfer imageTransfer;
    QApplication application(qtArgc, argv);
    imageTransfer.restoreEnvironment();
    Startup::prepare(application);

    TForm1 form;
    Form1 = &form;
    form.show();
    const int exitCode = QApplication::exec();
    Form1 = nullptr;
    return exitCode;
}
