/*
 * Paints one line of text over a vertical gradient, taking the font and palette from the widget
 * each time it paints. The setters skip equal values, store new ones and schedule a repaint, which
 * Qt delivers later as a paint event. The size hints are measured from the font, so a new caption
 * also has to reach the layout.
 */
#include "TGradientLabel.h"

#include "FontPixelSize.h"

#include <QAccessible>
#include <QLinearGradient>
#include <QPainter>

TGradientLabel::TGradientLabel(QWidget *parent)
    : QWidget(parent)
{
    // Every pixel is painted, so Qt need not clear behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The height stays at sizeHint's, one line of the font.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TGradientLabel::setCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    // sizeHint's width follows the caption, so the layout must ask again.
    updateGeometry();
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TGradientLabel::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

int TGradientLabel::fontPixelSize() const
{
    return ::fontPixelSize(this);
}

void TGradientLabel::setFontPixelSize(int pixelSize)
{
    ::setFontPixelSize(this, pixelSize);
}

QSize TGradientLabel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(m_caption), metrics.height()};
}

QSize TGradientLabel::minimumSizeHint() const
{
    // The caption may be cut at the right edge, never elided, so any width will do.
    return {0, fontMetrics().height()};
}

void TGradientLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The gradient fills the whole widget, so it must come before the caption.
    drawGradient(painter);
    drawCaption(painter);
}

void TGradientLabel::drawGradient(QPainter &painter) const
{
    // Built anew at each paint, so it spans the current height after a resize.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, m_color);
    gradient.setColorAt(1, palette().color(QPalette::Base));
    painter.fillRect(rect(), gradient);
}

void TGradientLabel::drawCaption(QPainter &painter) const
{
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_caption);
}
