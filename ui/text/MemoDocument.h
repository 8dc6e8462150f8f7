#pragma once

#include <QString>

#include <algorithm>
#include <vector>

// The memo's text, its caret and anchor, and the undo history: every edit the
// user or a program makes goes through one of its commands, and each command
// says what it changed, so that the widget tells its listeners of that and of
// nothing else.
//
// Positions count UTF-16 units of the text, from 0 to its length; a command
// given a position outside the text takes the nearest one inside it.
class MemoDocument
{
public:
    // Move: the anchor follows the caret (nothing is selected afterwards);
    // Extend: the anchor stays, and the selection runs from it to the caret.
    enum class Selecting { Move, Extend };

    // What one command changed: removed units from position on were replaced
    // by inserted ones (when textChanged), and whether the caret's position
    // and the selection are other than before. The selection changes as
    // QPlainTextEdit sees it: when text becomes selected or unselected, or
    // while text is selected, when its caret or anchor moves.
    struct Change
    {
        bool textChanged = false;
        bool wholeText = false; // the text was set anew
        qsizetype position = 0;
        QString removed;
        QString inserted;
        bool caretMoved = false;
        bool selectionChanged = false;

        // Where a position of the text before the change is after it, as a
        // program's replacement keeps it: before the edit it stays, after the
        // edit it moves with the text, inside the replaced text it goes to
        // the edit's start.
        qsizetype mapped(qsizetype oldPosition) const;
    };

    static constexpr size_t undoLimit = 1000;

    const QString &text() const { return m_text; }
    qsizetype caret() const { return m_caret; }
    qsizetype anchor() const { return m_anchor; }
    qsizetype selectionStart() const { return std::min(m_anchor, m_caret); }
    qsizetype selectionEnd() const { return std::max(m_anchor, m_caret); }
    bool hasSelection() const { return m_anchor != m_caret; }
    QString selectedText() const;
    bool isUndoAvailable() const { return !m_undo.empty(); }
    bool isRedoAvailable() const { return !m_redo.empty(); }

    // The whole text anew, the caret at its start; the history is forgotten.
    Change setText(const QString &text);

    Change moveCaret(qsizetype position, Selecting selecting);
    // Selects from anchor to position; the caret stands at position.
    Change select(qsizetype anchor, qsizetype position);
    Change selectAll();

    // What the user types, in place of the selection: runs of typing make one
    // undo step. Line breaks are kept as "\n" whatever form they come in.
    Change type(const QString &text);
    // A paste or a commit of an input method in place of the selection: a
    // step of its own, which typing right after it extends.
    Change insert(const QString &text);
    // What an input method commits in place of length units from position
    // (its replacement range); the caret goes after it.
    Change commit(qsizetype position, qsizetype length, const QString &text);
    Change removeSelection();
    // Backspace takes one character back (a combining mark alone), Delete one
    // grapheme on; runs of them make one undo step. The word forms take the
    // text to Ctrl+Left's or Ctrl+Right's stop, a step each. Each takes the
    // selection instead where there is one.
    Change deletePreviousCharacter();
    Change deleteNextCharacter();
    Change deletePreviousWord();
    Change deleteNextWord();
    // Replaces length units from position with text, as a program or a screen
    // reader does: the caret and the anchor keep their places in the text.
    Change replace(qsizetype position, qsizetype length, const QString &text);
    // Dropped text goes to target and replaces nothing; when moving, the
    // selection goes from where it was in the same undo step. The caret ends
    // after the dropped text; a move onto the selection itself moves nothing.
    Change drop(qsizetype target, const QString &text, bool moveSelection);

    // The caret ends after what comes back, as in Qt's text widgets.
    Change undo();
    Change redo();

private:
    // One undo step: what was replaced, from position on.
    struct Edit
    {
        qsizetype position = 0;
        QString removed;
        QString inserted;
        // Where typing on merges into the step: the end of its last
        // insertion, or -1.
        qsizetype typingEnd = -1;
        bool singleRemoval = false; // one Backspace or Delete, or a run of them
    };
    // How an edit joins the undo history, as in Qt's text documents: runs of
    // typing, of Backspace or of Delete make one step, everything else (a
    // line break, a paste, a replaced selection) a step of its own, which
    // typing right after it extends.
    enum class Record { None, Step, Typing, Removing };

    qsizetype clamped(qsizetype position) const;
    // Replaces and records; the caret and the anchor are left to the caller.
    Change edit(qsizetype position, qsizetype length, const QString &text, Record record);
    // Replaces, records and puts the caret after the inserted text.
    Change editAndMoveCaret(qsizetype position, qsizetype length, const QString &text, Record record);
    void record(Edit edit, Record record);
    // Undoes (backwards) or redoes the last step of from, which goes to to.
    Change replay(std::vector<Edit> &from, std::vector<Edit> &to, bool backwards);
    Change removeUpTo(qsizetype position, Record record);
    // Fills in what happened to the caret and the selection since they were
    // at caret and anchor.
    Change finished(Change change, qsizetype caret, qsizetype anchor) const;

    QString m_text;
    qsizetype m_caret = 0;
    qsizetype m_anchor = 0;
    std::vector<Edit> m_undo;
    std::vector<Edit> m_redo;
};
