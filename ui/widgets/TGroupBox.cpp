#include "TGroupBox.h"

#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

void TGroupBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    if (option.subControls & QStyle::SC_GroupBoxFrame) {
        // The caption stands in a gap of the frame, as the styles leave it: the
        // Windows styles run the top line through the caption's middle.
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
    // rounded corner without antialiased path stroking.
    const auto drawBox = [&painter](const QRect &box, const QColor &colour) {
        painter.setPen(colour);
        painter.drawLine(box.left() + 1, box.top(), box.right() - 1, box.top());
        painter.drawLine(box.left() + 1, box.bottom(), box.right() - 1, box.bottom());
        painter.drawLine(box.left(), box.top() + 1, box.left(), box.bottom() - 1);
        painter.drawLine(box.right(), box.top() + 1, box.right(), box.bottom() - 1);
    };
    painter.save();
    drawBox(frame.adjusted(1, 1, -1, -1), palette().color(QPalette::Light));
    drawBox(frame, palette().color(QPalette::Mid));
    painter.restore();
}
