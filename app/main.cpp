#include "Startup.h"
#include "Uname.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The program takes no options: Qt sees only the program's name.
    Q_UNUSED(argc);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    Startup::prepare(application);

    TForm1 form;
    Form1 = &form;
    form.show();
    const int exitCode = QApplication::exec();
    Form1 = nullptr;
    return exitCode;
}
