#pragma once

class QString;
class QWidget;

namespace Platform {

// The system's simple message box: text and one OK button, captioned with
// the application title, modal and owned by owner (so it has no task-bar
// button of its own and the focus goes back to owner's focus widget when it
// closes). It stands centred on the screen owner is on, not on owner, and is
// wide enough for the caption to show the whole title. Returns when the user
// has closed it.
void showMessage(QWidget *owner, const QString &text);

} // namespace Platform
