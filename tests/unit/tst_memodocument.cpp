/*
 * Drives MemoDocument, the memo's text with its caret, selection and undo history, without any
 * window. Edits are wrapped as Command values, so a data row can hold one command or a whole
 * Script, which the tests apply to a new document made by documentWith. The tests then read back
 * the text, the caret and anchor, whether undo and redo are available, and the Change an edit
 * returns. Positions are counted in UTF-16 units, so a character outside the BMP takes two.
 */
#include "text/MemoDocument.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Change = MemoDocument::Change;
using Command = std::function<Change(MemoDocument &)>;
using Script = QList<Command>;

// The commands as the memo's keys and mouse give them.
Command typing(const QString &text)
{
    // The text is captured by value because the command is stored in a data row and runs long
    // after this function's argument has gone. It goes through type(), whose edits can join into
    // one undo step.
    return [text](MemoDocument &document) { return document.type(text); };
}

Command pasting(const QString &text)
{
    // Uses insert() rather than type(): it takes a text in one go and turns the line breaks of
    // other systems into the memo's own.
    return [text](MemoDocument &document) { return document.insert(text); };
}

Command caretTo(qsizetype position)
{
    return [position](MemoDocument &document) { return document.moveCaret(position, MemoDocument::Selecting::Move); };
}

Command selecting(qsizetype anchor, qsizetype position)
{
    // The anchor comes first and the caret second, so an anchor greater than the position makes a
    // selection that runs backwards.
    return [anchor, position](MemoDocument &document) { return document.select(anchor, position); };
}

const Command backspace = [](MemoDocument &document) { return document.deletePreviousCharacter(); };
const Command del = [](MemoDocument &document) { return document.deleteNextCharacter(); };
const Command ctrlBackspace = [](MemoDocument &document) { return document.deletePreviousWord(); };
const Command ctrlDelete = [](MemoDocument &document) { return document.deleteNextWord(); };
const Command undo = [](MemoDocument &document) { return document.undo(); };
const Command redo = [](MemoDocument &document) { return document.redo(); };

// A document holding text, with the selection from anchor to caret.
MemoDocument documentWith(const QString &text, qsizetype anchor, qsizetype caret)
{
    MemoDocument document;
    // The text has to be there before the selection, whose positions refer to it. Neither call may
    // leave anything to undo, which undoSteps checks before it runs its script.
    document.setText(text);
    document.select(anchor, caret);
    return document;
}

void run(MemoDocument &document, const Script &script)
{
    // The Change each command returns is dropped here; changesReported looks at it for single
    // commands.
    for (const Command &command : script)
        command(document);
}

using Positions = QList<qsizetype>;

} // namespace

class TestMemoDocument : public QObject
{
    Q_OBJECT

private slots:
    void undoSteps_data();
    void undoSteps();
    void historyKeepsTheLastSteps();
    void redoBringsBack_data();
    void redoBringsBack();
    void deletes_data();
    void deletes();
    void dropsAndMoves_data();
    void dropsAndMoves();
    void replaceKeepsCaretAnchorAndView_data();
    void replaceKeepsCaretAnchorAndView();
    void changesReported_data();
    void changesReported();
};

// Which edits make one undo step, and where the caret stands after each undo
// (after what came back, as in Qt's text widgets).
void TestMemoDocument::undoSteps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<Script>("script");
    // This list and the next run in parallel, one element for each undo, and must be equally long.
    // Their length is also the exact number of steps the script may leave.
    QTest::addColumn<QStringList>("afterEachUndo");
    QTest::addColumn<Positions>("caretAfterEachUndo");

    QTest::newRow("a run of typing is one step")
        << QString() << qsizetype(0) << Script{typing(u"请"_s), typing(u"在"_s), typing(u" "_s)}
        << QStringList{QString()} << Positions{0};
    // The line break is a step by itself: the undos take "b", then the break, then "a", which
    // leaves the caret at 2, 1 and 0.
    QTest::newRow("a line break ends a run of typing")
        << QString() << qsizetype(0) << Script{typing(u"a"_s), typing(u"\n"_s), typing(u"b"_s)}
        << QStringList{u"a\n"_s, u"a"_s, QString()} << Positions{2, 1, 0};
    // The second letter goes in front of the first, giving "ba". The first undo takes only the "b"
    // and leaves the caret at 0, where it stood.
    QTest::newRow("moving the caret ends a run of typing")
        << QString() << qsizetype(0) << Script{typing(u"a"_s), caretTo(0), typing(u"b"_s)}
        << QStringList{u"a"_s, QString()} << Positions{0, 0};
    QTest::newRow("typing after a paste extends it")
        << u"名"_s << qsizetype(1) << Script{pasting(u"字很"_s), typing(u"好"_s)} << QStringList{u"名"_s}
        << Positions{1};
    QTest::newRow("typing over a selection is a step, typing on extends it")
        << u"请在这"_s << qsizetype(3) << Script{selecting(0, 3), typing(u"x"_s), typing(u"y"_s)}
        << QStringList{u"请在这"_s} << Positions{3};
    QTest::newRow("a run of Backspace is one step")
        << u"abc"_s << qsizetype(3) << Script{backspace, backspace} << QStringList{u"abc"_s} << Positions{3};
    // The undo brings "ab" back in front of "c" and puts the caret after it, at 2, not at 0 where
    // the deleting began.
    QTest::newRow("a run of Delete is one step")
        << u"abc"_s << qsizetype(0) << Script{del, del} << QStringList{u"abc"_s} << Positions{2};
    // Backspace takes "b" and Delete takes "c", leaving "ad". The two touch in the original text,
    // so one undo returns "bc" and sets the caret after it, at 3.
    QTest::newRow("Delete after Backspace at the same place joins it")
        << u"abcd"_s << qsizetype(2) << Script{backspace, del} << QStringList{u"abcd"_s} << Positions{3};
    // Adding and taking away do not join, even at the same place: the first undo removes "c", the
    // second brings "b" back.
    QTest::newRow("typing after Backspace is a step of its own")
        << u"ab"_s << qsizetype(2) << Script{backspace, typing(u"c"_s)} << QStringList{u"a"_s, u"ab"_s}
        << Positions{1, 2};
    QTest::newRow("each word delete is a step of its own")
        << u"请请 请在 "_s << qsizetype(6) << Script{ctrlBackspace, ctrlBackspace}
        << QStringList{u"请请 "_s, u"请请 请在 "_s} << Positions{3, 6};
    // The selected text goes and a line break comes in a single step. The undo leaves the caret
    // after the two characters that came back, at 3.
    QTest::newRow("a paste over a selection is one step")
        << u"请在这"_s << qsizetype(1) << Script{selecting(1, 3), pasting(u"\r\n"_s)} << QStringList{u"请在这"_s}
        << Positions{3};
}

void TestMemoDocument::undoSteps()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, caret);
    QFETCH(Script, script);
    QFETCH(QStringList, afterEachUndo);
    QFETCH(Positions, caretAfterEachUndo);

    MemoDocument document = documentWith(text, caret, caret);
    QVERIFY(!document.isUndoAvailable());
    run(document, script);
    for (qsizetype step = 0; step < afterEachUndo.size(); ++step) {
        QVERIFY2(document.isUndoAvailable(), qPrintable(u"undo %1"_s.arg(step + 1)));
        document.undo();
        QCOMPARE(document.text(), afterEachUndo.at(step));
        QCOMPARE(document.caret(), caretAfterEachUndo.at(step));
    }
    // Fails if the script made more steps than the row lists; the check inside the loop catches
    // fewer.
    QVERIFY(!document.isUndoAvailable());
}

// The oldest steps go once there are more than the limit.
void TestMemoDocument::historyKeepsTheLastSteps()
{
    MemoDocument document;
    // Every line break is a step of its own, so one more than the limit pushes out the oldest
    // step. Undoing all that is left then cannot remove the first line break, and exactly that one
    // remains.
    const qsizetype steps = qsizetype(MemoDocument::undoLimit) + 1;
    for (qsizetype step = 0; step < steps; ++step)
        document.type(u"\n"_s);
    qsizetype undone = 0;
    while (document.isUndoAvailable()) {
        document.undo();
        ++undone;
    }
    QCOMPARE(undone, qsizetype(MemoDocument::undoLimit));
    QCOMPARE(document.text(), u"\n"_s);
}

void TestMemoDocument::redoBringsBack_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("redoAvailable");

    QTest::newRow("redo brings the step back")
        << Script{typing(u"ab"_s), pasting(u"cd"_s), undo, redo} << u"abcd"_s << false;
    // Only the first step is redone, so the line break can still be brought back and redo stays
    // available.
    QTest::newRow("undo, undo, redo") << Script{typing(u"a"_s), typing(u"\n"_s), undo, undo, redo} << u"a"_s
                                      << true;
    // Typing "b" drops the undone line break. The redo that follows must change nothing, or the
    // text would not be "ab".
    QTest::newRow("an edit after undo forgets what could be redone")
        << Script{typing(u"a"_s), typing(u"\n"_s), undo, typing(u"b"_s), redo} << u"ab"_s << false;
    // If "b" joined the step just redone, the last undo would empty the text. It must leave "a",
    // with "b" ready to be redone.
    QTest::newRow("typing after a redo is a step of its own")
        << Script{typing(u"a"_s), undo, redo, typing(u"b"_s), undo} << u"a"_s << true;
    QTest::newRow("redo with nothing undone does nothing") << Script{typing(u"a"_s), redo} << u"a"_s << false;
}

void TestMemoDocument::redoBringsBack()
{
    QFETCH(Script, script);
    QFETCH(QString, expected);
    QFETCH(bool, redoAvailable);

    MemoDocument document;
    run(document, script);
    QCOMPARE(document.text(), expected);
    QCOMPARE(document.isRedoAvailable(), redoAvailable);
}

// What Backspace, Delete and their Ctrl forms take, as QPlainTextEdit does.
void TestMemoDocument::deletes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("anchor");
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<qsizetype>("caretAfter");

    const QString names = u"请请 请在 请这 "_s;
    // Backspace goes back one code point, so the accent goes and the "e" stays. Delete works by
    // graphemes instead, and in a row below takes letter and accent together.
    QTest::newRow("Backspace takes a mark, not its letter")
        << u"ae\u0301"_s << qsizetype(3) << qsizetype(3) << backspace << u"ae"_s << qsizetype(2);
    // The ideograph takes two units, so the caret goes from 3 to 1. Stopping at 2 would leave half
    // a pair in the text.
    QTest::newRow("Backspace takes a pair of surrogates whole")
        << u"a\U00020000"_s << qsizetype(3) << qsizetype(3) << backspace << u"a"_s << qsizetype(1);
    QTest::newRow("Delete takes a whole grapheme")
        << u"e\u0301x"_s << qsizetype(0) << qsizetype(0) << del << u"x"_s << qsizetype(0);
    QTest::newRow("Backspace at the start takes nothing")
        << u"ab"_s << qsizetype(0) << qsizetype(0) << backspace << u"ab"_s << qsizetype(0);
    QTest::newRow("Delete at the end takes nothing")
        << u"ab"_s << qsizetype(2) << qsizetype(2) << del << u"ab"_s << qsizetype(2);
    // Names begin at 0, 3 and 6 in this text. From 6 the command takes units 3 to 5, a name and
    // the space after it, and the caret ends at 3.
    QTest::newRow("Ctrl+Backspace takes the name before and its space")
        << names << qsizetype(6) << qsizetype(6) << ctrlBackspace << u"请请 请这 "_s << qsizetype(3);
    // From the middle of the second name only the part before the caret goes, one unit here. The
    // rest of the name and its space stay.
    QTest::newRow("Ctrl+Backspace inside a name takes its start")
        << names << qsizetype(4) << qsizetype(4) << ctrlBackspace << u"请请 在 请这 "_s << qsizetype(3);
    QTest::newRow("Ctrl+Delete takes the name and its space")
        << names << qsizetype(3) << qsizetype(3) << ctrlDelete << u"请请 请这 "_s << qsizetype(3);
    QTest::newRow("Ctrl+Delete takes a run of separators")
        << u"ab...cd"_s << qsizetype(2) << qsizetype(2) << ctrlDelete << u"abcd"_s << qsizetype(2);
    // The line break is taken alone: the word before it stays, and the paragraphs join with the
    // caret at 2, between them.
    QTest::newRow("Ctrl+Backspace at a paragraph's start takes the line break")
        << u"ab\ncd"_s << qsizetype(3) << qsizetype(3) << ctrlBackspace << u"abcd"_s << qsizetype(2);
    QTest::newRow("Ctrl+Delete at a paragraph's end takes the line break")
        << u"ab\ncd"_s << qsizetype(2) << qsizetype(2) << ctrlDelete << u"abcd"_s << qsizetype(2);
    // The spaces do not stop the command: it takes both of them and the word before, back to the
    // paragraph's start, but leaves the line break that follows.
    QTest::newRow("Ctrl+Backspace after spaces at a paragraph's end")
        << u"ab  \ncd"_s << qsizetype(4) << qsizetype(4) << ctrlBackspace << u"\ncd"_s << qsizetype(0);
    QTest::newRow("Backspace with a selection takes the selection")
        << names << qsizetype(1) << qsizetype(5) << backspace << u"请 请这 "_s << qsizetype(1);
    // The anchor lies after the caret here, so the selection runs backwards. The same units 1 to 4
    // go as in the row above, and the caret ends at the lower end.
    QTest::newRow("Ctrl+Delete with a selection takes the selection only")
        << names << qsizetype(5) << qsizetype(1) << ctrlDelete << u"请 请这 "_s << qsizetype(1);
}

void TestMemoDocument::deletes()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, anchor);
    QFETCH(qsizetype, caret);
    QFETCH(Command, command);
    QFETCH(QString, expected);
    QFETCH(qsizetype, caretAfter);

    MemoDocument document = documentWith(text, anchor, caret);
    command(document);
    QCOMPARE(document.text(), expected);
    QCOMPARE(document.caret(), caretAfter);
    QVERIFY(!document.hasSelection());
    // Whatever was taken comes back in one step.
    document.undo();
    QCOMPARE(document.text(), text);
}

// A drop inserts where the mouse is; a move within the memo takes the
// selection from where it was, and one undo puts everything back.
void TestMemoDocument::dropsAndMoves_data()
{
    // The target counts in the text as it stands before the drop, with the selection still in
    // place, even when the move then takes that selection away.
    QTest::addColumn<qsizetype>("target");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<bool>("moving");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<qsizetype>("caretAfter");

    // The text is "abcdef" with "cd" selected.
    QTest::newRow("a copy before the selection") << qsizetype(0) << u"cd"_s << false << u"cdabcdef"_s
                                                 << qsizetype(2);
    // A copy leaves the selected text alone, even when it lands in the middle of it: "xy" goes
    // between "c" and "d", and the caret follows it at 5.
    QTest::newRow("a copy into the selection") << qsizetype(3) << u"xy"_s << false << u"abcxydef"_s
                                               << qsizetype(5);
    QTest::newRow("a move before the selection") << qsizetype(1) << u"cd"_s << true << u"acdbef"_s << qsizetype(3);
    QTest::newRow("a move to the selection's start") << qsizetype(2) << u"cd"_s << true << u"abcdef"_s
                                                     << qsizetype(4);
    QTest::newRow("a move onto the selection itself moves nothing")
        << qsizetype(3) << u"cd"_s << true << u"abcdef"_s << qsizetype(4);
    // Taking "cd" out shifts the target from 5 to 3. The text goes in there, between "e" and "f",
    // and the caret ends after it at 3 + 2 = 5.
    QTest::newRow("a move after the selection") << qsizetype(5) << u"cd"_s << true << u"abecdf"_s << qsizetype(5);
    QTest::newRow("a move to the end") << qsizetype(6) << u"cd"_s << true << u"abefcd"_s << qsizetype(6);
    // The pair \r\n becomes a single \n, so three units are added and the caret ends at 6 + 3 = 9.
    QTest::newRow("line breaks of a drop are the memo's") << qsizetype(6) << u"x\r\ny"_s << false
                                                          << u"abcdefx\ny"_s << qsizetype(9);
}

void TestMemoDocument::dropsAndMoves()
{
    QFETCH(qsizetype, target);
    QFETCH(QString, dropped);
    QFETCH(bool, moving);
    QFETCH(QString, expected);
    QFETCH(qsizetype, caretAfter);

    const QString text = u"abcdef"_s;
    MemoDocument document = documentWith(text, 2, 4);
    document.drop(target, dropped, moving);
    QCOMPARE(document.text(), expected);
    QCOMPARE(document.caret(), caretAfter);
    QVERIFY(!document.hasSelection());
    document.undo();
    QCOMPARE(document.text(), text);
    // The removal and the insertion of a move must form one step, so after a single undo nothing
    // may remain.
    QVERIFY(!document.isUndoAvailable());
}

// A program's or a screen reader's replacement: the caret, the anchor and
// the first position in view keep their places in the text.
void TestMemoDocument::replaceKeepsCaretAnchorAndView_data()
{
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Positions>("after"); // anchor, caret, view

    // In "请请 请在 请这 请九 " the anchor is at 3, the caret at 9 and the view
    // starts at 6.
    QTest::newRow("before them all, longer") << qsizetype(0) << qsizetype(2) << u"林林林"_s << Positions{4, 10, 7};
    // The anchor at 3 is exactly where the removed range ends, so it moves back by the full three
    // units to 0.
    QTest::newRow("before them all, shorter") << qsizetype(0) << qsizetype(3) << QString() << Positions{0, 6, 3};
    QTest::newRow("after them all") << qsizetype(10) << qsizetype(1) << u"xy"_s << Positions{3, 9, 6};
    QTest::newRow("between anchor and view") << qsizetype(4) << qsizetype(1) << u"xy"_s << Positions{3, 10, 7};
    // The range covers 8 to 11 and the caret at 9 lies inside it. A position whose surroundings
    // are replaced goes to the start of the replacement, here 8.
    QTest::newRow("over the caret, to the replacement's start")
        << qsizetype(8) << qsizetype(3) << u"x"_s << Positions{3, 8, 6};
    // A position equal to that of an insertion ends up after the new text, so the anchor moves
    // from 3 to 4.
    QTest::newRow("an insertion at the anchor goes before it")
        << qsizetype(3) << qsizetype(0) << u"x"_s << Positions{4, 10, 7};
    QTest::newRow("replacing everything") << qsizetype(0) << qsizetype(12) << u"新"_s << Positions{0, 0, 0};
    // The text has 12 units, so position 99 is brought back to 12 and no length is left to
    // replace. The "x" is appended and nothing before it moves.
    QTest::newRow("past the end, at the end") << qsizetype(99) << qsizetype(5) << u"x"_s << Positions{3, 9, 6};
}

void TestMemoDocument::replaceKeepsCaretAnchorAndView()
{
    QFETCH(qsizetype, position);
    QFETCH(qsizetype, length);
    QFETCH(QString, text);
    QFETCH(Positions, after);

    const QString names = u"请请 请在 请这 请九 "_s;
    MemoDocument document = documentWith(names, 3, 9);
    const Change change = document.replace(position, length, text);
    // Anchor and caret are read from the document itself, while the view's position is passed
    // through the returned Change. The extra parentheses keep the macro from splitting the list at
    // its commas.
    QCOMPARE((Positions{document.anchor(), document.caret(), change.mapped(6)}), after);
    document.undo();
    QCOMPARE(document.text(), names);
}

// What each command says it changed, which is what the memo tells its
// listeners: the selection changes as QPlainTextEdit's does.
void TestMemoDocument::changesReported_data()
{
    QTest::addColumn<qsizetype>("anchor");
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("textChanged");
    QTest::addColumn<bool>("caretMoved");
    QTest::addColumn<bool>("selectionChanged");

    // The text is "请请 请在 ".
    QTest::newRow("a selection collapsed at its caret")
        << qsizetype(0) << qsizetype(2) << selecting(2, 2) << false << false << true;
    QTest::newRow("a selection collapsed at its anchor")
        << qsizetype(0) << qsizetype(2) << selecting(0, 0) << false << true << true;
    QTest::newRow("the same selection again") << qsizetype(0) << qsizetype(2) << selecting(0, 2) << false << false
                                              << false;
    // The same characters stay selected, but anchor and caret change places, and that counts as a
    // changed selection.
    QTest::newRow("a selection turned round") << qsizetype(0) << qsizetype(2) << selecting(2, 0) << false << true
                                              << true;
    QTest::newRow("a caret move without a selection")
        << qsizetype(1) << qsizetype(1) << caretTo(4) << false << true << false;
    QTest::newRow("a caret move to where it is") << qsizetype(1) << qsizetype(1) << caretTo(1) << false << false
                                                 << false;
    QTest::newRow("Backspace without a selection") << qsizetype(2) << qsizetype(2) << backspace << true << true
                                                   << false;
    // The text after the caret closes up while the caret stays at 2, so only the text is reported
    // as changed.
    QTest::newRow("Delete without a selection") << qsizetype(2) << qsizetype(2) << del << true << false << false;
    QTest::newRow("Ctrl+Backspace without a selection")
        << qsizetype(5) << qsizetype(5) << ctrlBackspace << true << true << false;
    QTest::newRow("Ctrl+Delete without a selection")
        << qsizetype(0) << qsizetype(0) << ctrlDelete << true << false << false;
    QTest::newRow("Backspace at the start") << qsizetype(0) << qsizetype(0) << backspace << false << false
                                            << false;
    // The caret stands at the selection's end and goes to its start, from 2 to 0, so unlike a
    // plain Delete this one moves it.
    QTest::newRow("Delete with a selection") << qsizetype(0) << qsizetype(2) << del << true << true << true;
    QTest::newRow("typing") << qsizetype(3) << qsizetype(3) << typing(u"x"_s) << true << true << false;
    // The selection from 3 to 5 gives way to one unit, which brings the caret from 5 to 4 and
    // leaves nothing selected.
    QTest::newRow("typing over a selection") << qsizetype(3) << qsizetype(5) << typing(u"x"_s) << true << true
                                             << true;
    QTest::newRow("undo with nothing to undo") << qsizetype(3) << qsizetype(3) << undo << false << false << false;
}

void TestMemoDocument::changesReported()
{
    QFETCH(qsizetype, anchor);
    QFETCH(qsizetype, caret);
    QFETCH(Command, command);
    QFETCH(bool, textChanged);
    QFETCH(bool, caretMoved);
    QFETCH(bool, selectionChanged);

    MemoDocument document = documentWith(u"请请 请在 "_s, anchor, caret);
    const Change change = command(document);
    // The flags describe the command alone. The text and selection set up by documentWith must not
    // show in them, as the rows expecting no change at all prove.
    QCOMPARE(change.textChanged, textChanged);
    QCOMPARE(change.caretMoved, caretMoved);
    QCOMPARE(change.selectionChanged, selectionChanged);
}

// A main function without a GUI application is enough, as the document is tested without fonts or
// windows. The .moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestMemoDocument)
#include "tst_memodocument.moc"
