#pragma once

#include <QGroupBox>

class QStyleOptionGroupBox;

// A group box that, under Qt's Fusion style, draws its own frame: a line in
// the palette's mid tone with a light line inside it, the corners rounded by a
// pixel. Fusion draws the frame from an image, and reading the first image
// makes Qt load every image-format plugin on the system. Under other styles,
// which draw the frame with lines, and for the title, the style draws; on a
// screen scaled by a fraction the box draws its one-bit title itself, in
// device pixels.
class TGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawFrame(QPainter &painter, const QRect &frame) const;
    void drawCaption(QPainter &painter, const QStyleOptionGroupBox &option, const QRect &label,
                     const QFont &font) const;
};
