/*
 * Drives the main form and its details window with key, mouse, help and context-menu events, then
 * compares the texts shown with fixed expectations. Nine edit boxes are the input, and each
 * ordered pair of boxes gives one name: 9 × 9 = 81 rows, where row 9 × first + second, counted
 * from 0, joins box first and box second. initTestCase prepares a word list and the environment
 * once, while init and cleanup build and drop a form around each test or data row, so a form's
 * state doesn't carry over. Tests of the table fill the boxes through startNaming, open the window
 * through openDetails and read cells from the table's model, where filters and sorting already
 * show. The clipboard, the tooltip, the style and the environment are shared by the whole process,
 * so changes to them can outlive a form.
 */
#include "ProgramFixture.h"

#include "Uname.h"
#include "details/MemoNameToolTip.h"
#include "details/NameDetailsWindow.h"
#include "details/NameTableModel.h"
#include "Homophones.h"
#include "widgets/TMemo.h"
#include "widgets/TcxTextEdit.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QSpinBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The details window carries the same caption as the program, so two tests compare its windowTitle
// with this.
const QString applicationTitle = u"HalvoroTervik工具箱系列--Vendaro--Lumivex名称生成器"_s;
// Eleven headings, one for each of the names' own columns. The ☆ column that the table also shows
// has no heading here, so a copied row has eleven cells.
const QString copiedHeader = u"名称\t拼音\t其他读音\t平仄\t笔画\t总笔画\t繁体\t规范字\t音韵\t谐音\t释义"_s;

} // namespace

// How the names read: the memo's tooltip and the 名称详情 table, on the
// real window.
class TestNameDetails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls init and cleanup around each run of a test function, so a function with five
    // data rows gets five forms.
    void init();
    void cleanup();

    void toolTipReadsTheNameUnderThePointer_data();
    void toolTipReadsTheNameUnderThePointer();
    void toolTipOfALongRunReadsItsStart();
    void contextMenuEndsWithTheTable();
    void shortcutOpensAnOwnedWindow_data();
    void shortcutOpensAnOwnedWindow();
    void nothingToShowBeforeStartNaming();
    void columnsFitTheDefaultWidth_data();
    void columnsFitTheDefaultWidth();
    void rowsInTheMemosOrder();
    void headerClicksSortStablyAndBack_data();
    void headerClicksSortStablyAndBack();
    void filterMatchesNameOrPinyin_data();
    void filterMatchesNameOrPinyin();
    void copiesRowsAsTabSeparatedText();
    void longNamesShowTheirStartAndCopyWhole();
    void followsTheNextStartNaming();
    void escapeCloses_data();
    void escapeCloses();
    void screenReaderReadsTheTable();
    void noToolTipBeforeStartNaming();
    void saysOnceWithoutAWordList();
    void surnameStandsBeforeEveryName();
    void filtersByTonesStrokesAndWarnings_data();
    void filtersByTonesStrokesAndWarnings();
    void newColumnsSort_data();
    void newColumnsSort();

private:
    void setBoxes(const QStringList &texts);
    void startNaming(const QStringList &texts);
    NameDetailsWindow *openDetails();
    QString toolTipAt(qsizetype position);
    static const QAbstractItemModel *model(NameDetailsWindow *details);
    // A click in the middle of a column's header, scrolled into view first.
    static void clickHeader(NameDetailsWindow *details, int column);
    // The names column as shown, top to bottom.
    QStringList shownNames() const;

    // Owns the form, and through it the memo and the details window. memo is a plain pointer to a
    // child of it, valid from init until cleanup resets the form.
    std::unique_ptr<TForm1> form;
    TMemo *memo = nullptr;
    // Removes its directory when the test object goes, so the word list stays readable through all
    // the tests.
    QTemporaryDir wordListDir;
};

void TestNameDetails::initTestCase()
{
    // A word list of the test's own, in the form of Rime's terra_pinyin
    // table, so that the homophones shown do not depend on what is installed.
    QVERIFY(wordListDir.isValid());
    // The fields of a line are the word, its syllables with tone digits, and a number, parted by
    // tabs. Several tests rest on single entries: 章法 differs from 长发 in its tones alone, and 隆隆
    // sounds exactly like 龍龍. Changing an entry can change the 谐音 cells, the tooltip and the rows
    // left by the warnings filter.
    QFile list(wordListDir.filePath(u"table.txt"_s));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(u"欣欣\txin1 xin1\t900\n"
               "心心\txin1 xin1\t800\n"
               "信心\txin4 xin1\t5000\n"
               "章法\tzhang1 fa3\t3000\n"
               "漲漲\tzhang3 zhang3\t700\n"
               "法杖\tfa3 zhang4\t1000\n"
               "飯桶\tfan4 tong3\t702\n"
               "隆隆\tlong2 long2\t2000\n"
               "肚子疼\tdu4 zi5 teng2\t802\n"_s.toUtf8());
    // Closing writes out what is still buffered; without it a reader could find the table empty or
    // cut short.
    list.close();
    // Has to be set before the first form is built, so that its details window finds this list.
    // encodeName gives the bytes the file system uses for the path.
    qputenv("LUMIVEX_WORD_LIST", QFile::encodeName(list.fileName()));
    startLikeTheProgram();
}

// A failed QVERIFY here makes Qt Test skip the test function, so the tests can count on a form
// that is shown and active.
void TestNameDetails::init()
{
    form = std::make_unique<TForm1>();
    memo = form->findChild<TMemo *>(u"na"_s);
    QVERIFY(showActive(*form));
}

// The tooltip belongs to the application and not to the form, so it's told to hide before the form
// goes; a tip left standing could be read by the next toolTipAt.
void TestNameDetails::cleanup()
{
    QToolTip::hideText();
    form.reset();
}

// Takes the texts for boxes 1 to 9 in order. QStringList::value gives an empty string past the
// end, so a short list also clears the remaining boxes: with {鑫, 博}, boxes 3 to 9 become empty.
// Texts after the ninth are ignored.
void TestNameDetails::setBoxes(const QStringList &texts)
{
    for (int box = 0; box < 9; ++box)
        form->findChild<TcxTextEdit *>(u"cxTextEdit%1"_s.arg(box + 1))->setText(texts.value(box));
}

// Calls the button's handler directly, so the names exist when it returns and no mouse position
// matters. Even with one box filled the result has 81 entries, many of them a single character or
// empty.
void TestNameDetails::startNaming(const QStringList &texts)
{
    setBoxes(texts);
    form->dxButton3Click();
}

// Goes through the menu's action, as a user would. It returns null when there is no window or when
// it isn't exposed in time, so callers check the result before they use it.
NameDetailsWindow *TestNameDetails::openDetails()
{
    form->nameDetailsAction()->trigger();
    NameDetailsWindow *details = form->nameDetails();
    if (details && !QTest::qWaitForWindowExposed(details))
        return nullptr;
    return details;
}

// Gives the tooltip's text for the character at a position in the memo, or an empty string when no
// tooltip comes up. The help event is sent straight to the memo, which avoids the hover delay and
// doesn't depend on where the real pointer is.
QString TestNameDetails::toolTipAt(qsizetype position)
{
    // Moving the cursor first is meant to bring the position into view, since the rectangle below
    // is in the memo's visible coordinates.
    memo->setCursorPosition(position);
    // An empty rectangle gives a marker text and not an empty string. A test that expects no
    // tooltip would otherwise pass just because the character was out of view.
    const QRect box = memo->characterRect(position);
    if (box.isEmpty())
        return u"(not in view)"_s;
    const QPoint at = box.center();
    QHelpEvent help(QEvent::ToolTip, at, memo->mapToGlobal(at));
    QCoreApplication::sendEvent(memo, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The model as the table shows it: its row numbers count after filtering and sorting, so row 0 is
// the top row on screen and not always the first pair of boxes.
const QAbstractItemModel *TestNameDetails::model(NameDetailsWindow *details)
{
    return details->table()->model();
}

void TestNameDetails::clickHeader(NameDetailsWindow *details, int column)
{
    // The scrolling has to come before the position is worked out, because sectionViewportPosition
    // depends on the scroll offset. With no rows the index is invalid and nothing scrolls.
    details->table()->scrollTo(model(details)->index(0, column));
    QHeaderView *header = details->table()->horizontalHeader();
    const QPoint onHeader(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                          header->height() / 2);
    // A header is a scroll area, so the click goes to its viewport, which is also what the
    // coordinates refer to.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onHeader);
}

// Reads column 0 of the form's current details window, so openDetails must have succeeded first.
// Rows hidden by a filter are missing and a sort changes the order, which is what the tests
// compare.
QStringList TestNameDetails::shownNames() const
{
    QStringList names;
    const QAbstractItemModel *model = form->nameDetails()->table()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data().toString());
    return names;
}

// Positions count characters from 0. In 长发 鑫博 行 the spaces are at 2 and 5, so 3 and 4 both lie in
// 鑫博. The lines must match in full and in order, so a line that is absent from a list, such as 繁体
// for 鑫博, must not be shown.
void TestNameDetails::toolTipReadsTheNameUnderThePointer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("lines");
    // How the last line, the meanings from Unihan, starts; none when empty.
    QTest::addColumn<QString>("meaning");

    // Position 4 is 博, the second character, so the tooltip has to find the start of the name and
    // not begin at the pointer. The strokes are 24 + 12 = 36.
    QTest::newRow("pinyin, tones, strokes and the sum")
        << u"长发 鑫博 行"_s << 4
        << QStringList{u"鑫博"_s, u"拼音：xīn bó"_s, u"平仄：平平"_s, u"笔画：24 + 12 = 36"_s, u"规范字：二级"_s,
                       u"多音字：鑫 xīn / xùn"_s}
        << u"释义：鑫 used in names；博 gamble"_s;
    // 发 stands for either 發 or 髮. The 繁体 line picks 長髮 for this word, and the next line still
    // names both forms. zhǎng fā and 章法, zhang1 fa3, share their syllables but not their tones,
    // which makes it 近音 and not 同音.
    QTest::newRow("traditional forms, and a homophone")
        << u"长发 鑫博 行"_s << 0
        << QStringList{u"长发"_s, u"拼音：zhǎng fā"_s, u"平仄：仄平"_s, u"笔画：4 + 5 = 9"_s,
                       u"繁体：長髮"_s, u"繁体各形：发 發 / 髮"_s, u"规范字：一级"_s, u"多音字：长 zhǎng / cháng"_s,
                       u"多音字：发 fā / fà"_s, u"谐音：近音 章法"_s}
        << u"释义：长 long"_s;
    // Both characters have the same readings, so one 多音字 line covers them, and the meaning too is
    // expected to start with a single 子. The 音韵 line appears because the two syllables agree in
    // initial, final and tone.
    QTest::newRow("a repeated character lists its readings once")
        << u"子子"_s << 0
        << QStringList{u"子子"_s, u"拼音：zǐ zǐ"_s, u"平仄：仄仄"_s, u"音韵：双声 叠韵 同调"_s, u"笔画：3 + 3 = 6"_s,
                       u"规范字：一级"_s, u"多音字：子 zǐ / zi"_s}
        << u"释义：子 offspring"_s;
    // With one character there is nothing to add up or compare, so 笔画 is a bare 6 without a sum
    // and there is no 音韵 line.
    QTest::newRow("customary reading first")
        << u"长发 鑫博 行"_s << 6
        << QStringList{u"行"_s, u"拼音：xíng"_s, u"平仄：平"_s, u"笔画：6"_s, u"规范字：一级"_s,
                       u"多音字：行 xíng / háng / héng / hàng / xìng"_s}
        << u"释义：行 go"_s;
    // Position 3 is the a in Rain. Lines with nothing to say are left out, which leaves the name
    // alone; the empty meaning makes the test compare the whole tooltip.
    QTest::newRow("a Latin word shows no reading") << u"鑫 Rain 博"_s << 3 << QStringList{u"Rain"_s} << QString();
    // Position 1 is the letter b inside the tag. The name is shown escaped, and its Latin letters
    // and signs add neither a reading nor strokes: 笔画 is 24, for 鑫 alone.
    QTest::newRow("a name that looks like markup shows as typed")
        << u"<b>鑫</b>"_s << 1
        << QStringList{u"<b>鑫</b>"_s, u"拼音：xīn"_s, u"平仄：平"_s, u"笔画：24"_s, u"规范字：二级"_s,
                       u"多音字：鑫 xīn / xùn"_s}
        << u"释义：鑫 used in names"_s;
    // Position 1 is the space between the names. The empty list of lines tells the test to expect
    // no tooltip at all.
    QTest::newRow("over a space nothing shows") << u"鑫 博"_s << 1 << QStringList() << QString();
    // The line break is at position 1 and 博 at 2. Were a break not a border, the tooltip would
    // read both characters as one name.
    QTest::newRow("a line break ends a name")
        << u"鑫\n博"_s << 2 << QStringList{u"博"_s, u"拼音：bó"_s, u"平仄：平"_s, u"笔画：12"_s, u"规范字：一级"_s}
        << u"释义：博 gamble"_s;
}

void TestNameDetails::toolTipReadsTheNameUnderThePointer()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QStringList, lines);
    QFETCH(QString, meaning);

    // Naming has to be started before the memo gives tooltips; the text it writes is then replaced
    // by the row's own.
    form->dxButton3Click();
    memo->setPlainText(text);
    const QString shown = toolTipAt(position);
    if (lines.isEmpty()) {
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
        return;
    }
    // The tooltip is rich text. convertFromPlainText escapes the signs <, > and &, puts <br> and a
    // line feed between lines and wraps the whole in <p> and </p>, so the closing tag has to come
    // off before more lines can follow.
    const QString expected = Qt::convertFromPlainText(lines.join(u'\n'), Qt::WhiteSpaceNormal);
    if (meaning.isEmpty()) {
        QCOMPARE(shown, expected);
        return;
    }
    // The lines before the meanings, then the meanings.
    const QString before = expected.chopped(4); // without "</p>"
    // The meanings are matched by their start, directly after the last fixed line. A longer
    // dictionary text passes, while an unexpected line between the two would fail.
    QCOMPARE(shown.left(before.size()), before);
    QVERIFY2(shown.mid(before.size()).startsWith(u"<br>\n"_s + meaning.toHtmlEscaped()),
             qPrintable(shown.mid(before.size())));
}

void TestNameDetails::toolTipOfALongRunReadsItsStart()
{
    // Nine full boxes, and every space typed away: one run of 5 M characters.
    form->dxButton3Click();
    // There is no space or break in the text, so the whole memo is a single name. Working through
    // all of it for one tooltip would be slow, which is why the reading has to stop early.
    memo->setPlainText(u"鑫"_s.repeated(5'308'335));
    const QString shown = toolTipAt(10);
    // Together with the next check this fixes the cut at exactly 32 characters: 32 and the
    // ellipsis must be there, and 33 in a row must not.
    QVERIFY2(shown.contains(u"鑫"_s.repeated(32) + u"…"_s), qPrintable(shown.left(300)));
    QVERIFY(!shown.contains(u"鑫"_s.repeated(33)));
    QVERIFY(shown.contains(u"（名称很长，只读前 32 个字符）"_s));
    // The sum covers the characters read and not the whole run: 32 × 24 = 768.
    QVERIFY(shown.contains(u"笔画："_s + QStringList(32, u"24"_s).join(u" + "_s) + u" = 768"_s));
}

// Counts the entries from the end, because the number of Qt's own entries above can vary. From the
// last one back: the details action, three shortlist entries, a separator, then Select All, whose
// text is looked up in Qt's translations so that the check holds in any language.
void TestNameDetails::contextMenuEndsWithTheTable()
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), memo->mapToGlobal(QPoint(20, 20)));
    // The menu must open without blocking: sendEvent has to return while it is still up, so that
    // activePopupWidget can find it.
    QCoreApplication::sendEvent(memo, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.last(), form->nameDetailsAction());
    QCOMPARE(actions.last()->text(), u"名称详情"_s);
    QCOMPARE(actions.last()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Return));
    // The shortlist's entries stand before it, then a separator.
    QCOMPARE(actions.mid(actions.size() - 4, 3),
             (QList<QAction *>{form->markAction(), form->shortlistAction(), form->historyAction()}));
    QVERIFY(actions.at(actions.size() - 5)->isSeparator());
    // Qt's own entries stand before them, Select All last among them.
    QCOMPARE(actions.at(actions.size() - 6)->text(), QCoreApplication::translate("QWidgetTextControl", "Select All")
                                                         + u'\t' + QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText));
    // An open popup takes the mouse and keyboard input of the application, so it is closed before
    // the next test.
    menu->close();
}

void TestNameDetails::shortcutOpensAnOwnedWindow_data()
{
    // The main Enter and the keypad's have different key codes, and the keypad's also carries
    // KeypadModifier, so both are tried. The menu shows just the first as its shortcut.
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("Alt with the keypad's Enter")
        << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::AltModifier | Qt::KeypadModifier);
}

void TestNameDetails::shortcutOpensAnOwnedWindow()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    // The key goes to the memo, an editor that could take Enter as a line break. The check of its
    // text at the end shows that the shortcut won and nothing was typed or replaced.
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key(key), modifiers);
    NameDetailsWindow *details = form->nameDetails();
    QVERIFY(details);
    // windowHandle exists once the window has been shown, so the wait has to come before the check
    // of the transient parent.
    QTRY_VERIFY(details->isVisible());
    QVERIFY(details->isWindow());
    QCOMPARE(details->parentWidget(), form.get());
    // Owned on screen too: the window manager keeps it with the main window.
    QCOMPARE(details->windowHandle()->transientParent(), form->windowHandle());
    QCOMPARE(details->windowTitle(), applicationTitle);
    // The memo is as it was.
    QCOMPARE(memo->toPlainText().left(5), u"使用方法："_s);
}

void TestNameDetails::columnsFitTheDefaultWidth_data()
{
    QTest::addColumn<QString>("style");

    QTest::newRow("the platform's style") << QString();
    // Wider margins and row labels: as under Windows, 4 px narrower.
    QTest::newRow("the Windows style") << u"Windows"_s;
}

// No horizontal scroll bar at the window's first size, the longest row
// label (81) beside the rows.
void TestNameDetails::columnsFitTheDefaultWidth()
{
    QFETCH(QString, style);
    // The style belongs to the whole application. Its name is kept before the change, and an empty
    // style in the data means that the current one stays.
    const QString platformStyle = QApplication::style()->name();
    if (!style.isEmpty())
        QApplication::setStyle(style);
    // Runs on every way out, including the early returns inside QVERIFY and QSKIP, so the style
    // can't leak into later tests.
    const auto restore = qScopeGuard([&] { QApplication::setStyle(platformStyle); });
    startNaming({u"鑫"_s, u"博"_s, u"长"_s, u"发"_s, u"行"_s, u"林"_s, u"王"_s, u"在"_s, u"字"_s});
    NameDetailsWindow *details = openDetails();
    QVERIFY(details);
    QTableView *table = details->table();
    // The row labels take their width from the viewport, so the longest one has to be in view, and
    // the pending layout done, before the widths are read.
    table->scrollToBottom();
    QCoreApplication::processEvents();
    QHeaderView *header = table->horizontalHeader();
    // Adds up all columns but the last, whose least width is reported separately. The sum serves
    // the failure message; the checks use the scroll bar and the header's full length.
    int fixed = 0;
    for (int column = 0; column + 1 < header->count(); ++column)
        fixed += header->sectionSize(column);
    // On a screen too narrow for every column the scroll bar is the
    // screen's doing (namedetails-wide-screen runs this on one with room).
    if (details->frameGeometry().width() >= details->screen()->availableGeometry().width())
        QSKIP("no room for every column on this screen");
    QVERIFY2(!table->horizontalScrollBar()->isVisible(),
             qPrintable(u"columns %1 px and the last one's least %2 px, in %3 px"_s.arg(fixed)
                            .arg(header->minimumSectionSize()).arg(table->viewport()->width())));
    // Compares the widths themselves, which also catches columns that run past the edge while the
    // scroll bar is merely hidden.
    QVERIFY(header->length() <= table->viewport()->width());
}

// The window is opened before there are any names and stays open while naming starts. It has to
// change from the page with the label to the page with the table by itself.
void TestNameDetails::nothingToShowBeforeStartNaming()
{
    NameDetailsWindow *details = openDetails();
    QVERIFY(details);
    auto *pages = details->findChild<QStackedWidget *>();
    auto *label = qobject_cast<QLabel *>(pages->currentWidget());
    QVERIFY(label);
    QCOMPARE(label->text(), u"还没有可显示的名称：请先按“开始起名”。"_s);
    QCOMPARE(details->table()->model()->rowCount(), 0);

    startNaming({u"鑫"_s});
    QCOMPARE(pages->currentWidget()->isAncestorOf(details->table()), true);
    // One filled box still gives 81 rows: 鑫 with itself, with each empty box on either side, and
    // the pairs of empty boxes.
    QCOMPARE(details->table()->model()->rowCount(), 81);
}

void TestNameDetails::rowsInTheMemosOrder()
{
    // Repeated and empty entries stay rows of their own.
    startNaming({u"鑫"_s, u"博"_s, u"鑫"_s, QString(), u"Rain"_s, u"行"_s, u"长"_s, u"发"_s, u"龍"_s});
    NameDetailsWindow *details = openDetails();
    QVERIFY(details);
    const QStringList names = shownNames();
    QCOMPARE(names.size(), 81);
    // The memo puts a space after each name, also after an empty one. Joining the column with
    // spaces and adding one at the end must therefore give the memo's text exactly, which checks
    // the order, the repeats and the empty rows at once.
    QCOMPARE(names.join(u' ') + u' ', memo->toPlainText());
    const QAbstractItemModel *model = details->table()->model();
    // Every column but the meanings, which the unit test reads.
    const auto row = [model](int r) {
        QStringList cells;
        for (int column = 0; column < NameTableModel::Meaning; ++column)
            cells.append(model->index(r, column).data().toString());
        return cells;
    };
    // The names' own columns, then the shortlist's ☆.
    QCOMPARE(model->columnCount(), NameTableModel::ColumnCount + 1);
    // Row 1 is boxes 1 and 2. The empty cells count too: no 繁体, since neither character changes,
    // no 音韵 and no 谐音.
    QCOMPARE(row(1), (QStringList{u"鑫博"_s, u"xīn bó"_s, u"鑫 xùn"_s, u"平平"_s, u"24 + 12"_s, u"36"_s, QString(),
                                  u"二级"_s, QString(), QString()}));
    // Words with the same tones come before those that differ in tone, so 信心 stands last although
    // its number in the list, 5000, is the highest. 欣欣 (900) comes before 心心 (800).
    const QString xinXin = u"同音 欣欣；同音 心心；近音 信心"_s;
    QCOMPARE(row(2), (QStringList{u"鑫鑫"_s, u"xīn xīn"_s, u"鑫 xùn"_s, u"平平"_s, u"24 + 24"_s, u"48"_s, QString(),
                                  u"二级"_s, u"双声 叠韵 同调"_s, xinXin}));
    // Box 1 with the empty box 4: a name of one character, whose strokes and sum are both 24.
    QCOMPARE(row(3), (QStringList{u"鑫"_s, u"xīn"_s, u"鑫 xùn"_s, u"平"_s, u"24"_s, u"24"_s, QString(), u"二级"_s,
                                  QString(), QString()}));
    QCOMPARE(row(4 * 9 + 4), (QStringList{u"RainRain"_s, QString(), QString(), QString(), QString(), QString(),
                                          QString(), QString(), QString(), QString()}));
    // Row 61 is boxes 7 and 8. Both characters have a second reading, and the cell joins them with
    // a Chinese semicolon.
    QCOMPARE(row(6 * 9 + 7), (QStringList{u"长发"_s, u"zhǎng fā"_s, u"长 cháng；发 fà"_s, u"仄平"_s, u"4 + 5"_s,
                                          u"9"_s, u"長髮"_s, u"一级"_s, QString(),
                                          u"近音 章法"_s}));
    // Row 80, the last one. 龍 is a traditional form already, so 繁体 stays empty and 规范字 names it as
    // outside the table. 隆隆 is long2 long2, the same tones, hence 同音.
    QCOMPARE(row(8 * 9 + 8), (QStringList{u"龍龍"_s, u"lóng lóng"_s, u"龍 máng"_s, u"平平"_s, u"16 + 16"_s,
                                          u"32"_s, QString(), u"表外字 龍"_s, u"双声 叠韵 同调"_s,
                                          u"同音 隆隆"_s}));
}

void TestNameDetails::headerClicksSortStablyAndBack_data()
{
    // In the strokes row 博二 and 二博 both make 14 and stay in the memo's order, as do 博博 and 鑫 at
    // 24. Empty names have a sum of 0 and come first.
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending");
    QTest::addColumn<QString>("descendingFirst");

    // Boxes 博 (12, bó), 鑫 (24, xīn), 二 (2, èr) and six empty ones: 博博 博鑫 博二 博 … 鑫博 …;
    // each list below holds every name once, where it first stands.
    QTest::newRow("strokes by their sum; equal sums keep the memo's order")
        << int(NameTableModel::StrokeSum)
        << QStringList{u""_s, u"二"_s, u"二二"_s, u"博"_s, u"博二"_s, u"二博"_s, u"博博"_s, u"鑫"_s, u"鑫二"_s,
                       u"二鑫"_s, u"博鑫"_s, u"鑫博"_s, u"鑫鑫"_s}
        << u"鑫鑫"_s;
    // èr has to stand between bó and xīn. A plain comparison of characters would put è after x, so
    // the letters are compared without their marks, and a shorter reading comes before a longer
    // one that starts with it.
    QTest::newRow("pinyin by letters, then tones")
        << int(NameTableModel::Pinyin)
        << QStringList{u""_s, u"博"_s, u"博博"_s, u"博二"_s, u"博鑫"_s, u"二"_s, u"二博"_s, u"二二"_s, u"二鑫"_s,
                       u"鑫"_s, u"鑫博"_s, u"鑫二"_s, u"鑫鑫"_s}
        << u"鑫鑫"_s;
}

// Three clicks on one header go from ascending to descending and back to the memo's order, where
// the sort indicator's section is -1, meaning no column.
void TestNameDetails::headerClicksSortStablyAndBack()
{
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    QFETCH(QString, descendingFirst);

    startNaming({u"博"_s, u"鑫"_s, u"二"_s});
    NameDetailsWindow *details = openDetails();
    QVERIFY(details);
    const QStringList memoOrder = shownNames();
    QHeaderView *header = details->table()->horizontalHeader();

    clickHeader(details, column);
    QCOMPARE(header->sortIndicatorSection(), column);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QStringList sorted = shownNames();
    QCOMPARE(sorted.size(), 81);
    // The size is checked before the repeats go, so no row can be lost unnoticed. removeDuplicates
    // keeps the first of equal names, which gives the order the data lists.
    sorted.removeDuplicates();
    QCOMPARE(sorted, ascending);

    clickHeader(details, column);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    const QStringList down = shownNames();
    QCOMPARE(down.first(), descendingFirst);
    QCOMPARE(down.last(), ascending.first());

    clickHeader(details, column);
    QCOMPARE(shownNames(), memoOrder);
    QCOMPARE(header->sortIndicatorSection(), -1);
}

void TestNameDetails::filterMatchesNameOrPinyin_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");

    // xin stands in xíng too.
    QTest::newRow("pinyin without tone marks")
        << u"xin"_s << QStringList{u"鑫博"_s, u"鑫鑫"_s, u"鑫行"_s, u"博鑫"_s, u"博行"_s, u"行鑫"_s, u"行博"_s, u"行行"_s};
    QTest::newRow("pinyin with tone marks") << u"xíng"_s << QStringList{u"鑫行"_s, u"博行"_s, u"行鑫"_s, u"行博"_s,
                                                                      u"行行"_s};
    // The syllables are joined by a space, so a filter with a space can match from the end of one
    // into the next: xin bo lies in xīn bó.
    QTest::newRow("across the two characters") << u"xin bo"_s << QStringList{u"鑫博"_s};
    QTest::newRow("the name itself") << u"博行"_s << QStringList{u"博行"_s};
    // Case is ignored, so BO finds bó.
    QTest::newRow("upper case") << u"BO"_s << QStringList{u"鑫博"_s, u"博鑫"_s, u"博博"_s, u"博行"_s, u"行博"_s};
    // A marked vowel must match its tone, while a plain one matches any: xǐn fits neither xīn nor
    // xíng, though xin fits both.
    QTest::newRow("a tone that no name has") << u"xǐn"_s << QStringList();
    QTest::newRow("empty shows everything") << QString() << QStringList{u"鑫鑫"_s, u"鑫博"_s, u"鑫行"_s, u"博鑫"_s,
                                                                        u"博博"_s, u"博行"_s, u"行鑫"_s, u"行博"_s,
                                                                        u"行行"_s};
}

void TestNameDetails::filterMatchesNameOrPinyin()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, names);

    startNaming({u"鑫"_s, u"博"_s, u"行"_s, u"鑫"_s});
    NameDetailsWindow *details = openDetails();
    QVERIFY(details);
    details->filterField()->setFocus();
    // Sends the whole text as a single key event, because keyClicks is made for plain ASCII and
    // the filters contain Chinese and accented letters. The next check shows that the field took
    // it unchanged.
    QTest::sendKeyEvent(QTest::Click, details->filterField(), Qt::Key_unknown, filter, Qt::NoModifier);
    QCOMPARE(details->filterField()->text(), filter);
    QStringList shown = shownNames();
    // Box 4 repeats box 1: its rows stand apart, and empty boxes add the single characters.
    QStringList expected;
    // Builds the expected list in the memo's order with its repeats. 鑫博 is due twice, from boxes 1
    // and 2 in row 1 and from boxes 4 and 2 in row 28.
    const QStringList boxes{u"鑫"_s, u"博"_s, u"行"_s, u"鑫"_s, u""_s, u""_s, u""_s, u""_s, u""_s};
    for (const QString &a : boxes)
        for (const QString &b : boxes)
            if ((a + b).size() == 2 && names.contains(a + b))
                expected.append(a + b);
    // Single characters can pass the filter too, as 鑫 does for xin. The data lists pairs alone, so
    // shorter names are dropped before comparing.
    shown.removeIf([](const QString &name) { return name.size() != 2; });
    QCOMPARE(shown, expected);
}

void TestNameDetails::copiesRowsAsTabSeparatedText()
{
    startNaming({u"鑫"_s, u"博"_s, u"A\tB"_s});
    NameDetailsWindow *details = openDetails();
    QVERIFY(details);
    QTableView *table = details->table();
    table->setFocus();

    // Nothing is selected yet, so Ctrl+C copies all rows. The text ends with a line feed, which
    // leaves an empty last part: a header, 81 rows and that part make 83.
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    QCOMPARE(lines.size(), 1 + 81 + 1);
    QCOMPARE(lines.first(), copiedHeader);
    const QString xin = u"鑫 used in names"_s;
    // Takes the text for 博 from row 10, which is 博博, so that the test needn't repeat the
    // dictionary's wording. mid(2) drops the leading 博 and its space, which are put back in front.
    const QString bo = u"博 "_s + model(details)->index(1 * 9 + 1, NameTableModel::Meaning).data().toString().mid(2);
    // Row r is at line r + 1, after the header: this is row 1. The tabs in a row mark the empty
    // cells for 繁体, 音韵 and 谐音, so that later columns stay in place.
    QCOMPARE(lines.at(2), u"鑫博\txīn bó\t鑫 xùn\t平平\t24 + 12\t36\t\t二级\t\t\t"_s + xin + u'；' + bo);
    // A tab inside a name stays inside its cell.
    QCOMPARE(lines.at(3), u"\"鑫A\tB\"\txīn\t鑫 xùn\t平\t24\t24\t\t二级\t\t\t"_s + xin);
    QCOMPARE(lines.last(), QString());

    // Rows 1 and 9 aren't neighbours, which shows that just the selected rows are copied and not
    // the range between them. Select adds the second row without clearing the first. The result
    // has a header, two rows and the empty last part: 4.
    table->selectRow(1);
    table->selectionModel()->select(table->model()->index(9, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QStringList two = QGuiApplication::clipboard()->text().split(u'\n');
    QCOMPARE(two.size(), 4);
    QCOMPARE(two.at(0), copiedHeader);
    QVERIFY(two.at(1).startsWith(u"鑫博\txīn bó\t"_s));
    QVERIFY(two.at(2).startsWith(u"博鑫\tbó xīn\t"_s));
}

void TestNameDetails::longNamesShowTheirStartAndCopyWhole()
{
    // The leading A has no reading, tone or strokes. It counts towards the length of the name but
    // not towards the other columns, so a cut made by counting characters of the name would show
    // up there.
    const QString longEntry = u"A"_s + u"行"_s.repeated(NameTableModel::shownCharacters + 50);
    startNaming({longEntry, u"博"_s});
    NameDetailsWindow *details = openDetails();
    QVERIFY(details);
    const QAbstractItemModel *model = details->table()->model();
    const auto cell = [model](int row, int column) { return model->index(row, column).data().toString(); };
    // Row 2: the long entry, then 博.
    const qsizetype shown = NameTableModel::shownCharacters;
    QCOMPARE(cell(1, NameTableModel::Name), (u"A"_s + u"行"_s.repeated(shown - 1) + u'…'));
    // The cut counts characters of the cell's own text and not syllables, so it can fall in the
    // middle of xíng.
    QCOMPARE(cell(1, NameTableModel::Pinyin), QStringList(shown, u"xíng"_s).join(u' ').left(shown) + u'…');
    // The sum covers the whole name although the other cells are cut: 6 for each of the shown + 50
    // 行, and 12 for 博.
    QCOMPARE(cell(1, NameTableModel::StrokeSum), QString::number(6 * (shown + 50) + 12));
    // Row 10: 博, then the long entry, cut in the same way.
    QCOMPARE(cell(9, NameTableModel::Tones), (u"平"_s.repeated(shown) + u'…'));

    details->table()->selectRow(1);
    QTest::keyClick(details->table(), Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QGuiApplication::clipboard()->text().split(u'\n');
    // The copied cell holds the full reading, with shown + 50 syllables for the long entry and
    // then bó, and no ellipsis.
    QCOMPARE(copied.at(1).split(u'\t').at(NameTableModel::Pinyin),
             QStringList(shown + 50, u"xíng"_s).join(u' ') + u" bó"_s);
}

void TestNameDetails::followsTheNextStartNaming()
{
    startNaming({u"鑫"_s});
    NameDetailsWindow *details = openDetails();
    QVERIFY(details);
    QCOMPARE(shownNames().first(), u"鑫鑫"_s);
    // The window is still open here and isn't opened again. It must take over the new names by
    // itself, including columns worked out from them such as 繁体.
    startNaming({u"长"_s, u"发"_s});
    QCOMPARE(shownNames().mid(0, 2), (QStringList{u"长长"_s, u"长发"_s}));
    QCOMPARE(details->table()->model()->index(1, NameTableModel::Traditional).data().toString(), u"長髮"_s);
    QVERIFY(details->isVisible());
}

void TestNameDetails::escapeCloses_data()
{
    QTest::addColumn<bool>("inFilter");
    QTest::newRow("from the table") << false;
    QTest::newRow("from the filter field") << true;
}

void TestNameDetails::escapeCloses()
{
    QFETCH(bool, inFilter);

    startNaming({u"鑫"_s});
    NameDetailsWindow *details = openDetails();
    QVERIFY(details);
    // The cast gives both sides of the conditional one type, as the two widgets' pointer types
    // don't convert to each other.
    QWidget *target = inFilter ? static_cast<QWidget *>(details->filterField()) : details->table();
    details->activateWindow();
    // A widget gets the keyboard focus when its window is active, so the test waits for that
    // before it sets the focus and sends Escape.
    QVERIFY(QTest::qWaitForWindowActive(details));
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
    QVERIFY(!details->isVisible());
    // Escape must close the details window alone and leave the main one open.
    QVERIFY(form->isVisible());
}

void TestNameDetails::screenReaderReadsTheTable()
{
    startNaming({u"鑫"_s, u"博"_s});
    NameDetailsWindow *details = openDetails();
    QVERIFY(details);
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(details->table());
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), u"名称详情"_s);
    QAccessibleTableInterface *cells = table->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->rowCount(), 81);
    // The names' own columns, then the shortlist's ☆.
    QCOMPARE(cells->columnCount(), NameTableModel::ColumnCount + 1);
    // The names' columns are numbered from 0 to ColumnCount - 1, so ColumnCount itself is the ☆
    // column. A screen reader gets words for its state in place of the sign.
    QCOMPARE(cells->cellAt(1, NameTableModel::ColumnCount)->text(QAccessible::Name), u"未加入候选"_s);
    QCOMPARE(cells->cellAt(1, 0)->text(QAccessible::Name), u"鑫博"_s);
    QCOMPARE(cells->cellAt(1, 1)->text(QAccessible::Name), u"xīn bó"_s);
    QCOMPARE(cells->columnDescription(NameTableModel::Tones), u"平仄"_s);
    // Announced as a dialog by what it shows; the caption keeps the program's title.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(details);
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), u"名称详情"_s);
    QCOMPARE(details->windowTitle(), applicationTitle);
}

void TestNameDetails::noToolTipBeforeStartNaming()
{
    // The usage text the memo starts with is no list of names.
    QVERIFY(memo->toPlainText().startsWith(u"使用方法："_s));
    QCOMPARE(toolTipAt(2), QString());
    // Starts naming and then puts text like the usage text back. A tooltip now appears, so what
    // counts is whether naming has started and not what the memo says.
    form->dxButton3Click();
    memo->setPlainText(u"使用方法"_s);
    QVERIFY(!toolTipAt(2).isEmpty());
}

// Compares two forms: the fixture's, which finds the word list and shows no note, and a second one
// whose variable points to a file that doesn't exist and which must show exactly one.
void TestNameDetails::saysOnceWithoutAWordList()
{
    NameDetailsWindow *details = openDetails();
    QVERIFY(details);
    QVERIFY(!details->findChild<QLabel *>(u"noWordList"_s));

    const QByteArray list = qgetenv("LUMIVEX_WORD_LIST");
    qputenv("LUMIVEX_WORD_LIST", QFile::encodeName(wordListDir.filePath(u"no such list"_s)));
    auto other = std::make_unique<TForm1>();
    other->nameDetailsAction()->trigger();
    // Restored right after the window is opened and before the checks, because a failing check
    // returns at once and would leave the wrong path to the tests that follow.
    qputenv("LUMIVEX_WORD_LIST", list);
    const QList<QLabel *> notes = other->nameDetails()->findChildren<QLabel *>(u"noWordList"_s);
    QCOMPARE(notes.size(), 1);
    QVERIFY(notes.first()->text().contains(u"rime-data-terra-pinyin"_s));
}

void TestNameDetails::surnameStandsBeforeEveryName()
{
    startNaming({u"子"_s, u"腾"_s, u"统"_s});
    NameDetailsWindow *details = openDetails();
    QVERIFY(details);
    // First in the Tab order.
    QCOMPARE(details->surnameField()->nextInFocusChain(), details->filterField());
    QLineEdit *surname = details->surnameField();
    surname->setFocus();
    // The surname is typed after the window is open, so the rows have to be worked out again: each
    // reading, sum and homophone below includes 杜, as in 7 + 3 + 13 = 23.
    QTest::sendKeyEvent(QTest::Click, surname, Qt::Key_unknown, u"杜"_s, Qt::NoModifier);
    const QAbstractItemModel *shown = model(details);
    const auto cell = [shown](int row, int column) { return shown->index(row, column).data().toString(); };
    // Row 2: 子, then 腾.
    QCOMPARE(cell(1, NameTableModel::Name), u"杜子腾"_s);
    QCOMPARE(cell(1, NameTableModel::Pinyin), u"dù zǐ téng"_s);
    QCOMPARE(cell(1, NameTableModel::Tones), u"仄仄平"_s);
    QCOMPARE(cell(1, NameTableModel::Strokes), u"7 + 3 + 13"_s);
    QCOMPARE(cell(1, NameTableModel::StrokeSum), u"23"_s);
    QCOMPARE(cell(1, NameTableModel::Traditional), u"杜子騰"_s);
    // The word list has zi5 where the name has zǐ, so 肚子疼 differs in one tone and is 近音.
    QCOMPARE(cell(1, NameTableModel::Homophones), u"近音 肚子疼"_s);
    // 平仄 matches the whole name's tones, or the given name's after the surname.
    details->toneField()->setFocus();
    // The tones of 杜子腾 are 仄仄平. 仄平 isn't the whole, but it is the given name 子腾, so the row passes
    // and moves to the top.
    QTest::sendKeyEvent(QTest::Click, details->toneField(), Qt::Key_unknown, u"仄平"_s, Qt::NoModifier);
    QCOMPARE(cell(0, NameTableModel::Name), u"杜子腾"_s);
    // Adds 平 to what the field already holds, making 仄平平. That fits 杜腾腾 as a whole, and no other
    // row.
    QTest::sendKeyEvent(QTest::Click, details->toneField(), Qt::Key_unknown, u"平"_s, Qt::NoModifier);
    QCOMPARE(details->toneField()->text(), u"仄平平"_s);
    QCOMPARE(cell(0, NameTableModel::Name), u"杜腾腾"_s);
    QCOMPARE(shown->rowCount(), 1);
    // Clearing the filter brings all 81 rows back, so the row numbers below follow the pairs of
    // boxes again.
    details->toneField()->clear();
    // An empty box leaves the surname alone.
    QCOMPARE(cell(3 * 9 + 3, NameTableModel::Name), u"杜"_s);

    // Selecting the old text first makes the typed 范 replace 杜 and not follow it.
    surname->selectAll();
    QTest::sendKeyEvent(QTest::Click, surname, Qt::Key_unknown, u"范"_s, Qt::NoModifier);
    // Row 3: 子, then 统.
    QCOMPARE(cell(2 * 9 + 2, NameTableModel::Name), u"范统统"_s);
    QCOMPARE(cell(2, NameTableModel::Traditional), u"范子統"_s);
    // Row 21: 统 from box 3, then the empty box 4. With the surname this makes a name of two
    // characters, which matches the list's 飯桶, fan4 tong3, in its tones too. The cell shows that
    // word in simplified form, 饭桶.
    const int fanTong = 2 * 9 + 3;
    QCOMPARE(cell(fanTong, NameTableModel::Name), u"范统"_s);
    QCOMPARE(cell(fanTong, NameTableModel::Homophones), u"同音 饭桶"_s);

    details->table()->setFocus();
    details->table()->selectRow(2 * 9 + 3);
    QTest::keyClick(details->table(), Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QGuiApplication::clipboard()->text().split(u'\n');
    QCOMPARE(copied.at(0), copiedHeader);
    QVERIFY2(copied.at(1).startsWith(u"范统\tfàn tǒng\t\t仄仄\t8 + 9\t17\t范統\t一级\t"_s), qPrintable(copied.at(1)));
}

void TestNameDetails::filtersByTonesStrokesAndWarnings_data()
{
    // An empty tone text and a stroke limit of 0 mean no limit, so each row can test one filter by
    // itself. The names are pairs in the memo's order.
    QTest::addColumn<QString>("tones");
    QTest::addColumn<int>("fewest");
    QTest::addColumn<int>("most");
    QTest::addColumn<bool>("hideWarnings");
    QTest::addColumn<QStringList>("names");

    // Boxes 长 (4, zhǎng), 发 (5, fā), 龍 (16, lóng, a 表外字) and 㐂 (6, no reading).
    QTest::newRow("仄平") << u"仄平"_s << 0 << 0 << false << QStringList{u"长发"_s, u"长龍"_s};
    // Spaces in the tone field are ignored, so this asks for 平仄.
    QTest::newRow("平仄 with spaces typed") << u"平 仄"_s << 0 << 0 << false << QStringList{u"发长"_s, u"龍长"_s};
    // Both ends belong to the range: 长发 makes 4 + 5 = 9 and 发发 makes 5 + 5 = 10, while 长长 with 8
    // and 发㐂 with 11 fall out.
    QTest::newRow("9 to 10 strokes") << QString() << 9 << 10 << false
                                     << QStringList{u"长发"_s, u"长㐂"_s, u"发长"_s, u"发发"_s, u"㐂长"_s};
    // With 0 as the upper limit there is no upper end: 龍龍 makes 32, and the next highest pair, 龍㐂,
    // just 22.
    QTest::newRow("at least 30 strokes") << QString() << 30 << 0 << false << QStringList{u"龍龍"_s};
    // 长长 sounds like 涨涨, 长发 like 章法, 发长 like 法杖 (the test's word list): only 发发 is left.
    QTest::newRow("without warnings") << QString() << 0 << 0 << true << QStringList{u"发发"_s};
    QTest::newRow("all three") << u"平平"_s << 1 << 10 << true << QStringList{u"发发"_s};
}

void TestNameDetails::filtersByTonesStrokesAndWarnings()
{
    QFETCH(QString, tones);
    QFETCH(int, fewest);
    QFETCH(int, most);
    QFETCH(bool, hideWarnings);
    QFETCH(QStringList, names);

    startNaming({u"长"_s, u"发"_s, u"龍"_s, u"㐂"_s});
    NameDetailsWindow *details = openDetails();
    QVERIFY(details);
    details->toneField()->setFocus();
    QTest::sendKeyEvent(QTest::Click, details->toneField(), Qt::Key_unknown, tones, Qt::NoModifier);
    details->fewestStrokesField()->setValue(fewest);
    details->mostStrokesField()->setValue(most);
    // Clicks near the left edge, on the box itself, because the middle of a wide check box can lie
    // beyond its label, where a click does nothing. The check below confirms that it took effect.
    if (hideWarnings)
        QTest::mouseClick(details->hideWarningsBox(), Qt::LeftButton, {}, QPoint(4, details->hideWarningsBox()->height() / 2));
    QCOMPARE(details->hideWarningsBox()->isChecked(), hideWarnings);
    QStringList shown = shownNames();
    shown.removeIf([](const QString &name) { return name.size() != 2; });
    QCOMPARE(shown, names);
}

void TestNameDetails::newColumnsSort_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");

    // Boxes 长, 鑫 and 龍: 一级, 二级, 表外字.
    QTest::newRow("规范字 from 一级 to 表外字") << int(NameTableModel::Level) << u"长长"_s << u"龍龍"_s;
    // The ends fit the order of the characters' codes: 鑫 is U+946B, 长 U+957F and 龍 U+9F8D. 龍长
    // comes after 龍鑫 for the same reason, by the second reading in the cell.
    QTest::newRow("其他读音 by its text") << int(NameTableModel::OtherReadings) << u"鑫鑫"_s << u"龍长"_s;
    // 长鑫 is the first pair with an empty cell, and empty cells come first. The repeated pairs 长长,
    // 鑫鑫 and 龍龍 all have the same text, so the stable sort leaves 龍龍 last.
    QTest::newRow("音韵 by its text") << int(NameTableModel::Sounds) << u"长鑫"_s << u"龍龍"_s;
    // 鑫鑫 has no other traditional form and so an empty cell, while 龍长 becomes 龍長.
    QTest::newRow("繁体 by its text") << int(NameTableModel::Traditional) << u"鑫鑫"_s << u"龍长"_s;
    QTest::newRow("谐音 by its text: 同音 隆隆 last") << int(NameTableModel::Homophones) << u"长鑫"_s << u"龍龍"_s;
    QTest::newRow("释义 by its text: 龍 has none") << int(NameTableModel::Meaning) << u"龍龍"_s << u"长鑫"_s;
}

void TestNameDetails::newColumnsSort()
{
    QFETCH(int, column);
    QFETCH(QString, first);
    QFETCH(QString, last);

    startNaming({u"长"_s, u"鑫"_s, u"龍"_s});
    NameDetailsWindow *details = openDetails();
    QVERIFY(details);
    clickHeader(details, column);
    QCOMPARE(details->table()->horizontalHeader()->sortIndicatorSection(), column);
    QStringList names = shownNames();
    // Names with an empty box sort among the others and could stand at either end, so they are
    // taken out and the ends are those of the pairs.
    names.removeIf([](const QString &name) { return name.size() != 2; });
    QCOMPARE(names.first(), first);
    QCOMPARE(names.last(), last);
}

// The class with Q_OBJECT is declared in a .cpp, so the code moc generates for it has to be
// included here, after the declaration.
QTEST_MAIN(TestNameDetails)
#include "tst_namedetails.moc"
