// Prints what the shell's task bar shows and which windows are up, for the
// Windows test under Wine's desktop with its shell, where the X server sees
// one window for the whole desktop:
//   button: TEXT                  one line per button of the task bar, the
//                                 caption of the window it stands for
//   window: CAPTION | owner: CAPTION   one line per visible window with an
//                                 area, its owner's caption or "none"
// The start button and the shell's own windows are left out. Exits 1 when
// there is no task bar.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const std::wstring &text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::wstring captionOf(HWND window)
{
    wchar_t text[512] = {};
    const int length = GetWindowTextW(window, text, int(sizeof text / sizeof *text));
    return std::wstring(text, size_t(length > 0 ? length : 0));
}

DWORD shellProcess = 0;

BOOL CALLBACK printButton(HWND button, LPARAM)
{
    const auto window = reinterpret_cast<HWND>(GetWindowLongPtrW(button, GWLP_ID));
    if (window && IsWindowVisible(button))
        std::printf("button: %s\n", utf8(captionOf(window)).c_str());
    return TRUE;
}

BOOL CALLBACK printWindow(HWND window, LPARAM)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    RECT rect = {};
    if (process == shellProcess || !IsWindowVisible(window) || !GetWindowRect(window, &rect)
        || rect.right <= rect.left || rect.bottom <= rect.top)
        return TRUE;
    const HWND owner = GetWindow(window, GW_OWNER);
    std::printf("window: %s | owner: %s\n", utf8(captionOf(window)).c_str(),
                owner ? utf8(captionOf(owner)).c_str() : "none");
    return TRUE;
}

} // namespace

int main()
{
    const HWND taskBar = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (!taskBar || !IsWindowVisible(taskBar))
        return 1;
    GetWindowThreadProcessId(taskBar, &shellProcess);
    EnumChildWindows(taskBar, printButton, 0);
    EnumWindows(printWindow, 0);
    return 0;
}
