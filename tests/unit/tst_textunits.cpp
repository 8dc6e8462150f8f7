/*
 * Tests how TextUnits splits text into graphemes, words, sentences and paragraphs, and how it
 * normalises line breaks. One test takes its expected segments from QTextBoundaryFinder run over
 * the whole text; the others use tables written by hand. Positions count UTF-16 units and may
 * equal the text's length, so a surrogate pair spans two and the end of the text is a valid place
 * to ask about. The third value of a Span is where the next unit begins; in these rows it differs
 * from the end only where a paragraph is closed by a line break.
 */
#include "text/TextUnits.h"

#include <QTest>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

using TextUnits::Span;

namespace {

// QTextBoundaryFinder's boundaries over the whole text, at every position.
QList<qsizetype> wholeTextBoundaries(const QString &text, QTextBoundaryFinder::BoundaryType type)
{
    // A new finder stands at 0, so the list starts with 0. toNextBoundary() returns -1 once past
    // the last boundary, which ends the loop with the text's length as the last entry.
    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(type, text);
    for (qsizetype position = 0; position >= 0; position = finder.toNextBoundary())
        boundaries << position;
    return boundaries;
}

QString repeated(const QString &piece, qsizetype length)
{
    // Pieces are added whole, so the result may be longer than asked but never ends inside a
    // cluster: a piece of 16 units and a length of 600 give 38 pieces, 608 units. The piece must
    // not be empty, or the loop never ends.
    QString text;
    while (text.size() < length)
        text += piece;
    return text;
}

// Stands for a missing optional in the tables; it can't clash with a real position, as those start
// at 0.
constexpr qsizetype none = -1;

enum class Unit { Grapheme, Word };

} // namespace

class TestTextUnits : public QObject
{
    Q_OBJECT

private slots:
    void stretchesAgreeWithTheWholeText_data();
    void stretchesAgreeWithTheWholeText();
    void steps_data();
    void steps();
    void backspaceTakesOneCharacter_data();
    void backspaceTakesOneCharacter();
    void wordsAroundAPosition_data();
    void wordsAroundAPosition();
    void paragraphs_data();
    void paragraphs();
    void lineBreaksAreNormalised_data();
    void lineBreaksAreNormalised();
};

// A segment found in a stretch is the one the finder finds in the whole
// text, also where the segment is longer than the first stretch.
void TestTextUnits::stretchesAgreeWithTheWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTextBoundaryFinder::BoundaryType>("type");

    const QString names = repeated(u"请在 这九 个框 输入 字 "_s, 700);
    const QString sentences = repeated(u"Der Name ist gut. Sehr gut! 名字很好。"_s, 1200);
    // The middle word fills positions 3 to 1503 without a break, so its two ends can't be found by
    // looking at a small part of the text around a position.
    const QString longWord = u"ab "_s + repeated(u"x"_s, 1500) + u" cd"_s;
    // One piece holds four graphemes of different lengths: a letter with its mark (2 units), a
    // family joined by U+200D (8), a flag (4) and a surrogate pair (2). Most positions therefore
    // lie inside a grapheme.
    const QString clusters =
        repeated(u"e\u0301\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F1E8\U0001F1F3\U00020000"_s, 600);
    QTest::newRow("graphemes of marks, emoji and flags") << clusters << QTextBoundaryFinder::Grapheme;
    QTest::newRow("words of names") << names << QTextBoundaryFinder::Word;
    QTest::newRow("a word longer than any stretch") << longWord << QTextBoundaryFinder::Word;
    QTest::newRow("sentences") << sentences << QTextBoundaryFinder::Sentence;
    QTest::newRow("one sentence longer than any stretch") << longWord << QTextBoundaryFinder::Sentence;
}

void TestTextUnits::stretchesAgreeWithTheWholeText()
{
    QFETCH(QString, text);
    QFETCH(QTextBoundaryFinder::BoundaryType, type);
    const QList<qsizetype> boundaries = wholeTextBoundaries(text, type);
    qsizetype segment = 0;
    for (qsizetype position = 0; position < text.size(); ++position) {
        // Positions only grow, so the segment index only moves forward. Reading segment + 1 stays
        // in range because the last boundary is the text's length, which position never reaches.
        while (boundaries.at(segment + 1) <= position)
            ++segment;
        // Segments touch each other with no separator between them, so the next one starts at this
        // one's end.
        const Span expected{boundaries.at(segment), boundaries.at(segment + 1), boundaries.at(segment + 1)};
        const Span found = TextUnits::segmentAt(text, position, type);
        // Stop at the first position that differs and name it, since the row's tag alone wouldn't
        // tell where in a text of many hundred units the two disagree.
        if (found != expected)
            QFAIL(qPrintable(u"at %1: [%2, %3), the whole text gives [%4, %5)"_s.arg(position).arg(found.start)
                                 .arg(found.end).arg(expected.start).arg(expected.end)));
    }
}

// The caret's steps: Left and Right over graphemes, Ctrl+Left and Ctrl+Right
// over words as QPlainTextEdit moves (the memo's reference test holds the
// word rows against it).
void TestTextUnits::steps_data()
{
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<qsizetype>("next");
    QTest::addColumn<qsizetype>("previous");

    // The parameters turn plain numbers into qsizetype, the type of the columns; an int streamed
    // straight into a row would not match it. The unit goes into the tag because both units use
    // tags such as "at the end".
    const auto row = [](Unit unit, const char *tag, const QString &text, qsizetype position, qsizetype next,
                        qsizetype previous) {
        QTest::addRow("%s: %s", unit == Unit::Grapheme ? "grapheme" : "word", tag)
            << unit << text << position << next << previous;
    };
    row(Unit::Grapheme, "between ideographs", u"请在"_s, 1, 2, 0);
    row(Unit::Grapheme, "a letter and its mark are one", u"ae\u0301b"_s, 1, 3, 0);
    row(Unit::Grapheme, "back over a letter and its mark", u"ae\u0301b"_s, 3, 4, 1);
    row(Unit::Grapheme, "a pair of surrogates is one", u"a\U00020000b"_s, 1, 3, 0);
    // Two emoji of two units each and the joiner between them make 5, so the step from 0 lands on
    // x.
    row(Unit::Grapheme, "an emoji sequence is one", u"\U0001F468\u200D\U0001F469x"_s, 0, 5, 0);
    row(Unit::Grapheme, "a flag is one", u"\U0001F1E8\U0001F1F3"_s, 4, 4, 0);
    row(Unit::Grapheme, "a line break is one", u"a\nb"_s, 1, 2, 0);
    row(Unit::Grapheme, "at the start", u"ab"_s, 0, 1, 0);
    row(Unit::Grapheme, "at the end", u"ab"_s, 2, 2, 1);
    row(Unit::Grapheme, "empty text", QString(), 0, 0, 0);

    // The names start at 0, 3 and 6, and the text ends at 9. A step right takes the name and the
    // space after it, so it lands on the next name's start; a step left from inside a name goes to
    // that name's own start.
    const QString names = u"请请 请在 请这 "_s;
    row(Unit::Word, "a name and its space", names, 0, 3, 0);
    row(Unit::Word, "from inside a name", names, 4, 6, 3);
    row(Unit::Word, "from a space", names, 2, 3, 0);
    row(Unit::Word, "to the end after the last space", names, 6, 9, 3);
    row(Unit::Word, "a run of separators is a word", u"ab...cd"_s, 2, 5, 0);
    row(Unit::Word, "back over separators", u"ab...cd"_s, 5, 7, 2);
    // The full-width comma doesn't end the word, so the step passes 名字，好 and the space at 4, and
    // stops before x at 5.
    row(Unit::Word, "full-width punctuation is no separator", u"名字，好 x"_s, 0, 5, 0);
    // A line break is a step of its own: from 2 the caret goes to 3, the start of the next
    // paragraph, and not on to the end of cd.
    row(Unit::Word, "at a paragraph's end, onto the next", u"ab\ncd"_s, 2, 3, 0);
    row(Unit::Word, "at a paragraph's start, back to the one before", u"ab\ncd"_s, 3, 5, 2);
    row(Unit::Word, "spaces stop at a line break", u"ab  \ncd"_s, 0, 4, 0);
    // With nothing left in a direction the position stays as it is, here 2, so a caller needs no
    // check for the ends.
    row(Unit::Word, "at the end", u"ab"_s, 2, 2, 0);
    row(Unit::Word, "empty text", QString(), 0, 0, 0);
}

void TestTextUnits::steps()
{
    QFETCH(Unit, unit);
    QFETCH(QString, text);
    QFETCH(qsizetype, position);
    QFETCH(qsizetype, next);
    QFETCH(qsizetype, previous);
    if (unit == Unit::Grapheme) {
        QCOMPARE(TextUnits::nextCursorPosition(text, position), next);
        QCOMPARE(TextUnits::previousCursorPosition(text, position), previous);
    } else {
        QCOMPARE(TextUnits::nextWord(text, position), next);
        QCOMPARE(TextUnits::previousWord(text, position), previous);
    }
}

void TestTextUnits::backspaceTakesOneCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<qsizetype>("previous");

    // This is where Backspace parts from the caret's step left: from 3 the caret goes to 1, over e
    // and its mark, while Backspace goes to 2 and leaves the e.
    QTest::newRow("a mark alone, not its letter") << u"ae\u0301"_s << qsizetype(3) << qsizetype(2);
    QTest::newRow("a pair of surrogates whole") << u"a\U00020000"_s << qsizetype(3) << qsizetype(1);
    QTest::newRow("a low surrogate with no high one") << u"a\xDC00"_s << qsizetype(2) << qsizetype(1);
    QTest::newRow("at the start") << u"a"_s << qsizetype(0) << qsizetype(0);
}

void TestTextUnits::backspaceTakesOneCharacter()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, position);
    QFETCH(qsizetype, previous);
    QCOMPARE(TextUnits::previousCharacter(text, position), previous);
}

// What a double click selects, and where a drag after it extends to.
void TestTextUnits::wordsAroundAPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("end");
    QTest::addColumn<qsizetype>("wordStart");
    QTest::addColumn<qsizetype>("wordEnd");

    const QString names = u"请请 请在 "_s;
    QTest::newRow("inside a name") << names << qsizetype(1) << qsizetype(0) << qsizetype(2) << qsizetype(0)
                                   << qsizetype(2);
    QTest::newRow("at a name's start") << names << qsizetype(3) << qsizetype(3) << qsizetype(5) << qsizetype(3)
                                       << qsizetype(5);
    // The space right after a name still belongs to that name, so a click at its end selects 请请
    // rather than the space.
    QTest::newRow("on the space after a name") << names << qsizetype(2) << qsizetype(0) << qsizetype(2)
                                               << qsizetype(0) << qsizetype(2);
    QTest::newRow("a run of separators") << u"a--b"_s << qsizetype(2) << qsizetype(1) << qsizetype(3)
                                         << qsizetype(1) << qsizetype(3);
    // At the end of the text no word end lies ahead, so endOfWord gives nothing, yet wordAt still
    // returns the word before, with the position itself as its end.
    QTest::newRow("at the end after a word") << u"ab"_s << qsizetype(2) << qsizetype(0) << none << qsizetype(0)
                                             << qsizetype(2);
    // With a space before it, the position touches no word: both optionals are empty, and wordAt
    // returns an empty span at 3.
    QTest::newRow("at the end after a space") << u"ab "_s << qsizetype(3) << none << none << qsizetype(3)
                                              << qsizetype(3);
    QTest::newRow("at a paragraph's start") << u"ab\ncd"_s << qsizetype(3) << qsizetype(3) << qsizetype(5)
                                            << qsizetype(3) << qsizetype(5);
}

void TestTextUnits::wordsAroundAPosition()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, position);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, end);
    QFETCH(qsizetype, wordStart);
    QFETCH(qsizetype, wordEnd);
    QCOMPARE(TextUnits::startOfWord(text, position).value_or(none), start);
    QCOMPARE(TextUnits::endOfWord(text, position).value_or(none), end);
    // The extra brackets keep the commas inside the braces from being read as separate arguments
    // of the macro.
    QCOMPARE(TextUnits::wordAt(text, position), (Span{wordStart, wordEnd, wordEnd}));
}

void TestTextUnits::paragraphs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<Span>("paragraph");

    QTest::newRow("one paragraph") << u"abc"_s << qsizetype(1) << Span{0, 3, 3};
    // A position right before the line break, here 2, belongs to the paragraph it closes. The
    // break is outside the paragraph's text, hence end 2 and next start 3.
    QTest::newRow("the first of two, up to its line break") << u"ab\ncd"_s << qsizetype(2) << Span{0, 2, 3};
    QTest::newRow("right after a line break, the next one") << u"ab\ncd"_s << qsizetype(3) << Span{3, 5, 5};
    // Position 3 lies between the two breaks: the paragraph has no text, so start and end are
    // equal, but its own break still puts the next start at 4.
    QTest::newRow("an empty paragraph between two") << u"ab\n\ncd"_s << qsizetype(3) << Span{3, 3, 4};
    // Text that ends in a line break has one more, empty paragraph after it. Nothing follows that
    // one, so all three values are the text's length.
    QTest::newRow("the empty last paragraph") << u"ab\n"_s << qsizetype(3) << Span{3, 3, 3};
    QTest::newRow("empty text") << QString() << qsizetype(0) << Span{0, 0, 0};
}

void TestTextUnits::paragraphs()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, position);
    QFETCH(Span, paragraph);
    QCOMPARE(TextUnits::paragraphAt(text, position), paragraph);
}

void TestTextUnits::lineBreaksAreNormalised_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");

    // \r\n has to be taken as one break. Replacing each \r and keeping each \n would give
    // "a\n\nb\n\n" and add empty paragraphs.
    QTest::newRow("Windows line ends") << u"a\r\nb\r\n"_s << u"a\nb\n"_s;
    QTest::newRow("old Mac line ends") << u"a\rb"_s << u"a\nb"_s;
    // Only the order \r\n forms a pair; the reverse is a finished line followed by an empty one.
    // The tag's backslashes are escaped so that it prints on one line.
    QTest::newRow("\\n\\r is two breaks") << u"a\n\rb"_s << u"a\n\nb"_s;
    QTest::newRow("Unicode's separators") << u"a\u2028b\u2029c"_s << u"a\nb\nc"_s;
    QTest::newRow("no line break") << u"请在 "_s << u"请在 "_s;
}

void TestTextUnits::lineBreaksAreNormalised()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QCOMPARE(TextUnits::withLineBreaks(text), kept);
}

QTEST_GUILESS_MAIN(TestTextUnits)
#include "tst_textunits.moc"
