/*
 * Builds the argument count and array for Qt: one value, or three under Wine, with the last of the
 * four slots left null.
 */
#include "QtArguments.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {
// Writable arrays, since the argument array holds char pointers that are not const.
char platformOption[] = "-platform";
char freeTypeEngine[] = "windows:fontengine=freetype";
} // namespace

Platform::QtArguments::QtArguments(char *program)
{
    m_values[0] = program;
    if (runsUnderWine()) {
        m_values[m_count++] = platformOption;
        m_values[m_count++] = freeTypeEngine;
    }
}

bool Platform::runsUnderWine()
{
#ifdef Q_OS_WIN
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}
