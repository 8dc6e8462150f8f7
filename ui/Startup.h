#pragma once

#include <QString>

class QCoreApplication;

namespace Startup {

// The name the task bar shows and the caption of the program's message
// boxes; the application object holds it, apart from any window caption.
void setApplicationTitle(const QString &title);
QString applicationTitle();

// Maps the form's font face to Song/Ming-style Simplified Chinese faces where
// the system lacks it, and makes it the application's font, so that dialogs
// and menus show Simplified Chinese forms too. Call before any widget exists.
void installFonts();

// Qt's own Simplified Chinese texts (确定, the editors' context menus), from the
// program's resources so they need no installed package.
void installQtTranslations(QCoreApplication &application);

} // namespace Startup
