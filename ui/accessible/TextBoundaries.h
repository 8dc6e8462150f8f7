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
// - characters are graphemes, sentences QTextBoundaryFinder's, both found in
//   a stretch of text around the offset (a sentence without an end comes in
//   pieces, see sentencePiece);
// - words are what the widget's own word keys move over (Ctrl+Right goes past
//   a word and the spaces after it), without the spaces: a space is never a
//   word. The spaces after a word belong to it, so the word at an offset in
//   them is the word before; in spaces before the first word there is none;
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
    // Where Ctrl+Right and Ctrl+Left go from a position.
    struct WordKeys
    {
        std::function<qsizetype(qsizetype position)> next;
        std::function<qsizetype(qsizetype position)> previous;
    };

    TextBoundaries(const QString &text, qsizetype cursor, WordKeys words, LineAt lineAt = {});

    QString before(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const;
    QString at(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const;
    QString after(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const;

    // An unended sentence (the names hold no full stop) is read in pieces of
    // about this many units: at the nine longest entries the whole text would
    // be the sentence, too long to find here and to send to a screen reader
    // through AT-SPI for one request (make bench's
    // worst-*-accessible-sentence), and no listener wants more of it at once.
    static constexpr qsizetype sentencePiece = 65536;

private:
    // The item holding position (0 to the length); at the end of the text,
    // the last one, except for characters.
    std::optional<Item> itemAt(QAccessible::TextBoundaryType type, qsizetype position) const;
    Item sentenceAt(qsizetype position) const;
    // The word holding position or whose spaces hold it, if any.
    std::optional<Item> wordAt(qsizetype position) const;
    // The last word that ends at or before position, the first that starts
    // at or after it.
    std::optional<Item> wordBefore(qsizetype position) const;
    std::optional<Item> wordAfter(qsizetype position) const;
    // The word of the stretch Ctrl+Right goes over from stop, if it holds one.
    std::optional<Item> wordFrom(qsizetype stop) const;
    // Where Ctrl+Right's stretch that holds position starts.
    qsizetype wordStopAtOrBefore(qsizetype position) const;
    QString answer(const std::optional<Item> &item, int *start, int *end) const;
    // The position in the text that an offset of a question names (-2 the
    // cursor, -1 the end), or -1 for none.
    qsizetype positionFromOffset(int offset) const;

    const QString m_text;
    const qsizetype m_cursor;
    const WordKeys m_words;
    const LineAt m_lineAt;
};
