/*
 * Switches keyboard layouts by their description. request() looks through the installed layouts
 * for an exact match and leaves the current one when there is none. release() goes back to the
 * layout that startupLayout() recorded on the first call of either.
 */
#include "InputMethod.h"

#ifdef Q_OS_WIN

#include "Win32Calls.h"

#include <imm.h>

#include <algorithm>
#include <vector>

using Platform::Win32::keyboardLayoutCalls;

Platform::Win32::KeyboardLayoutCalls &Platform::Win32::keyboardLayoutCalls()
{
    static KeyboardLayoutCalls calls = {GetKeyboardLayout, GetKeyboardLayoutList, ImmGetDescriptionW,
                                        ActivateKeyboardLayout};
    return calls;
}

namespace {

// The layout the user had when an editor first asked for one.
HKL startupLayout()
{
    // Read once and kept for the life of the process; 0 means the calling thread.
    static const HKL layout = keyboardLayoutCalls().getKeyboardLayout(0);
    return layout;
}

HKL layoutNamed(const QString &name)
{
    const auto &calls = keyboardLayoutCalls();
    // Without a buffer the call only returns how many layouts there are.
    const int count = calls.getKeyboardLayoutList(0, nullptr);
    if (count <= 0)
        return nullptr;
    std::vector<HKL> layouts;
    layouts.resize(size_t(count));
    // The second call says how many it filled in.
    layouts.resize(size_t(std::clamp(calls.getKeyboardLayoutList(count, layouts.data()), 0, count)));
    for (HKL layout : layouts) {
        wchar_t description[256] = {};
        const UINT length = calls.immGetDescription(layout, description, UINT(std::size(description)));
        if (length > 0 && QString::fromWCharArray(description, int(length)) == name)
            return layout;
    }
    return nullptr;
}

} // namespace

void InputMethod::request(const QString &name)
{
    // Recorded before any switch, even for an empty name; otherwise release() would take the
    // requested layout for the original one.
    startupLayout();
    if (name.isEmpty())
        return;
    if (HKL layout = layoutNamed(name))
        keyboardLayoutCalls().activateKeyboardLayout(layout, 0);
}

void InputMethod::release()
{
    keyboardLayoutCalls().activateKeyboardLayout(startupLayout(), 0);
}

#else

void InputMethod::request(const QString &) { }
void InputMethod::release() { }

#endif
