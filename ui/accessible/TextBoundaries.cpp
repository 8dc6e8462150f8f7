#include "TextBoundaries.h"

#include <algorithm>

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
        return TextUnits::segmentAt(m_text, std::min(position, length - 1), QTextBoundaryFinder::Sentence);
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
