/*
 * Puts a TMemo, inside the form it belongs to, through keys, mouse, clipboard, input method, drags
 * and accessibility calls, and checks its text, line breaks, caret, view and painted pixels. The
 * form is built anew before a data row runs and destroyed after it, so little more than the
 * clipboard could carry over, and that is emptied too. Input is kept as lists of keystrokes in the
 * tables, which one helper replays on the memo or on a widget it is compared with. Expected values
 * are written out, come from CombineNames, or are read from a QPlainTextEdit, a QTextLayout or a
 * second memo given the same text.
 */
#include "ProgramFixture.h"

#include "CombineNames.h"
#include "Uname.h"
#include "text/CharacterAdvances.h"
#include "widgets/TMemo.h"
#include "widgets/TcxTextEdit.h"
#include "widgets/TdxButton.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One step of input, a plain value so that a table can hold lists of them and press() can replay a
// list on several widgets. The key decides which kind it is: with Qt::Key_unknown the text is
// sent, with another key the text is ignored.
struct Keystroke
{
    // Left at its default, a keystroke counts as typed text with nothing in it.
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    QString text; // typed text, for Qt::Key_unknown
};
using Keystrokes = QList<Keystroke>;

// The whole string goes out in one key press, so typed(u"林林林"_s) is a single insertion of three
// characters, not three insertions.
Keystroke typed(const QString &text)
{
    return {Qt::Key_unknown, Qt::NoModifier, text};
}

// The text stays empty because QTest derives it from the key: key(Qt::Key_A) without a modifier
// types a letter, and with Ctrl it selects all.
Keystroke key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return {k, modifiers, QString()};
}

// Sends the keys straight to widget and has each handled before the next goes out, so the caller
// can check the result at once. The widget need not have the focus or even be shown, which lets an
// unseen reference widget take the same keys as the memo.
void press(QWidget *widget, const Keystrokes &keys)
{
    for (const Keystroke &k : keys) {
        // keyClick() can only send the text that belongs to a key, and no Qt::Key stands for 林;
        // such text needs sendKeyEvent(), which takes a string.
        if (k.key == Qt::Key_unknown)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, k.text, k.modifiers);
        else
            QTest::keyClick(widget, k.key, k.modifiers);
    }
}

// One character to a box, in the order of the boxes. The combined text begins "请请 请在 ", three
// characters to a name with its space, and the offsets in the tables count on that: 3 is the start
// of the second name, 5 the end of its letters, 6 the start of the third.
const QStringList startupBoxes = {u"请"_s, u"在"_s, u"这"_s, u"九"_s, u"个"_s,
                                  u"框"_s, u"输"_s, u"入"_s, u"字"_s};
// Nine entries of this length hold 9 * 32767 = 294903 characters even before they are combined, so
// rows built from them show how the memo copes with very long texts and names.
constexpr qsizetype boxCapacity = 32767;

// Nine entries of length characters each, cycling through alphabet from a
// different place in every box.
QStringList filledBoxes(const QString &alphabet, qsizetype length)
{
    QStringList boxes;
    for (int box = 0; box < 9; ++box) {
        QString entry;
        entry.reserve(length);
        // Box 2 of the Latin alphabet starts at index 14, with o, and box 8 at 56 % 52 = 4, with
        // e. The alphabet must not be empty, as its size is the divisor, and must hold one QChar
        // to a character, as at() would cut a surrogate pair in two.
        for (qsizetype i = 0; i < length; ++i)
            entry += alphabet.at((box * 7 + i) % alphabet.size());
        boxes << entry;
    }
    return boxes;
}

// Neither alphabet has a space or a character outside the BMP. An entry filled from one is
// therefore a single unbroken run, and a name made of long entries has to be broken inside.
const QString hanAlphabet = u"请在这九个框输入字林森雨木山水火土金石日月星云风花草竹"_s;
const QString latinAlphabet = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;

// Entry k is box k, counted from 0. There must be at least as many boxes as NameEntries has
// places; further ones are ignored.
NameEntries entriesOf(const QStringList &boxes)
{
    NameEntries entries;
    for (size_t k = 0; k < entries.size(); ++k)
        entries[k] = boxes.at(qsizetype(k));
    return entries;
}

// The expected text comes from CombineNames itself, so a comparison with it tests what the memo
// keeps, not how names are combined.
QString namesOf(const QStringList &boxes)
{
    return CombineNames(entriesOf(boxes));
}

// Purely right-to-left text of 4 + 1 + 4 + 1 + 3 = 13 positions. Caret 4 stands after the first
// word, before its space, and 13 is the end.
const QString hebrew = u"שלום עולם טוב"_s;

// The columns of image, within area, that hold ink darker than half the base.
// A rectangle in a widget's coordinates as the pixels of its grab(), which
// holds devicePixelRatio() pixels per unit.
QRect inGrab(const QRect &rect, const QImage &grab)
{
    // Rounded outwards, so a pixel covered in part counts as inside: at a ratio of 1.25, x = 3 and
    // width = 2 give 3.75 to 6.25, which becomes the four pixels 3 to 6.
    const qreal ratio = grab.devicePixelRatio();
    return QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio).toAlignedRect();
}

// Gives the first and last column with a dark pixel, or {-1, -1} when there is none. The text must
// be dark on a light base: with a white base of grey 255 a pixel counts below 127, so faint
// smoothed edges of glyphs are passed over. The area is in pixels of the image, as inGrab()
// returns it, and must lie inside it.
std::pair<int, int> inkedColumns(const QImage &image, const QRect &area, QRgb base)
{
    int first = -1;
    int last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < qGray(base) / 2) {
                if (first < 0)
                    first = x;
                last = x;
                // One dark pixel settles a column; the rest of it need not be read.
                break;
            }
        }
    }
    return {first, last};
}

} // namespace

// Lets lists of keystrokes be a column type for addColumn() and QFETCH. The macro specialises a
// template of Qt's and so has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Keystroke)

class TestMemo : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this once, before the first init(), and so before a form is made.
    void initTestCase();
    void init();
    void cleanup();

    // A slot whose name ends in _data fills the table for the slot named without the ending; QTest
    // pairs them by name. It runs before init(), so there is no form or memo yet, and what depends
    // on the window must be worked out in the test itself.
    void startNamingGivesExactlyTheNames_data();
    void startNamingGivesExactlyTheNames();
    void wrapsBetweenNames_data();
    void wrapsBetweenNames();
    void editing_data();
    void editing();
    void editsBreakLinesAsAFreshMemoWould_data();
    void editsBreakLinesAsAFreshMemoWould();
    void selection_data();
    void selection();
    void clipboard_data();
    void clipboard();
    void inputMethod_data();
    void inputMethod();
    void boldFromStartNamingOn();
    void tab_data();
    void tab();
    void viewFollowsTheCaret_data();
    void viewFollowsTheCaret();
    void wheelScrollsTheViewOnly();
    void dragsHeldAtAnEdgeScroll_data();
    void dragsHeldAtAnEdgeScroll();
    void signalsAsInQPlainTextEdit_data();
    void signalsAsInQPlainTextEdit();
    void screenReadersReadAndEdit();
    void screenReadersFindTheCharacterAtAPoint_data();
    void lineSeparatorEndsALineNotItsParagraph_data();
    void lineSeparatorEndsALineNotItsParagraph();
    void screenReadersFindTheCharacterAtAPoint();
    void advancesAgreeWithQtsLayout_data();
    void advancesAgreeWithQtsLayout();
    void caretStaysInView_data();
    void caretStaysInView();
    void caretRepaintCoversTheCaret_data();
    void caretRepaintCoversTheCaret();
    void paragraphStartsAtItsOwnSide_data();
    void paragraphStartsAtItsOwnSide();
    void leftAndRightMoveAsInQtsTextWidgets_data();
    void leftAndRightMoveAsInQtsTextWidgets();

private:
    void startNaming(const QStringList &boxes);
    void focusMemo();
    void sendPreedit(const QString &preedit);
    // The width that a line may fill, and the width of text in the memo's font.
    qreal lineWidth() const;
    qreal widthOf(const QString &text) const;

    // Owns the window and, through it, the memo and the other controls that the tests look up by
    // name.
    std::unique_ptr<TForm1> form;
    // Belongs to the form and is valid only from init() to cleanup(); nothing here deletes it.
    TMemo *memo = nullptr;
};

void TestMemo::initTestCase()
{
    startLikeTheProgram();
}

// QTest runs this before each row, and a check that fails here keeps the row from running. The
// window has to be active, because a widget in an inactive one does not report hasFocus(), on
// which focusMemo() insists.
void TestMemo::init()
{
    form = std::make_unique<TForm1>();
    QVERIFY(showActive(*form));
    memo = form->findChild<TMemo *>(u"na"_s);
    QVERIFY(memo);
}

// Destroying the form destroys the memo, so the pointer is dropped with it. The clipboard outlives
// both: left filled, it could make a copy that did nothing look right in a later row that expects
// the same text.
void TestMemo::cleanup()
{
    form.reset();
    memo = nullptr;
    QGuiApplication::clipboard()->clear();
}

// Fills the nine boxes and clicks the button that starts naming, as a user would. The click is
// handled before mouseClick() returns, so the callers read the memo straight away. The list needs
// at least nine strings.
void TestMemo::startNaming(const QStringList &boxes)
{
    // The controls are numbered from 1 and the list from 0: cxTextEdit9 takes boxes.at(8).
    for (int k = 1; k <= 9; ++k)
        form->findChild<TcxTextEdit *>(u"cxTextEdit%1"_s.arg(k))->setText(boxes.at(k - 1));
    QTest::mouseClick(form->findChild<TdxButton *>(u"dxButton3"_s), Qt::LeftButton);
}

void TestMemo::focusMemo()
{
    memo->setFocus(Qt::OtherFocusReason);
    QVERIFY(memo->hasFocus());
}

// Reads the indent off the first character in view, so that character has to stand at the left
// edge of its line. That holds for the left-to-right texts this is used with, not for Hebrew.
qreal TestMemo::lineWidth() const
{
    // The text keeps the same distance from both sides of the frame.
    const qreal indent = memo->characterRect(memo->firstVisiblePosition()).left() - memo->contentsRect().left();
    // With an area 300 wide and the first character 4 in, a line may fill 300 - 2 * 4 = 292.
    return memo->contentsRect().width() - 2 * indent;
}

// Measures with Qt's layout rather than the memo's own advances, so the line breaks are judged by
// an independent ruler. The font is the one the memo has now: after startNaming() that is the bold
// one, whose names are wider, so the order of the calls matters.
qreal TestMemo::widthOf(const QString &text) const
{
    QTextLayout layout(text, memo->font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Far wider than the texts measured here, so the text stays on one line and its natural width
    // is that of all of it.
    line.setLineWidth(1e6);
    layout.endLayout();
    return line.naturalTextWidth();
}

void TestMemo::startNamingGivesExactlyTheNames_data()
{
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("start-up entries") << startupBoxes;
    QTest::newRow("empty boxes") << QStringList(9, QString());
    // Spaces inside entries look just like those between names. An exact comparison shows that
    // none of them is trimmed or merged, not even in an entry made of spaces alone.
    QTest::newRow("entries with spaces") << QStringList{u"A B"_s, u" "_s, u"林 森"_s, u"x"_s, QString(),
                                                        u"  "_s, u"雨"_s, u"Rain Wood"_s, u"木"_s};
    QTest::newRow("full boxes of Chinese") << filledBoxes(hanAlphabet, boxCapacity);
    QTest::newRow("full boxes of Latin without spaces") << filledBoxes(latinAlphabet, boxCapacity);
}

// Checks the text by two ways out of the memo, toPlainText() and the clipboard, since copying
// could alter it even where the memo holds it right.
void TestMemo::startNamingGivesExactlyTheNames()
{
    QFETCH(QStringList, boxes);

    startNaming(boxes);
    const QString expected = namesOf(boxes);
    QVERIFY2(memo->toPlainText() == expected, qPrintable(difference(memo->toPlainText(), expected)));

    // What the user copies is what the memo holds.
    focusMemo();
    // Both keys are needed: the copy takes the selection, and Ctrl+A makes that the whole text.
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(copied == expected, qPrintable(difference(copied, expected)));
}

void TestMemo::wrapsBetweenNames_data()
{
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("atTheEnd"); // look at the last lines rather than the first

    QTest::newRow("two-character names") << startupBoxes << false;
    QTest::newRow("two-character names, the last lines") << startupBoxes << true;
    QTest::newRow("Latin words") << QStringList{u"Rain"_s, u"Wood"_s, u"Stone"_s, u"River"_s, u"Cloud"_s,
                                                u"Moon"_s, u"Star"_s, u"Leaf"_s, u"Snow"_s}
                                 << false;
    // Only the first entry is long, so names that must be broken and names that must not be share
    // one text, and the change from one kind to the other is tested too.
    QStringList longLatin = startupBoxes;
    longLatin[0] = QString(150, u'w');
    QTest::newRow("a Latin name wider than a line") << longLatin << false;
    QStringList longHan = startupBoxes;
    // 27 characters three times over make an entry of 81, with no space where a line could end.
    longHan[0] = hanAlphabet.repeated(3);
    QTest::newRow("a Chinese name wider than a line") << longHan << false;
    QTest::newRow("full boxes, the last lines") << filledBoxes(latinAlphabet, boxCapacity) << true;
}

// Every line fits the width; a line ends after a space, between names,
// unless one name alone is wider than a line, which is then broken; and no
// line could have taken more.
void TestMemo::wrapsBetweenNames()
{
    QFETCH(QStringList, boxes);
    QFETCH(bool, atTheEnd);

    startNaming(boxes);
    focusMemo();
    if (atTheEnd)
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    const QString text = memo->toPlainText();
    const QStringList lines = memo->visibleLines();
    // With a single line there would be no break to judge.
    QVERIFY(lines.size() > 1);
    // The lines in view, joined, are one unbroken stretch of the text, spaces at line ends
    // included. The loop below relies on it: it finds where a line starts by adding up the lengths
    // of those before.
    QCOMPARE(text.mid(memo->firstVisiblePosition(), lines.join(QString()).size()), lines.join(QString()));

    const qreal width = lineWidth();
    qsizetype position = memo->firstVisiblePosition();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype next = position + line.size();
        // The space that ends a line may hang over the edge, so the width is judged without it.
        const QString shown = QStringView(line).trimmed().toString();
        QVERIFY2(widthOf(shown) <= width, qPrintable(u"line %1 is too wide: %2"_s.arg(i).arg(line)));
        // A space belongs to the line of the name before it. Only a line of nothing but spaces may
        // start with one.
        QVERIFY2(!line.startsWith(u' ') || line.trimmed().isEmpty(),
                 qPrintable(u"line %1 starts with a space"_s.arg(i)));
        // The last line of the text may be short, and there is no character at next to measure it
        // with.
        if (next == text.size())
            break;
        // A line with a space in it holds the end of some name, so it must break at a space. One
        // without is a piece of a name too wide for a line, and is judged by the character.
        if (line.contains(u' ')) {
            QVERIFY2(line.endsWith(u' '), qPrintable(u"line %1 breaks inside a name: %2"_s.arg(i).arg(line)));
            const qsizetype nameEnd = text.indexOf(u' ', next);
            const QString nextName = text.mid(next, nameEnd - next);
            // The next name is added without its own space, which could hang over the edge. After
            // "请请 请在 " with 请这 to come, "请请 请在 请这" must be too wide.
            QVERIFY2(widthOf(line + nextName) > width,
                     qPrintable(u"line %1 had room for %2"_s.arg(i).arg(nextName)));
        } else {
            // A piece of a long name has to be filled to the last character that fits, so one more
            // must be too much.
            QVERIFY2(widthOf(line + text.at(next)) > width, qPrintable(u"line %1 had room for more"_s.arg(i)));
        }
        position = next;
    }
}

void TestMemo::editing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<Keystrokes>("keys");
    QTest::addColumn<QString>("expected");

    const QString names = namesOf(startupBoxes);
    const QString longNames = namesOf(filledBoxes(latinAlphabet, boxCapacity));
    // Edits here have a great deal of text both before and after them, unlike those at either end.
    const qsizetype middle = longNames.size() / 2;
    QTest::newRow("type at the start") << names << qsizetype(0) << Keystrokes{typed(u"林"_s)} << u"林"_s + names;
    QTest::newRow("type in the middle of a long text")
        << longNames << middle << Keystrokes{typed(u"x"_s), typed(u"y"_s)}
        << longNames.left(middle) + u"xy"_s + longNames.mid(middle);
    QTest::newRow("type at the end of a long text")
        << longNames << longNames.size() << Keystrokes{typed(u"森"_s)} << longNames + u"森"_s;
    // Two presses take the characters at middle - 1 and then middle - 2.
    QTest::newRow("Backspace in the middle of a long text")
        << longNames << middle << Keystrokes{key(Qt::Key_Backspace), key(Qt::Key_Backspace)}
        << longNames.left(middle - 2) + longNames.mid(middle);
    QTest::newRow("Backspace at the start does nothing") << names << qsizetype(0) << Keystrokes{key(Qt::Key_Backspace)}
                                                          << names;
    QTest::newRow("Delete in the middle of a long text")
        << longNames << middle << Keystrokes{key(Qt::Key_Delete)} << longNames.left(middle) + longNames.mid(middle + 1);
    QTest::newRow("Delete at the end does nothing") << names << names.size() << Keystrokes{key(Qt::Key_Delete)}
                                                     << names;
    // The text has four UTF-16 units, with the middle character at 1 and 2. From caret 3,
    // Backspace must take both; taking one would leave half a surrogate pair.
    QTest::newRow("Backspace takes a whole character outside the BMP")
        << u"林𠀀森"_s << qsizetype(3) << Keystrokes{key(Qt::Key_Backspace)} << u"林森"_s;
    // From caret 1, Delete must take three units: the e at 1 and its two combining marks at 2 and
    // 3. Were only the e taken, the marks would move onto the a.
    QTest::newRow("Delete takes a letter with its marks")
        << u"ae\u0301\u0323b"_s << qsizetype(1) << Keystrokes{key(Qt::Key_Delete)} << u"ab"_s;
    QTest::newRow("Enter breaks the line") << names << qsizetype(3) << Keystrokes{key(Qt::Key_Return)}
                                           << names.left(3) + u'\n' + names.mid(3);
    // Two steps to the right select 0 to 2, the letters of the first name. Its space is not
    // selected, so it follows the 木 that is typed.
    QTest::newRow("typing replaces a selection")
        << names << qsizetype(0)
        << Keystrokes{key(Qt::Key_Right, Qt::ShiftModifier), key(Qt::Key_Right, Qt::ShiftModifier), typed(u"木"_s)}
        << u"木"_s + names.mid(2);
    // Caret 5 is after the letters of the second name, which stand at 3 and 4. The space before
    // them is kept.
    QTest::newRow("Ctrl+Backspace takes the word before")
        << names << qsizetype(5) << Keystrokes{key(Qt::Key_Backspace, Qt::ControlModifier)}
        << names.left(3) + names.mid(5);
    // One Ctrl+Z takes back both letters: characters typed one after the other are undone as one
    // step.
    QTest::newRow("Ctrl+Z takes back what was typed")
        << longNames << middle << Keystrokes{typed(u"a"_s), typed(u"b"_s), key(Qt::Key_Z, Qt::ControlModifier)}
        << longNames;
    // The Delete is undone and then done again, so the text ends without the character at 3.
    QTest::newRow("Ctrl+Shift+Z puts it back")
        << names << qsizetype(3) << Keystrokes{key(Qt::Key_Delete), key(Qt::Key_Z, Qt::ControlModifier),
                                                key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)}
        << names.left(3) + names.mid(4);
}

void TestMemo::editing()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, caret);
    QFETCH(Keystrokes, keys);
    QFETCH(QString, expected);

    memo->setPlainText(text);
    focusMemo();
    memo->setCursorPosition(caret);
    // Set up after the text and the caret are in place, so only what the keys cause is counted.
    QSignalSpy changes(memo, &TMemo::textChanged);
    press(memo, keys);
    QVERIFY2(memo->toPlainText() == expected, qPrintable(difference(memo->toPlainText(), expected)));
    // A single key that leaves the text alone must not report a change. The number of keys matters
    // because the row with Ctrl+Z also ends with the text it began with, yet the text changed on
    // the way and signals are due.
    QCOMPARE(changes.isEmpty(), expected == text && keys.size() == 1);
    QVERIFY(memo->isPositionVisible(memo->cursorPosition()));
}

void TestMemo::editsBreakLinesAsAFreshMemoWould_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<Keystrokes>("keys");
    QTest::addColumn<qsizetype>("replaceAt"); // then a screen reader replaces text there, or -1

    const QString names = namesOf(startupBoxes);
    // The space after the first name, at 2. Deleting it makes one name of four characters, 请请请在,
    // which a line may no longer break in the middle.
    const qsizetype endOfFirstName = names.indexOf(u' ');
    QTest::newRow("deleting a space joins two names")
        << names << endOfFirstName << Keystrokes{key(Qt::Key_Delete)} << qsizetype(-1);
    // 40 is 13 * 3 + 1, between the two characters of the fourteenth name, which grows from two
    // characters to five.
    QTest::newRow("a longer name moves to the next line")
        << names << qsizetype(40) << Keystrokes{typed(u"林林林"_s)} << qsizetype(-1);
    // Twelve characters are four names with their spaces, enough for names of the next line to fit
    // further up.
    QTest::newRow("deleting names lets the next line move up")
        << names << qsizetype(0) << Keystrokes(12, key(Qt::Key_Delete)) << qsizetype(-1);
    // Twelve names with their spaces end at 36. The first Backspace takes the space of the
    // twelfth, joining it to the next name, and the second takes its last character.
    QTest::newRow("Backspace at a line's start")
        << names << qsizetype(12 * 3) << Keystrokes{key(Qt::Key_Backspace), key(Qt::Key_Backspace)} << qsizetype(-1);
    // With 600 characters to an entry a name runs over several lines. One character more near its
    // start shifts each later break in the same name, as none of them falls on a space.
    const QString longName = namesOf(filledBoxes(latinAlphabet, 600));
    QTest::newRow("an edit inside a long name moves every piece after it")
        << longName << qsizetype(5) << Keystrokes{typed(u"林"_s), key(Qt::Key_Down), key(Qt::Key_Down)}
        << qsizetype(-1);
    QTest::newRow("line breaks in the middle")
        << names << qsizetype(100) << Keystrokes{key(Qt::Key_Return), key(Qt::Key_Return)} << qsizetype(-1);
    const QString worst = namesOf(filledBoxes(hanAlphabet, boxCapacity));
    // The caret and the view are at the end while the replacement happens at position 1, so the
    // lines change in number or length far above what is shown.
    QTest::newRow("an edit far above the view")
        << worst << worst.size() << Keystrokes{key(Qt::Key_Backspace)} << qsizetype(1);
    QTest::newRow("an edit at the start, then the end")
        << worst << qsizetype(0) << Keystrokes{key(Qt::Key_Delete), key(Qt::Key_End, Qt::ControlModifier)}
        << qsizetype(-1);
    const QString worstLatin = namesOf(filledBoxes(latinAlphabet, boxCapacity));
    QTest::newRow("line breaks and names typed near the top, then the end")
        << worstLatin << qsizetype(70000)
        << Keystrokes{key(Qt::Key_Return), typed(u"林 森"_s), key(Qt::Key_Backspace), key(Qt::Key_Delete),
                      key(Qt::Key_End, Qt::ControlModifier)}
        << qsizetype(-1);
}

// However the lines came to be, they are those of the same text laid out anew.
void TestMemo::editsBreakLinesAsAFreshMemoWould()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, caret);
    QFETCH(Keystrokes, keys);
    QFETCH(qsizetype, replaceAt);

    memo->setPlainText(text);
    focusMemo();
    // A first look at the end measures every line of the text before the edit.
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    // Set only now, as Ctrl+End has just moved it to the end.
    memo->setCursorPosition(caret);
    press(memo, keys);
    // Lines far down may come from an estimated start until the lines above
    // them are measured, between events.
    QTRY_VERIFY(memo->linesExact());
    if (replaceAt >= 0) {
        // Noted before the replacement, to tell afterwards whether the view still shows the same
        // line.
        const qsizetype first = memo->firstVisiblePosition();
        const QString firstLine = memo->visibleLines().first();
        memo->replace(replaceAt, 3, u"林"_s);
        // The view keeps its place in the text.
        QTRY_VERIFY(memo->linesExact());
        // Three characters above the view have given way to one, so the same line now starts two
        // positions earlier in the text.
        QCOMPARE(memo->firstVisiblePosition(), first - 2);
        QCOMPARE(memo->visibleLines().first(), firstLine);
    }

    // A child of the same form, so it shares the screen and the style. It goes out of scope before
    // cleanup() deletes the form, and so is not deleted twice.
    TMemo fresh(form.get());
    fresh.show();
    // Font, size and text all bear on where lines break and must equal the memo's before the lines
    // are compared.
    fresh.setFont(memo->font());
    fresh.setGeometry(memo->geometry());
    fresh.setPlainText(memo->toPlainText());
    // The second memo is asked for the place where the first one's view starts. That it then
    // reports the same position shows that a new layout starts a line there too.
    fresh.setFirstVisiblePosition(memo->firstVisiblePosition());
    QTRY_VERIFY(fresh.linesExact());
    QCOMPARE(fresh.firstVisiblePosition(), memo->firstVisiblePosition());
    QCOMPARE(fresh.visibleLines(), memo->visibleLines());
    // The start of the text is compared as well, since an edit near it may lie far outside the
    // view the memo was left with.
    fresh.setFirstVisiblePosition(0);
    memo->setFirstVisiblePosition(0);
    QCOMPARE(fresh.visibleLines(), memo->visibleLines());
}

void TestMemo::selection_data()
{
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<Keystrokes>("keys");
    QTest::addColumn<QString>("selected");

    const QString names = namesOf(startupBoxes);
    QTest::newRow("Ctrl+A") << qsizetype(10) << Keystrokes{key(Qt::Key_A, Qt::ControlModifier)} << names;
    QTest::newRow("Shift+Right three times")
        << qsizetype(6) << Keystrokes(3, key(Qt::Key_Right, Qt::ShiftModifier)) << names.mid(6, 3);
    // From 6 back to 4: the second character of the second name and its space.
    QTest::newRow("Shift+Left over a selection start")
        << qsizetype(6) << Keystrokes{key(Qt::Key_Left, Qt::ShiftModifier), key(Qt::Key_Left, Qt::ShiftModifier)}
        << names.mid(4, 2);
    // What is selected depends on how many names fit the window, which is not known while the
    // table is made. The empty string asks the test to read it from the memo.
    QTest::newRow("Shift+End stops before the space that ends the line")
        << qsizetype(0) << Keystrokes{key(Qt::Key_End, Qt::ShiftModifier)} << QString();
    QTest::newRow("Shift+Ctrl+Right selects a name and its space")
        << qsizetype(0) << Keystrokes{key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier)} << names.left(3);
    QTest::newRow("Shift+Ctrl+End")
        << qsizetype(240) << Keystrokes{key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier)}
                                    << names.mid(240);
}

void TestMemo::selection()
{
    QFETCH(qsizetype, caret);
    QFETCH(Keystrokes, keys);
    QFETCH(QString, selected);

    startNaming(startupBoxes);
    focusMemo();
    memo->setCursorPosition(caret);
    // Set up after the caret is placed, so that only the keys can account for a change of the
    // selection.
    QSignalSpy selectionChanges(memo, &TMemo::selectionChanged);
    press(memo, keys);
    // visibleLines() keeps the space at the end of a line, where End stops short of it, so one
    // character comes off.
    if (selected.isEmpty()) // the first line as shown, without its last space
        selected = memo->visibleLines().first().chopped(1);
    QCOMPARE(memo->selectedText(), selected);
    QVERIFY(!selectionChanges.isEmpty());
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), selected);
}

void TestMemo::clipboard_data()
{
    QTest::addColumn<QString>("clipboard"); // before the keys
    QTest::addColumn<Keystrokes>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("clipboardAfter");

    const QString names = namesOf(startupBoxes);
    // From the start of the text, where the test puts the caret, this takes three characters: 请请
    // and the space after it.
    const Keystrokes selectFirstName = {key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier)};
    QTest::newRow("Ctrl+X cuts") << QString() << selectFirstName + Keystrokes{key(Qt::Key_X, Qt::ControlModifier)}
                                 << names.mid(3) << names.left(3);
    QTest::newRow("Ctrl+V pastes at the caret") << u"林森 "_s << Keystrokes{key(Qt::Key_V, Qt::ControlModifier)}
                                                << u"林森 "_s + names << u"林森 "_s;
    QTest::newRow("Ctrl+V replaces the selection")
        << u"雨"_s << selectFirstName + Keystrokes{key(Qt::Key_V, Qt::ControlModifier)} << u"雨"_s + names.mid(3)
        << u"雨"_s;
    // Both the pair CR LF and the lone CR turn into one line feed in the memo, so six characters
    // arrive as five. The clipboard keeps the text as it was.
    QTest::newRow("pasted CR LF becomes one line break")
        << u"a\r\nb\rc"_s << Keystrokes{key(Qt::Key_V, Qt::ControlModifier)} << u"a\nb\nc"_s + names << u"a\r\nb\rc"_s;
    QTest::newRow("Ctrl+C leaves the text")
        << QString() << selectFirstName + Keystrokes{key(Qt::Key_C, Qt::ControlModifier)}
                                            << names << names.left(3);
}

void TestMemo::clipboard()
{
    QFETCH(QString, clipboard);
    QFETCH(Keystrokes, keys);
    QFETCH(QString, expected);
    QFETCH(QString, clipboardAfter);

    startNaming(startupBoxes);
    focusMemo();
    memo->setCursorPosition(0);
    // Rows without a text here cut or copy, and so fill the clipboard with their own keys.
    if (!clipboard.isEmpty())
        QGuiApplication::clipboard()->setText(clipboard);
    press(memo, keys);
    QCOMPARE(memo->toPlainText(), expected);
    // Pasting must leave the clipboard as it was; cutting and copying must put the selection
    // there, trailing space included.
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
}

void TestMemo::inputMethod_data()
{
    QTest::addColumn<qsizetype>("selectionLength"); // selected from the caret on
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("replacementStart");
    QTest::addColumn<int>("replacementLength");
    QTest::addColumn<QString>("expected"); // of "请请 请在 ", with the caret after "请请 "

    QTest::newRow("commit") << qsizetype(0) << QString() << u"林森"_s << 0 << 0 << u"请请 林森请在 "_s;
    QTest::newRow("preedit leaves the text") << qsizetype(0) << u"lin"_s << QString() << 0 << 0 << u"请请 请在 "_s;
    // The two characters from 3 to 5 are selected. The committed text takes their place and the
    // space after them stays.
    QTest::newRow("commit replaces the selection")
        << qsizetype(2) << QString() << u"雨"_s << 0 << 0 << u"请请 雨 "_s;
    // The start counts from the caret: 3 - 3 = 0 and a length of 2 name the first two characters,
    // so 木 replaces 请请.
    QTest::newRow("commit replaces what the input method names")
        << qsizetype(0) << QString() << u"木"_s << -3 << 2 << u"木 请在 "_s;
    // In one event the commit enters the text and the preedit is only shown, so sen must be
    // missing from the expected text.
    QTest::newRow("commit and a new preedit")
        << qsizetype(0) << u"sen"_s << u"林"_s << 0 << 0 << u"请请 林请在 "_s;
}

// Sends one input method event as a Chinese input method would, then checks the text, the answers
// to the input method's queries and, where there is a preedit, that ending it leaves the text
// alone.
void TestMemo::inputMethod()
{
    QFETCH(qsizetype, selectionLength);
    QFETCH(QString, preedit);
    QFETCH(QString, commit);
    QFETCH(int, replacementStart);
    QFETCH(int, replacementLength);
    QFETCH(QString, expected);

    memo->setPlainText(u"请请 请在 "_s);
    focusMemo();
    // With a length of 0 this only places the caret at 3.
    memo->setSelection(3, 3 + selectionLength);
    QVERIFY(memo->inputMethodQuery(Qt::ImEnabled).toBool());

    QList<QInputMethodEvent::Attribute> attributes;
    // Puts the caret behind the last character of the preedit. The length of 1 makes it visible; 0
    // would hide it.
    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant());
    QInputMethodEvent event(preedit, attributes);
    event.setCommitString(commit, replacementStart, replacementLength);
    QCoreApplication::sendEvent(memo, &event);

    QCOMPARE(memo->toPlainText(), expected);
    QCOMPARE(memo->preeditText(), preedit);
    // What the input method sees around the caret agrees with the text.
    const QString surrounding = memo->inputMethodQuery(Qt::ImSurroundingText).toString();
    // Counted within the surrounding text, which for this one short paragraph is the whole text.
    // The position can therefore be held against cursorPosition() directly.
    const int cursor = memo->inputMethodQuery(Qt::ImCursorPosition).toInt();
    QCOMPARE(surrounding, expected);
    QCOMPARE(expected.left(cursor), expected.left(memo->cursorPosition()));
    QVERIFY(memo->rect().contains(memo->inputMethodQuery(Qt::ImCursorRectangle).toRect()));

    // The preedit is drawn at the caret, and drawn text goes away with it.
    if (!preedit.isEmpty()) {
        // An event with neither preedit nor commit ends the composition. The caret stood behind
        // the preedit, so once that is gone it must stand further left, with the text unchanged.
        const QRect withPreedit = memo->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QInputMethodEvent end;
        QCoreApplication::sendEvent(memo, &end);
        QCOMPARE(memo->toPlainText(), expected);
        QVERIFY(memo->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < withPreedit.left());
    }
}

// Judges the weight by the pixels as well as by font(): a font could claim to be bold while the
// text is still drawn regular.
void TestMemo::boldFromStartNamingOn()
{
    const QString sample = u"请请 请在 请这"_s;
    // Counts the dark pixels of the whole widget. The frame is counted too, but it is there in
    // both measurements, so the comparison is about the text.
    const auto ink = [this] {
        const QImage image = memo->grab().toImage();
        const QColor base = memo->palette().color(QPalette::Base);
        int dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < qGray(base.rgb()) / 2;
        }
        return dark;
    };
    QVERIFY(!memo->font().bold());
    memo->setPlainText(sample);
    const int regular = ink();
    QVERIFY(regular > 0);

    QTest::mouseClick(form->findChild<TdxButton *>(u"dxButton3"_s), Qt::LeftButton);
    QVERIFY(memo->font().bold());
    // The click has replaced the text by the names, so the sample goes in again: the same
    // characters must be measured in both weights.
    memo->setPlainText(sample);
    // Bold must give over a fifth more: with 1000 dark pixels before, more than 1200. The margin
    // keeps a small difference, such as a caret, from passing for a heavier face.
    QVERIFY2(ink() > regular * 6 / 5, qPrintable(u"%1 dark pixels in bold, %2 regular"_s.arg(ink()).arg(regular)));

    // What the user types later has the same face.
    focusMemo();
    QTest::keyClicks(memo, u"more"_s);
    QVERIFY(memo->font().bold());
}

void TestMemo::tab_data()
{
    QTest::addColumn<bool>("changesFocus");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("focusedAfter");
    QTest::addColumn<QString>("textAfter");

    // The focus must go to the named control and the text must stay as it was: a Tab that moved on
    // and also typed would fail.
    QTest::newRow("Tab leaves for the next control") << true << Qt::Key_Tab << u"dxButton2"_s << u"请请 "_s;
    QTest::newRow("Shift+Tab leaves for the one before") << true << Qt::Key_Backtab << u"dxButton3"_s << u"请请 "_s;
    QTest::newRow("Tab types a tab where it may") << false << Qt::Key_Tab << u"na"_s << u"\t请请 "_s;
}

void TestMemo::tab()
{
    QFETCH(bool, changesFocus);
    QFETCH(Qt::Key, key);
    QFETCH(QString, focusedAfter);
    QFETCH(QString, textAfter);

    // Checks the setting the form gives the memo before the row puts its own in place.
    QVERIFY(memo->tabChangesFocus());
    memo->setTabChangesFocus(changesFocus);
    memo->setPlainText(u"请请 "_s);
    focusMemo();
    // Shift+Tab reaches a widget as Qt::Key_Backtab with the Shift modifier still set, so both are
    // sent.
    QTest::keyClick(memo, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), focusedAfter);
    QCOMPARE(memo->toPlainText(), textAfter);
}

namespace {

// Where the view ends up, besides a number of lines up (-) or down (+).
enum View { AtTheEnd = 1000, AtTheStart, NextPage, PageBefore };

} // namespace

void TestMemo::viewFollowsTheCaret_data()
{
    QTest::addColumn<Keystrokes>("before"); // pressed before the view is noted
    QTest::addColumn<Keystrokes>("keys");
    QTest::addColumn<Qt::Key>("stepKey"); // then pressed once per line in view
    QTest::addColumn<int>("view");

    const Keystrokes toTheEnd{key(Qt::Key_End, Qt::ControlModifier)};
    const Keystrokes none;
    QTest::newRow("Ctrl+End shows the end") << none << toTheEnd << Qt::Key_unknown << int(AtTheEnd);
    QTest::newRow("Ctrl+Home shows the start again")
        << toTheEnd << Keystrokes{key(Qt::Key_Home, Qt::ControlModifier)} << Qt::Key_unknown << int(AtTheStart);
    QTest::newRow("PageDown shows the next page") << none << Keystrokes{key(Qt::Key_PageDown)} << Qt::Key_unknown
                                                  << int(NextPage);
    QTest::newRow("PageUp shows the page before")
        << Keystrokes(3, key(Qt::Key_PageDown)) << Keystrokes{key(Qt::Key_PageUp)} << Qt::Key_unknown
        << int(PageBefore);
    // The key is pressed as often as there are lines in view. With ten lines, nine presses take
    // the caret from the first to the last and the tenth moves the view on by one.
    QTest::newRow("Down from the last line in view") << none << none << Qt::Key_Down << 1;
    // Starts with the caret on the last line, so the last of the presses goes past the first line
    // and the view moves up by one.
    QTest::newRow("Up from the first line in view") << toTheEnd << none << Qt::Key_Up << -1;
    QTest::newRow("typing at the end stays in view") << toTheEnd << Keystrokes{typed(u"林"_s)} << Qt::Key_unknown
                                                     << int(AtTheEnd);
}

// Compares the view before and after the keys. The positions of its first and last character tell
// whole pages and the ends of the text; the lines themselves tell a shift by a few.
void TestMemo::viewFollowsTheCaret()
{
    QFETCH(Keystrokes, before);
    QFETCH(Keystrokes, keys);
    QFETCH(Qt::Key, stepKey);
    QFETCH(int, view);

    memo->setPlainText(namesOf(filledBoxes(hanAlphabet, boxCapacity)));
    focusMemo();
    press(memo, before);
    const QStringList linesBefore = memo->visibleLines();
    const qsizetype firstBefore = memo->firstVisiblePosition();
    press(memo, keys);
    // The number of lines depends on the window, so it is asked for here and not written in the
    // table.
    if (stepKey != Qt::Key_unknown)
        press(memo, Keystrokes(memo->visibleLineCount(), key(stepKey)));

    QVERIFY(memo->isPositionVisible(memo->cursorPosition()));
    const QStringList lines = memo->visibleLines();
    const qsizetype first = memo->firstVisiblePosition();
    const qsizetype shown = lines.join(QString()).size();
    switch (view) {
    case AtTheEnd:
        QVERIFY(first > 0);
        // The last line shown must end where the text ends, with nothing left below.
        QCOMPARE(first + shown, memo->toPlainText().size());
        break;
    case AtTheStart:
        QCOMPARE(first, 0);
        break;
    case NextPage:
        // The new page starts with the character after the last one shown before, so no line is
        // skipped and none is shown twice.
        QCOMPARE(first, firstBefore + linesBefore.join(QString()).size());
        break;
    case PageBefore:
        // The page before ends where the old view began.
        QCOMPARE(first + shown, firstBefore);
        break;
    default:
        // With a view of 1, the new lines without the last equal the old ones without the first.
        // With -1 it is the other way round: the new ones without the first equal the old ones
        // without the last.
        if (view > 0)
            QCOMPARE(lines.mid(0, lines.size() - view), linesBefore.mid(view));
        else
            QCOMPARE(lines.mid(-view), linesBefore.mid(0, linesBefore.size() + view));
    }
    // The line with the caret has been drawn.
    const QRect caretLine = memo->cursorRect().adjusted(-40, 0, 40, 0) & memo->contentsRect();
    const QImage image = memo->grab(caretLine).toImage();
    bool inked = false;
    for (int x = 0; x < image.width() && !inked; ++x)
        inked = qGray(image.pixel(x, image.height() / 2)) < 128;
    QVERIFY(inked);
}

void TestMemo::wheelScrollsTheViewOnly()
{
    memo->setPlainText(namesOf(filledBoxes(hanAlphabet, 200)));
    const QStringList before = memo->visibleLines();
    const qsizetype caret = memo->cursorPosition();
    const QPoint at = memo->rect().center();
    // A turn of -120 is one notch towards the user, which scrolls down by wheelScrollLines()
    // lines. If that is 3, the line that was fourth must now be first.
    QWheelEvent down(at, memo->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(memo, &down);
    const int lines = QApplication::wheelScrollLines();
    QCOMPARE(memo->visibleLines().mid(0, before.size() - lines), before.mid(lines));
    QCOMPARE(memo->cursorPosition(), caret);

    QWheelEvent up(at, memo->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(memo, &up);
    QCOMPARE(memo->visibleLines(), before);
    // At the top already, another notch up must change nothing.
    QCoreApplication::sendEvent(memo, &up);
    QCOMPARE(memo->firstVisiblePosition(), 0);
}

void TestMemo::dragsHeldAtAnEdgeScroll_data()
{
    QTest::addColumn<bool>("atTheTop");

    QTest::newRow("at the bottom edge, down") << false;
    QTest::newRow("at the top edge, up") << true;
}

// Text dragged in can be dropped on lines out of view.
void TestMemo::dragsHeldAtAnEdgeScroll()
{
    QFETCH(bool, atTheTop);

    memo->setPlainText(namesOf(filledBoxes(hanAlphabet, 200)));
    // Scrolling up needs lines above, so the view starts at the end.
    if (atTheTop)
        memo->setFirstVisiblePosition(memo->toPlainText().size());
    const qsizetype first = memo->firstVisiblePosition();
    const QRect area = memo->contentsRect();
    // Six units inside the text area, close enough to its edge to make the view scroll.
    const QPoint edge(area.center().x(), atTheTop ? area.top() + 6 : area.bottom() - 6);
    QMimeData data;
    data.setText(u"雨"_s);
    QDragEnterEvent enter(edge, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(memo, &enter);
    QVERIFY(enter.isAccepted());
    // No further drag event is sent: the view has to scroll while the pointer rests, and
    // QTRY_VERIFY runs the event loop that lets it.
    QTRY_VERIFY(atTheTop ? memo->firstVisiblePosition() < first : memo->firstVisiblePosition() > first);

    // Asked for only after the scrolling, since another character is under the pointer now. No
    // event loop runs between here and the drop, so the view cannot move on in between.
    const qsizetype target = memo->positionAt(edge);
    QDropEvent drop(edge, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(memo, &drop);
    QCOMPARE(memo->toPlainText().mid(target, 1), u"雨"_s);
}

// The memo tells of a change of its text and of its selection when
// QPlainTextEdit tells of one, given the same text, selection and input, and
// of its caret when the caret has moved. (QPlainTextEdit moves its own caret
// to select what Ctrl+Backspace and Ctrl+Delete take: it tells of no move
// after Ctrl+Backspace, where the caret moves, and of one after Ctrl+Delete,
// where it stays.) The accessibility events are sent with these signals, in
// the same place.
void TestMemo::signalsAsInQPlainTextEdit_data()
{
    QTest::addColumn<qsizetype>("anchor");
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<Keystrokes>("keys");
    QTest::addColumn<QList<qsizetype>>("selection"); // set after the keys: anchor, caret

    const QList<qsizetype> none;
    QTest::newRow("setSelection(p, p) collapsing a selection at its caret")
        << qsizetype(0) << qsizetype(2) << Keystrokes() << QList<qsizetype>{2, 2};
    QTest::newRow("setSelection(p, p) collapsing a selection at its anchor")
        << qsizetype(2) << qsizetype(5) << Keystrokes() << QList<qsizetype>{2, 2};
    QTest::newRow("setSelection of the selection there is")
        << qsizetype(0) << qsizetype(2) << Keystrokes() << QList<qsizetype>{0, 2};
    QTest::newRow("setSelection turning the selection round")
        << qsizetype(0) << qsizetype(2) << Keystrokes() << QList<qsizetype>{2, 0};
    QTest::newRow("Backspace with nothing selected")
        << qsizetype(5) << qsizetype(5) << Keystrokes{key(Qt::Key_Backspace)} << none;
    QTest::newRow("Delete with nothing selected")
        << qsizetype(5) << qsizetype(5) << Keystrokes{key(Qt::Key_Delete)} << none;
    QTest::newRow("Ctrl+Backspace with nothing selected")
        << qsizetype(5) << qsizetype(5) << Keystrokes{key(Qt::Key_Backspace, Qt::ControlModifier)} << none;
    // Caret 4 is inside the second name, unlike in the row above, where the caret stands at the
    // end of its letters.
    QTest::newRow("Ctrl+Delete with nothing selected")
        << qsizetype(4) << qsizetype(4) << Keystrokes{key(Qt::Key_Delete, Qt::ControlModifier)} << none;
    QTest::newRow("Backspace at the start") << qsizetype(0) << qsizetype(0) << Keystrokes{key(Qt::Key_Backspace)}
                                            << none;
    QTest::newRow("Delete with a selection") << qsizetype(1) << qsizetype(4) << Keystrokes{key(Qt::Key_Delete)}
                                             << none;
    QTest::newRow("typing with nothing selected") << qsizetype(3) << qsizetype(3) << Keystrokes{key(Qt::Key_A)}
                                                  << none;
    QTest::newRow("typing over a selection") << qsizetype(3) << qsizetype(5) << Keystrokes{key(Qt::Key_A)}
                                             << none;
    QTest::newRow("Right over a selection") << qsizetype(3) << qsizetype(5) << Keystrokes{key(Qt::Key_Right)}
                                            << none;
    QTest::newRow("Shift+Right") << qsizetype(3) << qsizetype(3) << Keystrokes{key(Qt::Key_Right, Qt::ShiftModifier)}
                                 << none;
    // The text has three names of three characters with their spaces, so 9 is its end and the key
    // has nowhere to go.
    QTest::newRow("Right at the end") << qsizetype(9) << qsizetype(9) << Keystrokes{key(Qt::Key_Right)} << none;
}

void TestMemo::signalsAsInQPlainTextEdit()
{
    QFETCH(qsizetype, anchor);
    QFETCH(qsizetype, caret);
    QFETCH(Keystrokes, keys);
    QFETCH(QList<qsizetype>, selection);

    const QString text = u"请请 请在 请这 "_s;
    QPlainTextEdit reference;
    reference.setPlainText(text);
    // The first call sets anchor and caret to from, the second moves only the caret. Giving the
    // two the other way round therefore turns the selection round, as setSelection() does in the
    // memo.
    const auto selectInReference = [&reference](qsizetype from, qsizetype to) {
        QTextCursor cursor(reference.document());
        cursor.setPosition(int(from));
        cursor.setPosition(int(to), QTextCursor::KeepAnchor);
        reference.setTextCursor(cursor);
    };
    selectInReference(anchor, caret);
    memo->setPlainText(text);
    memo->setSelection(anchor, caret);
    focusMemo();

    // Both widgets hold their text and selection by now, so the spies count only what the keys or
    // the new selection cause.
    const QSignalSpy textChanges(memo, &TMemo::textChanged);
    const QSignalSpy caretMoves(memo, &TMemo::cursorPositionChanged);
    const QSignalSpy selectionChanges(memo, &TMemo::selectionChanged);
    const QSignalSpy referenceTextChanges(&reference, &QPlainTextEdit::textChanged);
    const QSignalSpy referenceSelectionChanges(&reference, &QPlainTextEdit::selectionChanged);
    press(memo, keys);
    press(&reference, keys);
    if (!selection.isEmpty()) {
        memo->setSelection(selection.at(0), selection.at(1));
        selectInReference(selection.at(0), selection.at(1));
    }
    QCOMPARE(memo->toPlainText(), reference.toPlainText());
    QCOMPARE(memo->cursorPosition(), qsizetype(reference.textCursor().position()));
    // Only whether a signal came is compared, not how often: one edit may be told of in several
    // steps.
    QCOMPARE(textChanges.isEmpty(), referenceTextChanges.isEmpty());
    QCOMPARE(selectionChanges.isEmpty(), referenceSelectionChanges.isEmpty());
    // Held against where the caret began and not against the reference. Turning 0 to 2 into 2 to 0
    // moves the caret from 2 to 0 and must be told; setting 0 to 2 again must not.
    QCOMPARE(caretMoves.isEmpty(), memo->cursorPosition() == caret);
}

void TestMemo::screenReadersFindTheCharacterAtAPoint_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Latin") << u"linsenzai qingzai"_s;
    QTest::newRow("Han") << u"请在这九个框中输入"_s;
    QTest::newRow("Arabic letters") << u"بتثجحخدذرزسشصضطظ"_s;
    // Long enough to wrap, so the vertical position has to pick the right line as well.
    QTest::newRow("Arabic words over two lines")
        << u"بتثجحخ دذرزسش صضطظعغ فقكلمن هوي بتثجح خدذرز سشصض طظعغف قكلمنه وي"_s;
}

// The character drawn at the centre of its own box, whichever way its
// script runs.
void TestMemo::screenReadersFindTheCharacterAtAPoint()
{
    // Goes from an offset to its box and from the centre of the box back to an offset, which must
    // be the same. In the Arabic rows offset 0 is at the right, so counting from the left edge
    // would fail.
    QFETCH(QString, text);
    memo->setPlainText(text);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(memo);
    QVERIFY(accessible);
    QAccessibleTextInterface *textInterface = accessible->textInterface();
    QVERIFY(textInterface);
    for (int offset = 0; offset < int(text.size()); ++offset) {
        if (text.at(offset).isSpace())
            continue;
        const QRect box = memo->characterRect(offset);
        QVERIFY(!box.isEmpty());
        // characterRect() is in the memo's coordinates and offsetAtPoint() takes a point on the
        // screen, hence the mapping.
        QCOMPARE(textInterface->offsetAtPoint(memo->mapToGlobal(box.center())), offset);
    }
}

void TestMemo::lineSeparatorEndsALineNotItsParagraph_data()
{
    QTest::addColumn<qsizetype>("clicked");
    QTest::addColumn<qsizetype>("paragraphStart");
    QTest::addColumn<qsizetype>("paragraphEnd"); // past its line break
    // In the test's text the separator is at 5 and the line break at 11. The first paragraph thus
    // spans 0 to 12, with the separator inside it and its line break at the end.
    QTest::newRow("before the separator") << qsizetype(1) << qsizetype(0) << qsizetype(12);
    QTest::newRow("after the separator") << qsizetype(7) << qsizetype(0) << qsizetype(12);
    // The last paragraph has no line break after it, so it ends with the text, at 16.
    QTest::newRow("in the next paragraph") << qsizetype(13) << qsizetype(12) << qsizetype(16);
}

// A line separator that start naming brings from a box ends its line, and
// its paragraph goes on past it, as in Qt's plain text widget: a triple
// click and a screen reader's paragraph span it.
void TestMemo::lineSeparatorEndsALineNotItsParagraph()
{
    QFETCH(qsizetype, clicked);
    QFETCH(qsizetype, paragraphStart);
    QFETCH(qsizetype, paragraphEnd);
    const QString text = u"林森 请在\u2028雨木 山水\nשלום"_s;
    memo->setPlainText(text);
    // The character at 7 is on a line that starts at 6, right after the separator: the separator
    // did end a line, though not the paragraph.
    QCOMPARE(memo->visualLineAt(7).start, 6);
    QPlainTextEdit reference(form.get());
    reference.setGeometry(memo->geometry());
    reference.show();
    reference.setPlainText(text);
    QTextCursor at(reference.document());
    at.setPosition(int(clicked));
    // A double click followed at once by one more click on the same point makes the third press of
    // a triple click.
    const auto tripleClick = [](QWidget *widget, const QPoint &point) {
        QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
        QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    };
    // A QPlainTextEdit takes the mouse in its viewport, and cursorRect() is in that widget's
    // coordinates. The points clicked in the two widgets need not match exactly, as long as both
    // lie in the same paragraph.
    tripleClick(reference.viewport(), reference.cursorRect(at).center() + QPoint(2, 0));
    tripleClick(memo, memo->characterRect(clicked).center());
    QCOMPARE(std::pair(memo->selectionStart(), memo->selectionEnd()), std::pair(paragraphStart, paragraphEnd));
    const QTextCursor qtSelection = reference.textCursor();
    // The written positions alone could be mistaken about Qt's behaviour, so the selection is held
    // against the reference as well.
    QCOMPARE(std::pair(memo->selectionStart(), memo->selectionEnd()),
             std::pair(qsizetype(qtSelection.selectionStart()), qsizetype(qtSelection.selectionEnd())));

    QAccessibleTextInterface *ours = QAccessible::queryAccessibleInterface(memo)->textInterface();
    QAccessibleTextInterface *qts = QAccessible::queryAccessibleInterface(&reference)->textInterface();
    QVERIFY(ours && qts);
    int ourStart = 0, ourEnd = 0, qtStart = 0, qtEnd = 0;
    // The start and end of the paragraph come back through the pointers. The text returned is not
    // needed, as both widgets hold the same one.
    ours->textAtOffset(int(clicked), QAccessible::ParagraphBoundary, &ourStart, &ourEnd);
    qts->textAtOffset(int(clicked), QAccessible::ParagraphBoundary, &qtStart, &qtEnd);
    QCOMPARE(std::pair(ourStart, ourEnd), std::pair(qtStart, qtEnd));
}

void TestMemo::screenReadersReadAndEdit()
{
    startNaming(startupBoxes);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(memo);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(accessible->text(QAccessible::Name), u"名称列表"_s);
    QCOMPARE(accessible->text(QAccessible::Value), memo->toPlainText());
    QVERIFY(accessible->state().multiLine);

    QAccessibleTextInterface *text = accessible->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), int(memo->toPlainText().size()));
    QCOMPARE(text->text(0, 6), u"请请 请在 "_s);
    text->setCursorPosition(3);
    QCOMPARE(memo->cursorPosition(), 3);
    // The first argument is the number of the selection, and the memo is asked about its one,
    // number 0. From 3 to 5 are the letters of the second name.
    text->setSelection(0, 3, 5);
    QCOMPARE(memo->selectedText(), u"请在"_s);
    // A screen reader gets rectangles in screen coordinates, so the memo's own area is mapped to
    // the screen first.
    QVERIFY(text->characterRect(3).intersects(QRect(memo->mapToGlobal(QPoint()), memo->size())));
    const QRect fourth = memo->characterRect(4);
    // Two units in from the left edge, so the point is on the character and not on the border with
    // the one before.
    QCOMPARE(text->offsetAtPoint(memo->mapToGlobal(QPoint(fourth.left() + 2, fourth.center().y()))), 4);

    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    QVERIFY(editable);
    // The end is not included: 0 to 2 covers the letters of the first name and leaves its space in
    // place.
    editable->replaceText(0, 2, u"林森"_s);
    QVERIFY(memo->toPlainText().startsWith(u"林森 请在 "_s));
}

void TestMemo::advancesAgreeWithQtsLayout_data()
{
    QTest::addColumn<QString>("text");

    QString ideographs; // the whole unified block, with those the face lacks
    // Every seventh code point is taken, 2999 in all. The last is U+9FFA, and the step after it,
    // to U+A001, still fits char16_t, so the loop ends.
    for (char16_t c = 0x4e00; c <= 0x9fff; c += 7)
        ideographs += QChar(c);
    QTest::newRow("ideographs across the block") << ideographs;
    // Ideographs that the main face lacks come from the tables of the face
    // Qt falls back to, once the main face's table has proved right.
    const QRawFont hanFace = QRawFont::fromFont(QFont(u"宋体"_s), QFontDatabase::SimplifiedChinese);
    QString lacking;
    for (const QChar c : std::as_const(ideographs)) {
        if (!hanFace.supportsCharacter(c))
            lacking += c;
    }
    QTest::newRow("ideographs the main face lacks") << ideographs.left(200) + lacking;
    QTest::newRow("Latin letters, digits and punctuation")
        << u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,;:!?()[]{}'\"-+=/*&%$#@~"_s;
    QTest::newRow("full-width forms and CJK punctuation")
        << u"，。、；：？！（）《》“”ＡＢＣ１２３　"_s;
    // Each of these takes two UTF-16 units, so the length that at() reports is put to use.
    QTest::newRow("ideographs outside the BMP") << u"𠀀𠀁𠀂𠀃𠀄𠀅𪚥𫝀"_s;
    QTest::newRow("after many distinct characters, the names") << ideographs + latinAlphabet + u" 请在这"_s;
}

// Lines are broken by the advances the memo measures and drawn by Qt's text
// layout: the two must agree, character by character, and a character's
// advance is the same whatever was measured before it.
void TestMemo::advancesAgreeWithQtsLayout()
{
    QFETCH(QString, text);

    QFont font = memo->font();
    font.setBold(true);
    // Kerning would make the place of a character depend on the one before it, and a sum of single
    // advances could not match the layout.
    font.setKerning(false);
    CharacterAdvances advances(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e7);
    layout.endLayout();

    qreal x = 0;
    // The step is the length reported for the character, so a surrogate pair is passed over whole.
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 1;
        const qreal advance = advances.at(text.constData(), i, text.size(), &length);
        i += length;
        // What depends on its neighbours is measured by Qt's layout.
        x = advance == CharacterAdvances::contextual ? line.cursorToX(int(i)) : x + advance;
        // The sum is compared, not the single advance, so small errors add up: 0.00001 too much
        // for each of 2999 characters makes about 0.03 and fails. A contextual character takes its
        // place from the layout, and the sum goes on from there.
        QVERIFY2(qAbs(x - line.cursorToX(int(i))) < 0.02,
                 qPrintable(u"after U+%1: %2, Qt says %3"_s.arg(text.mid(i - length, length).toUcs4().value(0), 4, 16)
                                .arg(x)
                                .arg(line.cursorToX(int(i)))));
    }
    // The same characters measured last to first, by a fresh memo.
    CharacterAdvances backwards(font);
    std::vector<std::pair<qsizetype, qreal>> lastFirst;
    for (qsizetype i = text.size(); i > 0;) {
        // Steps back over a whole character: two units when the one before i is a low surrogate,
        // otherwise one. Two pairs in a row are thus visited at 2 and then at 0.
        const qsizetype at = i >= 2 && text.at(i - 1).isLowSurrogate() ? i - 2 : i - 1;
        qsizetype length = 1;
        lastFirst.push_back({at, backwards.at(text.constData(), at, text.size(), &length)});
        i = at;
    }
    for (const auto &[at, advance] : lastFirst) {
        qsizetype length = 1;
        // Asked of the object that has been through the whole text already, while the other one
        // met the characters in reverse.
        const qreal first = advances.at(text.constData(), at, text.size(), &length);
        // A contextual answer says that the width depends on the neighbours and is no width
        // itself, so only real advances are compared.
        if (first != CharacterAdvances::contextual && advance != CharacterAdvances::contextual)
            QCOMPARE(advance, first);
    }
}

// Sends a preedit with the caret behind its last character and nothing committed, so the text of
// the memo stays as it is.
void TestMemo::sendPreedit(const QString &preedit)
{
    const QList<QInputMethodEvent::Attribute> attributes{
        {QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant()}};
    QInputMethodEvent event(preedit, attributes);
    QCoreApplication::sendEvent(memo, &event);
}

void TestMemo::caretStaysInView_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("caret"); // -1: the end of the first line's last name
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("preedit");

    // Spaces at a line's end do not wrap, so this many carry the natural place of the caret far
    // past the edge.
    const QString spaces(300, u' ');
    QTest::newRow("End where spaces pass the right edge")
        << u"请请"_s + spaces + u"请在"_s << qsizetype(0) << Qt::Key_End << QString();
    QTest::newRow("End where spaces pass the left edge")
        << hebrew + spaces + hebrew << qsizetype(0) << Qt::Key_End << QString();
    QTest::newRow("preedit after the last name of a full line")
        << namesOf(startupBoxes) << qsizetype(-1) << Qt::Key_unknown << u"zhongwenshurufa"_s;
    QTest::newRow("preedit after the last space of a full line")
        << namesOf(startupBoxes) << qsizetype(-2) << Qt::Key_unknown << u"zhongwenshurufa"_s;
}

// The caret, and the preedit it stands in, are inside the text area.
void TestMemo::caretStaysInView()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, caret);
    QFETCH(Qt::Key, key);
    QFETCH(QString, preedit);

    memo->setPlainText(text);
    focusMemo();
    // Counts back from the end of the first line, whose length depends on the window: with 36
    // characters and -1 the caret is at 35, before the space that ends the line.
    if (caret < 0)
        caret = memo->visibleLines().first().size() + caret;
    memo->setCursorPosition(caret);
    if (key != Qt::Key_unknown)
        QTest::keyClick(memo, key);
    if (!preedit.isEmpty())
        sendPreedit(preedit);
    const QRect area = memo->contentsRect();
    // Taken after the preedit is in place, so the rectangle is that of the caret behind it, which
    // a long preedit could push past the edge.
    const QRect cursor = memo->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY2(area.contains(cursor), qPrintable(u"the caret at %1,%2 lies outside %3..%4"_s.arg(cursor.x())
                                                   .arg(cursor.y())
                                                   .arg(area.left())
                                                   .arg(area.right())));
    // What the input method is told and what the memo repaints must be the same caret.
    QCOMPARE(memo->cursorRect(), cursor);
    QVERIFY(memo->isPositionVisible(memo->cursorPosition()));
}

void TestMemo::caretRepaintCoversTheCaret_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("caret");

    QTest::newRow("Chinese") << u"请请 请在 "_s << qsizetype(3);
    QTest::newRow("Hebrew") << hebrew << qsizetype(4);
    QTest::newRow("Arabic") << u"مرحبا بالعالم"_s << qsizetype(5);
    // 13 + 2 = 15 is between a and b, inside the Latin run of a right-to-left paragraph.
    QTest::newRow("Latin after Hebrew") << hebrew + u" abc"_s << qsizetype(hebrew.size() + 2);
    QTest::newRow("the end of a Hebrew paragraph") << hebrew << hebrew.size();
}

// What the caret paints lies within the rectangle that its blink repaints,
// so that nothing of it stays behind.
void TestMemo::caretRepaintCoversTheCaret()
{
    // Takes one picture with the focus and one without. The text and the size are the same, so the
    // pixels that differ in the text area are those the caret painted.
    QFETCH(QString, text);
    QFETCH(qsizetype, caret);

    memo->setPlainText(text);
    focusMemo();
    memo->setCursorPosition(caret);
    const QImage withCaret = memo->grab().toImage();
    const QRect blink = inGrab(memo->cursorRect(), withCaret);
    memo->clearFocus();
    const QImage without = memo->grab().toImage();
    QCOMPARE(withCaret.size(), without.size());
    int changed = 0;
    // Only the text area is compared, because a style may draw the frame differently when the
    // focus leaves.
    const QRect area = inGrab(memo->contentsRect(), withCaret);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (withCaret.pixel(x, y) == without.pixel(x, y))
                continue;
            ++changed;
            QVERIFY2(blink.contains(x, y), qPrintable(u"the caret painted %1,%2 outside %3,%4 %5x%6"_s.arg(x)
                                                          .arg(y)
                                                          .arg(blink.x())
                                                          .arg(blink.y())
                                                          .arg(blink.width())
                                                          .arg(blink.height())));
        }
    }
    // Without this the test would pass if no caret had been painted at all.
    QVERIFY(changed > 0);
}

void TestMemo::paragraphStartsAtItsOwnSide_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("atTheRight");

    QTest::newRow("Hebrew first") << u"שלום world"_s << true;
    QTest::newRow("Arabic first") << u"مرحبا"_s << true;
    QTest::newRow("Latin first") << u"world שלום"_s << false;
    QTest::newRow("Chinese") << u"请请 请在"_s << false;
}

// A paragraph whose first strong character is right to left starts at the
// right edge.
void TestMemo::paragraphStartsAtItsOwnSide()
{
    QFETCH(QString, text);
    QFETCH(bool, atTheRight);

    memo->setPlainText(text);
    const QImage image = memo->grab().toImage();
    const QRect area = inGrab(memo->contentsRect(), image);
    // 12 units, or 15 pixels at a ratio of 1.25: how far the text may stand from the edge it
    // starts at.
    const int margin = qRound(12 * image.devicePixelRatio());
    const auto [first, last] = inkedColumns(image, area, memo->palette().color(QPalette::Base).rgb());
    QVERIFY(first >= 0);
    // Two things are asked for: the ink ends near the right edge and begins past the middle. The
    // second shows that the short text stands at that side and does not spread over the line.
    if (atTheRight)
        QVERIFY2(first > area.center().x() && last > area.right() - margin, qPrintable(u"ink %1..%2"_s.arg(first).arg(last)));
    else
        QVERIFY2(last < area.center().x() && first < area.left() + margin, qPrintable(u"ink %1..%2"_s.arg(first).arg(last)));
}

void TestMemo::leftAndRightMoveAsInQtsTextWidgets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<Keystrokes>("keys");

    const Keystroke left = key(Qt::Key_Left);
    const Keystroke right = key(Qt::Key_Right);
    const Keystroke shiftLeft = key(Qt::Key_Left, Qt::ShiftModifier);
    const Keystroke shiftRight = key(Qt::Key_Right, Qt::ShiftModifier);
    QTest::newRow("Hebrew: Left") << hebrew << qsizetype(2) << Keystrokes{left};
    QTest::newRow("Hebrew: Right") << hebrew << qsizetype(2) << Keystrokes{right};
    QTest::newRow("Hebrew: Left at the end") << hebrew << hebrew.size() << Keystrokes{left};
    QTest::newRow("Hebrew: Right at the start") << hebrew << qsizetype(0) << Keystrokes{right};
    QTest::newRow("Hebrew: Shift+Left twice") << hebrew << qsizetype(2) << Keystrokes{shiftLeft, shiftLeft};
    // A key without Shift gives up the selection made by the one before. Where the caret then
    // lands differs between the two directions, so both are tried.
    QTest::newRow("Hebrew: Left over a selection") << hebrew << qsizetype(2) << Keystrokes{shiftRight, left};
    QTest::newRow("Hebrew: Right over a selection") << hebrew << qsizetype(2) << Keystrokes{shiftLeft, right};
    // The position is 13 + 2 = 15, between a and b, past the line break at 13. Left must follow
    // the direction of this paragraph, not that of the Hebrew one above.
    QTest::newRow("Latin after a Hebrew paragraph") << hebrew + u"\nabc"_s << hebrew.size() + 2 << Keystrokes{left};
    QTest::newRow("Latin: Left") << u"abc"_s << qsizetype(2) << Keystrokes{left};
    // Caret 4 is inside the Hebrew word, after its first letter, while the paragraph runs left to
    // right.
    QTest::newRow("Hebrew after Latin: Left") << u"ab שלום"_s << qsizetype(4) << Keystrokes{left};
}

// The caret and the selection end where they end in a QPlainTextEdit with the
// same text and keys.
void TestMemo::leftAndRightMoveAsInQtsTextWidgets()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, caret);
    QFETCH(Keystrokes, keys);

    // Font and geometry are the memo's and both share a window, so a difference in the caret can
    // only come from how the keys are handled.
    QPlainTextEdit reference(form.get());
    reference.setFont(memo->font());
    reference.setGeometry(memo->geometry());
    reference.setPlainText(text);
    reference.show();
    QTextCursor cursor = reference.textCursor();
    cursor.setPosition(int(caret));
    reference.setTextCursor(cursor);

    memo->setPlainText(text);
    focusMemo();
    memo->setCursorPosition(caret);
    press(memo, keys);
    press(&reference, keys);
    const QTextCursor expected = reference.textCursor();
    QCOMPARE(memo->cursorPosition(), qsizetype(expected.position()));
    // Start and end are compared besides the caret: with equal carets, one widget could still hold
    // a selection that the other has given up.
    QCOMPARE(memo->selectionStart(), qsizetype(expected.selectionStart()));
    QCOMPARE(memo->selectionEnd(), qsizetype(expected.selectionEnd()));
}

QTEST_MAIN(TestMemo)
#include "tst_memo.moc"
