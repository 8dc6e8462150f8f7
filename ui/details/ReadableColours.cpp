/*
 * Measures how well colours read against each other and, from that, picks a text colour for a
 * tooltip's label. makeToolTipReadable has the style paint the label's panel off screen, takes the
 * pixel in its middle as the ground, and tests each candidate against it through contrast, which
 * rests on relativeLuminance. The label's palette is the only state changed. over stands apart
 * from this: it is plain alpha blending.
 */
#include "ReadableColours.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

double relativeLuminance(const QColor &colour)
{
    // Each sRGB channel, made linear.
    const auto channel = [](float value) {
        return value <= 0.04045f ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// What the label's style paints in the middle of its ground: the palette's
// tooltip ground (Fusion) or the theme's own (Windows).
QColor paintedGround(QWidget &label)
{
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    // Filled before the style paints, so that a style which covers the middle partly or not at all
    // still leaves a defined colour there.
    image.fill(label.palette().color(QPalette::ToolTipBase));
    QPainter painter(&image);
    QStyleOptionFrame option;
    option.initFrom(&label);
    option.rect = image.rect();
    label.style()->drawPrimitive(QStyle::PE_PanelTipLabel, &option, &painter, &label);
    painter.end();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

double ReadableColours::contrast(const QColor &a, const QColor &b)
{
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    // The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21. Larger over
    // smaller makes the order of the arguments irrelevant.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

void ReadableColours::makeToolTipReadable(QWidget &label)
{
    // Without an area there is no middle pixel to sample.
    if (label.size().isEmpty())
        return;
    const QColor ground = paintedGround(label);
    QPalette palette = label.palette();
    bool changed = false;
    // A tooltip is never the active window; both groups, in case a platform
    // says otherwise.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        if (contrast(palette.color(group, QPalette::ToolTipText), ground) >= textContrast)
            continue;
        // The fallback, kept unless a role below passes. Even near the crossover it suffices: a
        // ground of luminance 0.18 gives black 0.23 / 0.05 = 4.6 and white 1.05 / 0.23, about
        // 4.57.
        QColor text = contrast(Qt::black, ground) >= contrast(Qt::white, ground) ? QColor(Qt::black)
                                                                                  : QColor(Qt::white);
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            if (contrast(palette.color(group, role), ground) >= textContrast) {
                text = palette.color(group, role);
                break;
            }
        }
        palette.setColor(group, QPalette::ToolTipText, text);
        changed = true;
    }
    if (changed)
        label.setPalette(palette);
}

QColor ReadableColours::over(const QColor &colour, const QColor &ground)
{
    const float alpha = colour.alphaF();
    const auto mix = [alpha](float top, float bottom) { return top * alpha + bottom * (1 - alpha); };
    // fromRgbF leaves alpha at 1, so the result is solid; ground's own alpha is ignored. Black at
    // alpha 0.5 over white gives 0.5 in each channel.
    return QColor::fromRgbF(mix(colour.redF(), ground.redF()), mix(colour.greenF(), ground.greenF()),
                            mix(colour.blueF(), ground.blueF()));
}
