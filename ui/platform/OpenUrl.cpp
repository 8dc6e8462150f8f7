#include "OpenUrl.h"

#include <QUrl>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#else
#include <QDesktopServices>
#endif

bool Platform::openUrl(const QUrl &url)
{
#ifdef Q_OS_WIN
    const std::wstring address = url.toString(QUrl::FullyEncoded).toStdWString();
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", address.c_str(), L"", L"", SW_SHOWNORMAL));
    return result > 32;
#else
    return QDesktopServices::openUrl(url);
#endif
}
