/*
 * Carries out the memo's editing commands and reports what each one changed. Apart from setText,
 * which assigns the text and empties both histories, every change to the text goes through edit,
 * which clamps the range, replaces it and hands the step to record. Undo and redo use edit as
 * well, but unrecorded, since replay moves the step between the two stacks itself. Steps hold
 * plain positions, so they fit the text only when taken back in reverse order. Commands save the
 * caret and anchor before changing them, because finished compares those values with the members.
 */
#include "MemoDocument.h"

#include "TextUnits.h"

qsizetype MemoDocument::Change::mapped(qsizetype oldPosition) const
{
    // Replacing 3 units at 4 by 5 units keeps 4 at 4, takes 5 to 4 and moves 7 to 9. With nothing
    // removed, a position right at the edit counts as after it and moves behind the inserted text.
    if (!textChanged || oldPosition < position)
        return oldPosition;
    if (oldPosition >= position + removed.size())
        return oldPosition - removed.size() + inserted.size();
    return position;
}

QString MemoDocument::selectedText() const
{
    return m_text.mid(selectionStart(), selectionEnd() - selectionStart());
}

MemoDocument::Change MemoDocument::setText(const QString &text)
{
    const qsizetype caret = m_caret;
    const qsizetype anchor = m_anchor;
    // Built before m_text is assigned, so that removed holds the old text.
    Change change{true, true, 0, m_text, text};
    m_text = text;
    m_caret = m_anchor = 0;
    m_undo.clear();
    m_redo.clear();
    return finished(std::move(change), caret, anchor);
}

MemoDocument::Change MemoDocument::moveCaret(qsizetype position, Selecting selecting)
{
    const qsizetype caret = m_caret;
    const qsizetype anchor = m_anchor;
    m_caret = clamped(position);
    if (selecting == Selecting::Move)
        m_anchor = m_caret;
    return finished({}, caret, anchor);
}

MemoDocument::Change MemoDocument::select(qsizetype anchor, qsizetype position)
{
    const qsizetype oldCaret = m_caret;
    const qsizetype oldAnchor = m_anchor;
    m_anchor = clamped(anchor);
    m_caret = clamped(position);
    return finished({}, oldCaret, oldAnchor);
}

MemoDocument::Change MemoDocument::selectAll()
{
    return select(0, m_text.size());
}

MemoDocument::Change MemoDocument::type(const QString &text)
{
    // Converted first, so that the search for a line break sees the text as it will be stored.
    const QString typed = TextUnits::withLineBreaks(text);
    // Typing over a selection, or a line break, is a step of its own.
    const bool single = !hasSelection() && !typed.contains(u'\n');
    return editAndMoveCaret(selectionStart(), selectionEnd() - selectionStart(), typed,
                            single ? Record::Typing : Record::Step);
}

MemoDocument::Change MemoDocument::insert(const QString &text)
{
    return editAndMoveCaret(selectionStart(), selectionEnd() - selectionStart(), TextUnits::withLineBreaks(text),
                            Record::Step);
}

MemoDocument::Change MemoDocument::commit(qsizetype position, qsizetype length, const QString &text)
{
    return editAndMoveCaret(position, length, TextUnits::withLineBreaks(text), Record::Step);
}

MemoDocument::Change MemoDocument::removeSelection()
{
    return editAndMoveCaret(selectionStart(), selectionEnd() - selectionStart(), QString(), Record::Step);
}

MemoDocument::Change MemoDocument::deletePreviousCharacter()
{
    return removeUpTo(TextUnits::previousCharacter(m_text, m_caret), Record::Removing);
}

MemoDocument::Change MemoDocument::deleteNextCharacter()
{
    return removeUpTo(TextUnits::nextCursorPosition(m_text, m_caret), Record::Removing);
}

MemoDocument::Change MemoDocument::deletePreviousWord()
{
    return removeUpTo(TextUnits::previousWord(m_text, m_caret), Record::Step);
}

MemoDocument::Change MemoDocument::deleteNextWord()
{
    return removeUpTo(TextUnits::nextWord(m_text, m_caret), Record::Step);
}

MemoDocument::Change MemoDocument::removeUpTo(qsizetype position, Record record)
{
    // The selection goes as a Step, so a Backspace or Delete after it starts a step of its own.
    if (hasSelection())
        return removeSelection();
    // position may lie on either side of the caret: with the caret at 7, a position of 4 removes 3
    // units from 4 on. A position equal to the caret changes nothing and records nothing.
    return editAndMoveCaret(std::min(position, m_caret), std::abs(position - m_caret), QString(), record);
}

MemoDocument::Change MemoDocument::replace(qsizetype position, qsizetype length, const QString &text)
{
    const qsizetype caret = m_caret;
    const qsizetype anchor = m_anchor;
    Change change = edit(position, length, text, Record::Step);
    m_caret = change.mapped(caret);
    m_anchor = change.mapped(anchor);
    return finished(std::move(change), caret, anchor);
}

MemoDocument::Change MemoDocument::drop(qsizetype target, const QString &text, bool moveSelection)
{
    const QString dropped = TextUnits::withLineBreaks(text);
    target = clamped(target);
    const qsizetype start = selectionStart();
    const qsizetype end = selectionEnd();
    if (!moveSelection || start == end)
        return editAndMoveCaret(target, 0, dropped, Record::Step);
    if (target > start && target < end)
        return moveCaret(end, Selecting::Move);
    // The text between the selection and the target moves over by the
    // selection's length, in one replacement.
    const qsizetype caret = m_caret;
    const qsizetype anchor = m_anchor;
    Change change;
    if (target <= start) {
        // In "abcdef" with "de" selected, a drop at 1 replaces "bcde" by "debc", and the caret
        // ends at 3.
        change = edit(target, end - target, dropped + m_text.sliced(target, start - target), Record::Step);
        m_caret = target + dropped.size();
    } else {
        // In "abcdef" with "bc" selected, a drop at 5 replaces "bcde" by "debc". The dropped text
        // comes last in the replacement, so the caret goes to its end, 1 + 4 = 5.
        change = edit(start, target - start, m_text.sliced(end, target - end) + dropped, Record::Step);
        m_caret = start + change.inserted.size();
    }
    m_anchor = m_caret;
    return finished(std::move(change), caret, anchor);
}

MemoDocument::Change MemoDocument::undo()
{
    return replay(m_undo, m_redo, true);
}

MemoDocument::Change MemoDocument::redo()
{
    return replay(m_redo, m_undo, false);
}

MemoDocument::Change MemoDocument::replay(std::vector<Edit> &from, std::vector<Edit> &to, bool backwards)
{
    if (from.empty())
        return {};
    const qsizetype caret = m_caret;
    const qsizetype anchor = m_anchor;
    Edit step = std::move(from.back());
    from.pop_back();
    // Both refer into step, which must therefore not be moved to the other stack before the edit
    // is made and the caret placed.
    const QString &now = backwards ? step.inserted : step.removed;
    const QString &then = backwards ? step.removed : step.inserted;
    Change change = edit(step.position, now.size(), then, Record::None);
    m_caret = m_anchor = step.position + then.size();
    // A step undone or done again takes no typing into it.
    step.typingEnd = -1;
    step.singleRemoval = false;
    to.push_back(std::move(step));
    return finished(std::move(change), caret, anchor);
}

qsizetype MemoDocument::clamped(qsizetype position) const
{
    return std::clamp<qsizetype>(position, 0, m_text.size());
}

MemoDocument::Change MemoDocument::edit(qsizetype position, qsizetype length, const QString &text, Record record)
{
    position = clamped(position);
    // Clamped after position, so the upper bound is never negative: in a text of 10 units,
    // position 12 and length 5 become 10 and 0.
    length = std::clamp<qsizetype>(length, 0, m_text.size() - position);
    // Returning before record keeps the redo history when nothing changes.
    if (length == 0 && text.isEmpty())
        return {};
    Edit step{position, m_text.mid(position, length), text};
    m_text.replace(position, length, text);
    Change change{true, false, position, step.removed, text};
    this->record(std::move(step), record);
    return change;
}

MemoDocument::Change MemoDocument::editAndMoveCaret(qsizetype position, qsizetype length, const QString &text,
                                                    Record record)
{
    const qsizetype caret = m_caret;
    const qsizetype anchor = m_anchor;
    Change change = edit(position, length, text, record);
    // An edit without effect leaves the caret and any selection as they were.
    if (!change.textChanged)
        return {};
    m_caret = m_anchor = change.position + change.inserted.size();
    return finished(std::move(change), caret, anchor);
}

void MemoDocument::record(Edit edit, Record record)
{
    if (record == Record::None)
        return;
    // Read before m_redo is cleared: the first edit after an undo must not merge into the older
    // step now on top.
    const bool merging = m_redo.empty() && !m_undo.empty();
    m_redo.clear();
    Edit *last = merging ? &m_undo.back() : nullptr;
    // After "abc" pasted at 5, typingEnd is 8; a "d" typed at 8 goes in at index 3 of inserted,
    // and typingEnd becomes 9. Typing anywhere else starts a new step.
    if (record == Record::Typing && last && last->typingEnd == edit.position) {
        last->inserted.insert(last->typingEnd - last->position, edit.inserted);
        last->typingEnd += edit.inserted.size();
        return;
    }
    if (record == Record::Removing && last && last->singleRemoval) {
        const qsizetype end = edit.position + edit.removed.size();
        // A Delete after a Backspace passes this test too, as the text it removes also follows
        // what the step already holds.
        if (edit.position == last->position) { // Delete after Delete
            last->removed += edit.removed;
            return;
        }
        // In "abcd", Backspace from 3 removes "c" at 2, then "b" at 1, whose end is 2: the step
        // becomes "bc" at 1.
        if (end == last->position) { // Backspace after Backspace
            last->removed.prepend(edit.removed);
            last->position = edit.position;
            return;
        }
    }
    // A step that ends with inserted text takes the typing that follows;
    // a line break does not.
    if (record != Record::Removing && !edit.inserted.isEmpty() && !edit.inserted.endsWith(u'\n'))
        edit.typingEnd = edit.position + edit.inserted.size();
    edit.singleRemoval = record == Record::Removing;
    m_undo.push_back(std::move(edit));
    // Only a new step can exceed the limit, so dropping the oldest one is enough.
    if (m_undo.size() > undoLimit)
        m_undo.erase(m_undo.begin());
}

MemoDocument::Change MemoDocument::finished(Change change, qsizetype caret, qsizetype anchor) const
{
    change.caretMoved = m_caret != caret;
    const bool hadSelection = caret != anchor;
    // Moving the caret with nothing selected before or after sets caretMoved alone.
    change.selectionChanged =
        hadSelection != hasSelection() || (hasSelection() && (m_caret != caret || m_anchor != anchor));
    return change;
}
