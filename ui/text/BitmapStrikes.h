#pragma once

#include <QByteArray>
#include <QList>

class QFont;

// The pixel heights at which a face carries one-bit bitmaps of its own, read
// from its 'EBLC' table; empty for a face without one or a damaged table.
QList<int> bitmapStrikeHeights(const QByteArray &eblc);

// Song-style Chinese faces such as SimSun and AR PL UMing carry hand-drawn
// bitmaps for the small sizes a window uses. Where the font's size in device
// pixels (on the most finely scaled screen) is exactly one of them, this turns
// antialiasing off (QFont::NoAntialias), which is what makes Qt draw from the
// bitmaps, crisp as on Windows, with no glyph to rasterise. A size with
// bitmaps on a scaled screen is drawn in one bit from the outline, hinted
// where the font engine can; every other size (a heading) antialiased and
// unhinted. Sets the font's style strategy and hinting preference accordingly.
void preferBitmapStrikes(QFont &font);
