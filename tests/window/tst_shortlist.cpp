/*
 * Drives a real TForm1 through Qt Test and checks what reaches the windows, the clipboard, the
 * store and the files on disk. Around each test function and each data row, init() points the data
 * folder at a fresh temporary directory and builds a form, and cleanup() destroys it. Most tests
 * fill the nine boxes with startNaming(), act through menus, keys or form actions, then compare
 * form->store() or a table's model with expected rows. A second NameStore on the same path shows
 * that a change has really been written. The path follows the environment, so the variable must be
 * set before a form or store exists.
 */
#include "ProgramFixture.h"

#include "NameStore.h"
#include "Uname.h"
#include "details/NameDetailsWindow.h"
#include "details/NameTableModel.h"
#include "shortlist/HistoryWindow.h"
#include "shortlist/ShortlistModel.h"
#include "shortlist/ShortlistWindow.h"
#include "shortlist/TableExport.h"
#include "widgets/TMemo.h"
#include "widgets/TcxTextEdit.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What the nine boxes hold in a newly built form. The history test expects this again after a
// restart, even though a longer history is kept.
const QStringList startupEntries{u"请"_s, u"在"_s, u"这"_s, u"九"_s, u"个"_s, u"框"_s, u"输"_s, u"入"_s, u"字"_s};
// The UTF-8 byte order mark, three bytes long. Exported files must begin with it, and readers here
// skip bom.size() bytes before decoding.
const QByteArray bom("\xEF\xBB\xBF");

// Display texts of one column from top to bottom, in the order the model gives its rows. On a
// sorted or filtered model that is the shown order, which the sort checks rely on.
QStringList column(const QAbstractItemModel *model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

QStringList names(const QList<StoredMark> &marks)
{
    QStringList names;
    for (const StoredMark &mark : marks)
        names.append(mark.name);
    return names;
}

// A file that can't be opened reads as empty, so a missing export fails at the check for its first
// bytes instead of needing a check of its own.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Marking names, 候选名单, 历史 and 导出… on the real window, over a store
// in a folder of the test's own.
class TestShortlist : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void contextMenuOffersTheShortlistBeforeTheTable();
    void markMarksTheNamesAtTheMenuOrInTheSelection_data();
    void markMarksTheNamesAtTheMenuOrInTheSelection();
    void starColumnTogglesByClickAndSpace();
    void shortlistListsMarksWithDateAndNote();
    void noteIsEditedInPlaceAndKept();
    void shortlistSortsAndFilters();
    void deleteRemovesAndCtrlZPutsBack();
    void copiesRowsWithAHeaderLine();
    void showsAnotherCopysMarks();
    void historyPutsANamingBackIntoTheBoxes();
    void exportWritesWhatIsReadBack_data();
    void exportWritesWhatIsReadBack();
    void exportQuotesAsRfc4180_data();
    void exportQuotesAsRfc4180();
    void unreadableFileGivesAMessageAndMarkingGoesOn();

private:
    void startNaming(const QStringList &texts);
    void openMenuAt(const QPoint &at);
    // Where name n of the memo (0 the first) stands.
    qsizetype nameStart(int n) const;
    ShortlistWindow *openShortlist();
    QString dataPath() const;

    // Declared before form so that it is destroyed after it: the folder must outlive a store that
    // may still have its file open.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<TForm1> form;
    // Owned by form and looked up anew in init(). It dangles once form is reset or replaced.
    TMemo *memo = nullptr;
};

void TestShortlist::initTestCase()
{
    startLikeTheProgram();
}

void TestShortlist::init()
{
    // The order matters: folder, then environment, then form. A form built earlier could take its
    // store from the user's own data folder. Replacing m_data also removes the previous test's
    // folder, whose form cleanup() has already destroyed.
    m_data = std::make_unique<QTemporaryDir>();
    QVERIFY(m_data->isValid());
    qputenv("XDG_DATA_HOME", m_data->path().toLocal8Bit());
    form = std::make_unique<TForm1>();
    memo = form->findChild<TMemo *>(u"na"_s);
    QVERIFY(showActive(*form));
}

void TestShortlist::cleanup()
{
    // Runs after a failed check too. The export test's chooser captures that test's locals by
    // reference, so it must not stay installed once the function has returned.
    form.reset();
    TableExport::setFileChooser({});
}

QString TestShortlist::dataPath() const
{
    return NameStore::defaultPath();
}

void TestShortlist::startNaming(const QStringList &texts)
{
    // Writes all nine boxes: value() gives an empty string past the end of the list, which clears
    // the startup entries. Names pair each box with each box, empty ones included, so there are
    // 81, and box a with box b (from 0) is name a * 9 + b. The click must finish its work before
    // returning, since callers read the memo at once.
    for (int box = 0; box < 9; ++box)
        form->findChild<TcxTextEdit *>(u"cxTextEdit%1"_s.arg(box + 1))->setText(texts.value(box));
    form->dxButton3Click();
}

void TestShortlist::openMenuAt(const QPoint &at)
{
    // The menu has to open without blocking, because sendEvent() returns here with it still
    // showing. It is closed with nothing chosen; the caller then triggers markAction(), which acts
    // on the names the menu was opened for. Open the menu first, then trigger.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, memo->mapToGlobal(at));
    QCoreApplication::sendEvent(memo, &event);
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        menu->close();
}

qsizetype TestShortlist::nameStart(int n) const
{
    const QString text = memo->toPlainText();
    // Names are parted by single spaces. For "鑫鑫 鑫博 鑫长", n = 0, 1, 2 gives 0, 3, 6. Keep n below
    // the number of names: when no further space is found, indexOf() gives -1 and the position
    // goes back to 0.
    qsizetype at = 0;
    for (int i = 0; i < n; ++i)
        at = text.indexOf(u' ', at) + 1;
    return at;
}

// Returns null if there is no window or it isn't exposed in time. QVERIFY can't be used here, as
// it returns without a value, so callers check the pointer themselves.
ShortlistWindow *TestShortlist::openShortlist()
{
    form->shortlistAction()->trigger();
    ShortlistWindow *shortlist = form->shortlist();
    if (shortlist && !QTest::qWaitForWindowExposed(shortlist))
        return nullptr;
    return shortlist;
}

void TestShortlist::contextMenuOffersTheShortlistBeforeTheTable()
{
    // Sent by hand and not through openMenuAt(), which would close the menu before its actions
    // could be read.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), memo->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(memo, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList texts;
    // Looks at the last four actions, so entries added further up the menu don't disturb this
    // test, while one added after them does.
    for (const QAction *action : menu->actions().mid(menu->actions().size() - 4))
        texts.append(action->text());
    QCOMPARE(texts, (QStringList{u"加入候选"_s, u"候选名单"_s, u"历史"_s, u"名称详情"_s}));
    menu->close();
    // Nothing asked the store yet: no file before the first use.
    QVERIFY(!QFileInfo::exists(dataPath()));
}

// The names are those of 鑫 博 长 in the boxes: 鑫鑫 鑫博 鑫长 博鑫 …
void TestShortlist::markMarksTheNamesAtTheMenuOrInTheSelection_data()
{
    // A name's number under the pointer, -1 for a selection, -2 - n for
    // the caret in name n when a key opens the menu.
    QTest::addColumn<int>("pointAt");
    QTest::addColumn<int>("from");        // the selection, in units past name from's start
    QTest::addColumn<int>("fromOffset");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("toOffset");
    QTest::addColumn<QStringList>("marked");

    QTest::newRow("the name under the pointer") << 1 << 0 << 0 << 0 << 0 << QStringList{u"鑫博"_s};
    // Rain is box 3 and 鑫 box 0, so the name is number 3 * 9 + 0 = 27; the five empty boxes still
    // count.
    QTest::newRow("a name of a Latin entry and a Chinese one") << 27 << 0 << 0 << 0 << 0
                                                              << QStringList{u"Rain鑫"_s};
    // -2 - 2 is -4, which the test turns back into name number -2 - (-4) = 2, that is 鑫长.
    QTest::newRow("the name at the caret, the menu opened by a key") << -2 - 2 << 0 << 0 << 0 << 0
                                                                      << QStringList{u"鑫长"_s};
    QTest::newRow("three whole names selected") << -1 << 0 << 0 << 2 << 2 << QStringList{u"鑫鑫"_s, u"鑫博"_s, u"鑫长"_s};
    // Starts one unit into name 0 and ends one unit into name 3, 鑫Rain. Both ends are cut, which
    // leaves names 1 and 2.
    QTest::newRow("names cut by the selection are left out") << -1 << 0 << 1 << 3 << 1
                                                             << QStringList{u"鑫博"_s, u"鑫长"_s};
}

void TestShortlist::markMarksTheNamesAtTheMenuOrInTheSelection()
{
    QFETCH(int, pointAt);
    QFETCH(int, from);
    QFETCH(int, fromOffset);
    QFETCH(int, to);
    QFETCH(int, toOffset);
    QFETCH(QStringList, marked);

    startNaming({u"鑫"_s, u"博"_s, u"长"_s, u"Rain"_s});
    if (pointAt >= 0) {
        // One unit past the start is the name's second character, so the pointer is well inside
        // the name and away from the spaces on either side.
        openMenuAt(memo->characterRect(nameStart(pointAt) + 1).center());
    } else if (pointAt <= -2) {
        memo->setCursorPosition(nameStart(-2 - pointAt) + 1);
        // A keyboard event carries no useful position, hence the empty points: the name has to be
        // found from the caret.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QCoreApplication::sendEvent(memo, &event);
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
            menu->close();
    } else {
        memo->setSelection(nameStart(from) + fromOffset, nameStart(to) + toOffset);
        openMenuAt(memo->characterRect(nameStart(from)).center());
    }
    form->markAction()->trigger();
    QCOMPARE(names(form->store()->marks()), marked);

    // Their entries are kept with them, for their readings.
    const StoredMark first = form->store()->marks().first();
    // The two entries joined must give the name. This holds for the Latin entry as well, where
    // Rain and 鑫 can't be told apart by splitting after one character.
    QCOMPARE(first.first + first.second, first.name);
    QVERIFY(!first.first.isEmpty() && !first.second.isEmpty());

    // Over a space nothing is marked.
    memo->setCursorPosition(0);
    // The space that ends name 0: 鑫鑫 takes units 0 and 1, name 1 starts at 3, so this is 2. The
    // count of marks must stay as it was.
    const qsizetype space = nameStart(1) - 1;
    openMenuAt(memo->characterRect(space).center());
    form->markAction()->trigger();
    QCOMPARE(form->store()->marks().size(), marked.size());
}

void TestShortlist::starColumnTogglesByClickAndSpace()
{
    startNaming({u"鑫"_s, u"博"_s});
    form->nameDetailsAction()->trigger();
    NameDetailsWindow *details = form->nameDetails();
    QVERIFY(details && QTest::qWaitForWindowExposed(details));
    QTableView *table = details->table();
    // The star stands one past the columns NameTableModel numbers itself, so its index moves along
    // if a column is added there.
    const int star = NameTableModel::ColumnCount;
    QCOMPARE(table->model()->headerData(star, Qt::Horizontal).toString(), u"☆"_s);
    QCOMPARE(table->model()->index(1, star).data().toString(), u"☆"_s);

    // Clicks go to the viewport because visualRect() is in its coordinates. The cell must be
    // scrolled into view for the click to hit it.
    const auto click = [table](int row, int column) {
        const QRect cell = table->visualRect(table->model()->index(row, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    };
    click(1, star);
    QCOMPARE(names(form->store()->marks()), QStringList{u"鑫博"_s});
    QCOMPARE(table->model()->index(1, star).data().toString(), u"★"_s);

    // A click elsewhere in the row selects it and marks nothing.
    click(9, NameTableModel::Name);
    QCOMPARE(form->store()->marks().size(), 1);
    QTest::keyClick(table, Qt::Key_Space);
    QCOMPARE(names(form->store()->marks()), (QStringList{u"鑫博"_s, u"博鑫"_s}));
    QCOMPARE(table->model()->index(9, star).data().toString(), u"★"_s);

    // Again: the mark is taken away.
    click(1, star);
    QCOMPARE(names(form->store()->marks()), QStringList{u"博鑫"_s});
    QCOMPARE(table->model()->index(1, star).data().toString(), u"☆"_s);

    // Sorted, the stars go with their names.
    click(0, NameTableModel::Name);
    // Emits the header's signal directly, in place of a mouse click on the section.
    details->table()->horizontalHeader()->sectionClicked(NameTableModel::Name);
    const QStringList shownNames = column(table->model(), NameTableModel::Name);
    const QStringList stars = column(table->model(), star);
    // Compares star and name row by row, so the check holds whichever direction the sort took.
    for (int row = 0; row < shownNames.size(); ++row)
        QCOMPARE(stars[row] == u"★"_s, shownNames[row] == u"博鑫"_s);
}

void TestShortlist::shortlistListsMarksWithDateAndNote()
{
    startNaming({u"鑫"_s, u"博"_s});
    QVERIFY(form->store()->mark(u"鑫博"_s, u"鑫"_s, u"博"_s));
    QVERIFY(form->store()->setNote(u"鑫博"_s, u"响亮"_s));
    ShortlistWindow *shortlist = openShortlist();
    QVERIFY(shortlist);
    QVERIFY(shortlist->isWindow());
    QCOMPARE(shortlist->parentWidget(), form.get());
    const QAbstractItemModel *model = shortlist->table()->model();
    QCOMPARE(model->rowCount(), 1);
    // 名称详情's columns, then the date and the note.
    for (int section = 0; section < NameTableModel::ColumnCount; ++section)
        QCOMPARE(model->headerData(section, Qt::Horizontal).toString(),
                 form->nameDetails() ? QString() : NameTableModel().headerData(section, Qt::Horizontal).toString());
    QCOMPARE(model->headerData(ShortlistModel::MarkedAt, Qt::Horizontal).toString(), u"加入日期"_s);
    QCOMPARE(model->headerData(ShortlistModel::Note, Qt::Horizontal).toString(), u"备注"_s);
    QCOMPARE(model->index(0, NameTableModel::Name).data().toString(), u"鑫博"_s);
    QCOMPARE(model->index(0, NameTableModel::Pinyin).data().toString(), u"xīn bó"_s);
    // 24 strokes for 鑫 and 12 for 博.
    QCOMPARE(model->index(0, NameTableModel::StrokeSum).data().toString(), u"36"_s);
    // Checks the first ten characters, the length of yyyy-MM-dd, against today. What follows is
    // taken from the cell itself, so the rest of its format is left open.
    QCOMPARE(model->index(0, ShortlistModel::MarkedAt).data().toString(),
             QDateTime::currentDateTime().toString(u"yyyy-MM-dd"_s) + model->index(0, ShortlistModel::MarkedAt).data().toString().mid(10));
    QCOMPARE(model->index(0, ShortlistModel::Note).data().toString(), u"响亮"_s);

    // A name marked while it is open shows at once.
    QVERIFY(form->store()->mark(u"博鑫"_s, u"博"_s, u"鑫"_s));
    QCOMPARE(column(model, NameTableModel::Name), (QStringList{u"鑫博"_s, u"博鑫"_s}));
    QTest::keyClick(shortlist, Qt::Key_Escape);
    QTRY_VERIFY(!shortlist->isVisible());
}

void TestShortlist::noteIsEditedInPlaceAndKept()
{
    QVERIFY(form->store()->mark(u"鑫博"_s, u"鑫"_s, u"博"_s));
    ShortlistWindow *shortlist = openShortlist();
    QVERIFY(shortlist);
    QTableView *table = shortlist->table();
    const QModelIndex note = table->model()->index(0, ShortlistModel::Note);
    table->setCurrentIndex(note);
    QTest::keyClick(table, Qt::Key_F2);
    // An item view makes its editor a child of the viewport, and there is none until F2 has opened
    // it.
    auto *editor = table->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    // Sends the whole text in one key event, since these characters have no key codes of their
    // own. The comma and quotes must come through the store unchanged.
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, u"爷爷喜欢, \"好听\""_s, Qt::NoModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits once the key's event is over.
    QTRY_COMPARE(note.data().toString(), u"爷爷喜欢, \"好听\""_s);
    // Kept: another store on the same file reads it.
    NameStore other(dataPath());
    QCOMPARE(other.marks().first().note, u"爷爷喜欢, \"好听\""_s);
    // The date and the names' columns are not edited.
    QVERIFY(!(table->model()->flags(table->model()->index(0, ShortlistModel::MarkedAt)) & Qt::ItemIsEditable));
    QVERIFY(!(table->model()->flags(table->model()->index(0, NameTableModel::Name)) & Qt::ItemIsEditable));
}

void TestShortlist::shortlistSortsAndFilters()
{
    NameStore *store = form->store();
    QVERIFY(store->mark(u"长发"_s, u"长"_s, u"发"_s));
    QVERIFY(store->mark(u"鑫博"_s, u"鑫"_s, u"博"_s));
    QVERIFY(store->mark(u"博鑫"_s, u"博"_s, u"鑫"_s));
    QVERIFY(store->setNote(u"博鑫"_s, u"奶奶选的"_s));
    ShortlistWindow *shortlist = openShortlist();
    QVERIFY(shortlist);
    const QAbstractItemModel *model = shortlist->table()->model();
    QHeaderView *header = shortlist->table()->horizontalHeader();
    QCOMPARE(column(model, NameTableModel::Name), (QStringList{u"长发"_s, u"鑫博"_s, u"博鑫"_s}));
    // 长 reads zhǎng first.
    header->sectionClicked(NameTableModel::Pinyin);
    QCOMPARE(column(model, NameTableModel::Name), (QStringList{u"博鑫"_s, u"鑫博"_s, u"长发"_s}));
    header->sectionClicked(NameTableModel::Pinyin);
    QCOMPARE(column(model, NameTableModel::Name), (QStringList{u"长发"_s, u"鑫博"_s, u"博鑫"_s}));
    // A third click must not start over with ascending order. For these three names the descending
    // order and the order of marking are the same list.
    header->sectionClicked(NameTableModel::Pinyin);
    QCOMPARE(column(model, NameTableModel::Name), (QStringList{u"长发"_s, u"鑫博"_s, u"博鑫"_s}));
    // Empty notes sort before 奶奶选的, so 博鑫 goes last; of the two without a note, 长发 was marked
    // first and stays ahead.
    header->sectionClicked(ShortlistModel::Note);
    QCOMPARE(column(model, NameTableModel::Name).first(), u"长发"_s);
    QCOMPARE(column(model, NameTableModel::Name).last(), u"博鑫"_s);

    // Sets the filter and reads the table straight away, so filtering can't wait for a timer.
    // Sorting the result makes it independent of the note sort still in force; by code unit 博
    // comes before 鑫.
    const auto filtered = [&](const QString &text) {
        shortlist->filterField()->setText(text);
        QStringList shown = column(model, NameTableModel::Name);
        shown.sort();
        return shown;
    };
    // Matches xīn typed without its tone mark, in either half of the name. The next two filters
    // hit a note and the reading fā.
    QCOMPARE(filtered(u"xin"_s), (QStringList{u"博鑫"_s, u"鑫博"_s}));
    QCOMPARE(filtered(u"奶奶"_s), QStringList{u"博鑫"_s});
    QCOMPARE(filtered(u"fa"_s), QStringList{u"长发"_s});
    QCOMPARE(filtered(QString()).size(), 3);
}

void TestShortlist::deleteRemovesAndCtrlZPutsBack()
{
    NameStore *store = form->store();
    for (const QString &name : {u"鑫博"_s, u"博鑫"_s, u"长发"_s})
        QVERIFY(store->mark(name, name.left(1), name.mid(1)));
    QVERIFY(store->setNote(u"博鑫"_s, u"好"_s));
    // A copy of the whole marks, so the comparison after Ctrl+Z covers order and notes as well as
    // names.
    const QList<StoredMark> before = store->marks();
    ShortlistWindow *shortlist = openShortlist();
    QVERIFY(shortlist);
    QTableView *table = shortlist->table();
    table->setFocus();
    // Select without Clear adds to the selection, so the second call keeps the first row. Both
    // rows go with one Delete and must come back with one Ctrl+Z.
    table->selectionModel()->select(table->model()->index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table->selectionModel()->select(table->model()->index(1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(column(table->model(), NameTableModel::Name), QStringList{u"长发"_s});
    QCOMPARE(names(NameStore(dataPath()).marks()), QStringList{u"长发"_s});
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(store->marks(), before);
    QCOMPARE(column(table->model(), NameTableModel::Name), (QStringList{u"鑫博"_s, u"博鑫"_s, u"长发"_s}));
    // Nothing more to take back.
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(store->marks(), before);
    // With nothing selected, Delete removes nothing.
    table->clearSelection();
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(store->marks().size(), 3);
}

void TestShortlist::copiesRowsWithAHeaderLine()
{
    QVERIFY(form->store()->mark(u"鑫博"_s, u"鑫"_s, u"博"_s));
    QVERIFY(form->store()->setNote(u"鑫博"_s, u"a\tb"_s));
    ShortlistWindow *shortlist = openShortlist();
    QVERIFY(shortlist);
    // The test selects no row before the key, and the one row is still copied.
    QTest::keyClick(shortlist->table(), Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    // Header, one row, and the empty piece after the final line break.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], u"名称\t拼音\t其他读音\t平仄\t笔画\t总笔画\t繁体\t规范字\t音韵\t谐音\t释义\t加入日期\t备注"_s);
    // The two tabs after 36 enclose an empty 繁体 cell. The note at the end of the line contains a
    // tab itself, so it must be quoted or it would read as two cells.
    QVERIFY2(lines[1].startsWith(u"鑫博\txīn bó\t鑫 xùn\t平平\t24 + 12\t36\t\t二级\t"_s), qPrintable(lines[1]));
    QVERIFY2(lines[1].endsWith(u"\t\"a\tb\""_s), qPrintable(lines[1]));
    QCOMPARE(lines[2], QString());
}

void TestShortlist::showsAnotherCopysMarks()
{
    ShortlistWindow *shortlist = openShortlist();
    QVERIFY(shortlist);
    QCOMPARE(shortlist->table()->model()->rowCount(), 0);
    {
        NameStore other(dataPath());
        QVERIFY(other.mark(u"鑫博"_s, u"鑫"_s, u"博"_s));
    }
    // Within the window's look for changes, or at once when it comes to the front.
    QTRY_COMPARE_WITH_TIMEOUT(shortlist->table()->model()->rowCount(), 1, 5000);
    QVERIFY(form->store()->isMarked(u"鑫博"_s));
}

void TestShortlist::historyPutsANamingBackIntoTheBoxes()
{
    // Looks the boxes up through form at the time of the call, so the same lambda serves the
    // second form built below.
    const auto boxes = [this] {
        QStringList texts;
        for (int box = 0; box < 9; ++box)
            texts.append(form->findChild<TcxTextEdit *>(u"cxTextEdit%1"_s.arg(box + 1))->text());
        return texts;
    };
    QCOMPARE(boxes(), startupEntries);
    // Mixes Chinese, a traditional character, Latin text and an empty eighth box. The gap must be
    // kept, or 子 would move up from the ninth box.
    const QStringList first{u"鑫"_s, u"博"_s, u"长"_s, u"发"_s, u"龍"_s, u"行"_s, u"Rain"_s, QString(), u"子"_s};
    startNaming(first);
    startNaming({u"甲"_s, u"乙"_s});
    form->historyAction()->trigger();
    HistoryWindow *history = form->history();
    QVERIFY(history && QTest::qWaitForWindowExposed(history));
    QCOMPARE(history->parentWidget(), form.get());
    QTreeWidget *list = history->list();
    // Newest first: the naming with 甲 and 乙 is item 0, the earlier one item 1.
    QCOMPARE(list->topLevelItemCount(), 2);
    QVERIFY(list->topLevelItem(0)->text(1).startsWith(u"甲 乙"_s));
    QVERIFY(list->topLevelItem(1)->text(1).startsWith(u"鑫 博 长"_s));
    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(boxes(), first);

    // The next start, on the same data: the boxes as ever, the history kept.
    form = std::make_unique<TForm1>();
    QVERIFY(showActive(*form));
    QCOMPARE(boxes(), startupEntries);
    form->historyAction()->trigger();
    QVERIFY(form->history());
    QCOMPARE(form->history()->list()->topLevelItemCount(), 2);
}

void TestShortlist::exportWritesWhatIsReadBack_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("tabs");
    QTest::addColumn<bool>("fromDetails");
    QTest::newRow("the shortlist as CSV") << u"候选.csv"_s << false << false;
    QTest::newRow("the shortlist as tab-separated text") << u"候选.tsv"_s << true << false;
    QTest::newRow("名称详情's rows as CSV") << u"详情.csv"_s << false << true;
}

void TestShortlist::exportWritesWhatIsReadBack()
{
    QFETCH(QString, fileName);
    QFETCH(bool, tabs);
    QFETCH(bool, fromDetails);

    startNaming({u"鑫"_s, u"博"_s});
    QVERIFY(form->store()->mark(u"鑫博"_s, u"鑫"_s, u"博"_s));
    QVERIFY(form->store()->setNote(u"鑫博"_s, u"好, \"响亮\""_s));
    const QString path = m_data->filePath(fileName);
    // An older file there is replaced whole.
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Far longer than a shortlist export, so any of it left behind the new text would show up
        // in the last line, which has to be empty.
        old.write(QByteArray(100000, 'x'));
    }
    QString offered;
    QString offeredName;
    // Stands in for the save dialog: records the filters and name it is offered, picks the first
    // filter for CSV or the second for tabs, and answers with the path.
    TableExport::setFileChooser([&](QWidget *, const QString &name, const QString &filters, QString *selected) {
        offered = filters;
        offeredName = QFileInfo(name).fileName();
        *selected = filters.split(u";;"_s).value(tabs ? 1 : 0);
        return path;
    });
    if (fromDetails) {
        form->nameDetailsAction()->trigger();
        QVERIFY(form->nameDetails() && QTest::qWaitForWindowExposed(form->nameDetails()));
        QAction *exportAction = nullptr;
        for (QAction *action : form->nameDetails()->table()->actions()) {
            if (action->text() == u"导出…"_s)
                exportAction = action;
        }
        QVERIFY(exportAction);
        exportAction->trigger();
    } else {
        ShortlistWindow *shortlist = openShortlist();
        QVERIFY(shortlist);
        auto *button = shortlist->findChild<QPushButton *>();
        QVERIFY(button && button->text() == u"导出…"_s);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The file dialog lists by each filter's own patterns.
    QFileDialog dialog;
    // The system's own dialog would not use the QFileSystemModel looked up below. The dialog is
    // never shown; it just parses the offered filters, starting with the first.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(offered.split(u";;"_s));
    auto *listed = dialog.findChild<QFileSystemModel *>();
    QVERIFY(listed);
    QCOMPARE(listed->nameFilters(), QStringList{u"*.csv"_s});
    dialog.selectNameFilter(offered.split(u";;"_s).value(1));
    QCOMPARE(listed->nameFilters(), (QStringList{u"*.tsv"_s, u"*.txt"_s}));
    QCOMPARE(offeredName, fromDetails ? u"名称详情.csv"_s : u"候选名单.csv"_s);
    const QByteArray bytes = contents(path);
    QVERIFY(bytes.startsWith(bom));
    // Cells may hold a lone line feed, but rows end with CR LF, so splitting on the pair gives
    // rows plus an empty piece at the end.
    const QStringList lines = QString::fromUtf8(bytes.mid(bom.size())).split(u"\r\n"_s);
    const QString separator = tabs ? u"\t"_s : u","_s;
    if (fromDetails) {
        // 9 * 9 = 81 names, plus the header and the empty piece after the last line break.
        QCOMPARE(lines.size(), 81 + 2);
        QCOMPARE(lines[0], QStringList({u"名称"_s, u"拼音"_s, u"其他读音"_s, u"平仄"_s, u"笔画"_s, u"总笔画"_s, u"繁体"_s,
                                        u"规范字"_s, u"音韵"_s, u"谐音"_s, u"释义"_s})
                               .join(separator));
        const QString xinBo = QStringList({u"鑫博"_s, u"xīn bó"_s, u"鑫 xùn"_s, u"平平"_s, u"24 + 12"_s, u"36"_s,
                                           QString(), u"二级"_s, QString()})
                                  .join(separator);
        QVERIFY2(lines[2].startsWith(xinBo + separator), qPrintable(lines[2]));
    } else {
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].endsWith(separator + u"加入日期"_s + separator + u"备注"_s), qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(u"鑫博"_s + separator + u"xīn bó"_s), qPrintable(lines[1]));
        // The quotes in the note force quoting in both formats, and are doubled inside: 好, "响亮"
        // becomes "好, ""响亮""".
        QVERIFY2(lines[1].endsWith(tabs ? u"\t\"好, \"\"响亮\"\"\""_s : u",\"好, \"\"响亮\"\"\""_s), qPrintable(lines[1]));
    }
    QCOMPARE(lines.last(), QString());
}

void TestShortlist::exportQuotesAsRfc4180_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("tabs");
    QTest::newRow("plain") << u"鑫博"_s << u"鑫博"_s << u"鑫博"_s;
    // A cell is quoted when it holds its own format's separator, a quote, a line feed or a
    // carriage return. A comma therefore matters to CSV alone, and a tab to tab-separated text
    // alone.
    QTest::newRow("a comma") << u"a,b"_s << u"\"a,b\""_s << u"a,b"_s;
    QTest::newRow("a tab") << u"a\tb"_s << u"a\tb"_s << u"\"a\tb\""_s;
    QTest::newRow("a quote inside") << u"a\"b"_s << u"\"a\"\"b\""_s << u"\"a\"\"b\""_s;
    QTest::newRow("a line break") << u"a\nb"_s << u"\"a\nb\""_s << u"\"a\nb\""_s;
    QTest::newRow("a carriage return") << u"a\rb"_s << u"\"a\rb\""_s << u"\"a\rb\""_s;
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestShortlist::exportQuotesAsRfc4180()
{
    QFETCH(QString, cell);
    QFETCH(QString, csv);
    QFETCH(QString, tabs);
    // One header and one row, with the tested cell last, so its text is followed directly by the
    // CR LF that ends the file.
    const TableRows::Cells cells{{u"名称"_s, u"备注"_s}, {{u"x"_s, cell}}};
    QCOMPARE(TableExport::encode(cells, TableExport::Format::Csv),
             bom + (u"名称,备注\r\nx,"_s + csv + u"\r\n"_s).toUtf8());
    QCOMPARE(TableExport::encode(cells, TableExport::Format::Tabs),
             bom + (u"名称\t备注\r\nx\t"_s + tabs + u"\r\n"_s).toUtf8());
}

void TestShortlist::unreadableFileGivesAMessageAndMarkingGoesOn()
{
    // Nothing has used the store yet, so its folder may not exist. The file must be in place
    // before the first mark makes the form open it.
    QVERIFY(QDir().mkpath(QFileInfo(dataPath()).absolutePath()));
    {
        QFile file(dataPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, '\x5a'));
    }
    startNaming({u"鑫"_s, u"博"_s});
    openMenuAt(memo->characterRect(nameStart(1) + 1).center());
    form->markAction()->trigger();
    // Looked up right after trigger() returns, so the message can't be one that blocks until it is
    // answered.
    auto *message = form->findChild<QMessageBox *>(u"storeProblem"_s);
    QVERIFY(message);
    QTRY_VERIFY(message->isVisible());
    QVERIFY2(message->text().contains(u"已改名保留为"_s), qPrintable(message->text()));
    QVERIFY(message->text().contains(QDir::toNativeSeparators(form->store()->setAsidePath())));
    // The file that could not be read is kept byte for byte under its new name, while the mark
    // that ran into it is still made in a working store.
    QCOMPARE(contents(form->store()->setAsidePath()), QByteArray(8192, '\x5a'));
    QCOMPARE(names(form->store()->marks()), QStringList{u"鑫博"_s});
    message->close();
}

// Creates the QApplication before initTestCase() runs. The moc output is included because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestShortlist)
#include "tst_shortlist.moc"
