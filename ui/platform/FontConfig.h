#pragma once

#include <QStringList>

#include <thread>

namespace Platform {

// Reads the system's font configuration on a thread of its own, so that this
// happens while the application object connects to the display rather than
// after it, when the first text is measured. wait() before any font is used;
// where Qt finds fonts without fontconfig (Windows, macOS) it does nothing.
class FontConfigLoader
{
public:
    FontConfigLoader();
    ~FontConfigLoader();
    FontConfigLoader(const FontConfigLoader &) = delete;
    FontConfigLoader &operator=(const FontConfigLoader &) = delete;

    void wait();

private:
    std::thread m_thread;
};

// Tells fontconfig that family stands for the first installed of faces, for
// this process only: it is then resolved in one step, as any alias the system
// knows. False where Qt finds fonts without fontconfig, or when fontconfig
// refused it.
bool addFontFamilyAlias(const QString &family, const QStringList &faces);

} // namespace Platform
