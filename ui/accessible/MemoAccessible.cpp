#include "MemoAccessible.h"

#include "TextBoundaries.h"
#include "widgets/TMemo.h"

#include <limits>

namespace {

int offsetOf(qsizetype position)
{
    return int(std::min<qsizetype>(position, std::numeric_limits<int>::max()));
}

} // namespace

MemoAccessible::MemoAccessible(TMemo *memo)
    : EditableTextAccessible(memo, QAccessible::EditableText)
{
}

TMemo *MemoAccessible::memo() const
{
    return static_cast<TMemo *>(widget());
}

TextBoundaries MemoAccessible::boundaries() const
{
    TMemo *memo = this->memo();
    return TextBoundaries(memo->toPlainText(), cursorPosition(), [memo](qsizetype position) {
        const MemoLayout::Line line = memo->visualLineAt(position);
        return TextBoundaries::Item{line.start, line.end, line.next};
    });
}

QAccessible::State MemoAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString MemoAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return memo()->toPlainText();
    return QAccessibleWidget::text(t);
}

void MemoAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t == QAccessible::Value)
        memo()->replace(0, memo()->toPlainText().size(), text);
    else
        QAccessibleWidget::setText(t, text);
}

void MemoAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && memo()->hasSelectedText()) {
        *startOffset = offsetOf(memo()->selectionStart());
        *endOffset = offsetOf(memo()->selectionEnd());
    }
}

int MemoAccessible::selectionCount() const
{
    return memo()->hasSelectedText() ? 1 : 0;
}

void MemoAccessible::addSelection(int startOffset, int endOffset)
{
    memo()->setSelection(startOffset, endOffset);
}

void MemoAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        memo()->setCursorPosition(memo()->cursorPosition());
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        memo()->setSelection(startOffset, endOffset);
}

int MemoAccessible::cursorPosition() const
{
    return offsetOf(memo()->cursorPosition());
}

void MemoAccessible::setCursorPosition(int position)
{
    memo()->setCursorPosition(position);
}

QString MemoAccessible::text(int startOffset, int endOffset) const
{
    const QString all = memo()->toPlainText();
    if (startOffset < 0 || endOffset < startOffset || startOffset > all.size())
        return QString();
    return all.mid(startOffset, endOffset - startOffset);
}

int MemoAccessible::characterCount() const
{
    return offsetOf(memo()->toPlainText().size());
}

QRect MemoAccessible::characterRect(int offset) const
{
    const QRect rect = memo()->characterRect(offset);
    return rect.isEmpty() ? rect : QRect(memo()->mapToGlobal(rect.topLeft()), rect.size());
}

int MemoAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = memo()->mapFromGlobal(point);
    return memo()->rect().contains(local) ? offsetOf(memo()->positionAt(local)) : -1;
}

void MemoAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    memo()->scrollToPosition(endIndex);
    memo()->scrollToPosition(startIndex);
}

QString MemoAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One font for the whole text.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

void MemoAccessible::deleteText(int startOffset, int endOffset)
{
    memo()->replace(startOffset, endOffset - startOffset, QString());
}

void MemoAccessible::insertText(int offset, const QString &text)
{
    memo()->replace(offset, 0, text);
}

void MemoAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    memo()->replace(startOffset, endOffset - startOffset, text);
}
