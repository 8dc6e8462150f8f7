#include "TextBoundaries.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// How far around an offset the first search looks. A word of the names is a
// character or two; longer items are searched again in a stretch four times
// as wide, so a 65,534-letter name costs a few stretches, never the whole text.
constexpr qsizetype firstReach = 256;
// A boundary found this close to where the stretch was cut may owe itself to
// the cut (the rules look at the characters around a boundary): it counts
// only once the stretch is wider.
constexpr qsizetype cutMargin = 32;

// The segment between QTextBoundaryFinder's boundaries that holds position
// (0 <= position < the text's length).
TextBoundaries::Item segmentAt(QStringView text, qsizetype position, QTextBoundaryFinder::BoundaryType type)
{
    const qsizetype length = text.size();
    for (qsizetype reach = firstReach;; reach *= 4) {
        const qsizetype from = std::max<qsizetype>(position - reach, 0);
        const qsizetype to = std::min(position + reach + 1, length);
        const qsizetype at = position - from;
        QTextBoundaryFinder finder(type, text.sliced(from, to - from));
        finder.setPosition(at);
        const qsizetype start = finder.isAtBoundary() ? at : finder.toPreviousBoundary();
        finder.setPosition(at);
        const qsizetype end = finder.toNextBoundary();
        const bool startHolds = from == 0 || start >= cutMargin;
        const bool endHolds = to == length || end <= to - from - cutMargin;
        if (startHolds && endHolds)
            return {from + start, from + end, from + end};
    }
}

QTextBoundaryFinder::BoundaryType finderType(QAccessible::TextBoundaryType type)
{
    switch (type) {
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    default:
        return QTextBoundaryFinder::Grapheme;
    }
}

} // namespace

TextBoundaries::TextBoundaries(const QString &text, int cursor, LineAt lineAt)
    : m_text(text)
    , m_cursor(cursor)
    , m_lineAt(std::move(lineAt))
{
}

qsizetype TextBoundaries::offsetOf(int offset) const
{
    if (offset == -2)
        return std::clamp<qsizetype>(m_cursor, 0, m_text.size());
    if (offset == -1)
        return m_text.size();
    return offset;
}

TextBoundaries::Item TextBoundaries::paragraphAt(qsizetype position) const
{
    const qsizetype start = position > 0 ? m_text.lastIndexOf(u'\n', position - 1) + 1 : 0;
    const qsizetype lineBreak = m_text.indexOf(u'\n', position);
    if (lineBreak < 0)
        return {start, m_text.size(), m_text.size()};
    return {start, lineBreak, lineBreak + 1};
}

TextBoundaries::Item TextBoundaries::itemAt(QAccessible::TextBoundaryType type, qsizetype position) const
{
    const qsizetype length = m_text.size();
    switch (type) {
    case QAccessible::NoBoundary:
        return {0, length, length};
    case QAccessible::ParagraphBoundary:
        return paragraphAt(position);
    case QAccessible::LineBoundary:
        return m_lineAt ? m_lineAt(position) : paragraphAt(position);
    case QAccessible::CharBoundary:
        if (position >= length)
            return {};
        return segmentAt(m_text, position, QTextBoundaryFinder::Grapheme);
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary:
        if (length == 0)
            return {};
        return segmentAt(m_text, std::min(position, length - 1), finderType(type));
    }
    return {};
}

QString TextBoundaries::answer(const Item &item, int *start, int *end) const
{
    *start = int(item.start);
    *end = int(item.end);
    if (item.start < 0)
        return QString();
    return m_text.sliced(item.start, item.end - item.start);
}

QString TextBoundaries::at(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
{
    const qsizetype position = offsetOf(offset);
    if (position < 0 || position > m_text.size())
        return answer({}, start, end);
    return answer(itemAt(type, position), start, end);
}

QString TextBoundaries::before(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
{
    const qsizetype position = offsetOf(offset);
    if (position < 0 || position > m_text.size() || type == QAccessible::NoBoundary)
        return answer({}, start, end);
    // Past the last character, the one before is the last.
    const qsizetype from = type == QAccessible::CharBoundary && position == m_text.size()
        ? position
        : itemAt(type, position).start;
    return answer(from > 0 ? itemAt(type, from - 1) : Item(), start, end);
}

QString TextBoundaries::after(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
{
    const qsizetype position = offsetOf(offset);
    if (position < 0 || position > m_text.size() || type == QAccessible::NoBoundary)
        return answer({}, start, end);
    const Item item = itemAt(type, position);
    // After a line break at the end of the text comes an empty line.
    const bool followed = item.start >= 0
        && (item.next < m_text.size() || (item.next == m_text.size() && item.next > item.end));
    return answer(followed ? itemAt(type, item.next) : Item(), start, end);
}
