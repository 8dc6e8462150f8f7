#pragma once

namespace Platform {

// The command line the program hands Qt, which is its own name only (the
// program takes no options) and, in a Windows build running under Wine, the
// choice of Qt's FreeType font engine: Wine's GDI draws the Song face's
// Latin letters, digits and full-width punctuation clipped and out of place
// at the sizes where the face has bitmaps of its own (13 and 16 pixels), and
// cuts off the top of the group box's caption. On Windows itself Qt keeps
// its default, GDI. Keep it alive as long as the application object.
class QtArguments
{
public:
    explicit QtArguments(char *program);
    QtArguments(const QtArguments &) = delete;
    QtArguments &operator=(const QtArguments &) = delete;

    int &count() { return m_count; }
    char **values() { return m_values; }

private:
    int m_count = 1;
    char *m_values[4] = {};
};

// True in a Windows build running under Wine, whose ntdll says so by
// exporting wine_get_version.
bool runsUnderWine();

} // namespace Platform
