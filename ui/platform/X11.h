#pragma once

namespace Platform {

// Chooses how the window's pixels reach an X server. Call before the
// application object exists; does nothing elsewhere, or where the user has
// chosen.
void chooseX11ImageTransfer();

} // namespace Platform
