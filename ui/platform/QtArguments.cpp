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

Platform::QtArguments::QtArguments(int argc, char **argv)
    : m_values(argv, argv + argc)
{
    if (runsUnderWine()) {
        m_values.push_back(platformOption);
        m_values.push_back(freeTypeEngine);
    }
    m_count = int(m_values.size());
    // Qt reads argv up to argc, and some of it expects the null after them.
    m_values.push_back(nullptr);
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
