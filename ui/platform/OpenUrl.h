#pragma once

class QUrl;

namespace Platform {

// Hands a web address to the user's browser through the system's opener
// ("open" on Windows, the desktop's opener elsewhere), as one argument and
// never through a shell. False when no opener would take it.
bool openUrl(const QUrl &url);

} // namespace Platform
