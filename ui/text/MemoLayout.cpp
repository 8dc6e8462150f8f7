#include "MemoLayout.h"

#include "TextUnits.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <QElapsedTimer>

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

bool isIdeograph(char16_t c)
{
    return (c >= 0x4e00 && c <= 0x9fff) || (c >= 0x3400 && c <= 0x4dbf);
}

bool isAsciiLetterOrDigit(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Unicode's line breaking looks this far after a position at most, for the
// texts a memo holds (marks and joiners after a character).
constexpr qsizetype breakLookahead = 8;
// The first piece of a line that Qt shapes, in UTF-16 units; it doubles
// until the line ends inside it.
constexpr qsizetype firstShapedPiece = 64;

} // namespace

MemoLayout::MemoLayout(const QString &text, Reach reach)
    : m_text(text)
    , m_reach(reach)
    , m_advances(std::make_unique<CharacterAdvances>(QFont()))
    , m_clusters(std::make_unique<ClusterAdvances>(QFont()))
{
}

MemoLayout::~MemoLayout() = default;

void MemoLayout::setFont(const QFont &font)
{
    m_font = font;
    m_advances = std::make_unique<CharacterAdvances>(font);
    m_clusters = std::make_unique<ClusterAdvances>(font);
    m_preeditWidth = m_preedit.isEmpty() ? 0 : QFontMetricsF(m_font).horizontalAdvance(m_preedit);
    forgetLines();
}

void MemoLayout::setReach(Reach reach)
{
    m_reach = reach;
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

bool MemoLayout::setPreedit(qsizetype position, const QString &text)
{
    if (text.isEmpty())
        position = -1;
    if (position == m_preeditAt && text == m_preedit)
        return false;
    const qsizetype changed = m_preeditAt < 0 ? position : position < 0 ? m_preeditAt : std::min(position, m_preeditAt);
    m_preeditAt = position;
    m_preedit = text;
    m_preeditWidth = text.isEmpty() ? 0 : QFontMetricsF(m_font).horizontalAdvance(text);
    m_preeditLine = -1;
    invalidateFrom(std::clamp<qsizetype>(changed, 0, m_text.size()));
    return true;
}

// Breaks the preedit as Qt breaks it, its first piece on what is left of a
// line (firstWidth), the others on whole lines; whether it breaks and its
// first piece fits there (it is kept where mustFit says so).
bool MemoLayout::breakPreedit(qreal firstWidth, bool mustFit)
{
    QTextLayout layout(m_preedit, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(firstWidth);
    if (line.textLength() == m_preedit.size()
        || (!mustFit && (line.textLength() == 0 || line.naturalTextWidth() > firstWidth))) {
        layout.endLayout();
        return false;
    }
    m_preeditBreaks.clear();
    for (line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(m_width);
        m_preeditBreaks.push_back(line.textStart());
        m_preeditTailWidth = line.naturalTextWidth();
    }
    layout.endLayout();
    return true;
}

// Whether a line may end before the preedit where no space stands before it:
// after punctuation, where Unicode's line breaking allows, never inside a
// word.
bool MemoLayout::mayBreakBeforePreedit() const
{
    if (m_preeditAt == 0 || m_text.at(m_preeditAt - 1).isLetterOrNumber())
        return false;
    const QString join = m_text.mid(m_preeditAt - 1, 1) + m_preedit.left(breakLookahead);
    return TextUnits::BoundaryStretch(QTextBoundaryFinder::Line, join, 0, join.size()).isAtBoundary(1);
}

// What line index shows of the preedit where it meets it: the last piece of
// a preedit broken over lines, else the whole.
QString MemoLayout::preeditOnLine(qsizetype index) const
{
    if (m_preeditLine < 0 || index <= m_preeditLine)
        return m_preedit;
    return m_preedit.sliced(m_preeditBreaks.back());
}

std::pair<qsizetype, qsizetype> MemoLayout::preeditPiece(LineNumber number)
{
    const qsizetype index = number.m_index;
    if (m_preeditAt < 0)
        return {0, 0};
    const qsizetype holding = indexAt(m_preeditAt);
    if (m_preeditLine < 0) {
        if (index == holding)
            return {0, m_preedit.size()};
        return {0, 0};
    }
    const qsizetype piece = index - m_preeditLine;
    if (piece < 0 || piece > qsizetype(m_preeditBreaks.size()))
        return {0, 0};
    const qsizetype from = piece == 0 ? 0 : m_preeditBreaks[size_t(piece - 1)];
    return {from, piece < qsizetype(m_preeditBreaks.size()) ? m_preeditBreaks[size_t(piece)] : m_preedit.size()};
}

MemoLayout::LineNumber MemoLayout::preeditLineAt(qsizetype offset)
{
    const qsizetype holding = indexAt(m_preeditAt);
    if (m_preeditLine < 0)
        return LineNumber(holding);
    const auto pieces = std::upper_bound(m_preeditBreaks.begin(), m_preeditBreaks.end(), offset);
    return LineNumber(m_preeditLine + qsizetype(pieces - m_preeditBreaks.begin()));
}

void MemoLayout::forgetLines()
{
    m_preeditLine = -1;
    m_runs.assign(1, Run{});
    m_working = 0;
    m_notLineStarts.clear();
    m_directionLines = {-1, -1};
    m_oldStarts.clear();
    m_refined.clear();
}

size_t MemoLayout::runAtPosition(qsizetype position) const
{
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), position,
                                        [](qsizetype p, const Run &run) { return p < run.starts.front(); });
    return size_t(after - m_runs.begin()) - 1;
}

size_t MemoLayout::runOfLine(qsizetype index) const
{
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                        [](qsizetype i, const Run &run) { return i < run.base; });
    return after == m_runs.begin() ? 0 : size_t(after - m_runs.begin()) - 1;
}

bool MemoLayout::joined(size_t run) const
{
    return run + 1 < m_runs.size() && m_runs[run].starts.back() == m_runs[run + 1].starts.front();
}

qsizetype MemoLayout::linesIn(size_t run) const
{
    return qsizetype(m_runs[run].starts.size()) - (joined(run) ? 1 : 0);
}

// Where every line found from the top must start, whatever comes before:
// the start of a paragraph, or a word wider than one and a half lines after
// one space, behind text wider than that within syncReach units. The line
// that holds the text before the space ends after it, since the word does
// not fit, and it cannot have started further back than syncReach, since
// what lies between does not fit either; so it ends before its limit of
// maxLineLength units. A preedit nearby takes room of its own, and tabs and
// line separators move the text: none stands near one.
bool MemoLayout::isLineStartForAnyText(qsizetype position)
{
    const QChar *text = m_text.constData();
    const qsizetype size = m_text.size();
    if (position <= 0 || position >= size)
        return position == 0;
    if (std::find(m_notLineStarts.begin(), m_notLineStarts.end(), position) != m_notLineStarts.end())
        return false;
    if (text[position - 1] == u'\n')
        return true;
    const auto stops = [](char16_t c) { return isBreakingSpace(c) || c == u'\n' || endsLine(c); };
    if (text[position - 1] != u' ' || position < 2 || stops(text[position - 2].unicode())
        || stops(text[position].unicode()) || text[position].isMark() || text[position].isLowSurrogate())
        return false;
    if (m_preeditAt >= 0 && std::abs(m_preeditAt - position) <= maxLineLength)
        return false;
    qsizetype wordEnd = position;
    while (wordEnd < size && wordEnd - position < syncReach - syncWord && !stops(text[wordEnd].unicode()))
        ++wordEnd;
    if (wordEnd - position < syncWord || !mayBreakAfterSpaces(position))
        return false;
    qsizetype before = position - 1;
    while (before > 0 && position - 1 - before < syncReach && text[before - 1] != u'\n') {
        if (text[before - 1] == u'\t' || endsLine(text[before - 1].unicode()))
            return false;
        --before;
    }
    const qreal wide = 1.5 * m_width + 8;
    const bool paragraphNear = before == 0 || text[before - 1] == u'\n';
    return leastWidth(position, wordEnd) > wide && (paragraphNear || leastWidth(before, position - 1) > wide);
}

// About how wide a line measures text[from, to): each character or cluster
// as breakLine measures it, spaces, digits and punctuation in the face of
// the run they stand in, from the script of the letters before them in the
// stretch, and nothing for what only Qt's shaping of a whole line measures.
// Qt's font metrics would search the fallback faces for each character
// drawn from one (CJK Extension B), which dominated the search for a line
// start.
qreal MemoLayout::leastWidth(qsizetype from, qsizetype to)
{
    const QChar *text = m_text.constData();
    const qsizetype size = m_text.size();
    qreal width = 0;
    QChar::Script run = QChar::Script_Common;
    for (qsizetype i = from; i < to;) {
        qsizetype length = 1;
        QChar::Script script = QChar::Script_Common;
        qreal advance = m_advances->at(text, i, size, &length, &script);
        if (advance == CharacterAdvances::contextual
            || (script == QChar::Script_Common && !m_advances->inRunOf(run))) {
            ClusterAdvances::Cluster cluster;
            advance = m_clusters->at(text, from, i, size, run, &cluster);
            length = cluster.length;
            script = cluster.script;
        }
        if (script != QChar::Script_Common)
            run = script;
        width += std::max<qreal>(advance, 0);
        i += std::max<qsizetype>(length, 1);
    }
    return width;
}

// The last place, after floor and at most at position, where a line starts
// whatever comes before; -1 where none lies near.
qsizetype MemoLayout::lineStartBefore(qsizetype position, qsizetype floor)
{
    const QChar *text = m_text.constData();
    const qsizetype lowest = std::max({floor + 1, position - m_reach.searchBack, qsizetype(1)});
    // Telling a place apart measures the words around it: with estimates
    // the search ends with the budget, as measuring on does.
    QElapsedTimer timer;
    timer.start();
    for (qsizetype q = position; q >= lowest; --q) {
        if ((text[q - 1] == u'\n' || text[q - 1] == u' ') && isLineStartForAnyText(q))
            return q;
        if (m_reach.estimates && text[q - 1] == u' ' && timer.nsecsElapsed() > m_reach.budgetNs)
            return -1;
    }
    return -1;
}

// Where lines for a place far below those measured after floor start to be
// measured from: the last place before it where a line starts whatever
// comes before, else (with estimates) one estimated above it; -1 where the
// lines after floor are to be measured on.
qsizetype MemoLayout::startOfOwn(qsizetype position, qsizetype floor, bool *estimated, bool spent)
{
    *estimated = false;
    const qsizetype proved = lineStartBefore(position, floor);
    if (proved > floor || !m_reach.estimates || (position - floor <= m_reach.farAhead && !spent))
        return proved;
    *estimated = true;
    return estimatedStart(position, floor);
}

// A place estimateReach units or so above position where a line may start:
// after spaces where a line may end, else between two graphemes. The lines
// from there are shown until those from above reach it, so it keeps clear of
// the preedit, which takes room in the line that holds it.
qsizetype MemoLayout::estimatedStart(qsizetype position, qsizetype floor) const
{
    qsizetype from = std::max(floor + 1, position - estimateReach);
    if (m_preeditAt >= 0 && m_preeditAt > from - maxLineLength && m_preeditAt <= position)
        from = std::max(floor + 1, m_preeditAt - maxLineLength);
    const QChar *text = m_text.constData();
    const qsizetype lowest = std::max(floor + 1, from - maxLineLength);
    for (qsizetype q = from; q >= lowest; --q) {
        if (text[q - 1] == u'\n')
            return q;
        if (isBreakingSpace(text[q - 1].unicode()) && !isBreakingSpace(text[q].unicode())
            && !endsLine(text[q].unicode()) && text[q] != u'\n' && mayBreakAfterSpaces(q))
            return q;
    }
    const qsizetype windowStart = std::max(floor + 1, from - breakLookahead * 4);
    const qsizetype windowEnd = std::min(m_text.size(), from + breakLookahead);
    TextUnits::BoundaryStretch graphemes(QTextBoundaryFinder::Grapheme, m_text, windowStart, windowEnd);
    if (graphemes.isAtBoundary(from))
        return from;
    const qsizetype previous = graphemes.previousBoundary(from);
    return previous > windowStart ? previous : from;
}

// A run of its own for the paragraph that starts at start, placed at
// index; its lines are numbered as far down as its start lies, leaving
// room for every line that can come before it.
size_t MemoLayout::insertRun(size_t index, qsizetype start, bool estimated)
{
    Run run;
    run.base = start * numbersPerUnit;
    run.starts.assign(1, start);
    run.estimated = estimated;
    m_runs.insert(m_runs.begin() + qsizetype(index), std::move(run));
    // The old lines after an edit would run on into it.
    m_oldStarts.clear();
    return index;
}

void MemoLayout::extend(size_t run)
{
    m_working = run;
    measureNextLine();
    // Lines found from the top pass through where each run starts; should
    // one not, the runs after are measured again. With estimates the line
    // ends there instead, so that the numbers of the lines after stay for
    // the rest of the request, and refine() measures on from it.
    if (run + 1 < m_runs.size() && m_runs[run].starts.back() > m_runs[run + 1].starts.front()) {
        m_directionLines = {-1, -1};
        if (m_reach.estimates) {
            // An edit's old lines may have gone on past it at once.
            std::vector<qsizetype> &starts = m_runs[run].starts;
            const qsizetype at = m_runs[run + 1].starts.front();
            starts.erase(std::upper_bound(starts.begin(), starts.end(), at), starts.end());
            m_runs[run].complete = false;
            m_oldStarts.clear();
            if (starts.back() != at) {
                starts.push_back(at);
                m_runs[run].cut = true;
                m_runs[run + 1].estimated = true;
            } else if (!m_runs[run].estimated) {
                m_runs[run + 1].estimated = false;
            }
            keepNumbersApart(run);
            return;
        }
        m_notLineStarts.push_back(m_runs[run + 1].starts.front());
        m_runs.resize(run + 1);
        return;
    }
    // Lines that reach an estimated start from a proved one prove it.
    if (joined(run) && !m_runs[run].estimated && !m_runs[run].cut)
        m_runs[run + 1].estimated = false;
    keepNumbersApart(run);
}

// Only a preedit broken over a thousand lines for each character of the
// lines after it could use up the numbers left before the next run.
void MemoLayout::keepNumbersApart(size_t run)
{
    if (run + 1 >= m_runs.size())
        return;
    const qsizetype after = m_runs[run].base + linesIn(run) + (joined(run) ? 0 : 1);
    if (after <= m_runs[run + 1].base)
        return;
    const qsizetype shift = after - m_runs[run + 1].base + numbersPerUnit;
    if (m_preeditLine >= m_runs[run + 1].base)
        m_preeditLine += shift;
    for (size_t later = run + 1; later < m_runs.size(); ++later)
        m_runs[later].base += shift;
    m_directionLines = {-1, -1};
}

bool MemoLayout::refining() const
{
    return m_preeditAt < 0
        && std::any_of(m_runs.begin(), m_runs.end(), [](const Run &run) { return run.estimated; });
}

bool MemoLayout::isEstimated(LineNumber number) const
{
    const qsizetype index = number.m_index;
    const size_t run = runOfLine(index);
    return m_runs[run].estimated || (m_runs[run].cut && index - m_runs[run].base + 1 >= linesIn(run));
}

// Run goes: the lines from the run before passed all its lines by.
void MemoLayout::dropRun(size_t run)
{
    if (!m_runs[run].estimated)
        m_notLineStarts.push_back(m_runs[run].starts.front());
    m_runs.erase(m_runs.begin() + qsizetype(run));
    // The next run is measured again from the lines before, should they
    // have passed its start as well.
    if (run < m_runs.size() && m_runs[run - 1].starts.back() > m_runs[run].starts.front())
        m_runs[run].estimated = true;
    if (m_runs[run - 1].complete)
        m_runs.resize(run);
}

MemoLayout::Refined MemoLayout::refine(qint64 budgetNs)
{
    Refined refined;
    if (!refining())
        return refined;
    QElapsedTimer timer;
    timer.start();
    m_oldStarts.clear();
    while (true) {
        const auto first = std::find_if(m_runs.begin() + 1, m_runs.end(), [](const Run &run) { return run.estimated; });
        if (first == m_runs.end()) {
            m_refined.clear();
            return refined;
        }
        const size_t next = size_t(first - m_runs.begin());
        const size_t run = next - 1;
        m_directionLines = {-1, -1};
        if (joined(run) && !m_runs[run].cut) {
            m_runs[next].estimated = false;
            continue;
        }
        if (m_runs[run].cut) {
            m_runs[run].starts.pop_back();
            m_runs[run].cut = false;
            refined.changed = true;
        }
        // The lines measured past the estimated start in the last slice,
        // as long as the lines before them are as they were.
        std::vector<qsizetype> &starts = m_runs[run].starts;
        if (!m_refined.empty() && m_refinedRun == starts.front() && m_refinedFrom == starts.back()
            && !m_runs[run].complete)
            starts.insert(starts.end(), m_refined.begin(), m_refined.end());
        m_refined.clear();
        while (true) {
            Run &exact = m_runs[run];
            Run &estimated = m_runs[next];
            const qsizetype start = exact.starts.back();
            if (start >= estimated.starts.front()) {
                const auto same = std::lower_bound(estimated.starts.begin(), estimated.starts.end(), start);
                if (!exact.complete && same != estimated.starts.end() && *same == start) {
                    // Where the exact lines meet an estimated line start,
                    // the estimated lines are exact from there on, with
                    // their numbers.
                    const qsizetype passed = qsizetype(same - estimated.starts.begin());
                    estimated.starts.erase(estimated.starts.begin(), same);
                    estimated.base += passed;
                    estimated.estimated = false;
                    // Met where its own lines were cut short: the run after
                    // it starts there.
                    if (estimated.cut && estimated.starts.size() == 1)
                        m_runs.erase(m_runs.begin() + qsizetype(next));
                    keepNumbersApart(run);
                    refined.changed = true;
                    break;
                }
                if (exact.complete || start > estimated.starts.back()) {
                    dropRun(next);
                    refined.changed = true;
                    break;
                }
            }
            if (exact.complete) {
                // The exact lines end the text before the estimated start:
                // it cannot be reached (an edit's old lines ended there).
                dropRun(next);
                refined.changed = true;
                break;
            }
            if (timer.nsecsElapsed() >= budgetNs) {
                // Kept apart from the run until the next slice, so that
                // the runs stay in the text's order in between.
                const auto past = std::upper_bound(exact.starts.begin(), exact.starts.end(), estimated.starts.front());
                m_refined.assign(past, exact.starts.end());
                exact.starts.erase(past, exact.starts.end());
                m_refinedRun = exact.starts.front();
                m_refinedFrom = exact.starts.back();
                refined.more = true;
                return refined;
            }
            m_working = run;
            measureNextLine();
        }
    }
}

// A line's end depends on the text up to the character that did not fit,
// which lies at most as far as the end of the line after it; three lines of
// margin cover that and the characters that hold on to their neighbours. A
// line that ends a paragraph depends on nothing after it, so the runs before
// the one that holds position stay, and those after it go.
void MemoLayout::invalidateFrom(qsizetype position)
{
    size_t holdingRun = runAtPosition(position);
    // Whether a line must start where a run starts depends on the text
    // and the preedit around it.
    const qsizetype runStart = m_runs[holdingRun].starts.front();
    if (holdingRun > 0 && m_text.at(runStart - 1) != u'\n' && position <= runStart + maxLineLength)
        --holdingRun;
    m_runs.resize(holdingRun + 1);
    m_refined.clear();
    Run &run = m_runs[holdingRun];
    // Its last start goes below, should it be where the next run started.
    run.cut = false;
    const auto after = std::upper_bound(run.starts.begin(), run.starts.end(), position);
    qsizetype holding = qsizetype(after - run.starts.begin()) - 1;
    // The pieces of a preedit that fill lines of their own count as one.
    while (holding > 0 && run.starts[size_t(holding - 1)] == run.starts[size_t(holding)])
        --holding;
    run.starts.resize(size_t(std::max<qsizetype>(holding - 3, 0) + 1));
    // A line is measured again from the last start on.
    if (m_preeditLine >= run.base + qsizetype(run.starts.size()) - 1)
        m_preeditLine = -1;
    run.complete = false;
    m_directionLines = {-1, -1};
    m_oldStarts.clear();
    m_notLineStarts.clear();
}

// A line depends only on the text from its start on, so a line that starts
// where an old one started, in text the edit left alone, is that old line.
// Without this, Ctrl+End after an edit near the top of a full memo would
// measure every line again, however few the edit moved.
void MemoLayout::textReplaced(qsizetype position, qsizetype removed, qsizetype inserted)
{
    const size_t holdingRun = runAtPosition(position);
    const Run &run = m_runs[holdingRun];
    const auto after = std::lower_bound(run.starts.begin(), run.starts.end(), position + removed);
    // A run's last start where its lines were cut short is no line start of
    // its own.
    const auto last = run.starts.end() - (run.cut ? 1 : 0);
    std::vector<qsizetype> oldStarts(std::min(std::max(after, run.starts.begin() + 1), last), last);
    for (qsizetype &start : oldStarts)
        start += inserted - removed;
    const bool complete = run.complete;
    invalidateFrom(position);
    m_oldStarts = std::move(oldStarts);
    m_oldStartsSeen = 0;
    m_oldComplete = complete;
    m_oldRun = m_runs.size() - 1;
}

void MemoLayout::takeUpOldLines()
{
    Run &run = m_runs[m_working];
    const qsizetype start = run.starts.back();
    while (m_oldStartsSeen < m_oldStarts.size() && m_oldStarts[m_oldStartsSeen] < start)
        ++m_oldStartsSeen;
    // Old lines were measured around the preedit where it stood then.
    if (m_oldStartsSeen == m_oldStarts.size() || m_preeditAt >= start) {
        m_oldStarts.clear();
    } else if (m_oldStarts[m_oldStartsSeen] == start) {
        run.starts.insert(run.starts.end(), m_oldStarts.begin() + qsizetype(m_oldStartsSeen) + 1, m_oldStarts.end());
        run.complete = m_oldComplete;
        m_oldStarts.clear();
    }
}

// Lines are measured on from the last line known before position, unless
// that lies far above it: then from the last place before position where a
// line must start, in a run of their own, or one estimated (with a reach
// that estimates), so that Ctrl+End in a full memo measures what one name or
// one budget holds, not every line of the text.
qsizetype MemoLayout::indexAt(qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, m_text.size());
    size_t run = runAtPosition(position);
    bool searched = false; // for a place where a line must start
    bool overBudget = false;
    QElapsedTimer timer;
    timer.start();
    while (!m_runs[run].complete && m_runs[run].starts.back() <= position) {
        const qsizetype measured = m_runs[run].starts.back();
        if (joined(run)) {
            ++run;
            continue;
        }
        // Text that costs much to measure (many faces, many fallbacks) ends
        // a request's measuring before farAhead units.
        const bool spent = !overBudget && m_reach.estimates && position - measured > 2 * estimateReach
            && timer.nsecsElapsed() > m_reach.budgetNs;
        if ((!searched && position - measured > m_reach.farAhead) || spent) {
            searched = true;
            overBudget = overBudget || spent;
            bool estimated = false;
            const qsizetype lineStart = startOfOwn(position, measured, &estimated, spent);
            if (lineStart > measured) {
                run = insertRun(run + 1, lineStart, estimated);
                continue;
            }
        }
        extend(run);
    }
    const std::vector<qsizetype> &starts = m_runs[run].starts;
    const auto after = std::upper_bound(starts.begin(), starts.end(), position);
    return m_runs[run].base + qsizetype(after - starts.begin()) - 1;
}

MemoLayout::Line MemoLayout::lineOf(qsizetype index)
{
    const size_t run = runOfLine(index);
    const qsizetype local = index - m_runs[run].base;
    while (!m_runs[run].complete && !joined(run) && qsizetype(m_runs[run].starts.size()) <= local + 1)
        extend(run);
    // The last start of a run joined to the next is the next one's line.
    if (joined(run) && local >= linesIn(run))
        return lineOf(m_runs[run + 1].base);
    const std::vector<qsizetype> &starts = m_runs[run].starts;
    const qsizetype start = starts[size_t(local)];
    if (local + 1 < qsizetype(starts.size())) {
        const qsizetype next = starts[size_t(local + 1)];
        const bool lineBreak = next > start && m_text.at(next - 1) == u'\n';
        return {start, lineBreak ? next - 1 : next, next};
    }
    return {start, m_text.size(), m_text.size()};
}

MemoLayout::LineNumber MemoLayout::moved(LineNumber from, qsizetype lines, qsizetype *movedBy)
{
    const qsizetype index = from.m_index;
    size_t run = runOfLine(index);
    qsizetype local = index - m_runs[run].base;
    qsizetype done = 0;
    while (done < lines) {
        const qsizetype last = linesIn(run) - 1;
        if (local < last) {
            const qsizetype step = std::min(lines - done, last - local);
            local += step;
            done += step;
        } else if (joined(run)) {
            ++run;
            local = 0;
            ++done;
        } else if (m_runs[run].complete) {
            break;
        } else {
            extend(run);
        }
    }
    while (done > lines) {
        if (local > 0) {
            const qsizetype step = std::min(done - lines, local);
            local -= step;
            done -= step;
        } else if (run == 0) {
            break;
        } else if (joined(run - 1)) {
            --run;
            local = linesIn(run) - 1;
            --done;
        } else {
            // The lines before the run are measured from the last place
            // before it where a line starts whatever comes before, or on from
            // the run before it.
            const qsizetype start = m_runs[run].starts.front();
            bool estimated = false;
            const qsizetype lineStart = startOfOwn(start - 1, m_runs[run - 1].starts.back(), &estimated);
            if (lineStart > m_runs[run - 1].starts.back())
                run = insertRun(run, lineStart, estimated) + 1;
            QElapsedTimer timer;
            timer.start();
            bool overBudget = false;
            while (!joined(run - 1) && run < m_runs.size() && m_runs[run].starts.front() == start) {
                // As in lineAt, once measuring costs more than a request may.
                const qsizetype measured = m_runs[run - 1].starts.back();
                if (!overBudget && m_reach.estimates && start - measured > 2 * estimateReach
                    && timer.nsecsElapsed() > m_reach.budgetNs) {
                    overBudget = true;
                    run = insertRun(run, estimatedStart(start - 1, measured), true) + 1;
                }
                extend(run - 1);
            }
            if (run == m_runs.size() || m_runs[run].starts.front() != start) {
                // The run was not where lines start: go on from the same
                // line, found from the run before.
                const qsizetype found = indexAt(start);
                run = runOfLine(found);
                local = found - m_runs[run].base;
            }
        }
    }
    if (movedBy)
        *movedBy = done;
    return LineNumber(m_runs[run].base + local);
}

qsizetype MemoLayout::distance(LineNumber from, LineNumber to, qsizetype atMost)
{
    const qsizetype sign = from <= to ? 1 : -1;
    const qsizetype first = std::min(from, to).m_index;
    const qsizetype second = std::max(from, to).m_index;
    size_t run = runOfLine(first);
    qsizetype local = first - m_runs[run].base;
    qsizetype count = 0;
    while (run < runOfLine(second)) {
        const qsizetype end = linesIn(run) - 1;
        count += end - local;
        local = end;
        if (count > atMost)
            return sign * (atMost + 1);
        if (joined(run)) {
            ++count;
            ++run;
            local = 0;
        } else {
            extend(run);
        }
    }
    count += second - m_runs[run].base - local;
    return sign * std::min(count, atMost + 1);
}

qsizetype MemoLayout::lineCount()
{
    qsizetype count = 0;
    for (size_t run = 0;; ++run) {
        while (!m_runs[run].complete && !joined(run))
            extend(run);
        count += linesIn(run);
        if (m_runs[run].complete)
            return count;
    }
}

bool MemoLayout::startsParagraph(size_t run, qsizetype local) const
{
    // A line that starts where the one before it does holds a piece of the
    // preedit.
    const std::vector<qsizetype> &starts = m_runs[run].starts;
    const qsizetype start = starts[size_t(local)];
    return local == 0 || (start > starts[size_t(local - 1)] && m_text.at(start - 1) == u'\n');
}

// The lines of the last paragraph asked for are remembered: looking for its
// start again for each line drawn would read every line start of a
// paragraph of millions of characters (170,000 lines in the worst case of
// Han) for each line in view.
Qt::LayoutDirection MemoLayout::direction(LineNumber number)
{
    const qsizetype index = number.m_index;
    const size_t run = runOfLine(index);
    const qsizetype base = m_runs[run].base;
    const bool known = m_directionLines.first >= base && index >= m_directionLines.first
        && runOfLine(m_directionLines.first) == run;
    if (known && index <= m_directionLines.second)
        return m_paragraphDirection;
    const qsizetype stop = known ? m_directionLines.second - base : 0;
    qsizetype first = index - base;
    while (first > stop && !startsParagraph(run, first))
        --first;
    if (known && first == stop) {
        m_directionLines.second = index;
        return m_paragraphDirection;
    }
    m_directionLines = {base + first, index};
    m_paragraphDirection = Qt::LeftToRight;
    const qsizetype size = m_text.size();
    for (qsizetype i = m_runs[run].starts[size_t(first)]; i < size && m_text.at(i) != u'\n'; ++i) {
        char32_t c = m_text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && m_text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), m_text.at(++i).unicode());
        const QChar::Direction direction = QChar::direction(c);
        if (direction == QChar::DirL)
            break;
        if (direction == QChar::DirR || direction == QChar::DirAL) {
            m_paragraphDirection = Qt::RightToLeft;
            break;
        }
    }
    return m_paragraphDirection;
}

qsizetype MemoLayout::workingIndex() const
{
    const Run &run = m_runs[m_working];
    return run.base + qsizetype(run.starts.size()) - 1;
}

void MemoLayout::measureNextLine()
{
    Run &run = m_runs[m_working];
    m_preeditOnNextLine = false;
    m_clusterScripts.clear();
    // The pieces of a broken preedit after the first and before the last
    // are lines of their own.
    const qsizetype start = run.starts.back();
    const qsizetype index = workingIndex();
    if (m_preeditLine >= 0 && index > m_preeditLine && index - m_preeditLine < qsizetype(m_preeditBreaks.size())) {
        run.starts.push_back(start);
        return;
    }
    Line line = breakLine(start);
    // The first lines broken by clusters of a script are checked against
    // Qt's layout of them (a line with the preedit tells nothing of them).
    const bool preeditHere = m_preeditAt >= start && m_preeditAt <= line.next;
    if (!preeditHere
        && std::any_of(m_clusterScripts.begin(), m_clusterScripts.end(),
                       [this](QChar::Script script) { return m_clusters->needsCheck(script); })) {
        const bool preeditOnNextLine = m_preeditOnNextLine;
        m_preeditOnNextLine = false;
        const Line shaped = shapedLine(start);
        const bool agreed = shaped.end == line.end && shaped.next == line.next;
        for (const QChar::Script script : m_clusterScripts)
            m_clusters->checked(script, agreed);
        if (agreed)
            m_preeditOnNextLine = preeditOnNextLine;
        else
            line = shaped;
    }
    if (line.end == m_text.size() && line.next == line.end && !m_preeditOnNextLine) {
        run.complete = true;
        m_oldStarts.clear();
    } else {
        run.starts.push_back(line.next);
        if (!m_oldStarts.empty() && m_oldRun == m_working)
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
    qsizetype afterSpaces = start; // the last place after spaces where the line may end
    bool afterSpace = false;
    QChar::Script run = QChar::Script_Common; // the script of the run so far, as Qt's itemizer finds it
    bool leadingCommon = false; // whether the line starts with characters of no script of their own
    bool rightToLeft = false;
    bool tabbed = false;
    qsizetype last = -1; // the last character that took room, its length and its advance
    qsizetype lastLength = 0;
    qreal lastAdvance = 0;
    qsizetype i = start;
    while (true) {
        if (i == m_preeditAt) {
            if (afterSpace)
                afterSpaces = i;
            afterSpace = false;
            const qsizetype index = workingIndex();
            if (m_preeditLine >= 0 && index > m_preeditLine) {
                x += m_preeditTailWidth; // its last piece
            } else if (x + m_preeditWidth > m_width && (i == start || afterSpaces == i || mayBreakBeforePreedit())
                       && breakPreedit(m_width - x, i == start)) {
                // Its first piece ends the line (where a line may end); the
                // next ones start at i.
                m_preeditLine = index;
                m_preeditOnNextLine = true;
                return {start, i, i};
            } else {
                x += m_preeditWidth;
            }
            if (x > m_width && i > start) {
                const qsizetype end = breakBefore(start, i, afterSpaces);
                m_preeditOnNextLine = end == size;
                return {start, end, end};
            }
        }
        if (i >= limit)
            break;
        char16_t c = text[i].unicode();
        if (c == u'\n')
            return {start, i, i + 1};
        qsizetype length = 1;
        QChar::Script script = QChar::Script_Common;
        qreal advance = c == u'\t' ? 0 : advances.at(text, i, size, &length, &script);
        bool clustered = false; // measured as a cluster
        ClusterAdvances::Cluster cluster;
        qreal overhang = 0;
        if (advance == CharacterAdvances::contextual) {
            // A mark after a character measured alone: the two are one
            // cluster, measured again from the character on.
            const qsizetype mark = i;
            if (last + lastLength == i && i != m_preeditAt && m_clusters->extends(text, i, size)) {
                x -= lastAdvance;
                i = last;
                c = text[i].unicode();
            }
            advance = m_clusters->at(text, start, i, size, run, &cluster);
            if (advance == ClusterAdvances::contextual || i + cluster.length <= mark)
                return shapedLine(start);
            clustered = true;
            length = cluster.length;
            script = cluster.script;
            overhang = cluster.overhang;
            // The preedit inside a cluster joins its shaping.
            if (m_preeditAt > i && m_preeditAt < i + length)
                return shapedLine(start);
        }
        // Spaces, digits and punctuation are drawn in the face of the run
        // they stand in, those at the start of the line in that of the run
        // after them.
        if (script == QChar::Script_Common) {
            if (!clustered && c != u'\t' && !advances.inRunOf(run)) {
                advance = m_clusters->at(text, start, i, size, run, &cluster);
                if (advance == ClusterAdvances::contextual)
                    return shapedLine(start);
                clustered = true;
                length = cluster.length;
                overhang = cluster.overhang;
                if (m_preeditAt > i && m_preeditAt < i + length)
                    return shapedLine(start);
            }
            leadingCommon = leadingCommon || run == QChar::Script_Common;
        } else if (script != run) {
            if (leadingCommon && run == QChar::Script_Common && !advances.inRunOf(script))
                return shapedLine(start);
            run = script;
            if (!clustered)
                m_clusters->noteLetter(script, length == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : c);
            // Tab stops in a line that holds right-to-left text are found
            // in the order the line is shown.
            rightToLeft = rightToLeft || script == QChar::Script_Hebrew || script == QChar::Script_Arabic;
            if (rightToLeft && tabbed)
                return shapedLine(start);
        }
        if (clustered) {
            const QChar::Script checkedAs = script == QChar::Script_Common && run > QChar::Script_Latin ? run : script;
            if (!tabbed && std::find(m_clusterScripts.begin(), m_clusterScripts.end(), checkedAs) == m_clusterScripts.end())
                m_clusterScripts.push_back(checkedAs);
        }
        if (isBreakingSpace(c)) {
            if (c == u'\t') {
                // Tabs hang past the edge like spaces, where Qt's layout
                // would move one that does not fit to the next line: such a
                // line tells nothing about the clusters.
                tabbed = true;
                m_clusterScripts.clear();
                if (rightToLeft)
                    return shapedLine(start);
            }
            x = c == u'\t' ? (std::floor(x / tabStopDistance) + 1) * tabStopDistance : x + advance;
            afterSpace = true;
            ++i;
            continue;
        }
        if (afterSpace) {
            if (mayBreakAfterSpaces(i))
                afterSpaces = i;
            afterSpace = false;
        }
        if (x + advance + overhang > m_width) {
            if (cluster.joined && i == start)
                return shapedLine(start);
            if (i > start) {
                const qsizetype end = breakBefore(start, i, afterSpaces);
                return {start, end, end};
            }
        }
        x += advance;
        last = i;
        lastLength = length;
        lastAdvance = advance;
        i += length;
        if (endsLine(c))
            return {start, i, i};
    }
    return {start, i, i};
}

// The line from start laid out by Qt, which breaks it after as many
// graphemes as fit; where it ends is then decided as for any other line.
MemoLayout::Line MemoLayout::shapedLine(qsizetype start)
{
    const qsizetype size = m_text.size();
    const qsizetype limit = std::min(size, start + maxLineLength);
    qsizetype stop = start;
    while (stop < limit && m_text.at(stop) != u'\n' && !endsLine(m_text.at(stop).unicode()))
        ++stop;
    if (stop < limit && endsLine(m_text.at(stop).unicode()))
        ++stop;
    const bool preeditHere = m_preeditAt >= start && m_preeditAt <= stop;
    const qsizetype preeditOffset = m_preeditAt - start;
    const QString preedit = preeditOnLine(workingIndex());
    qsizetype fit = 0;
    bool preeditFits = true;
    qreal preeditX = 0; // where the preedit starts on the line
    for (qsizetype piece = firstShapedPiece;; piece *= 2) {
        const qsizetype pieceEnd = std::min(start + piece, stop);
        QString shown = m_text.mid(start, pieceEnd - start);
        const bool withPreedit = preeditHere && m_preeditAt <= pieceEnd;
        if (withPreedit)
            shown.insert(preeditOffset, preedit);
        QTextLayout layout(shown, m_font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAnywhere);
        option.setTabStopDistance(tabStopDistance);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(m_width);
        layout.endLayout();
        fit = line.textLength();
        preeditFits = !withPreedit || fit >= preeditOffset + preedit.size();
        if (withPreedit)
            preeditX = line.cursorToX(int(preeditOffset));
        if (withPreedit && fit > preeditOffset)
            fit = preeditFits ? fit - preedit.size() : preeditOffset;
        // The character that did not fit, and those it joins, are shaped
        // with the characters after them.
        if (pieceEnd == stop || start + fit + breakLookahead < pieceEnd)
            break;
    }
    const qsizetype overflow = start + fit;
    // A preedit that does not fit goes on over the next lines from here, as
    // in breakLine.
    const qsizetype index = workingIndex();
    if (!preeditFits && overflow >= m_preeditAt && (m_preeditLine < 0 || index <= m_preeditLine)
        && (m_preeditAt == start || isBreakingSpace(m_text.at(m_preeditAt - 1).unicode()) || mayBreakBeforePreedit())
        && breakPreedit(m_width - preeditX, m_preeditAt == start)) {
        m_preeditLine = index;
        m_preeditOnNextLine = true;
        return {start, m_preeditAt, m_preeditAt};
    }
    if (overflow >= stop && preeditFits) {
        const bool lineBreak = stop < size && m_text.at(stop) == u'\n';
        return {start, stop, lineBreak ? stop + 1 : stop};
    }
    qsizetype afterSpaces = start;
    for (qsizetype j = overflow; j > start; --j) {
        if (isBreakingSpace(m_text.at(j - 1).unicode()) && (j == size || !isBreakingSpace(m_text.at(j).unicode()))
            && mayBreakAfterSpaces(j)) {
            afterSpaces = j;
            break;
        }
    }
    const qsizetype end = breakBefore(start, overflow, afterSpaces);
    m_preeditOnNextLine = !preeditFits && end == size;
    return {start, end, end};
}

// Where a line that starts at start must end before the character at
// overflow, which does not fit: after the last spaces, else at the last
// place where Unicode allows a line break, else between two graphemes; a
// line holds at least one grapheme.
qsizetype MemoLayout::breakBefore(qsizetype start, qsizetype overflow, qsizetype afterSpaces) const
{
    if (afterSpaces > start)
        return afterSpaces;
    const QChar *text = m_text.constData();
    const qsizetype size = m_text.size();
    const qsizetype windowEnd = std::min(size, std::max(overflow, start + 1) + breakLookahead);
    if (overflow > start) {
        // The long names of a full memo, without asking Unicode's rules: a
        // line may end between two ideographs, and nowhere inside a run of
        // letters and digits.
        if (isIdeograph(text[overflow - 1].unicode()) && isIdeograph(text[overflow].unicode()))
            return overflow;
        bool lettersOnly = true;
        for (qsizetype k = start; k <= overflow && lettersOnly; ++k)
            lettersOnly = isAsciiLetterOrDigit(text[k].unicode());
        if (lettersOnly)
            return overflow;
        if (const std::optional<qsizetype> end = breakByKinds(start, overflow))
            return *end;
        TextUnits::BoundaryStretch lines(QTextBoundaryFinder::Line, m_text, start, windowEnd);
        if (lines.isAtBoundary(overflow))
            return overflow;
        const qsizetype previous = lines.previousBoundary(overflow);
        if (previous > start)
            return previous;
    }
    TextUnits::BoundaryStretch graphemes(QTextBoundaryFinder::Grapheme, m_text, start, windowEnd);
    if (overflow > start) {
        if (graphemes.isAtBoundary(overflow))
            return overflow;
        const qsizetype previous = graphemes.previousBoundary(overflow);
        if (previous > start)
            return previous;
    }
    const qsizetype first = graphemes.nextBoundary(start);
    return first > start ? first : std::max(overflow, start + 1);
}

// The last place up to overflow where a line may end, or overflow itself
// where it may end nowhere before it, while the characters on both sides of
// each place tell; nothing where one does not. QTextBoundaryFinder would set
// up Unicode's rules for each line, which dominated breaking lines of
// letters that keep their width.
std::optional<qsizetype> MemoLayout::breakByKinds(qsizetype start, qsizetype overflow) const
{
    using Kind = LineBreakKinds::Kind;
    const QChar *text = m_text.constData();
    const qsizetype size = m_text.size();
    const auto kindAt = [&](qsizetype i) {
        if (text[i].isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate())
            return m_breakKinds.kindOf(QChar::surrogateToUcs4(text[i], text[i + 1]));
        return m_breakKinds.kindOf(text[i].unicode());
    };
    const auto before = [&](qsizetype i) {
        return i >= 2 && text[i - 1].isLowSurrogate() && text[i - 2].isHighSurrogate() ? i - 2 : i - 1;
    };
    qsizetype position = overflow;
    Kind after = kindAt(position);
    if (after == Kind::Mark)
        return std::nullopt;
    // after is the kind of the letter after position, before that of the
    // letter before it, whose marks stand between them.
    while (position > start) {
        qsizetype letter = before(position);
        Kind kind = kindAt(letter);
        while (kind == Kind::Mark && letter > start) {
            letter = before(letter);
            kind = kindAt(letter);
        }
        if (kind == Kind::Mark)
            return std::nullopt;
        const std::optional<bool> mayBreak = LineBreakKinds::mayBreakBetween(kind, after);
        if (!mayBreak)
            return std::nullopt;
        if (*mayBreak)
            return position;
        position = letter;
        after = kind;
    }
    // Letters that hold on to each other all the way: the line ends between
    // two of them, where it overflowed.
    return overflow;
}

// Whether a line may end before position, which follows spaces: not before
// closing punctuation, nor after spaces that follow an opening bracket.
bool MemoLayout::mayBreakAfterSpaces(qsizetype position) const
{
    qsizetype before = position;
    while (before > 0 && isBreakingSpace(m_text.at(before - 1).unicode()))
        --before;
    if (before == 0 || position == m_text.size()
        || (m_text.at(position).isLetterOrNumber() && m_text.at(before - 1).isLetterOrNumber()))
        return true;
    const qsizetype windowStart = before - 1;
    const qsizetype windowEnd = std::min(m_text.size(), position + breakLookahead);
    return TextUnits::BoundaryStretch(QTextBoundaryFinder::Line, m_text, windowStart, windowEnd).isAtBoundary(position);
}
