#pragma once

class QApplication;
class QCoreApplication;

namespace Startup {

// Whether the command line asks for --help or --version, which the program
// answers without a window (and so without a display).
bool asksForAnAnswer(int argc, char **argv);

// Reads what Qt has left of the command line: prints the help or the version
// on standard output and ends the program, or ends it with a message on an
// option it does not know. Qt's own options (-platform, -style, …) are Qt's.
void readCommandLine(QCoreApplication &application);

// What the program does between making its application object and building
// its window: the desktop entry it belongs to, the application title, the
// fonts and Qt's own Chinese texts. The program, its window tests and the
// benchmarks all start this way.
void prepare(QApplication &application);

// Maps the form's font face to Song/Ming-style Simplified Chinese faces where
// the system lacks it, and makes it the application's font, so that dialogs
// and menus show Simplified Chinese forms too. Call before any widget exists.
void installFonts();

// Qt's own Simplified Chinese texts (确定, the editors' context menus), from the
// program's resources so they need no installed package.
void installQtTranslations(QCoreApplication &application);

} // namespace Startup
