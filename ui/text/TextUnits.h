#pragma once

#include <QString>
#include <QStringView>
#include <QTextBoundaryFinder>

#include <optional>

// The units the memo, its layout and what a screen reader hears share:
// graphemes, the memo's words, paragraphs and line breaks. Positions count
// UTF-16 units from the start of the text; nothing here reads more of the
// text than the unit asked for needs, so a unit of a text of millions of
// characters costs what it costs in a short one.
namespace TextUnits {

// A stretch of text: [start, end), and where the one after it starts (end,
// or past the line break that ends it).
struct Span
{
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;

    bool isEmpty() const { return start == end; }
    bool contains(qsizetype position) const { return position >= start && position <= end; }
    friend bool operator==(const Span &, const Span &) = default;
};

// A QTextBoundaryFinder over text[from, to), that speaks positions in the
// whole text. The rules look at the characters around a boundary, so one
// found close to either cut may owe itself to the cut.
class BoundaryStretch
{
public:
    BoundaryStretch(QTextBoundaryFinder::BoundaryType type, QStringView text, qsizetype from, qsizetype to);

    qsizetype from() const { return m_from; }
    qsizetype to() const { return m_to; }
    bool isAtBoundary(qsizetype position);
    // The boundary after (before) position within the stretch, or -1.
    qsizetype nextBoundary(qsizetype position);
    qsizetype previousBoundary(qsizetype position);

private:
    QTextBoundaryFinder m_finder;
    qsizetype m_from;
    qsizetype m_to;
};

// The segment between QTextBoundaryFinder's boundaries of type that holds
// position (0 <= position < text.size()), as the finder would find it in the
// whole text. It is looked for in a stretch around position, widened until
// both ends lie well inside it.
Span segmentAt(QStringView text, qsizetype position, QTextBoundaryFinder::BoundaryType type);

// Where the caret goes from position one grapheme on or back: a letter and
// its marks, a pair of surrogates, an emoji sequence, "\r\n" are one step.
qsizetype nextCursorPosition(QStringView text, qsizetype position);
qsizetype previousCursorPosition(QStringView text, qsizetype position);
// One character back, as Backspace takes it: a combining mark alone, a pair
// of surrogates whole.
qsizetype previousCharacter(QStringView text, qsizetype position);

// The memo's words, as Qt's text widgets move over them: runs of characters
// between spaces, with the ASCII marks isWordSeparator names as runs of their
// own. A run of ideographs is one word (a name), as there.
bool isWordSeparator(QChar c);
bool isWordCharacter(QChar c);
// Ctrl+Right: past a word or a run of separators, then past the spaces after
// it; at a paragraph's end, to the next one's start.
qsizetype nextWord(QStringView text, qsizetype position);
// Ctrl+Left: back past spaces, then past a word or a run of separators; at a
// paragraph's start, to the end of the one before.
qsizetype previousWord(QStringView text, qsizetype position);
// Where the word around position starts, or nothing at a paragraph's end
// after a space or a separator (Qt's StartOfWord).
std::optional<qsizetype> startOfWord(QStringView text, qsizetype position);
// Where the word from position on ends, or nothing at a paragraph's end
// (Qt's EndOfWord).
std::optional<qsizetype> endOfWord(QStringView text, qsizetype position);
// What a double click on position selects (next is end).
Span wordAt(QStringView text, qsizetype position);

// Paragraphs are the text between line breaks ("\n": the memo keeps no other).
// The paragraph that holds position (0 to the length): end is before its line
// break, next past it (the length for the last paragraph).
Span paragraphAt(QStringView text, qsizetype position);

// Line breaks as the memo keeps them, whatever the clipboard, a drop or an
// input method sent: "\r\n", "\r", U+2028 and U+2029 each become "\n".
QString withLineBreaks(QString text);

} // namespace TextUnits
