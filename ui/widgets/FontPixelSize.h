#pragma once

class QWidget;

// Character heights in the form are given in pixels, which a form's <font>
// element cannot say: the widgets that need one expose it as a property.
int fontPixelSize(const QWidget *widget);
void setFontPixelSize(QWidget *widget, int pixelSize);
