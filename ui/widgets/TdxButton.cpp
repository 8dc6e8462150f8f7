/*
 * Paints the whole button without the style: a gradient face with a rounded border first, then the
 * caption over it. Pressed, hover, focus and enabled states are read from the base class at each
 * paint, so nothing is stored here.
 */
#include "TdxButton.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

TdxButton::TdxButton(QWidget *parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
    // Makes Qt repaint when the pointer enters or leaves, which the hover colours in drawFace()
    // rely on.
    setAttribute(Qt::WA_Hover);
}

void TdxButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFace(painter);
    drawCaption(painter);
}

void TdxButton::keyPressEvent(QKeyEvent *event)
{
    // Space is the base class's (press on key down, click on key up); Enter
    // clicks at once, as a focused button does on the desktop.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
        // A held key clicks once; its repeats are still accepted so they don't travel on to the
        // parent.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TdxButton::drawFace(QPainter &painter) const
{
    const QPalette &colours = palette();
    const QColor face = colours.color(QPalette::Button);
    QColor top = face.lighter(112);
    QColor bottom = face.darker(104);
    // Pressed wins over hover and turns the shading round: for a face of brightness 200 the top
    // becomes about 179 and the bottom about 192.
    if (isDown()) {
        top = face.darker(112);
        bottom = face.darker(104);
    } else if (underMouse() && isEnabled()) {
        top = face.lighter(118);
        bottom = face.lighter(102);
    }

    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);

    // Without a focus rectangle the focus still shows, in the border's colour.
    const QColor border = hasFocus() ? colours.color(QPalette::Highlight)
                                     : colours.color(QPalette::Mid);

    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // Half a pixel inwards puts the centre of the one-pixel border on pixel centres, so straight
    // edges stay sharp under antialiasing.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(outline, gradient);
    painter.setPen(border);
    painter.drawPath(outline);
}

void TdxButton::drawCaption(QPainter &painter) const
{
    // The caption keeps its active colour in an inactive window.
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.setPen(palette().color(group, QPalette::ButtonText));
    QRect area = rect();
    if (isDown())
        area.translate(1, 1);
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
}
