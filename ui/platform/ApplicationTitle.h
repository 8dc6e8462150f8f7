#pragma once

#include <QString>

namespace Platform {

// The name the task bar shows and the caption of the program's message
// boxes. The application object holds it, apart from any window caption:
// Qt's own display name would be appended to every window's title.
void setApplicationTitle(const QString &title);
QString applicationTitle();

} // namespace Platform
