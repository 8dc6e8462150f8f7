#pragma once

#include <vector>

namespace Platform {

// The command line the program hands Qt: its own, as it was given (Qt takes
// its own options out of it) and, in a Windows build running under Wine, the choice of Qt's
// FreeType font engine. Where the Song face has bitmaps of its own (13 and 16
// pixels), Wine's GetGlyphOutline gives the outline's box in its metrics but
// the bitmap's, larger, in the glyph image: for "9" at 13 pixels 6 x 7 against
// 7 x 13, for "：" 2 x 5 against 13 x 13. Qt's default engine (GDI) cuts
// each glyph image to its metrics, so Latin letters, digits and full-width
// punctuation lose their tops or vanish, the group box's caption among them;
// Wine's own ExtTextOut draws them whole. On Windows itself Qt keeps GDI.
// Keep it alive as long as the application object.
class QtArguments
{
public:
    QtArguments(int argc, char **argv);
    QtArguments(const QtArguments &) = delete;
    QtArguments &operator=(const QtArguments &) = delete;

    int &count() { return m_count; }
    char **values() { return m_values.data(); }

private:
    int m_count = 0;
    std::vector<char *> m_values;
};

// True in a Windows build running under Wine, whose ntdll says so by
// exporting wine_get_version.
bool runsUnderWine();

} // namespace Platform
