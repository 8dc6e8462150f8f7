/*
 * Answers help and version requests with a plain QCoreApplication; otherwise it prepares a full
 * QApplication and runs the form until the event loop ends.
 */
#include "Startup.h"
#include "Uname.h"
#include "platform/ApplicationWindow.h"
#include "platform/QtArguments.h"

#include <QApplication>
#include <QCoreApplication>

int main(int argc, char *argv[])
{
    if (Startup::asksForAnAnswer(argc, argv)) {
        QCoreApplication application(argc, argv);
        Startup::readCommandLine(application);
        return 0;
    }
    Platform::QtArguments qtArguments(argc, argv);
    QApplication application(qtArguments.count(), qtArguments.values());
    Startup::readCommandLine(application);
    Startup::prepare(application);

    TForm1 form;
    Form1 = &form;
    const Platform::ApplicationWindow applicationWindow(form);
    form.show();
    const int exitCode = QApplication::exec();
    // Cleared while form still exists, so the global never points at a destroyed window.
    Form1 = nullptr;
    return exitCode;
}
