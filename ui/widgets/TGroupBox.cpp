#include "TGroupBox.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace {

// Fusion (and a style built on it) draws a group box's frame from an image.
bool framesGroupBoxesFromAnImage(const QStyle *style)
{
    while (const auto *proxy = qobject_cast<const QProxyStyle *>(style))
        style = proxy->baseStyle();
    return style && style->inherits("QFusionStyle");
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
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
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
