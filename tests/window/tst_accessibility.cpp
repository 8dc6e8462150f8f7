/*
 * Asks the accessible interfaces of a real TForm1 (memo, box, captions, context menu) what a
 * screen reader would ask, and compares the answers with item lists worked out here or with Qt's
 * own widgets. For text, a test fills the widget, builds the lists of characters, words,
 * sentences, lines and paragraphs, then compares ask() with expected() at each offset. Finding the
 * words presses real keys and so moves the caret, which has to be put back before any question
 * about offset -2. The form is made anew for each row of test data, so widgets and interfaces must
 * not be kept from one row to the next.
 */
#include "ProgramFixture.h"

#include "Uname.h"
#include "details/MemoNameToolTip.h"
#include "details/NameDetailsWindow.h"
#include "widgets/TGradientLabel.h"
#include "widgets/TMemo.h"
#include "widgets/TRzMarqueeStatus.h"
#include "widgets/TcxTextEdit.h"
#include "widgets/TdxButton.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTest>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Boundary = QAccessible::TextBoundaryType;

// One answer of a text interface: the text and where it lies.
struct Answer
{
    QString text;
    // An answer nobody fills in is empty text at -1, -1, which is what "no such item" must look
    // like. An interface that reports 0, 0 instead fails the comparison.
    int start = -1;
    int end = -1;

    // Compares the text and both offsets, so the right word reported at the wrong place is still a
    // mismatch.
    bool operator==(const Answer &) const = default;
};

QString describe(const Answer &answer)
{
    // The text is put in last, so a percent sign and digit inside it are not taken for a
    // placeholder. The first word of "hello world" reads [0, 5) "hello".
    return u"[%1, %2) \"%3\""_s.arg(answer.start).arg(answer.end).arg(answer.text);
}

// QCOMPARE finds this overload through the type of its argument and prints its result on a
// mismatch. Qt Test frees the string with delete[], so it has to come from qstrdup() and not from
// a temporary's buffer.
char *toString(const Answer &answer)
{
    return qstrdup(describe(answer).toUtf8().constData());
}

// The three questions a text interface answers about an offset, as values, so that loops can go
// through them.
enum class Ask { Before, At, After };

const char *nameOf(Ask ask)
{
    return ask == Ask::Before ? "before" : ask == Ask::At ? "at" : "after";
}

const char *nameOf(Boundary type)
{
    // Without a default branch a compiler can warn when the enumeration has a value that is not
    // named here.
    switch (type) {
    case QAccessible::CharBoundary:
        return "char";
    case QAccessible::WordBoundary:
        return "word";
    case QAccessible::SentenceBoundary:
        return "sentence";
    case QAccessible::ParagraphBoundary:
        return "paragraph";
    case QAccessible::LineBoundary:
        return "line";
    case QAccessible::NoBoundary:
        return "none";
    }
    return "?";
}

// The types the exhaustive checks go through. One added here also needs its list in itemsOf() and
// in the choice for the box further down, which otherwise fall back to paragraphs and to the whole
// line.
constexpr Boundary allBoundaries[] = {QAccessible::CharBoundary,     QAccessible::WordBoundary,
                                      QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary,
                                      QAccessible::LineBoundary,     QAccessible::NoBoundary};
constexpr Ask allAsks[] = {Ask::Before, Ask::At, Ask::After};

// Puts the interface's three methods behind one signature. Offsets go through as given, -1 and -2
// included, and start and end stay -1 if the method does not write them.
Answer ask(QAccessibleTextInterface *text, Ask question, int offset, Boundary type)
{
    Answer answer;
    switch (question) {
    case Ask::Before:
        answer.text = text->textBeforeOffset(offset, type, &answer.start, &answer.end);
        break;
    case Ask::At:
        answer.text = text->textAtOffset(offset, type, &answer.start, &answer.end);
        break;
    case Ask::After:
        answer.text = text->textAfterOffset(offset, type, &answer.start, &answer.end);
        break;
    }
    return answer;
}

// The items of one kind in a text, in order: what a screen reader moves
// through. next is where the following item starts (past a line break).
struct Item
{
    // start and end are a half-open range of UTF-16 units, as in Answer. Items of one list are in
    // ascending order but may leave gaps: the words of "ab  cd" are [0, 2) and [4, 6).
    int start = 0;
    int end = 0;
    int next = 0;
};

// Cuts the text into items that touch, each starting where the one before ended. An "e" with a
// combining accent is one Grapheme item [0, 2), not two. An empty text gives an empty list, unlike
// paragraphs().
std::vector<Item> segments(const QString &text, QTextBoundaryFinder::BoundaryType type)
{
    std::vector<Item> items;
    QTextBoundaryFinder finder(type, text);
    for (qsizetype start = 0, end; start < text.size(); start = end) {
        // From any position before the end, the next boundary is at the latest the end of the
        // text, so the loop moves forward each time and stops.
        finder.setPosition(start);
        end = finder.toNextBoundary();
        items.push_back({int(start), int(end), int(end)});
    }
    return items;
}

std::vector<Item> paragraphs(const QString &text)
{
    // The list is never empty, as the part after the last break is added even when it has no
    // characters: "" gives [0, 0), "one\n" gives [0, 3) and [4, 4), and "\n\n" gives three empty
    // paragraphs at 0, 1 and 2. The break itself belongs to no range.
    std::vector<Item> items;
    qsizetype start = 0;
    for (qsizetype lineBreak; (lineBreak = text.indexOf(u'\n', start)) >= 0; start = lineBreak + 1)
        items.push_back({int(start), int(lineBreak), int(lineBreak + 1)});
    items.push_back({int(start), int(text.size()), int(text.size())});
    return items;
}

// What the answers must be, from the whole list of items: the item holding
// an offset is the last one starting at or before it, and the items before
// and after it are its neighbours in the list.
Answer expected(const QString &text, const std::vector<Item> &items, Boundary type, Ask question, int offset,
                int cursor)
{
    const int length = int(text.size());
    // The two special offsets are resolved before the range check: -2 is the caret and -1 the end
    // of the text. What is still negative after that, such as -3, or lies past the end, has no
    // answer.
    if (offset == -2)
        offset = cursor;
    else if (offset == -1)
        offset = length;
    if (offset < 0 || offset > length)
        return {};
    // Turns a place in the list into an answer. An index off either end gives the empty answer, so
    // the callers can ask for the neighbour of the first or last item without checking.
    const auto answer = [&](qsizetype index) {
        if (index < 0 || index >= qsizetype(items.size()))
            return Answer();
        const Item &item = items[size_t(index)];
        return Answer{text.mid(item.start, item.end - item.start), item.start, item.end};
    };
    // Without a boundary the whole text is the one item: it is at each valid offset, and nothing
    // comes before or after it. The list is not looked at.
    if (type == QAccessible::NoBoundary)
        return question == Ask::At ? Answer{text, 0, length} : Answer();
    qsizetype index = -1;
    // Stops at the first item that starts after the offset. With the paragraphs of "one\n" at 0
    // and 4, offset 3 (the break) still finds the first and offset 4 the empty second one. In the
    // gaps between words the earlier word is found.
    for (size_t i = 0; i < items.size() && items[i].start <= offset; ++i)
        index = qsizetype(i);
    // Characters differ from the other types at the end of the text. In "ab", offset 2 has [1, 2)
    // before it and nothing at or after it, while a word or a sentence that ends there is still
    // the one at the caret.
    if (type == QAccessible::CharBoundary && offset == length) {
        // No character at the end; the one before it is the last.
        return question == Ask::Before ? answer(qsizetype(items.size()) - 1) : Answer();
    }
    // In "   hello" the only word starts at 3, so offsets 0 to 2 find no index. This has to come
    // before the switch, where an index of -1 would make Before and At right but is easily
    // misread.
    if (index < 0) // in the spaces before the first word: none there, the first one after
        return question == Ask::After ? answer(0) : Answer();
    switch (question) {
    case Ask::Before:
        return answer(index - 1);
    case Ask::At:
        return answer(index);
    case Ask::After:
        return answer(index + 1);
    }
    return {};
}

// The words a screen reader hears, as the widget's own word keys find them:
// what each move to the next word goes over, without the spaces around it.
// That is Ctrl+Right, or Ctrl+Left where the keys follow a right-to-left
// text's direction on the screen.
template<typename Caret, typename SetCaret>
std::vector<Item> wordsByKeys(QWidget *widget, const QString &text, Caret caret, SetCaret setCaret)
{
    std::vector<Item> words;
    // The keys are pressed in the widget itself, so its caret is moved and left wherever the last
    // press took it. Callers that need the caret afterwards must set it again.
    setCaret(0);
    for (int start = 0, end; start < int(text.size()); start = end) {
        QTest::keyClick(widget, Qt::Key_Right, Qt::ControlModifier);
        end = int(caret());
        // No way forward with Ctrl+Right means that the keys follow the screen in right-to-left
        // text. The caret may have moved backwards, so it is put back before Ctrl+Left is tried
        // from the same place.
        if (end <= start) {
            setCaret(start);
            QTest::keyClick(widget, Qt::Key_Left, Qt::ControlModifier);
            end = int(caret());
        }
        // Neither key gets further, so there are no more words to find; going on would press the
        // same keys at the same place for ever.
        if (end <= start)
            break;
        // A move goes from the start of one word to the start of the next, so it takes the spaces
        // along. In "hello world" the first move is 0 to 6, and trimming leaves [0, 5).
        int first = start;
        int last = end;
        while (first < last && text.at(first).isSpace())
            ++first;
        while (last > first && text.at(last - 1).isSpace())
            --last;
        // A move over nothing but spaces or a line break leaves an empty range and adds no word.
        if (first < last)
            words.push_back({first, last, last});
    }
    return words;
}

// The memo's lines as Qt's own text widget with the memo's settings shows
// them (without a line break, or the space a line wraps at).
std::vector<Item> referenceLines(QAccessibleTextInterface *reference, int length)
{
    std::vector<Item> lines;
    // Goes one past the last character, because an empty line after a final break can be found
    // only there: "one\n" gives [0, 3) and, from offset 4, [4, 4). An empty text gives one empty
    // line.
    for (int offset = 0; offset <= length; ++offset) {
        const Answer line = ask(reference, Ask::At, offset, QAccessible::LineBoundary);
        // Offsets in the same line give the same start, so a new start means a new line. The list
        // holds each line once.
        if (lines.empty() || lines.back().start != line.start)
            lines.push_back({line.start, line.end, line.end});
    }
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        lines[i].next = lines[i + 1].start;
    return lines;
}

// The memo's lines as it shows them, all in view.
std::vector<Item> shownLines(const TMemo *memo)
{
    std::vector<Item> lines;
    // The lines come without positions, so each start is added up from the lengths before it. That
    // is right only while the first line shown is the first of the text and none is missing, which
    // is why init() makes the memo so tall.
    qsizetype start = 0;
    const QString text = memo->toPlainText();
    for (const QString &line : memo->visibleLines()) {
        qsizetype end = start + line.size();
        qsizetype next = end;
        // A break is not part of the line the memo reports, so it is stepped over here. A space
        // the line wraps at is part of it and is taken off the end instead: "ab cd" shown as "ab "
        // and "cd" gives [0, 2) and [3, 5). The last line keeps its trailing spaces, as no
        // wrapping put them there.
        if (next < text.size() && text.at(next) == u'\n')
            ++next;
        else if (end > start && text.at(end - 1) == u' ' && next < text.size())
            --end; // wrapped at a space
        lines.push_back({int(start), int(end), int(next)});
        start = next;
    }
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        lines[i].next = lines[i + 1].start;
    return lines;
}

// A long Latin name: one word of letters only.
QString longWord(qsizetype length)
{
    QString word;
    word.reserve(length);
    // Runs through a to z again and again, so 28 letters end in "zab". With no space or
    // punctuation in it, the word keys find no place to stop inside.
    for (qsizetype i = 0; i < length; ++i)
        word += QChar(char16_t(u'a' + i % 26));
    return word;
}

} // namespace

// Qt Test calls init() and cleanup() around each row of a test's data, not just around each test
// function.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void textsAnswerEveryBoundaryEverywhere_data();
    void textsAnswerEveryBoundaryEverywhere();
    void longItemsComeWhole_data();
    void longItemsComeWhole();
    void unendedSentencesComeInPieces();
    void wordsAreWhatTheWordKeysMoveOver_data();
    void wordsAreWhatTheWordKeysMoveOver();
    void linesFollowTheDownKey();
    void charactersAreBoxedWhereDrawn_data();
    void charactersAreBoxedWhereDrawn();
    void editsKeepCharactersWhole_data();
    void editsKeepCharactersWhole();
    void boxesAnswerAsQtsLineEdit_data();
    void boxesAnswerAsQtsLineEdit();
    void captionsAreNames();
    void contextMenuEntriesAtEveryOpening();
    void memoDescribesTheNameAtTheCaret_data();
    void memoDescribesTheNameAtTheCaret();
    void memoDescriptionFollowsTheCaret();

private:
    // Looked up at each call, since the form behind it is replaced from row to row. The object
    // name must match the form's, or the result is null.
    TMemo *memo() const { return form->findChild<TMemo *>(u"na"_s); }
    TcxTextEdit *box() const { return form->findChild<TcxTextEdit *>(u"cxTextEdit1"_s); }
    QAccessibleTextInterface *textOf(QObject *object) const;
    // The memo or the first box, holding text; an empty text stands for the
    // names that start naming gives, which it becomes.
    QWidget *holding(QString &text, bool inTheMemo);
    // A QPlainTextEdit as the memo is: same font, size and width, no scroll bars.
    std::unique_ptr<QPlainTextEdit> referenceMemo() const;
    void checkEverywhere(QAccessibleTextInterface *text, const QString &content, Boundary type,
                         const std::vector<Item> &items, int cursor);

    // Owns the memo, the boxes and their interfaces' objects. Pointers from memo(), box() or
    // textOf() are dead once it is reset.
    std::unique_ptr<TForm1> form;
};

// By now QTEST_MAIN has made the application object that the preparation works on, and no form
// exists yet.
void TestAccessibility::initTestCase()
{
    startLikeTheProgram();
}

void TestAccessibility::init()
{
    // A new form for each row keeps text, caret, selection and read-only state from reaching the
    // next one.
    form = std::make_unique<TForm1>();
    form->show();
    // Keys, pictures and character positions all need a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Tall enough to show every line of the texts below.
    memo()->resize(memo()->width(), 1200);
}

void TestAccessibility::cleanup()
{
    form.reset();
}

QWidget *TestAccessibility::holding(QString &text, bool inTheMemo)
{
    // Rows cannot write down the names themselves, so an empty text means pressing the button that
    // fills the memo. The text is an in and out parameter: what the widget holds afterwards
    // replaces it, and offsets are counted in that.
    if (text.isEmpty())
        QTest::mouseClick(form->findChild<TdxButton *>(u"dxButton3"_s), Qt::LeftButton);
    else if (inTheMemo)
        memo()->setPlainText(text);
    else
        box()->setText(text);
    text = inTheMemo ? memo()->toPlainText() : box()->text();
    // The two widgets have different classes, and the conditional operator needs one branch cast
    // to their common base.
    return inTheMemo ? static_cast<QWidget *>(memo()) : box();
}

QAccessibleTextInterface *TestAccessibility::textOf(QObject *object) const
{
    // Qt keeps the interface in its own cache, so callers must not delete it. An object without an
    // interface, or one that has no text, gives null.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->textInterface() : nullptr;
}

std::unique_ptr<QPlainTextEdit> TestAccessibility::referenceMemo() const
{
    // The caller owns the widget and has to keep it for as long as it uses the text interface
    // taken from it.
    auto reference = std::make_unique<QPlainTextEdit>();
    QFont font = memo()->font();
    font.setKerning(false); // as the memo draws
    reference->setFont(font);
    reference->setFrameStyle(memo()->frameStyle());
    // A scroll bar that appeared would narrow the space for text and move the places where lines
    // wrap. Font, frame, width and scroll bars all have to match for the lines to be comparable.
    reference->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reference->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reference->setPlainText(memo()->toPlainText());
    reference->resize(memo()->size());
    reference->show();
    return reference;
}

void TestAccessibility::checkEverywhere(QAccessibleTextInterface *text, const QString &content, Boundary type,
                                        const std::vector<Item> &items, int cursor)
{
    // Covers both special offsets, each position in the text, and one invalid offset on either
    // side. For the 11 characters of "hello world" that is -3 to 12, and with three questions
    // each, 48 comparisons.
    for (int offset = -3; offset <= int(content.size()) + 1; ++offset) {
        for (const Ask question : allAsks) {
            const Answer answer = ask(text, question, offset, type);
            const Answer wanted = expected(content, items, type, question, offset, cursor);
            if (answer != wanted) {
                // QFAIL leaves only this function, so the caller goes on with the next boundary
                // type and one run can report a failure for several of them.
                QFAIL(qPrintable(u"%1 %2 offset %3: %4, expected %5"_s.arg(QLatin1StringView(nameOf(question)),
                                                                           QLatin1StringView(nameOf(type)))
                                     .arg(offset)
                                     .arg(describe(answer), describe(wanted))));
            }
        }
    }
}

void TestAccessibility::textsAnswerEveryBoundaryEverywhere_data()
{
    // Expected answers are not in the table: the test works them out from the text, so a new row
    // needs only the text and the two flags.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("startNaming");    // the text is what start naming gives
    QTest::addColumn<bool>("wrapsLikeQt");    // Qt's text widget breaks the lines in the same places

    QTest::newRow("empty") << QString() << false << true;
    QTest::newRow("Latin words") << u"hello world"_s << false << true;
    QTest::newRow("Chinese first") << u"请在这九个框输入字"_s << false << true;
    QTest::newRow("mixed with punctuation") << u"林森 Rain, wood。雨木! 山水? ok."_s << false << true;
    QTest::newRow("trailing spaces") << u"hello world   "_s << false << true;
    QTest::newRow("leading spaces") << u"   hello"_s << false << true;
    QTest::newRow("a line break") << u"first line.\nSecond one"_s << false << true;
    QTest::newRow("ends with a line break") << u"one\n"_s << false << true;
    QTest::newRow("only line breaks") << u"\n\n"_s << false << true;
    QTest::newRow("wraps at spaces")
        << u"Wide lines of plain words wrap where a space is, the way every text box does. "
           "Several sentences follow. They wrap too, and a second paragraph\nstarts here with more words "
           "than one line holds."_s
        << false << true;
    // The word is wider than the memo and has to be broken somewhere inside. Its lines are
    // therefore read from the memo itself, not from Qt's widget.
    QTest::newRow("a word wider than a line") << u"ab "_s + longWord(120) + u" cd"_s << false << false;
    QTest::newRow("separators") << u"a.b,c;d-e (f) g--h  i/j \"k\" l@m #n"_s << false << true;
    QTest::newRow("right to left") << u"\u05E9\u05DC\u05D5\u05DD, \u05E2\u05D5\u05DC\u05DD ab \u05D0"_s << false
                                   << true;
    // Three ways in which a character is more than one unit: the emoji is [1, 3), the accented
    // letter [5, 7), and the two ideographs [8, 10) and [10, 12).
    QTest::newRow("surrogates and marks") << u"a\U0001F600b e\u0301 \U00020000\U00020001"_s << false << true;
    // Names move whole to the next line, where Qt would split them.
    QTest::newRow("81 names after start naming") << QString() << true << false;
}

void TestAccessibility::textsAnswerEveryBoundaryEverywhere()
{
    QFETCH(QString, text);
    QFETCH(bool, startNaming);
    QFETCH(bool, wrapsLikeQt);

    if (startNaming)
        QTest::mouseClick(form->findChild<TdxButton *>(u"dxButton3"_s), Qt::LeftButton);
    else
        memo()->setPlainText(text);
    // The offsets below count in what the memo really holds, which for the names is known only
    // now.
    text = memo()->toPlainText();
    // A caret in the middle keeps -2 apart from the start and from -1. In "hello world" it is 5,
    // so an interface that mixes up the special offsets gives a wrong answer.
    const int cursor = int(text.size() / 2);
    memo()->setCursorPosition(cursor);
    QAccessibleTextInterface *memoText = textOf(memo());
    QVERIFY(memoText);

    // Has to live as long as referenceText is used; the interface goes with its widget.
    const auto reference = referenceMemo();
    QAccessibleTextInterface *referenceText = textOf(reference.get());
    // Where both wrap alike, Qt's widget is an independent witness for the lines. Elsewhere the
    // memo's own visible lines are the measure, so the check is that its interface agrees with
    // what it shows.
    const std::vector<Item> lines = wrapsLikeQt ? referenceLines(referenceText, int(text.size())) : shownLines(memo());
    QVERIFY(!lines.empty());
    // With a single line, the questions about the lines before and after would prove nothing.
    if (!wrapsLikeQt)
        QVERIFY(lines.size() > 1);
    // Qt's answers for what is in a line and a paragraph, where they do not hang.
    for (int offset = 0; offset <= int(text.size()); ++offset) {
        // Only At is asked of Qt's widget here; Before and After are held against the lists
        // further down. Paragraphs are compared even where the lines wrap differently, since
        // wrapping does not change them.
        for (const Boundary type : {QAccessible::LineBoundary, QAccessible::ParagraphBoundary}) {
            if (type == QAccessible::LineBoundary && !wrapsLikeQt)
                continue;
            QCOMPARE(ask(memoText, Ask::At, offset, type), ask(referenceText, Ask::At, offset, type));
        }
    }

    const std::vector<Item> characters = segments(text, QTextBoundaryFinder::Grapheme);
    const std::vector<Item> words = wordsByKeys(
        memo(), text, [this] { return memo()->cursorPosition(); },
        [this](int position) { memo()->setCursorPosition(position); });
    // Finding the words has moved the caret, and expected() takes -2 to be this position.
    memo()->setCursorPosition(cursor);
    const std::vector<Item> sentences = segments(text, QTextBoundaryFinder::Sentence);
    const std::vector<Item> blocks = paragraphs(text);
    // Picks the list for a boundary type. The default serves paragraphs and also NoBoundary, for
    // which expected() returns before it looks at the list. It returns references to the local
    // vectors, so it must not outlive them.
    const auto itemsOf = [&](Boundary type, bool inTheMemo) -> const std::vector<Item> & {
        switch (type) {
        case QAccessible::CharBoundary:
            return characters;
        case QAccessible::WordBoundary:
            return words;
        case QAccessible::SentenceBoundary:
            return sentences;
        case QAccessible::LineBoundary:
            return inTheMemo ? lines : blocks;
        default:
            return blocks;
        }
    };
    for (const Boundary type : allBoundaries)
        checkEverywhere(memoText, text, type, itemsOf(type, true), cursor);

    // A box holds one line; its text is the memo's with the line breaks as spaces.
    QString boxText = text;
    // One space for one break keeps the length, so the caret position worked out for the memo is
    // valid in the box as well.
    boxText.replace(u'\n', u' ');
    box()->setText(boxText);
    box()->setCursorPosition(cursor);
    QAccessibleTextInterface *boxAccessible = textOf(box());
    QVERIFY(boxAccessible);
    const std::vector<Item> boxCharacters = segments(boxText, QTextBoundaryFinder::Grapheme);
    // The boxes are QLineEdits: their words are what Qt's own line edit moves over.
    QLineEdit keys(boxText);
    const std::vector<Item> boxWords = wordsByKeys(
        &keys, boxText, [&keys] { return keys.cursorPosition(); },
        [&keys](int position) { keys.setCursorPosition(position); });
    const std::vector<Item> boxSentences = segments(boxText, QTextBoundaryFinder::Sentence);
    // With no break left in it, the text is one paragraph and that is the whole line. An empty
    // text gives one empty item, so the box still has a line.
    const std::vector<Item> boxLine = paragraphs(boxText);
    for (const Boundary type : allBoundaries) {
        // Lines, paragraphs and NoBoundary all end up with the single line.
        const std::vector<Item> &items = type == QAccessible::CharBoundary ? boxCharacters
            : type == QAccessible::WordBoundary                            ? boxWords
            : type == QAccessible::SentenceBoundary                        ? boxSentences
                                                                           : boxLine;
        checkEverywhere(boxAccessible, boxText, type, items, cursor);
    }
    // Qt's own line edit answers characters correctly: the boxes agree.
    QLineEdit plain(boxText);
    QAccessibleTextInterface *plainText = textOf(&plain);
    // Includes the offset at the end, where there is no character, so that both must agree about
    // that case too.
    for (int offset = 0; offset <= int(boxText.size()); ++offset) {
        for (const Ask question : allAsks)
            QCOMPARE(ask(boxAccessible, question, offset, QAccessible::CharBoundary),
                     ask(plainText, question, offset, QAccessible::CharBoundary));
    }
}

void TestAccessibility::longItemsComeWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("start"); // of the item asked for, in the middle of the text
    QTest::addColumn<int>("end");

    // "ab " takes offsets 0 to 2, so the long word starts at 3 and ends at 3 + 65534. An interface
    // that looks only at a stretch around the offset would report a shorter item.
    QTest::newRow("a 65,534-letter name") << u"ab "_s + longWord(65534) + u" cd"_s
                                           << int(QAccessible::WordBoundary) << 3 << 3 + 65534;
    QTest::newRow("a 32,767-letter name alone") << longWord(32767) << int(QAccessible::WordBoundary) << 0 << 32767;
    QString unended;
    // Each round adds six units, so the loop stops at 65,004, the first multiple of six that is
    // not below 65,000. The row takes the real size as its end.
    while (unended.size() < 65000)
        unended += u"请在 这九 "_s;
    QTest::newRow("a sentence of 65,000 without an end")
        << unended << int(QAccessible::SentenceBoundary) << 0 << int(unended.size());
    const QString first = u"Short. "_s;
    // The trailing space belongs to the sentence it follows. The first one is [0, 7), and the
    // second has 1 + 40,000 + 8 units, which makes it [7, 40016).
    const QString second = u"B"_s + longWord(40000) + u" words. "_s;
    QTest::newRow("a long sentence among short ones") << first + second + u"End."_s
                                                      << int(QAccessible::SentenceBoundary) << int(first.size())
                                                      << int(first.size() + second.size());
}

void TestAccessibility::longItemsComeWhole()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(int, start);
    QFETCH(int, end);

    memo()->setPlainText(text);
    // The first, the middle and the last unit of the item: searching from either edge has to reach
    // all the way to the other.
    for (const int offset : {start, (start + end) / 2, end - 1}) {
        const Answer answer = ask(textOf(memo()), Ask::At, offset, Boundary(type));
        QCOMPARE(answer.start, start);
        QCOMPARE(answer.end, end);
    }
    // A box cuts a text longer than its limit, and the item would then end somewhere else, so such
    // rows are checked in the memo only.
    if (text.size() > box()->maxLength())
        return;
    box()->setText(text);
    const Answer answer = ask(textOf(box()), Ask::At, (start + end) / 2, Boundary(type));
    QCOMPARE(answer.start, start);
    QCOMPARE(answer.end, end);
}

// A sentence with no end in millions of characters (the names) would take a
// screen reader's question hundreds of milliseconds to find: it comes in
// pieces of a bounded length, each ending after a name's space, that follow
// one another through the whole text whatever offset is asked.
void TestAccessibility::unendedSentencesComeInPieces()
{
    QString unended;
    while (unended.size() < 300000)
        unended += u"请在 这九 "_s;
    memo()->setPlainText(unended);
    QAccessibleTextInterface *text = textOf(memo());
    const int length = int(unended.size());
    // 300,000 units in pieces of at most this length need at least three, so the neighbours of a
    // middle piece are tested as well.
    constexpr int longest = 100000; // far longer than any real sentence
    std::vector<Answer> pieces;
    // Each question starts at the end of the piece before. That the answer starts at exactly this
    // offset shows that the pieces neither overlap nor leave a gap.
    for (int offset = 0; offset < length; offset = pieces.back().end) {
        const Answer piece = ask(text, Ask::At, offset, QAccessible::SentenceBoundary);
        QCOMPARE(piece.start, offset);
        // A piece that is not empty keeps the loop moving. Only the first 40 characters go into
        // the message, as a piece may be very long.
        QVERIFY2(piece.end > piece.start && piece.end - piece.start <= longest, qPrintable(describe(piece).left(40)));
        // The last unit of a piece is the space after a name, so no name is cut in two. Only the
        // final piece may end with the text instead.
        QVERIFY(piece.end == length || unended.at(piece.end - 1) == u' ');
        QCOMPARE(piece.text, unended.mid(piece.start, piece.end - piece.start));
        pieces.push_back(piece);
    }
    QVERIFY(pieces.size() > 1);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Answer &piece = pieces[i];
        const Answer none;
        // Asked from the start, the middle or the last unit, the same piece and the same
        // neighbours must come back. An interface that measured its pieces from the offset it is
        // asked at would pass the loop above and fail here.
        for (const int offset : {piece.start, (piece.start + piece.end) / 2, piece.end - 1}) {
            QCOMPARE(ask(text, Ask::At, offset, QAccessible::SentenceBoundary), piece);
            QCOMPARE(ask(text, Ask::Before, offset, QAccessible::SentenceBoundary), i > 0 ? pieces[i - 1] : none);
            QCOMPARE(ask(text, Ask::After, offset, QAccessible::SentenceBoundary),
                     i + 1 < pieces.size() ? pieces[i + 1] : none);
        }
    }
    // The end of the text lies in no piece, and the last one answers for it, as with other
    // sentences.
    QCOMPARE(ask(text, Ask::At, length, QAccessible::SentenceBoundary), pieces.back());
}

void TestAccessibility::wordsAreWhatTheWordKeysMoveOver_data()
{
    QTest::addColumn<QString>("text"); // empty: the names that start naming gives
    QTest::addColumn<bool>("inTheMemo");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("fromTheStart"); // or from the end
    QTest::addColumn<int>("presses"); // with Ctrl
    QTest::addColumn<QString>("atCaret");
    QTest::addColumn<QString>("before");

    const int right = Qt::Key_Right;
    const int left = Qt::Key_Left;
    // The names begin 请请, 请在, 请这, each followed by a space. One press takes the caret to offset 3,
    // so 请在 is at it and 请请 before it.
    QTest::newRow("names, Ctrl+Right") << QString() << true << right << true << 1 << u"请在"_s << u"请请"_s;
    QTest::newRow("names, Ctrl+Right twice") << QString() << true << right << true << 2 << u"请这"_s << u"请在"_s;
    QTest::newRow("names, Ctrl+Left from the end") << QString() << true << left << false << 1 << u"字字"_s
                                                   << u"字入"_s;
    // The three presses stop at Rain (3), at the comma (7) and at wood (9). The comma is a word of
    // its own, but the ideographic full stop does not part wood from 雨木.
    QTest::newRow("memo, over a comma") << u"林森 Rain, wood。雨木! 山水? ok."_s << true << right << true << 3
                                        << u"wood。雨木"_s << u","_s;
    // The presses stop at two, at the break and at three. The move over the break alone is no
    // word, so the one before the caret is still two.
    QTest::newRow("memo, across a line break") << u"one two\nthree"_s << true << right << true << 3 << u"three"_s
                                               << u"two"_s;
    // The press goes to the end of the text, where the only word still counts as the one at the
    // caret and nothing stands before it.
    QTest::newRow("box, a Chinese entry") << u"请在"_s << false << right << true << 1 << u"请在"_s << QString();
    QTest::newRow("box, names") << u"请请 请在"_s << false << right << true << 1 << u"请在"_s << u"请请"_s;
    // The two spaces after ab are passed in one move: the presses stop at cd (4) and at the comma
    // (6).
    QTest::newRow("box, over a comma") << u"ab  cd, 请在 这九"_s << false << right << true << 2 << u","_s << u"cd"_s;
    // Right to left, Ctrl+Left moves on to the next word, as the text runs on the screen.
    QTest::newRow("box, right to left") << u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"_s << false
                                        << left << true << 1 << u"\u05E2\u05D5\u05DC\u05DD"_s
                                        << u"\u05E9\u05DC\u05D5\u05DD"_s;
    QTest::newRow("box, Ctrl+Left from the end") << u"ab  cd, 请在 这九"_s << false << left << false << 1
                                                 << u"这九"_s << u"请在"_s;
}

// After the user's own Ctrl+Right or Ctrl+Left, the word at the caret is the
// one the caret stands before (or after, at the end), and the word before it
// the one the keys moved over, spaces left out.
void TestAccessibility::wordsAreWhatTheWordKeysMoveOver()
{
    QFETCH(QString, text);
    QFETCH(bool, inTheMemo);
    QFETCH(int, key);
    QFETCH(bool, fromTheStart);
    QFETCH(int, presses);
    QFETCH(QString, atCaret);
    QFETCH(QString, before);

    // For the names this also fills in text, which the next lines need for the position of the
    // end.
    QWidget *widget = holding(text, inTheMemo);
    const qsizetype from = fromTheStart ? 0 : text.size();
    inTheMemo ? memo()->setCursorPosition(from) : box()->setCursorPosition(int(from));
    // A second line edit gets the same start and the same keys, to show that the box has not
    // changed what they do.
    QLineEdit qts(text); // where Qt's own line edit goes with the same keys
    qts.setCursorPosition(int(from));
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(widget, Qt::Key(key), Qt::ControlModifier);
        QTest::keyClick(&qts, Qt::Key(key), Qt::ControlModifier);
    }
    QAccessibleTextInterface *accessible = textOf(widget);
    if (!inTheMemo)
        QCOMPARE(accessible->cursorPosition(), qts.cursorPosition());
    // The special offset for the caret and the caret's position given as a number must lead to the
    // same answers.
    for (const int offset : {-2, accessible->cursorPosition()}) {
        QCOMPARE(ask(accessible, Ask::At, offset, QAccessible::WordBoundary).text, atCaret);
        QCOMPARE(ask(accessible, Ask::Before, offset, QAccessible::WordBoundary).text, before);
    }
}

// After Down, the line at the caret is the second line the memo shows.
void TestAccessibility::linesFollowTheDownKey()
{
    QTest::mouseClick(form->findChild<TdxButton *>(u"dxButton3"_s), Qt::LeftButton);
    // The caret has to start in the first line for Down to reach the second one.
    memo()->setCursorPosition(0);
    QTest::keyClick(memo(), Qt::Key_Down);
    const QStringList shown = memo()->visibleLines();
    // The question about the line after the caret's needs a third line.
    QVERIFY(shown.size() > 2);
    QAccessibleTextInterface *text = textOf(memo());
    // Without the space each line wraps at.
    QCOMPARE(ask(text, Ask::At, -2, QAccessible::LineBoundary).text, shown.at(1).trimmed());
    QCOMPARE(ask(text, Ask::Before, -2, QAccessible::LineBoundary).text, shown.at(0).trimmed());
    QCOMPARE(ask(text, Ask::After, -2, QAccessible::LineBoundary).text, shown.at(2).trimmed());
}

void TestAccessibility::charactersAreBoxedWhereDrawn_data()
{
    QTest::addColumn<QString>("text"); // empty: the names that start naming gives
    QTest::addColumn<bool>("inTheMemo");

    // Each text is tried in the memo and in a box. The generated names are a row of their own
    // because only the memo receives them.
    const std::pair<const char *, QString> texts[] = {
        {"Latin words", u"Wide lines of plain words wrap where a space is, the way every text box does. "
                        "Several sentences follow, and they wrap too."_s},
        {"a right-to-left run in left-to-right text", u"ab \u05D0\u05D1\u05D2 cd \u05D3\u05D4 ef"_s},
        {"a right-to-left paragraph", u"\u05E9\u05DC\u05D5\u05DD abc \u05E2\u05D5\u05DC\u05DD"_s},
        {"outside the BMP", u"a\U0001F600b \U00020000\U00020001 c"_s},
        {"Chinese", u"请在这九个框输入字"_s},
    };
    QTest::newRow("memo: the names") << QString() << true;
    for (const auto &[name, text] : texts) {
        QTest::addRow("memo: %s", name) << text << true;
        QTest::addRow("box: %s", name) << text << false;
    }
}

// Every character's box is where it is painted: each one holds ink, no two
// overlap, and every inked column of a line lies in one of them (the last
// character of each line, and right-to-left runs, included).
void TestAccessibility::charactersAreBoxedWhereDrawn()
{
    QFETCH(QString, text);
    QFETCH(bool, inTheMemo);

    // More of each text is in view this way. What is still scrolled out is left out of the
    // comparison further down.
    box()->resize(500, box()->height());
    QWidget *widget = holding(text, inTheMemo);
    widget->clearFocus(); // no caret in the picture
    QAccessibleTextInterface *accessible = textOf(widget);

    // The picture is in device pixels, while boxes are in logical ones, so coordinates are
    // multiplied by the ratio. QRect's right and bottom are inclusive, hence the + 1: at a ratio
    // of 1.5 the logical columns 10 to 19 are pixels 15 to 29.
    const QImage image = widget->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    // Inside the frame, which is ink too.
    const QRect area = inTheMemo ? memo()->contentsRect() : box()->rect().adjusted(2, 2, -2, -2);
    // The background is the commonest colour of the text area.
    std::map<QRgb, int> colours;
    for (int y = int(area.top() * ratio); y < int((area.bottom() + 1) * ratio); ++y) {
        for (int x = int(area.left() * ratio); x < int((area.right() + 1) * ratio); ++x)
            ++colours[image.pixel(x, y)];
    }
    // Counting colours avoids relying on the palette. It holds while blank area outweighs the
    // glyphs.
    const QRgb background =
        std::max_element(colours.begin(), colours.end(), [](auto &a, auto &b) { return a.second < b.second; })->first;
    // Ink is a pixel with a colour channel more than 96 away from the background, so faint
    // smoothed edges do not count. On white (255), a grey of 159 is still blank and one of 158 is
    // ink.
    const auto inked = [&](int x, int y) { // in the image's pixels
        const QRgb pixel = image.pixel(x, y);
        return std::max({std::abs(qRed(pixel) - qRed(background)), std::abs(qGreen(pixel) - qGreen(background)),
                         std::abs(qBlue(pixel) - qBlue(background))}) > 96;
    };

    // The boxes of the characters shown, line by line (by their tops).
    std::map<int, std::vector<std::pair<QRect, int>>> lines;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    // Asks once for each whole character, at its first unit; the second half of a surrogate pair
    // is not asked for. At the end of the text the finder gives -1 or the size, and either ends
    // the loop.
    for (qsizetype at = 0; at >= 0 && at < text.size(); at = graphemes.toNextBoundary()) {
        graphemes.setPosition(at);
        const QRect global = accessible->characterRect(int(at));
        if (global.isEmpty() || text.at(at) == u'\n')
            continue;
        // characterRect() answers in screen coordinates, but the picture starts at the widget's
        // own corner.
        const QRect box(widget->mapFromGlobal(global.topLeft()), global.size());
        if (!inTheMemo && !area.intersects(box))
            continue; // scrolled out of the box
        // The memo is tall enough for everything, so each of its characters must lie inside. In a
        // box, one at the edge may be partly cut off.
        QVERIFY2(area.contains(box) || !inTheMemo, qPrintable(u"character %1 outside the memo"_s.arg(at)));
        lines[box.top()].push_back({box, int(at)});
    }
    QVERIFY(!lines.empty());
    for (auto &[top, boxes] : lines) {
        // In right-to-left runs the text order is not the order on the screen. Sorting by the left
        // edge makes neighbours in the list neighbours in the picture.
        std::sort(boxes.begin(), boxes.end(), [](auto &a, auto &b) { return a.first.left() < b.first.left(); });
        for (size_t i = 0; i < boxes.size(); ++i) {
            const auto &[box, at] = boxes[i];
            const QString character = text.mid(at, 1);
            if (i > 0) {
                // right() is the last column inside the box, so boxes of 10 pixels at 0 and 10
                // have 9 <= 10. Sharing a single column also passes; sharing two does not.
                QVERIFY2(boxes[i - 1].first.right() <= box.left(), // a pixel's rounding aside
                         qPrintable(u"the boxes of %1 and %2 overlap"_s.arg(boxes[i - 1].second).arg(at)));
            }
            // A space paints nothing, so ink is not asked of it. Its box still counts for overlaps
            // and for covering ink.
            if (text.at(at).isSpace())
                continue;
            bool hasInk = false;
            for (int y = int(box.top() * ratio); y < int((box.bottom() + 1) * ratio) && !hasInk; ++y) {
                for (int x = int(box.left() * ratio); x < int((box.right() + 1) * ratio) && !hasInk; ++x)
                    hasInk = inked(x, y);
            }
            QVERIFY2(hasInk, qPrintable(u"no ink in the box of %1 (%2, %3 px wide)"_s.arg(at).arg(character)
                                            .arg(box.width())));
        }
        // Every inked column of the line's rows lies in a box, give or take a
        // pixel of a glyph reaching past its advance.
        const int rowTop = int(top * ratio);
        // The first box's height is used for the whole line, so the characters of a line are taken
        // to be equally high.
        const int rowBottom = int((top + boxes.front().first.height()) * ratio);
        for (int x = int(area.left() * ratio); x < int((area.right() + 1) * ratio); ++x) {
            bool inkHere = false;
            for (int y = rowTop; y < rowBottom && !inkHere; ++y)
                inkHere = inked(x, y);
            if (!inkHere)
                continue;
            // Back from the picture's pixels to logical ones, in which the boxes are given.
            const qreal logical = x / ratio;
            const bool covered = std::any_of(boxes.begin(), boxes.end(), [&](auto &entry) {
                // right() is inclusive, so + 1 would be the box's edge and + 2 leaves one pixel
                // more. A box over columns 10 to 19 covers ink from 9 up to, but not including,
                // 21.
                return logical >= entry.first.left() - 1 && logical < entry.first.right() + 2;
            });
            QVERIFY2(covered, qPrintable(u"ink at x %1 of the line at %2 lies in no character's box"_s.arg(logical)
                                             .arg(top)));
        }
    }
}

void TestAccessibility::editsKeepCharactersWhole_data()
{
    QTest::addColumn<QString>("request"); // insert, delete, replace, caret, select
    // Offsets as a screen reader would send them. Requests without an end have 0 there, which is
    // not used.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("expected"); // the text after it
    // A selection of -1, -1 is what selection() must report when nothing is selected, so it is
    // compared in each row.
    QTest::addColumn<int>("selectionStart"); // after a caret or select request
    QTest::addColumn<int>("selectionEnd");
    // Here -1 means that the caret is not checked.
    QTest::addColumn<int>("caret");

    // 𠀀 is 0-1, b 2, the emoji 3-4, c 5; the caret stands at 3.
    const QString text = u"\U00020000b\U0001F600c"_s;
    QTest::newRow("insert at the end") << u"insert"_s << -1 << 0 << u"\U00020000b\U0001F600cx"_s << -1 << -1 << -1;
    QTest::newRow("insert at the caret") << u"insert"_s << -2 << 0 << u"\U00020000bx\U0001F600c"_s << -1 << -1
                                         << -1;
    QTest::newRow("insert past the end") << u"insert"_s << 99 << 0 << u"\U00020000b\U0001F600cx"_s << -1 << -1
                                         << -1;
    // An insertion inside a pair goes before the character: offset 1 becomes 0, and in the next
    // row 4 becomes 3.
    QTest::newRow("insert inside 𠀀") << u"insert"_s << 1 << 0 << u"x\U00020000b\U0001F600c"_s << -1 << -1 << -1;
    QTest::newRow("insert inside the emoji") << u"insert"_s << 4 << 0 << u"\U00020000bx\U0001F600c"_s << -1 << -1
                                             << -1;
    // A range grows outwards to whole characters. The start 1 goes back to 0 and the end 4 goes on
    // to 5, which leaves only c.
    QTest::newRow("delete from inside 𠀀 to inside the emoji") << u"delete"_s << 1 << 4 << u"c"_s << -1 << -1
                                                              << -1;
    QTest::newRow("delete half of the emoji") << u"delete"_s << 4 << 5 << u"\U00020000bc"_s << -1 << -1 << -1;
    QTest::newRow("delete to the end") << u"delete"_s << 2 << -1 << u"\U00020000"_s << -1 << -1 << -1;
    // Only the start lies inside a pair. It goes back to 0, while the end at 2 is a proper
    // boundary and stays, so b is kept.
    QTest::newRow("replace half of 𠀀") << u"replace"_s << 1 << 2 << u"xb\U0001F600c"_s << -1 << -1 << -1;
    QTest::newRow("caret inside 𠀀") << u"caret"_s << 1 << 0 << text << -1 << -1 << 0;
    QTest::newRow("caret inside the emoji") << u"caret"_s << 4 << 0 << text << -1 << -1 << 3;
    QTest::newRow("select into both") << u"select"_s << 1 << 4 << text << 0 << 5 << 5;
    // The range grows to 0 and 5 as before, but the caret belongs to the second offset, which is
    // now the lower one, so it ends at 0.
    QTest::newRow("select backwards into both") << u"select"_s << 4 << 1 << text << 0 << 5 << 0;
    // With equal offsets the range must not grow around the emoji. It stays empty, and the caret
    // goes back to 3.
    QTest::newRow("an empty selection inside the emoji") << u"select"_s << 4 << 4 << text << -1 << -1 << 3;
}

// Offsets that fall between the halves of a surrogate pair (a screen reader
// counting characters, not UTF-16 units) never split the character, in the
// memo and in a box; -1 is the end of the text, -2 the caret.
void TestAccessibility::editsKeepCharactersWhole()
{
    QFETCH(QString, request);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, expected);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(int, caret);

    // Has to be the same text as in the data function, whose offsets are counted in it.
    const QString text = u"\U00020000b\U0001F600c"_s;
    for (QWidget *widget : {static_cast<QWidget *>(memo()), static_cast<QWidget *>(box())}) {
        const bool inTheMemo = widget == memo();
        inTheMemo ? memo()->setPlainText(text) : box()->setText(text);
        // The rows that insert at -2 expect the caret here, just before the emoji.
        inTheMemo ? memo()->setCursorPosition(3) : box()->setCursorPosition(3);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
        QAccessibleTextInterface *readable = accessible->textInterface();
        if (request == u"insert")
            editable->insertText(start, u"x"_s);
        else if (request == u"delete")
            editable->deleteText(start, end);
        else if (request == u"replace")
            editable->replaceText(start, end, u"x"_s);
        else if (request == u"caret")
            readable->setCursorPosition(start);
        else
            readable->setSelection(0, start, end);
        const QString now = inTheMemo ? memo()->toPlainText() : box()->text();
        QVERIFY2(now == expected, qPrintable(u"%1: %2"_s.arg(inTheMemo ? u"memo"_s : u"box"_s,
                                                            difference(now, expected))));
        // The zeros are not what an empty selection reports, so a row that expects -1, -1 passes
        // only if selection() writes both.
        int from = 0, to = 0;
        readable->selection(0, &from, &to);
        QCOMPARE(std::pair(from, to), std::pair(selectionStart, selectionEnd));
        if (caret >= 0)
            QCOMPARE(readable->cursorPosition(), caret);
    }
}

void TestAccessibility::boxesAnswerAsQtsLineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QLineEdit::EchoMode>("echo");
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("start-up entry") << u"请"_s << 0 << 0 << QLineEdit::Normal << false;
    QTest::newRow("selected Latin") << u"Rain wood"_s << 2 << 5 << QLineEdit::Normal << false;
    QTest::newRow("read only") << u"林森"_s << 0 << 1 << QLineEdit::Normal << true;
    // What is read out for a hidden text has to be what Qt's own password field gives, in the
    // value as well as through the text interface.
    QTest::newRow("password") << u"secret"_s << 1 << 2 << QLineEdit::Password << false;
    QTest::newRow("empty") << QString() << 0 << 0 << QLineEdit::Normal << false;
    // Wider than the box: both scroll to the caret at the end.
    QTest::newRow("long Latin, scrolled") << u"Rain wood "_s.repeated(30) << 0 << 0 << QLineEdit::Normal << false;
    QTest::newRow("long Han, selected") << u"林森木"_s.repeated(40) << 100 << 5 << QLineEdit::Normal << false;
}

void TestAccessibility::boxesAnswerAsQtsLineEdit()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QLineEdit::EchoMode, echo);
    QFETCH(bool, readOnly);

    TcxTextEdit *ours = box();
    // Being a child of the form, it shares the window and its state with the box. It is destroyed
    // at the end of this function, before cleanup() deletes the form, and takes itself off its
    // parent.
    QLineEdit qts(form.get());
    qts.setGeometry(ours->geometry().translated(0, 40));
    // Font, frame, margins and alignment all shift where a character is drawn. They must be equal
    // for the same x to mean the same offset in both.
    qts.setFont(ours->font());
    qts.setFrame(ours->hasFrame());
    qts.setTextMargins(ours->textMargins());
    qts.setAlignment(ours->alignment());
    qts.show();
    for (QLineEdit *edit : {static_cast<QLineEdit *>(ours), &qts}) {
        // The text comes first, as setting it clears a selection. Both edits get the same calls in
        // the same order, so their carets and scrolling can be compared.
        edit->setText(text);
        edit->setEchoMode(echo);
        edit->setReadOnly(readOnly);
        edit->setSelection(selectionStart, selectionLength);
    }
    QAccessibleInterface *our = QAccessible::queryAccessibleInterface(ours);
    QAccessibleInterface *their = QAccessible::queryAccessibleInterface(&qts);
    QCOMPARE(our->role(), their->role());
    QCOMPARE(our->text(QAccessible::Value), their->text(QAccessible::Value));
    // Every state flag, focus and geometry aside (the two boxes stand apart).
    QAccessible::State ourState = our->state();
    QAccessible::State theirState = their->state();
    // These four depend on which widget has the focus and where it stands, not on how it answers,
    // so they are blanked in both copies.
    for (QAccessible::State *state : {&ourState, &theirState})
        state->focusable = state->focused = state->offscreen = state->invisible = false;
    // The state is a structure of single-bit flags. Comparing its bytes takes in all of them at
    // once, and the hexadecimal form makes a difference readable. fromRawData() does not copy, so
    // both states must outlive the comparison.
    QCOMPARE(QByteArray::fromRawData(reinterpret_cast<const char *>(&ourState), sizeof ourState).toHex(),
             QByteArray::fromRawData(reinterpret_cast<const char *>(&theirState), sizeof theirState).toHex());

    QAccessibleTextInterface *ourText = our->textInterface();
    QAccessibleTextInterface *theirText = their->textInterface();
    QCOMPARE(ourText->characterCount(), theirText->characterCount());
    QCOMPARE(ourText->cursorPosition(), theirText->cursorPosition());
    QCOMPARE(ourText->selectionCount(), theirText->selectionCount());
    int ours0 = 0, ours1 = 0, theirs0 = 0, theirs1 = 0;
    ourText->selection(0, &ours0, &ours1);
    theirText->selection(0, &theirs0, &theirs1);
    QCOMPARE(std::pair(ours0, ours1), std::pair(theirs0, theirs1));
    QCOMPARE(ourText->text(0, int(text.size())), theirText->text(0, int(text.size())));
    // Samples every third pixel along the middle of the box, up to its right edge, so points
    // beyond a short text are asked for as well.
    for (int x = 0; x < ours->width(); x += 3) {
        const int y = ours->height() / 2;
        QCOMPARE(ourText->offsetAtPoint(ours->mapToGlobal(QPoint(x, y))),
                 theirText->offsetAtPoint(qts.mapToGlobal(QPoint(x, y))));
    }
    // A character's box starts where the caret stands before it.
    for (int offset = 0; offset < int(text.size()); ++offset) {
        // Moving the caret may scroll a long text, so the caret's rectangle and the character's
        // box are both read after the move.
        ours->setCursorPosition(offset);
        const QRectF caret = ours->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
        const QRect box = ourText->characterRect(offset);
        QVERIFY(!box.isEmpty());
        // The rectangle the input method gets is wider than the caret line. Its centre is where
        // the line is drawn, and the character begins there.
        QCOMPARE(ours->mapFromGlobal(box.topLeft()).x(), qRound(caret.center().x()));
    }
    QVERIFY(ourText->characterRect(int(text.size())).isEmpty());

    // The edits below are compared only for a writable box that shows its text.
    if (readOnly || echo != QLineEdit::Normal)
        return;
    // Both get the same three edits: "Rain wood" becomes "林Rain wood", then "林xain wood", then
    // "xain wood". In the row with an empty text the replaced range starts at the end, and the two
    // must agree on that too.
    our->editableTextInterface()->insertText(0, u"林"_s);
    their->editableTextInterface()->insertText(0, u"林"_s);
    our->editableTextInterface()->replaceText(1, 2, u"x"_s);
    their->editableTextInterface()->replaceText(1, 2, u"x"_s);
    our->editableTextInterface()->deleteText(0, 1);
    their->editableTextInterface()->deleteText(0, 1);
    QCOMPARE(ours->text(), qts.text());
    // Setting the value replaces the whole text and does not insert into it.
    our->setText(QAccessible::Value, u"森"_s);
    QCOMPARE(ours->text(), u"森"_s);
}

void TestAccessibility::captionsAreNames()
{
    auto *banner = form->findChild<TGradientLabel *>();
    auto *marquee = form->findChild<TRzMarqueeStatus *>();
    // The captions are changed after the form is built, so a name that was read once at the start
    // would not pass.
    banner->setCaption(u"新的标题"_s);
    marquee->setCaption(u"新的说明"_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(banner)->text(QAccessible::Name), u"新的标题"_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(marquee)->text(QAccessible::Name), u"新的说明"_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(banner)->role(), QAccessible::StaticText);
    QCOMPARE(QAccessible::queryAccessibleInterface(marquee)->role(), QAccessible::StatusBar);
}

// The window's own entries, made once, stand in a new menu at each opening:
// a screen reader reads and presses them every time, as Qt's own.
void TestAccessibility::contextMenuEntriesAtEveryOpening()
{
    memo()->setFocus();
    // One opening would not do: the entries outlive the menu they were shown in, and only from the
    // second opening on can they still be tied to one that is gone.
    for (int opening = 1; opening <= 3; ++opening) {
        // Opened as by the keyboard. sendEvent() must return with the menu still open, since
        // everything below looks at it; a handler that waited for the menu to close would hold the
        // test up here.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(20, 20), memo()->mapToGlobal(QPoint(20, 20)));
        QCoreApplication::sendEvent(memo(), &event);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(menu);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::PopupMenu);
        // Children and actions match one to one, so the loop can use the same index for both.
        QCOMPARE(list->childCount(), menu->actions().size());
        QAccessibleInterface *details = nullptr;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface *entry = list->child(i);
            QVERIFY2(entry && entry->isValid(), qPrintable(u"opening %1, entry %2"_s.arg(opening).arg(i)));
            // An entry left over from an earlier opening would name that menu as its parent.
            QCOMPARE(entry->parent()->object(), menu);
            // A separator has no name to read and nothing to press.
            if (entry->role() == QAccessible::Separator)
                continue;
            QCOMPARE(entry->role(), QAccessible::MenuItem);
            QVERIFY(!entry->text(QAccessible::Name).isEmpty());
            QVERIFY(menu->actionGeometry(menu->actions().at(i)).isValid());
            // An entry's rectangle is in screen coordinates and the action's in the menu's own, so
            // one is mapped before they are compared.
            QCOMPARE(entry->rect().topLeft(), menu->mapToGlobal(menu->actionGeometry(menu->actions().at(i)).topLeft()));
            if (entry->text(QAccessible::Name) == u"名称详情"_s)
                details = entry;
        }
        QVERIFY(details);
        // The window's own entry comes after those of the text widget. This also shows that
        // indexOfChild() recognises an entry that child() gave out.
        QCOMPARE(list->indexOfChild(details), list->childCount() - 1);
        QAccessibleActionInterface *press = details->actionInterface();
        QVERIFY(press);
        QVERIFY(press->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // Presses the entry through the interface alone, without a mouse or key, as a screen
        // reader does. The details window must exist right after; its becoming visible is waited
        // for.
        press->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(form->nameDetails());
        QTRY_VERIFY(form->nameDetails()->isVisible());
        // Both are closed so that the next opening starts afresh. The wait matters because a popup
        // still active would be taken for the new menu.
        menu->close();
        form->nameDetails()->close();
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }
}

// A screen reader hears the tooltip's reading of the name at the caret as
// the memo's description: of the name after the caret, else the one before.
void TestAccessibility::memoDescribesTheNameAtTheCaret_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("name");

    // 长发 is at 0 and 1, 鑫博 at 3 and 4, the two spaces at 5 and 6, and 行 at 7; the caret positions
    // below count in this.
    const QString names = u"长发 鑫博  行"_s;
    QTest::newRow("at the start of a name") << names << 0 << u"长发"_s;
    QTest::newRow("within a name") << names << 4 << u"鑫博"_s;
    // A space follows the caret at 2, so the name that ends there is taken. One step on, at 3, the
    // next name begins and wins.
    QTest::newRow("after a name, before its space") << names << 2 << u"长发"_s;
    QTest::newRow("after the space, at the next name") << names << 3 << u"鑫博"_s;
    // At 6 there is a space on both sides, so the description is empty, though names stand close
    // by.
    QTest::newRow("between two spaces") << names << 6 << QString();
    QTest::newRow("at the end") << names << 8 << u"行"_s;
    QTest::newRow("a Latin word") << u"Lin Sen"_s << 5 << u"Sen"_s;
    // The break parts names as a space does: at 1 it follows the caret, so 林 is read and not both
    // characters.
    QTest::newRow("a name across a line break") << u"林\n森"_s << 1 << u"林"_s;
    QTest::newRow("nothing") << QString() << 0 << QString();
}

void TestAccessibility::memoDescribesTheNameAtTheCaret()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, name);

    QAccessible::setActive(true);
    // The switch holds for the whole program. The guard turns it off even when a failed comparison
    // leaves the function early, so that later tests do not start with it on.
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    memo()->setPlainText(text);
    memo()->setCursorPosition(caret);
    const QString description = QAccessible::queryAccessibleInterface(memo())->text(QAccessible::Description);
    // No name means an empty description, so describe() is asked only when there is one.
    QCOMPARE(description, name.isEmpty() ? QString() : MemoNameToolTip::describe(name));
    // The comparison above uses describe() on one side, so an error in the reading itself would go
    // unseen. This one is written out.
    if (name == u"鑫博"_s)
        QVERIFY(description.contains(u"拼音：xīn bó"_s));
}

// The description follows the caret, moved by the keys or by typing; one
// that starts listening hears the name at the caret at once.
void TestAccessibility::memoDescriptionFollowsTheCaret()
{
    QTest::mouseClick(form->findChild<TdxButton *>(u"dxButton3"_s), Qt::LeftButton);
    memo()->setFocus();
    memo()->setCursorPosition(0);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(memo());
    // With nobody listening the memo gives no description, although the caret stands at a name.
    QCOMPARE(accessible->text(QAccessible::Description), QString());
    QAccessible::setActive(true);
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    // The caret has not moved since, so the description has to be made when it is asked for or
    // when listening begins, not only when the caret moves.
    QCOMPARE(accessible->text(QAccessible::Description), MemoNameToolTip::describe(u"请请"_s));
    QTest::keyClick(memo(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(accessible->text(QAccessible::Description), MemoNameToolTip::describe(u"请在"_s));
    // Goes from 3 to 4, between 请 and 在, so the character typed next lands inside the name and
    // changes it.
    QTest::keyClick(memo(), Qt::Key_Right);
    // Sent as a key event that carries its text, since 林 has no key code of its own. The caret
    // ends up after it, still within 请林在.
    QTest::sendKeyEvent(QTest::Click, memo(), Qt::Key_unknown, u"林"_s, Qt::NoModifier);
    QCOMPARE(accessible->text(QAccessible::Description), MemoNameToolTip::describe(u"请林在"_s));
    // Past the last name's space there is none to read; the name is back a
    // character before.
    QTest::keyClick(memo(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(accessible->text(QAccessible::Description), QString());
    QTest::keyClick(memo(), Qt::Key_Left);
    QCOMPARE(accessible->text(QAccessible::Description), MemoNameToolTip::describe(u"字字"_s));
}

// Widgets need a full QApplication, which this macro makes before the first test function runs.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
