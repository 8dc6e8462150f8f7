/*
 * Extends QLineEdit by letting the base class handle each event first and adding one step after
 * it: a signal, an input method call or the flat outline. A slot on mouseDown therefore finds the
 * cursor where the press put it.
 */
#include "TcxTextEdit.h"

#include "platform/InputMethod.h"

#include <QMouseEvent>
#include <QPainter>

TcxTextEdit::TcxTextEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void TcxTextEdit::setFlat(bool flat)
{
    if (m_flat == flat)
        return;
    m_flat = flat;
    // The flat look is a one-pixel line instead of the style's frame.
    setFrame(!flat);
    const int margin = flat ? flatMargin : 0;
    setTextMargins(margin, 0, margin, 0);
    update();
}

void TcxTextEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    emit mouseDown(event->button(), event->modifiers());
}

void TcxTextEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    emit mouseDown(event->button(), event->modifiers());
}

void TcxTextEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    InputMethod::request(m_imeName);
}

void TcxTextEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    InputMethod::release();
}

void TcxTextEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!m_flat)
        return;
    QPainter painter(this);
    painter.setPen(palette().color(hasFocus() ? QPalette::Highlight : QPalette::Mid));
    // A one-pixel pen draws one pixel beyond the rectangle's size, so a widget 100 wide needs 99
    // here to keep its right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
