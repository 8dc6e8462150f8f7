#pragma once

#include "CharacterAdvances.h"
#include "ClusterAdvances.h"
#include "LineBreakKinds.h"

#include <QFont>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

// How far the layout measures on for one request. A place more than
// farAhead units below the lines measured is measured from a line start
// of its own: one proved within searchBack units above it, else, with
// estimates, one estimated a little above it, until refine() has
// measured the lines above it. With estimates a request also stops
// measuring on after budgetNs, for text that costs much to measure: no
// request measures much more than farAhead units or for much longer than
// budgetNs, whatever the text, so that no event waits for the lines of
// millions of characters.
struct MemoLayoutReach
{
    qsizetype farAhead = qsizetype(1) << 17;
    qsizetype searchBack = qsizetype(1) << 20;
    bool estimates = false;
    qint64 budgetNs = 0;
};

// Where the memo's lines start and end. A line ends at a line break in the
// text, or at the last space after which the next word would not fit the
// width (the spaces stay at the end of the line, past the edge), so that a
// name moves whole to the next line. A word wider than a whole line is broken
// where Unicode's line breaking allows (between ideographs, never before
// "，" or "。"), else between two graphemes.
//
// Lines are found from the start of the text, but only as far as someone
// asks: breaking text whose characters have widths of their own only adds
// up advances (each character's advance is measured once), in
// every script whose letters keep their width (from whichever face draws
// them); characters whose width depends on their neighbours (joining and
// Indic scripts, Thai, marks, emoji sequences) are measured as clusters, or
// the line by Qt's text layout. A place far below the lines found is
// measured from the last place before it where any text puts a line start
// (a paragraph's start, or a name wider than a line). With estimates (the
// memo's), where no such place lies near, it is measured from an estimated
// start a little above it, and refine(), in slices between events, measures
// on from the exact lines above until they meet the estimated lines (from
// there on they are exact) or pass them by (they give way): no request
// measures more than a bounded stretch of text, whatever its script. An edit
// forgets only the lines from shortly before it on.
//
// The text an input method is composing (the preedit) takes room in the line
// that holds its position, as if it were typed there. One that does not fit
// goes on over the next lines, broken as Qt breaks it, from the end of the
// text before it where a line may end there and its first piece fits; the
// text after it follows its last piece.
class MemoLayout
{
public:
    struct Line
    {
        qsizetype start = 0;
        qsizetype end = 0;  // the line shows [start, end)
        qsizetype next = 0; // the following line's start: end, or past the line break
    };

    // A line's number: only the layout makes them and moves between them,
    // since a far paragraph's lines are numbered with room for the lines
    // above it and numbers do not count lines.
    class LineNumber
    {
    public:
        friend bool operator==(LineNumber, LineNumber) = default;
        friend auto operator<=>(LineNumber, LineNumber) = default;

    private:
        friend class MemoLayout;
        explicit constexpr LineNumber(qsizetype index) : m_index(index) {}
        qsizetype m_index;
    };

    using Reach = MemoLayoutReach;
    // The memo's: a request measures a few screens of text at most, and stops
    // well inside the time an event may take, so that the event still has
    // time to shape and draw the lines in view.
    static constexpr Reach boundedReach{qsizetype(1) << 13, qsizetype(1) << 13, true, 15'000'000};

    explicit MemoLayout(const QString &text, Reach reach = {});
    ~MemoLayout();

    void setFont(const QFont &font);
    void setWidth(qreal width);
    qreal width() const { return m_width; }
    // Forgets the lines measured.
    void setReach(Reach reach);
    Reach reach() const { return m_reach; }
    static constexpr qreal tabStopDistance = 80;
    // No line holds more UTF-16 units than this, so that shaping any one line
    // stays cheap, whatever the text (a run of zero-width characters).
    static constexpr qsizetype maxLineLength = 1024;

    // The text has changed from position on; what comes before is as it was.
    void invalidateFrom(qsizetype position);
    // The preedit stands at position (none while text is empty); whether
    // that changes anything.
    bool setPreedit(qsizetype position, const QString &text);
    // removed units from position on were replaced by inserted ones. Lines
    // are measured again from shortly before the edit, until one starts
    // where a line started before it: the old lines from there on serve,
    // moved, so an edit near the top of millions of characters does not
    // have them all measured again.
    void textReplaced(qsizetype position, qsizetype removed, qsizetype inserted);

    // Lines are numbered down the text. The lines measured one after another
    // from the same place have numbers that follow each other, but a far
    // paragraph is measured from its own start, without the lines above it,
    // and its lines are numbered as far down as it lies, with room for every
    // line that can come before it: go from line to line with moved(), and
    // count lines with distance().
    //
    // The number of the line that holds position; where one line ends and
    // the next one starts, the next one.
    LineNumber lineAt(qsizetype position) { return LineNumber(indexAt(position)); }
    // The line lines after line (before it where lines is negative), or the
    // first or the last line where the text ends first; *movedBy tells how
    // many lines that is.
    LineNumber moved(LineNumber line, qsizetype lines, qsizetype *movedBy = nullptr);
    // How many lines down line to lies from line from (negative where it
    // lies above), exactly where that is at most atMost; else atMost + 1,
    // with the sign.
    qsizetype distance(LineNumber from, LineNumber to, qsizetype atMost);
    LineNumber lastLine() { return lineAt(m_text.size()); }
    Line line(LineNumber number) { return lineOf(number.m_index); }
    // Measures the whole text from the top.
    qsizetype lineCount();
    // The part of the preedit that line number (which must exist) shows, as
    // offsets into it: [first, second), empty where it shows none.
    std::pair<qsizetype, qsizetype> preeditPiece(LineNumber number);
    // The line that shows the preedit's offset, as its caret stands there.
    LineNumber preeditLineAt(qsizetype offset);
    // The direction of the paragraph that holds line number (which must
    // exist): that of its first strong character, left to right without one.
    Qt::LayoutDirection direction(LineNumber number);

    // Whether some lines are measured from an estimated start, whose lines
    // may not be those the text has, and refine() can measure them now (it
    // waits while a preedit stands).
    bool refining() const;
    // Whether line number (which must exist) may not be the text's: measured
    // from an estimated start, or ended short where one starts.
    bool isEstimated(LineNumber number) const;
    // Measures the lines above the first estimated start on from the exact
    // lines before it, for about budgetNs nanoseconds, one line at a time;
    // where they meet the estimated lines, those are exact from there on,
    // else they give way. Whether any line changed, and whether work is left.
    struct Refined
    {
        bool changed = false;
        bool more = false;
    };
    Refined refine(qint64 budgetNs);

private:
    qsizetype indexAt(qsizetype position);
    Line lineOf(qsizetype index);
    bool breakPreedit(qreal firstWidth, bool mustFit);
    bool mayBreakBeforePreedit() const;
    QString preeditOnLine(qsizetype index) const;
    Line breakLine(qsizetype start);
    Line shapedLine(qsizetype start);
    qsizetype breakBefore(qsizetype start, qsizetype overflow, qsizetype afterSpaces) const;
    std::optional<qsizetype> breakByKinds(qsizetype start, qsizetype overflow) const;
    bool mayBreakAfterSpaces(qsizetype position) const;
    bool startsParagraph(size_t run, qsizetype local) const;
    void measureNextLine();
    void forgetLines();
    void takeUpOldLines();

    // Lines measured one after another from the start of a paragraph: the
    // starts of those whose start is known, the last one's end unknown
    // until it is complete (it ends the text). A run whose last start is
    // where the next run starts is joined to it.
    struct Run
    {
        qsizetype base = 0; // the number of its first line
        std::vector<qsizetype> starts{0};
        bool complete = false;
        // Its start is estimated: not proved to be where the lines from the
        // top start one.
        bool estimated = false;
        // Its last start is the next run's, which its lines passed by: the
        // line before ends short there until refine() measures on.
        bool cut = false;
    };
    static constexpr qsizetype numbersPerUnit = 1024;
    size_t runAtPosition(qsizetype position) const;
    size_t runOfLine(qsizetype index) const;
    bool joined(size_t run) const;
    qsizetype linesIn(size_t run) const;
    bool isLineStartForAnyText(qsizetype position);
    qsizetype lineStartBefore(qsizetype position, qsizetype floor);
    qsizetype startOfOwn(qsizetype position, qsizetype floor, bool *estimated, bool spent = false);
    qsizetype estimatedStart(qsizetype position, qsizetype floor) const;
    void keepNumbersApart(size_t run);
    void dropRun(size_t run);
    qreal leastWidth(qsizetype from, qsizetype to);
    // How far around a place the text tells whether a line starts there,
    // the fewest units of the word after it, and how far back such a place
    // is looked for.
    static constexpr qsizetype syncReach = 512;
    static constexpr qsizetype syncWord = 32;
    // How far above a far place an estimated start lies: enough for a view
    // of lines above it.
    static constexpr qsizetype estimateReach = 512;
    size_t insertRun(size_t index, qsizetype start, bool estimated = false);
    void extend(size_t run);
    qsizetype workingIndex() const; // the number of the line measureNextLine breaks

    const QString &m_text;
    Reach m_reach;
    QFont m_font;
    std::unique_ptr<CharacterAdvances> m_advances;
    std::unique_ptr<ClusterAdvances> m_clusters;
    // The scripts of the clusters the line just broken was measured by.
    std::vector<QChar::Script> m_clusterScripts;
    mutable LineBreakKinds m_breakKinds;
    qreal m_width = 1;
    std::vector<Run> m_runs{Run{}}; // in the text's order; the first starts it
    size_t m_working = 0; // the run measureNextLine extends
    // Places taken for line starts that the lines from above passed by.
    std::vector<qsizetype> m_notLineStarts;
    qsizetype m_preeditAt = -1;
    QString m_preedit;
    qreal m_preeditWidth = 0;
    // The line that holds the first piece of a preedit broken over lines, or
    // -1; where the pieces after the first start, and the last one's width.
    qsizetype m_preeditLine = -1;
    std::vector<qsizetype> m_preeditBreaks;
    qreal m_preeditTailWidth = 0;
    bool m_preeditOnNextLine = false; // the line just broken ends the text, before the preedit
    // The first and the last line asked for of the paragraph whose direction
    // was asked for last.
    std::pair<qsizetype, qsizetype> m_directionLines{-1, -1};
    Qt::LayoutDirection m_paragraphDirection = Qt::LeftToRight;
    // The starts of the lines after an edit, as they were before it but
    // moved by it, and whether they went to the text's end.
    std::vector<qsizetype> m_oldStarts;
    size_t m_oldStartsSeen = 0;
    bool m_oldComplete = false;
    size_t m_oldRun = 0;
    // The lines refine() measured past the first estimated start, kept
    // between its slices: the run they continue (by its start), its last
    // start before them.
    std::vector<qsizetype> m_refined;
    qsizetype m_refinedRun = -1;
    qsizetype m_refinedFrom = -1;
};
