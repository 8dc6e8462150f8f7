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

// Where an alias's faces go in the list fontconfig resolves a family by.
enum class AliasPlacement {
    BeforeFamily, // they stand for the family: for a name no face has
    AfterFamily,  // the family first, they for what it lacks
};

// Tells fontconfig that family stands for the first installed of faces, or
// that faces stand in for what family lacks, for this process only: it is then
// resolved in one step, as any alias the system knows. False where Qt finds
// fonts without fontconfig, or when fontconfig refused it.
bool addFontFamilyAlias(const QString &family, const QStringList &faces,
                        AliasPlacement placement = AliasPlacement::BeforeFamily);

// Whether fontconfig knows a face of family (false without fontconfig).
bool hasFontFamily(const QString &family);

// Makes the face in the uncompressed resource at path known to fontconfig, and
// so to Qt's font database, as one that writes languages (fontconfig's codes,
// such as "zh-cn"), whatever share of their characters it holds. Qt reads it
// from the resource. Call before Qt's font database is first used; false
// without fontconfig or when the resource is not a face.
bool addResourceFace(const QString &path, const QStringList &languages);

} // namespace Platform
