#pragma once

#include <QGroupBox>

// A group box that, under Qt's Fusion style, draws its own frame: a line in
// the palette's mid tone with a light line inside it, the corners rounded by a
// pixel. Fusion draws the frame from an image, and reading the first image
// makes Qt load every image-format plugin on the system. Under other styles,
// which draw the frame with lines, and for the title, the style draws.
class TGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawFrame(QPainter &painter, const QRect &frame) const;
};
