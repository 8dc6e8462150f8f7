/*
 * Loads fontconfig on a thread started in the constructor and joined in wait(), and adds aliases
 * to the current configuration from a small XML document built in memory.
 */
#include "FontConfig.h"

#include <QByteArray>

#ifdef LUMIVEX_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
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
    // Destroying a std::thread that is still joinable ends the program, so it is joined here if
    // nobody waited.
    wait();
}

void FontConfigLoader::wait()
{
    // Not joinable when no thread was started or an earlier call joined it, so calling again is
    // harmless.
    if (m_thread.joinable())
        m_thread.join();
}

#ifdef LUMIVEX_HAVE_FONTCONFIG
namespace {

const FcChar8 *fcString(const QByteArray &utf8)
{
    return reinterpret_cast<const FcChar8 *>(utf8.constData());
}

} // namespace
#endif

bool addFontFamilyAlias(const QString &family, const QStringList &faces)
{
#ifdef LUMIVEX_HAVE_FONTCONFIG
    const auto element = [](const QString &name) {
        // Escaped, as a name holding & or < would otherwise break the XML.
        return QByteArray("<family>") + name.toHtmlEscaped().toUtf8() + QByteArray("</family>");
    };
    QByteArray config = QByteArray("<?xml version=\"1.0\"?>\n<fontconfig><alias binding=\"same\">")
        + element(family) + QByteArray("<prefer>");
    for (const QString &name : faces)
        config += element(name);
    config += QByteArray("</prefer></alias></fontconfig>\n");
    return FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), fcString(config), FcTrue);
#else
    Q_UNUSED(family);
    Q_UNUSED(faces);
    return false;
#endif
}

} // namespace Platform
