#include "FontConfig.h"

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
    wait();
}

void FontConfigLoader::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace Platform
