#pragma once

#include <QString>

// Editors name the input method they want while they hold the focus. Where
// the system can pick one by name (Windows keyboard layouts), it is made
// active on focus in and the layout active at start-up comes back on focus
// out. Elsewhere the system's own input method (ibus, fcitx5) serves every
// editor and these do nothing.
namespace InputMethod {

void request(const QString &name);
void release();

} // namespace InputMethod
