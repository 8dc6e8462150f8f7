#include "TextBoundaries.h"

#include <algorithm>
#include <vector>

namespace {

// Sentence ends found this close to where a stretch was cut may owe
// themselves to the cut (the rules look ahead past spaces and marks): they
// count only away from it.
constexpr qsizetype sentenceCutMargin = 256;
// A piece of an unended sentence is cut near each multiple of sentencePiece
// that has no sentence end within half a piece, so that sentences shorter
// than a piece always come whole.
constexpr qsizetype sentenceQuiet = TextBoundaries::sentencePiece / 2;
// How far past such a multiple the cut looks for the start of a word.
constexpr qsizetype sentenceCutReach = 1024;

} // namespace

TextBoundaries::TextBoundaries(const QString &text, qsizetype cursor, WordKeys words, LineAt lineAt)
    : m_text(text)
    , m_cursor(cursor)
    , m_words(std::move(words))
    , m_lineAt(std::move(lineAt))
{
}

qsizetype TextBoundaries::positionFromOffset(int offset) const
{
    if (offset == -2)
        return std::clamp<qsizetype>(m_cursor, 0, m_text.size());
    if (offset == -1)
        return m_text.size();
    if (offset < 0 || offset > m_text.size())
        return -1;
    return offset;
}

// The cuts of an unended sentence lie at fixed places in the text (near
// multiples of sentencePiece), so that every question about it finds the
// same pieces; the sentence ends and cuts that can bound the piece holding
// position lie within two pieces of it, and nothing further is read.
TextBoundaries::Item TextBoundaries::sentenceAt(qsizetype position) const
{
    const qsizetype length = m_text.size();
    const qsizetype piece = position / sentencePiece;
    const qsizetype from = std::max<qsizetype>((piece - 1) * sentencePiece - sentenceQuiet - sentenceCutMargin, 0);
    const qsizetype to = std::min(
        (piece + 2) * sentencePiece + sentenceQuiet + sentenceCutReach + sentenceCutMargin, length);
    TextUnits::BoundaryStretch stretch(QTextBoundaryFinder::Sentence, m_text, from, to);
    std::vector<qsizetype> bounds;
    for (qsizetype bound = stretch.isAtBoundary(from) ? from : stretch.nextBoundary(from); bound >= 0;
         bound = stretch.nextBoundary(bound)) {
        if ((from == 0 || bound >= from + sentenceCutMargin) && (to == length || bound <= to - sentenceCutMargin))
            bounds.push_back(bound);
        if (bound >= to)
            break;
    }
    std::vector<qsizetype> cuts;
    for (qsizetype multiple = std::max<qsizetype>(piece - 1, 1); multiple <= piece + 2; ++multiple) {
        const qsizetype near = multiple * sentencePiece;
        if (near >= length)
            break;
        const auto quietFrom = std::lower_bound(bounds.begin(), bounds.end(), near - sentenceQuiet);
        if (quietFrom != bounds.end() && *quietFrom <= near + sentenceQuiet)
            continue;
        // At the first word after spaces, else between two graphemes.
        qsizetype cut = -1;
        for (qsizetype at = near; at <= std::min(near + sentenceCutReach, length - 1) && cut < 0; ++at) {
            if (m_text.at(at - 1).isSpace() && !m_text.at(at).isSpace())
                cut = at;
        }
        if (cut < 0) {
            cut = TextUnits::previousCursorPosition(m_text, near + 1);
            if (cut < near)
                cut = TextUnits::nextCursorPosition(m_text, cut);
        }
        cuts.push_back(cut);
    }
    for (const qsizetype cut : cuts)
        bounds.insert(std::upper_bound(bounds.begin(), bounds.end(), cut), cut);
    const auto after = std::upper_bound(bounds.begin(), bounds.end(), position);
    const qsizetype start = after == bounds.begin() ? 0 : *std::prev(after);
    const qsizetype end = after == bounds.end() ? length : *after;
    return {start, end, end};
}

qsizetype TextBoundaries::wordStopAtOrBefore(qsizetype position) const
{
    qsizetype stop = position > 0 ? std::min(m_words.previous(position), position) : 0;
    for (qsizetype next; (next = m_words.next(stop)) <= position && next > stop;)
        stop = next;
    return stop;
}

std::optional<TextBoundaries::Item> TextBoundaries::wordFrom(qsizetype stop) const
{
    qsizetype start = stop;
    qsizetype end = std::max(m_words.next(stop), stop);
    while (start < end && m_text.at(start).isSpace())
        ++start;
    while (end > start && m_text.at(end - 1).isSpace())
        --end;
    if (start == end)
        return std::nullopt;
    return Item{start, end, end};
}

std::optional<TextBoundaries::Item> TextBoundaries::wordBefore(qsizetype position) const
{
    qsizetype last = position - 1;
    while (last >= 0 && m_text.at(last).isSpace())
        --last;
    if (last < 0)
        return std::nullopt;
    return wordFrom(wordStopAtOrBefore(last));
}

std::optional<TextBoundaries::Item> TextBoundaries::wordAfter(qsizetype position) const
{
    qsizetype first = position;
    while (first < m_text.size() && m_text.at(first).isSpace())
        ++first;
    if (first == m_text.size())
        return std::nullopt;
    return wordFrom(wordStopAtOrBefore(first));
}

std::optional<TextBoundaries::Item> TextBoundaries::wordAt(qsizetype position) const
{
    if (position >= m_text.size())
        return wordBefore(m_text.size());
    const std::optional<Item> word = wordFrom(wordStopAtOrBefore(position));
    if (word && word->start <= position)
        return word;
    return wordBefore(word ? word->start : position);
}

std::optional<TextBoundaries::Item> TextBoundaries::itemAt(QAccessible::TextBoundaryType type,
                                                           qsizetype position) const
{
    const qsizetype length = m_text.size();
    switch (type) {
    case QAccessible::NoBoundary:
        return Item{0, length, length};
    case QAccessible::ParagraphBoundary:
        return TextUnits::paragraphAt(m_text, position);
    case QAccessible::LineBoundary:
        return m_lineAt ? m_lineAt(position) : TextUnits::paragraphAt(m_text, position);
    case QAccessible::CharBoundary:
        if (position >= length)
            return std::nullopt;
        return TextUnits::segmentAt(m_text, position, QTextBoundaryFinder::Grapheme);
    case QAccessible::SentenceBoundary:
        if (length == 0)
            return std::nullopt;
        return sentenceAt(std::min(position, length - 1));
    case QAccessible::WordBoundary:
        return wordAt(position);
    }
    return std::nullopt;
}

QString TextBoundaries::answer(const std::optional<Item> &item, int *start, int *end) const
{
    *start = item ? int(item->start) : -1;
    *end = item ? int(item->end) : -1;
    return item ? m_text.sliced(item->start, item->end - item->start) : QString();
}

QString TextBoundaries::at(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
{
    const qsizetype position = positionFromOffset(offset);
    return answer(position >= 0 ? itemAt(type, position) : std::nullopt, start, end);
}

QString TextBoundaries::before(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
{
    const qsizetype position = positionFromOffset(offset);
    if (position < 0 || type == QAccessible::NoBoundary)
        return answer(std::nullopt, start, end);
    qsizetype from = position; // past the last character, the one before is the last
    if (type != QAccessible::CharBoundary || position < m_text.size()) {
        const std::optional<Item> here = itemAt(type, position);
        from = here ? here->start : 0;
    }
    return answer(from > 0 ? itemAt(type, from - 1) : std::nullopt, start, end);
}

QString TextBoundaries::after(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
{
    const qsizetype position = positionFromOffset(offset);
    if (position < 0 || type == QAccessible::NoBoundary)
        return answer(std::nullopt, start, end);
    const std::optional<Item> here = itemAt(type, position);
    // The spaces after a word are its own: the next word starts past them.
    if (type == QAccessible::WordBoundary)
        return answer(wordAfter(here ? here->end : position), start, end);
    const qsizetype length = m_text.size();
    // After a line break at the end of the text comes an empty line.
    const bool followed = here && (here->next < length || (here->next == length && here->next > here->end));
    return answer(followed ? itemAt(type, here->next) : std::nullopt, start, end);
}
