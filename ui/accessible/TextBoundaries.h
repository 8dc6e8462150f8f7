#pragma once

#ifdef LUMIVEX_WIDGETS_BUILD
#error "the widgets only post QAccessibleEvents: the interfaces build on them, never the other way"
#endif

#include "text/TextUnits.h"

#include <QAccessible>
#include <QString>

#include <functional>
#include <optional>

// What a screen reader asks of a text, whatever its length: the character,
// word, sentence, line or paragraph at, before or after an offset.
//
// Qt's own answers (QAccessibleTextInterface's defaults) read the whole text
// for every question and, for words and sentences, never return at the end
// of a text or where a Chinese character comes first. Here:
// - characters, words and sentences are QTextBoundaryFinder's, found in a
//   stretch of text around the offset;
// - paragraphs are the text between line breaks, lines what the widget
//   shows, or the paragraphs.
//
// An offset of -2 is the cursor, -1 the end of the text (Qt's conventions);
// "nothing there" is an empty text from -1 to -1.
class TextBoundaries
{
public:
    using Item = TextUnits::Span;
    // The line that holds a position, for any position from 0 to the length.
    using LineAt = std::function<Item(qsizetype position)>;

    TextBoundaries(const QString &text, qsizetype cursor, LineAt lineAt = {});

    QString before(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const;
    QString at(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const;
    QString after(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const;

private:
    // The item holding position (0 to the length); at the end of the text,
    // the last one, except for characters.
    std::optional<Item> itemAt(QAccessible::TextBoundaryType type, qsizetype position) const;
    QString answer(const std::optional<Item> &item, int *start, int *end) const;
    // The position in the text that an offset of a question names (-2 the
    // cursor, -1 the end), or -1 for none.
    qsizetype positionFromOffset(int offset) const;

    const QString m_text;
    const qsizetype m_cursor;
    const LineAt m_lineAt;
};
