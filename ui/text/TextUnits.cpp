/*
 * Finds the graphemes, words, paragraphs and other segments around a position by looking outward
 * from it. Grapheme steps and segmentAt hand a cut-out piece of the text to QTextBoundaryFinder
 * through BoundaryStretch; words are runs found by testing single characters, and paragraphs lie
 * between searches for "\n". wordAt builds on startOfWord, which leans on previousWord, and then
 * on endOfWord. Nothing is kept between calls, and results are positions in the whole text, so one
 * can be passed on to the next call.
 */
#include "TextUnits.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace TextUnits {

namespace {

// How far a grapheme step looks: no cluster a user types is longer.
constexpr qsizetype graphemeReach = 64;
// How far around a position segmentAt looks first. A word of the names is a
// character or two; longer segments are searched again in a stretch four
// times as wide, so a 65,534-letter name costs a few stretches, never the
// whole text.
constexpr qsizetype firstReach = 256;
// A boundary found this close to where the stretch was cut counts only once
// the stretch is wider.
constexpr qsizetype cutMargin = 32;

bool isSpaceInParagraph(QChar c)
{
    // QChar counts "\n" as a space; leaving it out makes word steps stop at a paragraph's end.
    return c.isSpace() && c != u'\n';
}

} // namespace

// The finder reads the caller's characters in place, so they must outlive the stretch.
BoundaryStretch::BoundaryStretch(QTextBoundaryFinder::BoundaryType type, QStringView text, qsizetype from,
                                 qsizetype to)
    : m_finder(type, text.sliced(from, to - from))
    , m_from(from)
    , m_to(to)
{
}

bool BoundaryStretch::isAtBoundary(qsizetype position)
{
    // The finder counts from the stretch's start, so position must lie between from and to.
    m_finder.setPosition(position - m_from);
    return m_finder.isAtBoundary();
}

qsizetype BoundaryStretch::nextBoundary(qsizetype position)
{
    m_finder.setPosition(position - m_from);
    const qsizetype next = m_finder.toNextBoundary();
    return next < 0 ? -1 : m_from + next;
}

qsizetype BoundaryStretch::previousBoundary(qsizetype position)
{
    m_finder.setPosition(position - m_from);
    const qsizetype previous = m_finder.toPreviousBoundary();
    return previous < 0 ? -1 : m_from + previous;
}

Span segmentAt(QStringView text, qsizetype position, QTextBoundaryFinder::BoundaryType type)
{
    const qsizetype length = text.size();
    for (qsizetype reach = firstReach;; reach *= 4) {
        BoundaryStretch stretch(type, text, std::max<qsizetype>(position - reach, 0),
                                std::min(position + reach + 1, length));
        // previousBoundary looks strictly before position, so a position that is itself a boundary
        // is tested first; otherwise the segment would start too early.
        const qsizetype start = stretch.isAtBoundary(position) ? position : stretch.previousBoundary(position);
        const qsizetype end = stretch.nextBoundary(position);
        // The text's own ends need no margin. In a long text, position 1000 is first searched in
        // [744, 1257): a start below 776 or an end above 1225 widens the reach to 1024. The loop
        // ends at the latest when the stretch covers the whole text.
        const bool startHolds = stretch.from() == 0 || start >= stretch.from() + cutMargin;
        const bool endHolds = stretch.to() == length || end <= stretch.to() - cutMargin;
        if (startHolds && endHolds)
            return {start, end, end};
    }
}

qsizetype nextCursorPosition(QStringView text, qsizetype position)
{
    if (position >= text.size())
        return text.size();
    // The stretch begins at position, so what stands before it has no say in where the grapheme
    // ends.
    const qsizetype end = std::min(position + graphemeReach, text.size());
    const qsizetype next = BoundaryStretch(QTextBoundaryFinder::Grapheme, text, position, end).nextBoundary(position);
    return next > position ? next : end;
}

qsizetype previousCursorPosition(QStringView text, qsizetype position)
{
    if (position <= 0)
        return 0;
    const qsizetype start = std::max<qsizetype>(position - graphemeReach, 0);
    const qsizetype previous =
        BoundaryStretch(QTextBoundaryFinder::Grapheme, text, start, position).previousBoundary(position);
    // The step is at most graphemeReach units, even inside a longer cluster.
    return previous >= 0 ? previous : start;
}

qsizetype previousCharacter(QStringView text, qsizetype position)
{
    if (position <= 0)
        return 0;
    --position;
    // A lone low surrogate is one step; after a high one the step takes both, as from 2 to 0 over
    // a leading pair.
    if (position > 0 && text.at(position).isLowSurrogate() && text.at(position - 1).isHighSurrogate())
        --position;
    return position;
}

bool isWordSeparator(QChar c)
{
    switch (c.unicode()) {
    case u'.': case u',': case u'?': case u'!': case u'@': case u'#': case u'$': case u':':
    case u';': case u'-': case u'<': case u'>': case u'[': case u']': case u'(': case u')':
    case u'{': case u'}': case u'=': case u'/': case u'+': case u'%': case u'&': case u'^':
    case u'*': case u'\'': case u'"': case u'`': case u'~': case u'|':
        return true;
    default:
        return false;
    }
}

bool isWordCharacter(QChar c)
{
    return !c.isSpace() && !isWordSeparator(c);
}

// Runs are scanned only as far as they go, never the whole text: a name of
// 65,534 letters takes well under a millisecond.
qsizetype nextWord(QStringView text, qsizetype position)
{
    const qsizetype size = text.size();
    // A line break is a step of its own, and the spaces that open the next paragraph are not
    // skipped with it.
    if (position >= size || text.at(position) == u'\n')
        return std::min(position + 1, size);
    const auto skip = [&](auto condition) {
        while (position < size && condition(text.at(position)))
            ++position;
    };
    if (isWordSeparator(text.at(position)))
        skip(isWordSeparator);
    else
        skip(isWordCharacter);
    // In "ab, cd" this goes from 0 to 2, then over the comma and the space to 4.
    skip(isSpaceInParagraph);
    return position;
}

qsizetype previousWord(QStringView text, qsizetype position)
{
    if (position <= 0 || text.at(position - 1) == u'\n')
        return std::max<qsizetype>(position - 1, 0);
    const auto skip = [&](auto condition) {
        while (position > 0 && condition(text.at(position - 1)))
            --position;
    };
    // Spaces go first here, the reverse of nextWord, so that the caret lands on a word's start: in
    // "ab cd", from 3 to 0.
    skip(isSpaceInParagraph);
    if (position > 0 && isWordSeparator(text.at(position - 1)))
        skip(isWordSeparator);
    else
        skip(isWordCharacter);
    return position;
}

std::optional<qsizetype> startOfWord(QStringView text, qsizetype position)
{
    if (position == 0 || text.at(position - 1) == u'\n')
        return position;
    if (position == text.size() || text.at(position) == u'\n') {
        if (!isWordCharacter(text.at(position - 1)))
            return std::nullopt;
        return previousWord(text, position);
    }
    // Starting one further on includes the character at position: in "ab cd", 1 gives 0 and 3
    // stays 3. From the space at 2 the scan runs back to the word before, giving 0.
    return previousWord(text, position + 1);
}

std::optional<qsizetype> endOfWord(QStringView text, qsizetype position)
{
    if (position == text.size() || text.at(position) == u'\n')
        return std::nullopt;
    // A space is of neither kind, so from one the scan stops at once and position is returned.
    const auto kind = isWordSeparator(text.at(position)) ? isWordSeparator : isWordCharacter;
    while (position < text.size() && kind(text.at(position)))
        ++position;
    return position;
}

Span wordAt(QStringView text, qsizetype position)
{
    const qsizetype start = startOfWord(text, position).value_or(position);
    // Measured from start, not position, so that the space in "ab cd" selects [0, 2). Where both
    // searches find nothing, the span is empty.
    const qsizetype end = endOfWord(text, start).value_or(start);
    return {start, end, end};
}

Span paragraphAt(QStringView text, qsizetype position)
{
    // A line break belongs to the paragraph it ends: in "ab\ncd", 2 gives {0, 2, 3} and 3 gives
    // {3, 5, 5}.
    const qsizetype start = position > 0 ? text.first(position).lastIndexOf(u'\n') + 1 : 0;
    const qsizetype lineBreak = text.indexOf(u'\n', position);
    if (lineBreak < 0)
        return {start, text.size(), text.size()};
    return {start, lineBreak, lineBreak + 1};
}

QString withLineBreaks(QString text)
{
    // The pair must go first, or its two halves would become two line breaks.
    text.replace(u"\r\n"_s, u"\n"_s);
    for (const QChar lineEnd : {QChar(u'\r'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
        text.replace(lineEnd, u'\n');
    return text;
}

} // namespace TextUnits
