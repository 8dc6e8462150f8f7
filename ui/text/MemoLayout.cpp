#include "MemoLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// The spaces after which a line may end; they hang past the right edge.
bool isBreakingSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

// Characters that end the line they stand on, like the line break.
bool endsLine(char16_t c)
{
    return c == u'\u2028' || c == u'\u2029';
}

// Marks belong to the character before them: a word is never broken
// before one.
bool continuesCharacter(QChar c)
{
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return c.isLowSurrogate() || c == u'\u200d';
    }
}

} // namespace

MemoLayout::MemoLayout(const QString &text)
    : m_text(text)
    , m_advances(std::make_unique<CharacterAdvances>(QFont()))
{
}

MemoLayout::~MemoLayout() = default;

void MemoLayout::setFont(const QFont &font)
{
    m_advances = std::make_unique<CharacterAdvances>(font);
    forgetLines();
}

void MemoLayout::setWidth(qreal width)
{
    width = std::max<qreal>(width, 1);
    if (width == m_width)
        return;
    m_width = width;
    forgetLines();
}

void MemoLayout::forgetLines()
{
    m_starts.assign(1, 0);
    m_complete = false;
    m_oldStarts.clear();
}

// A line's end depends on the text up to the character that did not fit,
// which lies at most as far as the end of the line after it; three lines of
// margin cover that and the characters that hold on to their neighbours.
void MemoLayout::textChanged(qsizetype position)
{
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    const qsizetype holding = qsizetype(after - m_starts.begin()) - 1;
    m_starts.resize(size_t(std::max<qsizetype>(holding - 3, 0) + 1));
    m_complete = false;
    m_oldStarts.clear();
}

// A line depends only on the text from its start on, so a line that starts
// where an old one started, in text the edit left alone, is that old line.
// Ctrl+End after an edit near the top of the worst case (5.3 M characters,
// Release) took 29 to 54 ms, 150 ms at worst, with every line measured
// again; 1 to 9 ms with this.
void MemoLayout::textReplaced(qsizetype position, qsizetype removed, qsizetype inserted)
{
    const auto after = std::lower_bound(m_starts.begin(), m_starts.end(), position + removed);
    std::vector<qsizetype> oldStarts(std::max(after, m_starts.begin() + 1), m_starts.end());
    for (qsizetype &start : oldStarts)
        start += inserted - removed;
    const bool complete = m_complete;
    textChanged(position);
    m_oldStarts = std::move(oldStarts);
    m_oldStartsSeen = 0;
    m_oldComplete = complete;
}

void MemoLayout::takeUpOldLines()
{
    const qsizetype start = m_starts.back();
    while (m_oldStartsSeen < m_oldStarts.size() && m_oldStarts[m_oldStartsSeen] < start)
        ++m_oldStartsSeen;
    if (m_oldStartsSeen == m_oldStarts.size()) {
        m_oldStarts.clear();
    } else if (m_oldStarts[m_oldStartsSeen] == start) {
        m_starts.insert(m_starts.end(), m_oldStarts.begin() + qsizetype(m_oldStartsSeen) + 1, m_oldStarts.end());
        m_complete = m_oldComplete;
        m_oldStarts.clear();
    }
}

qsizetype MemoLayout::lineAt(qsizetype position)
{
    while (!m_complete && m_starts.back() <= position)
        measureNextLine();
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return qsizetype(after - m_starts.begin()) - 1;
}

bool MemoLayout::hasLine(qsizetype index)
{
    while (!m_complete && qsizetype(m_starts.size()) <= index)
        measureNextLine();
    return index >= 0 && index < qsizetype(m_starts.size());
}

MemoLayout::Line MemoLayout::line(qsizetype index)
{
    hasLine(index + 1);
    const qsizetype start = m_starts[size_t(index)];
    if (index + 1 < qsizetype(m_starts.size())) {
        const qsizetype next = m_starts[size_t(index + 1)];
        const bool lineBreak = next > start && m_text.at(next - 1) == u'\n';
        return {start, lineBreak ? next - 1 : next, next};
    }
    return {start, m_text.size(), m_text.size()};
}

qsizetype MemoLayout::lineCount()
{
    while (!m_complete)
        measureNextLine();
    return qsizetype(m_starts.size());
}

void MemoLayout::measureNextLine()
{
    const Line line = breakLine(m_starts.back());
    if (line.end == m_text.size() && line.next == line.end) {
        m_complete = true;
        m_oldStarts.clear();
    } else {
        m_starts.push_back(line.next);
        if (!m_oldStarts.empty())
            takeUpOldLines();
    }
}

MemoLayout::Line MemoLayout::breakLine(qsizetype start)
{
    const QChar *text = m_text.constData();
    const qsizetype size = m_text.size();
    const qsizetype limit = std::min(size, start + maxLineLength);
    CharacterAdvances &advances = *m_advances;
    qreal x = 0;
    qsizetype wordStart = start; // the last word that follows a space
    bool afterSpace = false;
    qsizetype i = start;
    while (i < limit) {
        const char16_t c = text[i].unicode();
        if (c == u'\n')
            return {start, i, i + 1};
        qsizetype length = 1;
        if (isBreakingSpace(c)) {
            x = c == u'\t' ? (std::floor(x / tabStopDistance) + 1) * tabStopDistance
                           : x + advances.at(text, i, size, &length);
            afterSpace = true;
            ++i;
            continue;
        }
        if (afterSpace) {
            wordStart = i;
            afterSpace = false;
        }
        const qreal advance = advances.at(text, i, size, &length);
        if (x + advance > m_width && i > start) {
            if (wordStart > start)
                return {start, wordStart, wordStart};
            // The line's first word is wider than the line.
            qsizetype breakAt = i;
            while (breakAt > start + 1 && continuesCharacter(text[breakAt]))
                --breakAt;
            if (continuesCharacter(text[breakAt]) && breakAt == start + 1)
                breakAt = i;
            return {start, breakAt, breakAt};
        }
        x += advance;
        i += length;
        if (endsLine(c))
            return {start, i, i};
    }
    return {start, i, i};
}
