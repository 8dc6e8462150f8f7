#include "InputMethod.h"

#ifdef Q_OS_WIN

#include <qt_windows.h>
#include <imm.h>

#include <vector>

namespace {

HKL startupLayout()
{
    static const HKL layout = GetKeyboardLayout(0);
    return layout;
}

HKL layoutNamed(const QString &name)
{
    const int count = GetKeyboardLayoutList(0, nullptr);
    if (count <= 0)
        return nullptr;
    std::vector<HKL> layouts(size_t(count));
    GetKeyboardLayoutList(count, layouts.data());
    for (HKL layout : layouts) {
        wchar_t description[256] = {};
        const UINT length = ImmGetDescriptionW(layout, description, UINT(std::size(description)));
        if (length > 0 && QString::fromWCharArray(description, int(length)) == name)
            return layout;
    }
    return nullptr;
}

} // namespace

void InputMethod::request(const QString &name)
{
    startupLayout();
    if (name.isEmpty())
        return;
    if (HKL layout = layoutNamed(name))
        ActivateKeyboardLayout(layout, 0);
}

void InputMethod::release()
{
    ActivateKeyboardLayout(startupLayout(), 0);
}

#else

void InputMethod::request(const QString &) { }
void InputMethod::release() { }

#endif
