/*
 * A line edit that reports presses after handling them, requests an input method while focused,
 * and paints a long unfocused text from a stored picture. In paintEvent(), usesSnapshot() decides
 * whether a picture may be used and appearance() gives the key it must match. On a mismatch
 * paintEditor() draws for real and keepSnapshot() copies the result.
 */
#include "TcxTextEdit.h"

#include "platform/InputMethod.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QBackingStore>
#include <QImage>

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
    // The margin keeps the text clear of the line that paintEditor() draws, since the style's
    // frame no longer takes up room there.
    const int margin = flat ? flatMargin : 0;
    setTextMargins(margin, 0, margin, 0);
    update();
}

void TcxTextEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // Emitted after the base class has moved the cursor, so a slot sees the new position.
    emit mouseDown(event->button(), event->modifiers());
}

void TcxTextEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    // Qt delivers the second press as a double click event, not as a press, so mousePressEvent()
    // never sees it.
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
    if (!usesSnapshot()) {
        // Dropping the picture on focus or shortening means the next long, unfocused paint starts
        // afresh.
        m_snapshot = QPixmap();
        paintEditor(event);
        return;
    }
    const Appearance now = appearance();
    if (!m_snapshot.isNull() && m_snapshotOf == now) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_snapshot);
        return;
    }
    paintEditor(event);
    // A partial paint refreshes just part of the box; a copy could then pair older pixels with the
    // new key.
    if (event->rect() == rect())
        keepSnapshot(now);
}

void TcxTextEdit::keepSnapshot(const Appearance &now)
{
    // What was just painted is in the window's backing store: keep a copy
    // of it rather than drawing the text a second time. Rendering elsewhere
    // (grab(), print) leaves the backing store alone and keeps no snapshot.
    QBackingStore *store = window()->backingStore();
    auto *image = store ? dynamic_cast<QImage *>(store->paintDevice()) : nullptr;
    m_snapshot = QPixmap();
    if (!image)
        return;
    {
        // A painter opened on the widget shows which device painting really goes to. The braces
        // end it before the image is read.
        QPainter target(this);
        if (!target.paintEngine() || target.paintEngine()->paintDevice() != image)
            return;
    }
    const qreal ratio = image->devicePixelRatio();
    const QPoint origin = mapTo(window(), QPoint());
    // The image counts device pixels. At ratio 1.5 a box at (10, 20) sized 101 by 20 maps to (15,
    // 30) sized 151.5 by 30, rounded outward to 152 by 30.
    const QRect area = QRectF(QPointF(origin) * ratio, QSizeF(size()) * ratio).toAlignedRect();
    if (!image->rect().contains(area))
        return;
    m_snapshot = QPixmap::fromImage(image->copy(area));
    // Without the ratio the picture would be drawn 1.5 times too large in that example.
    m_snapshot.setDevicePixelRatio(ratio);
    m_snapshotOf = now;
}

void TcxTextEdit::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::ReadOnlyChange:
        // None of these changes shows in Appearance, so the comparison alone would accept an
        // outdated picture.
        m_snapshot = QPixmap();
        break;
    default:
        break;
    }
    QLineEdit::changeEvent(event);
}

void TcxTextEdit::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag can show a caret in a box without focus, which a snapshot would hide.
    m_dragOver = true;
    QLineEdit::dragEnterEvent(event);
}

void TcxTextEdit::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_dragOver = false;
    QLineEdit::dragLeaveEvent(event);
}

void TcxTextEdit::dropEvent(QDropEvent *event)
{
    m_dragOver = false;
    QLineEdit::dropEvent(event);
}

void TcxTextEdit::paintEditor(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!m_flat)
        return;
    QPainter painter(this);
    painter.setPen(palette().color(hasFocus() ? QPalette::Highlight : QPalette::Mid));
    // The one-pixel pen reaches past the rectangle's right and bottom, so it is made one smaller
    // to stay inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TcxTextEdit::usesSnapshot() const
{
    return text().size() >= snapshotLength && !hasFocus() && !m_dragOver;
}

TcxTextEdit::Appearance TcxTextEdit::appearance() const
{
    // The values must follow the order of Appearance's fields.
    return {text(), cursorPosition(), selectionStart(), selectionLength(), size(), devicePixelRatioF()};
}
