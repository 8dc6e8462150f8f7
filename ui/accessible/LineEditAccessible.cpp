#include "LineEditAccessible.h"

#include "TextBoundaries.h"

#include <QLineEdit>
#include <QTextLayout>
#include <QTextLine>
#include <QValidator>

LineEditAccessible::LineEditAccessible(QLineEdit *lineEdit)
    : EditableTextAccessible(lineEdit, QAccessible::EditableText)
{
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit *LineEditAccessible::lineEdit() const
{
    return static_cast<QLineEdit *>(widget());
}

QString LineEditAccessible::readableText() const
{
    return lineEdit()->echoMode() == QLineEdit::Normal ? lineEdit()->text() : QString();
}

TextBoundaries LineEditAccessible::boundaries() const
{
    return TextBoundaries(readableText(), lineEdit()->cursorPosition());
}

QAccessible::State LineEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    const QLineEdit *edit = lineEdit();
    state.editable = true;
    if (edit->isReadOnly())
        state.readOnly = true;
    if (edit->echoMode() != QLineEdit::Normal)
        state.passwordEdit = true;
    state.selectableText = true;
    return state;
}

QString LineEditAccessible::text(QAccessible::Text t) const
{
    QString value;
    if (t == QAccessible::Value && lineEdit()->echoMode() == QLineEdit::Normal)
        value = lineEdit()->text();
    else if (t == QAccessible::Value && lineEdit()->echoMode() != QLineEdit::NoEcho)
        value = QString(lineEdit()->text().size(), u'*'); // a password: only its length
    return value.isEmpty() ? QAccessibleWidget::text(t) : value;
}

void LineEditAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    QString newText = text;
    if (const QValidator *validator = lineEdit()->validator()) {
        int position = 0;
        if (validator->validate(newText, position) != QValidator::Acceptable)
            return;
    }
    lineEdit()->setText(newText);
}

void LineEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0)
        return;
    *startOffset = lineEdit()->selectionStart();
    *endOffset = *startOffset + lineEdit()->selectionLength();
}

int LineEditAccessible::selectionCount() const
{
    return lineEdit()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        lineEdit()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        lineEdit()->setSelection(startOffset, endOffset - startOffset);
}

int LineEditAccessible::cursorPosition() const
{
    return lineEdit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position)
{
    lineEdit()->setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const
{
    if (startOffset > endOffset)
        return QString();
    return readableText().mid(startOffset, endOffset - startOffset);
}

int LineEditAccessible::characterCount() const
{
    return int(lineEdit()->text().size());
}

QRect LineEditAccessible::characterRect(int offset) const
{
    // Where QLineEdit draws each character is its own; its text is laid out
    // once more here, placed by the caret's box, which is centred on the caret.
    const QLineEdit *edit = lineEdit();
    const QString shown = edit->displayText();
    if (offset < 0 || offset >= shown.size())
        return QRect();
    QTextLayout layout(shown, edit->font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QRectF caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    const qreal origin = caret.center().x() - line.cursorToX(edit->cursorPosition());
    const int next = layout.nextCursorPosition(offset);
    const qreal left = origin + line.cursorToX(offset);
    const qreal right = origin + line.cursorToX(next);
    const QRect box = QRectF(std::min(left, right), caret.top(), std::abs(right - left), caret.height()).toAlignedRect();
    return QRect(edit->mapToGlobal(box.topLeft()), box.size());
}

int LineEditAccessible::offsetAtPoint(const QPoint &point) const
{
    return lineEdit()->cursorPositionAt(lineEdit()->mapFromGlobal(point));
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    lineEdit()->setCursorPosition(endIndex);
    lineEdit()->setCursorPosition(startIndex);
}

QString LineEditAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // A line edit has one font and one colour.
    *startOffset = *endOffset = offset;
    return QString();
}

void LineEditAccessible::deleteText(int startOffset, int endOffset)
{
    lineEdit()->setText(lineEdit()->text().remove(startOffset, endOffset - startOffset));
}

void LineEditAccessible::insertText(int offset, const QString &text)
{
    lineEdit()->setText(lineEdit()->text().insert(offset, text));
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    lineEdit()->setText(lineEdit()->text().replace(startOffset, endOffset - startOffset, text));
}
