#pragma once

#include <QColor>

class QWidget;

// Colours of the platform's theme, made readable where a theme gives too
// little contrast, and see-through colours made solid where they are drawn
// with the face's bitmaps.
namespace ReadableColours {

// How far apart two colours read, as the Web Content Accessibility
// Guidelines measure it: from 1 (alike) to 21 (black on white).
double contrast(const QColor &a, const QColor &b);

// What body text needs.
constexpr double textContrast = 4.5;

// Gives a tooltip's label, as shown, a text colour that reads on the ground
// its style paints: the theme's own tooltip text colour where it reads, else
// the first of the palette's other text colours that does, else black or
// white, whichever reads better (one of them always does). Call it once the
// label shows: the Windows style gives a label its theme's text colour as it
// first shows it.
void makeToolTipReadable(QWidget &label);

// colour as it shows over ground, solid: the face's bitmaps are drawn in
// the pen's colour without blending, so a half-transparent placeholder
// colour would come out as solid as typed text.
QColor over(const QColor &colour, const QColor &ground);

} // namespace ReadableColours
