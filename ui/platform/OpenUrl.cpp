/*
 * Passes the address to ShellExecuteW through a replaceable table on Windows and to
 * QDesktopServices elsewhere, and reduces either answer to true or false.
 */
#include "OpenUrl.h"

#include <QUrl>

#ifdef Q_OS_WIN
#include "Win32Calls.h"

#include <shellapi.h>

Platform::Win32::ShellCalls &Platform::Win32::shellCalls()
{
    static ShellCalls calls = {ShellExecuteW};
    return calls;
}
#else
#include <QDesktopServices>
#endif

bool Platform::openUrl(const QUrl &url)
{
#ifdef Q_OS_WIN
    // Held in a named string, since the pointer from c_str() must stay valid throughout the call.
    const std::wstring address = url.toString(QUrl::FullyEncoded).toStdWString();
    // ShellExecute reports success with a value above 32; 32 and below are
    // its error codes.
    const auto result = reinterpret_cast<INT_PTR>(
        Win32::shellCalls().shellExecute(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
#else
    return QDesktopServices::openUrl(url);
#endif
}
