#pragma once

namespace Platform {

// Chooses how the window's pixels reach an X server: made before the
// application object exists, the choice holds for its connection.
// restoreEnvironment() (or the destructor) then takes it back out of the
// environment, so that programs started from here (the browser) get the
// user's. Does nothing elsewhere, or where the user has chosen.
class X11ImageTransfer
{
public:
    X11ImageTransfer();
    ~X11ImageTransfer();
    X11ImageTransfer(const X11ImageTransfer &) = delete;
    X11ImageTransfer &operator=(const X11ImageTransfer &) = delete;

    void restoreEnvironment();

private:
    bool m_chosen = false;
};

} // namespace Platform
