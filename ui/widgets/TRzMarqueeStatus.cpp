/*
 * Moves a single line of text leftwards across a framed pane, again and again. A timer advances an
 * offset and asks for a repaint; painting turns the offset into the caption's x, and captionX()
 * keeps that mapping in one place. The caption's measured width is cached, serves both the size
 * hint and the wrap point, and is dropped when the text or font changes.
 */
#include "TRzMarqueeStatus.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QtMath>
#include <QTimer>

TRzMarqueeStatus::TRzMarqueeStatus(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    // Qt won't clear the background under this attribute, so drawFrame() has to fill the whole
    // widget or earlier caption positions would stay on screen.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_caption.setTextFormat(Qt::PlainText);
    m_caption.setPerformanceHint(QStaticText::AggressiveCaching);

    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &TRzMarqueeStatus::step);
    m_timer->start();
}

void TRzMarqueeStatus::setCaption(const QString &caption)
{
    if (m_caption.text() == caption)
        return;
    m_caption.setText(caption);
    forgetCaptionWidth();
    m_offset = 0;
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

bool TRzMarqueeStatus::isScrolling() const
{
    return m_timer->isActive();
}

void TRzMarqueeStatus::setScrolling(bool scrolling)
{
    // Stopping leaves m_offset alone, so the caption freezes in place and later resumes from
    // there.
    if (scrolling)
        m_timer->start();
    else
        m_timer->stop();
}

int TRzMarqueeStatus::scrollDelay() const
{
    return m_timer->interval();
}

void TRzMarqueeStatus::setScrollDelay(int milliseconds)
{
    m_timer->setInterval(qMax(1, milliseconds));
}

void TRzMarqueeStatus::setScrollAmount(int pixels)
{
    // At least 1, so that each step moves the caption on towards its wrap point.
    m_scrollAmount = qMax(1, pixels);
}

int TRzMarqueeStatus::captionX() const
{
    const QRect area = textArea();
    return area.x() + area.width() - m_offset;
}

int TRzMarqueeStatus::captionWidth() const
{
    // Negative means not measured; an empty caption's width of 0 is a valid cached value.
    if (m_captionWidth < 0) {
        // The layout made here is the one drawn, so the caption is shaped once.
        m_caption.prepare(QTransform(), font());
        m_captionWidth = qCeil(m_caption.size().width());
    }
    return m_captionWidth;
}

QSize TRzMarqueeStatus::sizeHint() const
{
    return {captionWidth() + 2 * frameWidth, fontMetrics().height() + 2 * frameWidth + 4};
}

QSize TRzMarqueeStatus::minimumSizeHint() const
{
    return {2 * frameWidth, fontMetrics().height() + 2 * frameWidth};
}

void TRzMarqueeStatus::step()
{
    // With an area 98 wide at x 1 and a caption of 50, offset 148 puts the caption at -49, its end
    // just at the left edge, and restarts at 0.
    m_offset += m_scrollAmount;
    // Once the caption has moved by the pane's width plus its own, it has
    // left on the left: it enters again at the right edge.
    if (m_offset >= textArea().width() + captionWidth())
        m_offset = 0;
    update(textArea());
}

void TRzMarqueeStatus::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(painter);
    drawCaption(painter);
}

void TRzMarqueeStatus::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        forgetCaptionWidth();
    QWidget::changeEvent(event);
}

QRect TRzMarqueeStatus::textArea() const
{
    return rect().adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
}

void TRzMarqueeStatus::forgetCaptionWidth()
{
    m_captionWidth = -1;
    updateGeometry();
}

void TRzMarqueeStatus::drawFrame(QPainter &painter) const
{
    // The pane is opaque: fill all of it, then a one-pixel line on its edge
    // that stays one logical pixel wide at any scale.
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(QPen(palette().color(QPalette::Mid), frameWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so insetting by half its width keeps the whole stroke inside
    // the widget.
    const qreal half = frameWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

void TRzMarqueeStatus::drawCaption(QPainter &painter) const
{
    const QRect area = textArea();
    if (captionX() > area.right())
        return; // not yet in view
    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // Static text is placed by its top left corner, not its baseline, so no ascent is added.
    const int y = area.y() + (area.height() - painter.fontMetrics().height()) / 2;
    painter.drawStaticText(QPointF(captionX(), y), m_caption);
}
