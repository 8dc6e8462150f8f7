#include "TGroupBox.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QtMath>

#include <optional>

namespace {

// Fusion (and a style built on it) draws a group box's frame from an image.
bool framesGroupBoxesFromAnImage(const QStyle *style)
{
    while (const auto *proxy = qobject_cast<const QProxyStyle *>(style))
        style = proxy->baseStyle();
    return style && style->inherits("QFusionStyle");
}

// On a screen scaled by a fraction, the one-bit caption in the face's size at
// the whole number of device pixels below the scaled one (16 at 1.25, 19 at
// 1.5), drawn without the screen's scale. Drawn through the scale instead, a
// 13 pixel caption is the outline at 19.5 pixels, unhinted, where the T's
// hanging serifs fall in the row of its one-pixel bar and its foot is as wide
// as an I's: "Tervik" read "Iervik". At 16 the face's own bitmaps serve, at 19
// the outline hinted in one bit keeps the serifs. Nothing at a whole scale.
std::optional<QFont> wholePixelCaptionFont(const QFont &font, const QTransform &device)
{
    const qreal ratio = device.m11();
    if (device.type() != QTransform::TxScale || !qFuzzyCompare(ratio, device.m22())
        || !(font.styleStrategy() & QFont::NoAntialias) || font.pixelSize() <= 0)
        return std::nullopt;
    const qreal devicePixels = font.pixelSize() * ratio;
    if (qFuzzyCompare(devicePixels, qreal(qRound(devicePixels))))
        return std::nullopt;
    QFont whole = font;
    whole.setPixelSize(qFloor(devicePixels));
    whole.setHintingPreference(QFont::PreferFullHinting);
    return whole;
}

} // namespace

void TGroupBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    if ((option.subControls & QStyle::SC_GroupBoxFrame) && framesGroupBoxesFromAnImage(style())) {
        // The caption stands in a gap of the frame, as the styles leave it.
        painter.save();
        if (!option.text.isEmpty()) {
            painter.setClipRegion(QRegion(rect()).subtracted(
                style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this)));
        }
        drawFrame(painter, style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this));
        painter.restore();
        option.subControls &= ~QStyle::SC_GroupBoxFrame;
    }
    const std::optional<QFont> captionFont = wholePixelCaptionFont(painter.font(), painter.deviceTransform());
    if (!captionFont || option.text.isEmpty() || !(option.subControls & QStyle::SC_GroupBoxLabel)) {
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
        return;
    }
    const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    painter.save();
    painter.setClipRegion(QRegion(rect()).subtracted(label));
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
    painter.restore();
    drawCaption(painter, option, label, *captionFont);
}

void TGroupBox::drawCaption(QPainter &painter, const QStyleOptionGroupBox &option, const QRect &label,
                            const QFont &font) const
{
    // In device pixels: the painter keeps the offset of the widget on its
    // device and drops the screen's scale, which is all it holds besides.
    const QTransform device = painter.deviceTransform();
    const qreal ratio = device.m11();
    const QTransform beyondWorld = painter.worldTransform().inverted() * device;
    painter.save();
    painter.setWorldTransform(QTransform::fromTranslate(device.dx(), device.dy()) * beyondWorld.inverted());
    painter.setFont(font);
    painter.setPen(option.textColor.isValid() ? option.textColor : option.palette.color(QPalette::WindowText));
    // Centred in the label, which holds the caption and the style's margins:
    // at the smaller size it keeps them on both sides.
    int flags = Qt::TextShowMnemonic | Qt::AlignHCenter | Qt::AlignTop;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;
    const QRect deviceLabel(QPoint(qRound(label.left() * ratio), qRound(label.top() * ratio)),
                            QPoint(qRound((label.right() + 1) * ratio) - 1, qRound((label.bottom() + 1) * ratio) - 1));
    style()->drawItemText(&painter, deviceLabel, flags, option.palette, option.state & QStyle::State_Enabled,
                          option.text, QPalette::NoRole);
    painter.restore();
}

void TGroupBox::drawFrame(QPainter &painter, const QRect &frame) const
{
    if (frame.width() < 4 || frame.height() < 4)
        return;
    // Straight one-pixel lines that leave out the corner pixels: a small
    // rounded corner without antialiased path stroking. Filled rectangles,
    // which cover whole pixels at any scale of the screen.
    const auto drawBox = [&painter](const QRect &box, const QColor &colour) {
        painter.fillRect(box.left() + 1, box.top(), box.width() - 2, 1, colour);
        painter.fillRect(box.left() + 1, box.bottom(), box.width() - 2, 1, colour);
        painter.fillRect(box.left(), box.top() + 1, 1, box.height() - 2, colour);
        painter.fillRect(box.right(), box.top() + 1, 1, box.height() - 2, colour);
    };
    drawBox(frame.adjusted(1, 1, -1, -1), palette().color(QPalette::Light));
    drawBox(frame, palette().color(QPalette::Mid));
}
