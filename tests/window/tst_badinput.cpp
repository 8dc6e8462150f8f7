/*
 * Drives the real form with mouse, keyboard and clipboard to check that odd or overlong pasted
 * text stays in the boxes as expected and is named just as they hold it. Each data row gets a
 * fresh form from init(), and pasteInto() puts the row's text into one box or all nine. The naming
 * test then clicks dxButton3 and compares the memo with CombineNames() run on the box contents
 * read just before the click. The line break test instead compares the stored text with the
 * displayed text, then undoes the paste.
 */
#include "ProgramFixture.h"

#include "CombineNames.h"
#include "Uname.h"
#include "widgets/TMemo.h"
#include "widgets/TcxTextEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Entry k - 1 is the text box k holds in a new form. Boxes that a row does not target are compared
// with it, so a paste that spills into a neighbour fails the test.
const QStringList startupBoxes = {u"请"_s, u"在"_s, u"这"_s, u"九"_s, u"个"_s,
                                  u"框"_s, u"输"_s, u"入"_s, u"字"_s};

// QLineEdit's default maxLength.
constexpr qsizetype boxLimit = 32767;

} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pastedTextIsNamedAsTheBoxHoldsIt_data();
    void pastedTextIsNamedAsTheBoxHoldsIt();
    void pastedLineBreakStaysAndShowsAsASpace_data();
    void pastedLineBreakStaysAndShowsAsASpace();

private:
    // Boxes are numbered from 1, while the string lists and NameEntries count from 0. findChild
    // gives null if no child has both the name and the type, and callers use the result unchecked.
    TcxTextEdit *box(int k) const { return form->findChild<TcxTextEdit *>(u"cxTextEdit%1"_s.arg(k)); }
    QStringList boxTexts() const;
    void pasteInto(TcxTextEdit *target, const QString &typedFirst, const QString &clipboard);

    // Made in init() and destroyed in cleanup(), so no typed text or undo history passes from one
    // data row to the next.
    std::unique_ptr<TForm1> form;
};

void TestBadInput::initTestCase()
{
    startLikeTheProgram();
}

void TestBadInput::init()
{
    form = std::make_unique<TForm1>();
    // Swallows any request to open an address, so the tests never start a browser.
    form->setUrlOpener([](const QUrl &) { return true; });
    form->show();
    form->activateWindow();
    // Typing and shortcuts are meant for an active window. A failure here stops the row before its
    // test slot runs.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestBadInput::cleanup()
{
    form.reset();
    // The clipboard outlives the form, so it is emptied separately; otherwise one row's text would
    // still be there for the next.
    QGuiApplication::clipboard()->clear();
}

QStringList TestBadInput::boxTexts() const
{
    QStringList texts;
    for (int k = 1; k <= 9; ++k)
        texts << box(k)->text();
    return texts;
}

// What a user does: click into the box (which empties it), type, then paste
// with Ctrl+V from the clipboard.
void TestBadInput::pasteInto(TcxTextEdit *target, const QString &typedFirst, const QString &clipboard)
{
    QTest::mouseClick(target, Qt::LeftButton);
    // The expected texts count on an empty box. Were the startup character still there, the result
    // would be one unit too long and the cut at the limit would fall elsewhere.
    QVERIFY(target->text().isEmpty());
    // The text travels in the key event itself with Key_unknown, because a character such as 林 has
    // no key code of its own.
    if (!typedFirst.isEmpty())
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, typedFirst, Qt::NoModifier);
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

// A row gives the box to paste into, the text typed first, the clipboard and the text the box
// should then hold. Length rows mostly use one box; the character rows use all nine.
void TestBadInput::pastedTextIsNamedAsTheBoxHoldsIt_data()
{
    QTest::addColumn<int>("target"); // 1 to 9, or 0 for every box
    QTest::addColumn<QString>("typedFirst");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("kept");

    // For text that must survive unchanged: target 0 pastes it into all nine boxes, nothing is
    // typed first, and the kept text equals the clipboard.
    auto verbatim = [](const char *tag, const QString &text) {
        QTest::newRow(tag) << 0 << QString() << text << text;
    };

    // Length: a box keeps at most boxLimit UTF-16 units and drops the rest of
    // a paste, even half of a surrogate pair.
    const QString full(boxLimit, u'名');
    QTest::newRow("32,767 characters fill a box") << 5 << QString() << full << full;
    QTest::newRow("32,768 characters: the last is dropped") << 1 << QString() << full + u"林"_s << full;
    const QString mixed = u"Lumivex名称生成器 "_s.repeated(7000); // 112,000 units
    QTest::newRow("112,000 characters: the first 32,767 stay") << 9 << QString() << mixed << mixed.left(boxLimit);
    // The typed character takes one unit, which leaves room for 32,766 of the 32,767 pasted ones.
    QTest::newRow("typed, then 32,767 pasted: the paste is cut to fit")
        << 3 << u"林"_s << full << u"林"_s + full.left(boxLimit - 1);
    // With 32,766 units in front, the emoji's two units would be numbers 32,767 and 32,768. Only
    // the first fits, which is the high surrogate 0xD83D.
    const QString upToThePair(boxLimit - 1, u'字');
    QTest::newRow("a pair across the limit: its high half stays alone")
        << 2 << QString() << upToThePair + u"😀"_s << upToThePair + QChar(0xD83D);
    // The click alone empties the boxes, and pasting an empty text must not bring the startup
    // characters back.
    QTest::newRow("nothing on the clipboard: every box empty") << 0 << QString() << QString() << QString();

    // Line breaks, controls and other characters a box cannot show.
    verbatim("line feed", u"林\n森"_s);
    verbatim("line break at the end, as copied from an editor", u"林\n"_s);
    verbatim("CR LF", u"林\r\n森"_s);
    verbatim("CR", u"林\r森"_s);
    verbatim("U+2028 line separator", u"林\u2028森"_s);
    verbatim("U+2029 paragraph separator", u"林\u2029森"_s);
    verbatim("U+0085 next line", u"林\u0085森"_s);
    verbatim("tab", u"林\t森"_s);
    verbatim("NUL", u"林"_s + QChar(0) + u"森"_s);
    QString controls;
    // Runs from U+0001 to U+001F, 31 characters in one paste. NUL has its own row above.
    for (char16_t c = 1; c < 0x20; ++c)
        controls += QChar(c);
    verbatim("every C0 control but NUL", controls);
    // Starts with U+007F and adds U+0080 to U+009F, 33 characters in all.
    QString c1 = u"\u007F"_s;
    for (char16_t c = 0x80; c < 0xA0; ++c)
        c1 += QChar(c);
    verbatim("DEL and every C1 control", c1);
    verbatim("terminal escape sequence", u"\x1b[31m林\x1b[0m"_s);
    verbatim("no-break space", u"林\u00A0森"_s);
    verbatim("byte order mark and zero-width joiner", u"\uFEFF林\u200D森"_s);
    verbatim("object replacement character", u"林\uFFFC"_s);
    verbatim("noncharacters", u"\uFDD0林\uFDD1\uFFFE\uFFFF"_s);
    verbatim("lone high surrogate", QString(QChar(0xD840)) + u"林"_s);
    verbatim("lone low surrogate", u"林"_s + QChar(0xDC00));

    // Characters outside the BMP, emoji sequences and right-to-left text.
    verbatim("CJK extension B", u"𠀀𪚥"_s);
    verbatim("emoji with a skin tone", u"👍🏽"_s);
    verbatim("family joined by ZWJ", u"👨‍👩‍👧"_s);
    verbatim("flag", u"🇨🇳"_s);
    verbatim("keycap", u"1\uFE0F\u20E3"_s);
    verbatim("combining marks", u"e\u0301\u0323"_s);
    verbatim("Hebrew", u"שלום"_s);
    verbatim("Arabic", u"مرحبا"_s);
    verbatim("Chinese between right-to-left marks", u"\u200F林\u200F"_s);
    verbatim("right-to-left override", u"\u202E林森\u202C"_s);
    verbatim("right-to-left isolate", u"林\u2067שלום\u2069森"_s);
    verbatim("mixed directions with digits", u"ش12林א"_s);
}

void TestBadInput::pastedTextIsNamedAsTheBoxHoldsIt()
{
    QFETCH(int, target);
    QFETCH(QString, typedFirst);
    QFETCH(QString, clipboard);
    QFETCH(QString, kept);

    for (int k = 1; k <= 9; ++k) {
        // With target 5, boxes 1 to 4 are checked before the paste and boxes 6 to 9 after it; with
        // target 0 no box is left to compare with its startup text.
        if (target == 0 || target == k) {
            pasteInto(box(k), typedFirst, clipboard);
            // An empty result from difference() counts as a match; anything else becomes the
            // failure message.
            const QString held = difference(box(k)->text(), kept);
            QVERIFY2(held.isEmpty(), qPrintable(u"box %1: %2"_s.arg(k).arg(held)));
        } else {
            QCOMPARE(box(k)->text(), startupBoxes.at(k - 1));
        }
    }

    // Read before the click, because these texts serve twice: as the input for the expected name
    // and as the state the boxes must still have afterwards.
    const QStringList before = boxTexts();
    NameEntries entries;
    for (int k = 0; k < 9; ++k)
        entries[size_t(k)] = before.at(k);
    QTest::mouseClick(form->findChild<QWidget *>(u"dxButton3"_s), Qt::LeftButton);

    // The expected text is computed from the same entries, so this checks that the form passes the
    // box contents on and shows the result unaltered, not how names are composed.
    const QString named = difference(form->findChild<TMemo *>(u"na"_s)->toPlainText(), CombineNames(entries));
    QVERIFY2(named.isEmpty(), qPrintable(named));
    // Naming must only read the boxes. A form that trimmed or cleaned them on the way would be
    // caught here.
    const QStringList after = boxTexts();
    for (int k = 0; k < 9; ++k) {
        const QString held = difference(after.at(k), before.at(k));
        QVERIFY2(held.isEmpty(), qPrintable(u"box %1: %2"_s.arg(k + 1).arg(held)));
    }
}

void TestBadInput::pastedLineBreakStaysAndShowsAsASpace_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("shown");

    // The box keeps a pasted line break as it is (the text is not cut there)
    // and draws each control character below U+0020 except tab, and U+2028,
    // U+2029 and U+FFFC, as a space.
    QTest::newRow("line feed") << u"林\n森"_s << u"林 森"_s;
    // Each control character is replaced by itself, so CR LF gives two spaces and the displayed
    // text keeps the length of the stored one.
    QTest::newRow("CR LF: two spaces") << u"林\r\n森"_s << u"林  森"_s;
    QTest::newRow("CR") << u"林\r森"_s << u"林 森"_s;
    QTest::newRow("several lines") << u"林\n森\n\n木"_s << u"林 森  木"_s;
    QTest::newRow("U+2028 line separator") << u"林\u2028森"_s << u"林 森"_s;
    QTest::newRow("U+2029 paragraph separator") << u"林\u2029森"_s << u"林 森"_s;
    QTest::newRow("NUL") << u"林"_s + QChar(0) + u"森"_s << u"林 森"_s;
    QTest::newRow("escape") << u"\x1b林"_s << u" 林"_s;
    QTest::newRow("tab is drawn as a tab") << u"林\t森"_s << u"林\t森"_s;
    QTest::newRow("U+0085 next line is drawn as it is") << u"林\u0085森"_s << u"林\u0085森"_s;
}

void TestBadInput::pastedLineBreakStaysAndShowsAsASpace()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);

    // Box 4 starts with 九, which the click in pasteInto() removes before the paste.
    TcxTextEdit *target = box(4);
    pasteInto(target, QString(), clipboard);
    QCOMPARE(target->text(), clipboard);
    QCOMPARE(target->displayText(), shown);
    // The cursor counts UTF-16 units of the stored text: after 林, CR, LF, 森 it stands at 4.
    QCOMPARE(target->cursorPosition(), clipboard.size());

    // One paste is one step to undo, the line break included.
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    // One undo goes back to the box as the click left it, empty, and not to its startup character.
    QCOMPARE(target->text(), QString());
}

QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
