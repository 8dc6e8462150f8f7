#include "FontConfig.h"

#include <QByteArray>
#include <QResource>

#ifdef LUMIVEX_HAVE_FONTCONFIG
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
// after the two above, which it needs
#include <fontconfig/fcfreetype.h>

#include <memory>
#endif

namespace Platform {

FontConfigLoader::FontConfigLoader()
{
#ifdef LUMIVEX_HAVE_FONTCONFIG
    // fontconfig keeps one process-wide configuration; Qt's font database
    // finds it loaded and goes on from there.
    m_thread = std::thread([] { FcInit(); });
#endif
}

FontConfigLoader::~FontConfigLoader()
{
    wait();
}

void FontConfigLoader::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

#ifdef LUMIVEX_HAVE_FONTCONFIG
namespace {

const FcChar8 *fcString(const QByteArray &utf8)
{
    return reinterpret_cast<const FcChar8 *>(utf8.constData());
}

struct PatternDeleter
{
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The face's pattern as fontconfig would make it from a file, under path.
Pattern queryFace(const uchar *data, qint64 size, const QByteArray &path)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    Pattern pattern;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, data, FT_Long(size), 0, &face) == 0) {
        pattern.reset(FcFreeTypeQueryFace(face, fcString(path), 0, nullptr));
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return pattern;
}

} // namespace
#endif

bool addFontFamilyAlias(const QString &family, const QStringList &faces, AliasPlacement placement)
{
#ifdef LUMIVEX_HAVE_FONTCONFIG
    const auto element = [](const QString &name) {
        return QByteArray("<family>") + name.toHtmlEscaped().toUtf8() + QByteArray("</family>");
    };
    const QByteArray list = placement == AliasPlacement::BeforeFamily ? QByteArray("prefer") : QByteArray("accept");
    QByteArray config = QByteArray("<?xml version=\"1.0\"?>\n<fontconfig><alias binding=\"same\">")
        + element(family) + '<' + list + '>';
    for (const QString &name : faces)
        config += element(name);
    config += QByteArray("</") + list + QByteArray("></alias></fontconfig>\n");
    return FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), fcString(config), FcTrue);
#else
    Q_UNUSED(family);
    Q_UNUSED(faces);
    Q_UNUSED(placement);
    return false;
#endif
}

bool hasFontFamily(const QString &family)
{
#ifdef LUMIVEX_HAVE_FONTCONFIG
    const QByteArray name = family.toUtf8();
    const Pattern pattern(FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, fcString(name), nullptr));
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = pattern && objects ? FcFontList(nullptr, pattern.get(), objects) : nullptr;
    const bool found = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    if (objects)
        FcObjectSetDestroy(objects);
    return found;
#else
    Q_UNUSED(family);
    return false;
#endif
}

bool addResourceFace(const QString &path, const QStringList &languages)
{
#ifdef LUMIVEX_HAVE_FONTCONFIG
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return false;
    // Qt's font engine opens a face by the file name in its pattern, and reads
    // a name that starts with a colon as a resource.
    Pattern pattern = queryFace(resource.data(), resource.size(), path.toUtf8());
    if (!pattern)
        return false;
    // fontconfig lists the languages whose characters a face nearly all
    // holds; given none, Qt would take the face for a symbol face.
    FcLangSet *languageSet = FcLangSetCreate();
    for (const QString &language : languages)
        FcLangSetAdd(languageSet, fcString(language.toUtf8()));
    FcPatternDel(pattern.get(), FC_LANG);
    const bool languagesSet = FcPatternAddLangSet(pattern.get(), FC_LANG, languageSet);
    FcLangSetDestroy(languageSet);
    if (!languagesSet)
        return false;
    FcFontSet *applicationFaces = FcConfigGetFonts(nullptr, FcSetApplication);
    if (!applicationFaces) {
        // fontconfig makes the set with the first application face; a file
        // that does not exist adds nothing but the set.
        FcConfigAppFontAddFile(nullptr, fcString(QByteArrayLiteral(":/lumivex-no-such-face")));
        applicationFaces = FcConfigGetFonts(nullptr, FcSetApplication);
    }
    if (!applicationFaces || !FcFontSetAdd(applicationFaces, pattern.get()))
        return false;
    pattern.release(); // the set owns it now
    return true;
#else
    Q_UNUSED(path);
    Q_UNUSED(languages);
    return false;
#endif
}

} // namespace Platform
