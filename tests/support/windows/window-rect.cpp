// Prints where Windows has put the top-level window with the given caption,
// for the Windows test under Wine, where the X server sees only the window
// manager's frame:
//   frame at LEFT,TOP, client WIDTHxHEIGHT at LEFT,TOP
// The frame is the visible one: Windows 10 and later draw the resize borders
// at the left, right and bottom invisible, and Qt places a window by what
// remains. Exits 1 when no such window exists.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>

int main()
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count != 2)
        return 2;
    HWND window = FindWindowW(nullptr, arguments[1]);
    LocalFree(arguments);
    RECT frame = {};
    RECT client = {};
    POINT origin = {};
    if (!window || !GetWindowRect(window, &frame) || !GetClientRect(window, &client)
        || !ClientToScreen(window, &origin))
        return 1;
    const int border = GetSystemMetrics(SM_CXSIZEFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
    std::printf("frame at %ld,%ld, client %ldx%ld at %ld,%ld\n", frame.left + border, frame.top,
                client.right, client.bottom, origin.x, origin.y);
    return 0;
}
