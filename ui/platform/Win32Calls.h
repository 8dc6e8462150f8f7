#pragma once

// The Windows functions that the keyboard-layout switch and the opener call,
// gathered in tables that start out holding the system's own functions. Tests
// put stand-ins in them to see what the program asks of the system and to
// give it the answers it must cope with (a given list of layouts, a failing
// shell).
#ifdef Q_OS_WIN

#include <qt_windows.h>

namespace Platform::Win32 {

struct KeyboardLayoutCalls
{
    HKL(WINAPI *getKeyboardLayout)(DWORD threadId);
    int(WINAPI *getKeyboardLayoutList)(int count, HKL *layouts);
    UINT(WINAPI *immGetDescription)(HKL layout, LPWSTR description, UINT size);
    HKL(WINAPI *activateKeyboardLayout)(HKL layout, UINT flags);
};
KeyboardLayoutCalls &keyboardLayoutCalls();

struct ShellCalls
{
    HINSTANCE(WINAPI *shellExecute)(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                                    LPCWSTR directory, INT show);
};
ShellCalls &shellCalls();

} // namespace Platform::Win32

#endif
