/*
 * Prepares the application, then shows one form until the event loop ends.
 */
#include "Startup.h"
#include "Uname.h"
#include "platform/ApplicationWindow.h"
#include "platform/QtArguments.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The program takes no options: Qt sees only the program's name.
    Q_UNUSED(argc);
    // Must outlive application, which keeps referring to these arguments.
    Platform::QtArguments qtArguments(argv[0]);
    QApplication application(qtArguments.count(), qtArguments.values());
    Startup::prepare(application);

    TForm1 form;
    Form1 = &form;
    const Platform::ApplicationWindow applicationWindow(form);
    form.show();
    const int exitCode = QApplication::exec();
    // Cleared before form is destroyed, so Form1 is not left dangling.
    Form1 = nullptr;
    return exitCode;
}
