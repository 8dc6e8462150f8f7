/*
 * Reads a widget's font height in pixels, and sets it through a changed copy of the font.
 */
#include "FontPixelSize.h"

#include "text/BitmapStrikes.h"

#include <QFont>
#include <QWidget>

int fontPixelSize(const QWidget *widget)
{
    // -1 where the font's size was set in points.
    return widget->font().pixelSize();
}

void setFontPixelSize(QWidget *widget, int pixelSize)
{
    if (pixelSize <= 0 || widget->font().pixelSize() == pixelSize)
        return;
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    preferBitmapStrikes(font);
    widget->setFont(font);
}
