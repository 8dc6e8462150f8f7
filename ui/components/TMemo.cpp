/*
 * Lets Qt handle each focus change first, then requests the input method named in m_imeName on
 * focus in and releases it on focus out.
 */
#include "TMemo.h"

#include "FontPixelSize.h"
#include "platform/InputMethod.h"

TMemo::TMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

int TMemo::fontPixelSize() const
{
    return ::fontPixelSize(this);
}

void TMemo::setFontPixelSize(int pixelSize)
{
    ::setFontPixelSize(this, pixelSize);
}

void TMemo::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    InputMethod::request(m_imeName);
}

void TMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    InputMethod::release();
}
