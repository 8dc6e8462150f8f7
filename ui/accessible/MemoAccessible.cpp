/*
 * Passes a screen reader's questions and edits on to the TMemo, which does the measuring,
 * scrolling and replacing itself. Positions go through unchanged, as indexes into toPlainText().
 * Only boundaries() puts something together: word steps from TextUnits and lines from the memo's
 * own layout.
 */
#include "MemoAccessible.h"

#include "TextBoundaries.h"
#include "text/TextUnits.h"
#include "widgets/TMemo.h"

MemoAccessible::MemoAccessible(TMemo *memo)
    : EditableTextAccessible(memo, QAccessible::EditableText)
{
}

TMemo *MemoAccessible::memo() const
{
    return static_cast<TMemo *>(widget());
}

QAccessible::State MemoAccessible::state() const
{
    QAccessible::State state = EditableTextAccessible::state();
    state.multiLine = true;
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
    // Replaces the full range, from 0 to the current length, by the same memo call that replace()
    // uses.
    if (t == QAccessible::Value)
        memo()->replace(0, memo()->toPlainText().size(), text);
    else
        QAccessibleWidget::setText(t, text);
}

QString MemoAccessible::plainText() const
{
    return memo()->toPlainText();
}

qsizetype MemoAccessible::caret() const
{
    return memo()->cursorPosition();
}

std::pair<qsizetype, qsizetype> MemoAccessible::selectedRange() const
{
    return {memo()->selectionStart(), memo()->selectionEnd()};
}

void MemoAccessible::select(qsizetype anchor, qsizetype caret)
{
    if (anchor == caret)
        memo()->setCursorPosition(caret);
    else
        memo()->setSelection(anchor, caret);
}

void MemoAccessible::replace(qsizetype position, qsizetype length, const QString &text)
{
    memo()->replace(position, length, text);
}

QRect MemoAccessible::characterBox(qsizetype position) const
{
    return memo()->characterRect(position);
}

// A screen reader asks for the character under a point, not for where a
// click there would put the caret.
qsizetype MemoAccessible::positionAt(const QPoint &point) const
{
    return memo()->characterAt(point);
}

void MemoAccessible::scrollTo(qsizetype start, qsizetype end)
{
    // The order matters: the start is scrolled to last, so it wins when the range does not fit in
    // the view.
    memo()->scrollToPosition(end);
    memo()->scrollToPosition(start);
}

TextBoundaries MemoAccessible::boundaries() const
{
    const QString text = memo()->toPlainText();
    const TextBoundaries::WordKeys words{
        [text](qsizetype position) { return TextUnits::nextWord(text, position); },
        [text](qsizetype position) { return TextUnits::previousWord(text, position); },
    };
    // The lambda holds the memo's pointer, not this accessible object. Words are found in the text
    // copied above, but lines are asked of the live memo, so the result is to be used while the
    // memo exists and before its text changes; otherwise line positions would not match the copy.
    TMemo *memo = this->memo();
    return TextBoundaries(text, memo->cursorPosition(), words, [memo](qsizetype position) {
        const auto line = memo->visualLineAt(position);
        return TextBoundaries::Item{line.start, line.end, line.next};
    });
}
