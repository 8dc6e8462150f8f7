#include "ProgramFixture.h"

#include "Uname.h"
#include "details/MemoNameToolTip.h"
#include "details/NameDetailsWindow.h"
#include "details/NameTableModel.h"
#include "widgets/TMemo.h"
#include "widgets/TcxTextEdit.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QAction>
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

const QString applicationTitle = u"HalvoroTervik工具箱系列--Vendaro--Lumivex名称生成器"_s;
const QString copiedHeader = u"名称\t拼音\t平仄\t笔画\t总笔画\t繁体"_s;

} // namespace

// How the names read: the memo's tooltip and the 名称详情 table, on the
// real window.
class TestNameDetails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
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

private:
    void setBoxes(const QStringList &texts);
    void startNaming(const QStringList &texts);
    NameDetailsWindow *openDetails();
    QString toolTipAt(qsizetype position);
    // The names column as shown, top to bottom.
    QStringList shownNames() const;

    std::unique_ptr<TForm1> form;
    TMemo *memo = nullptr;
};

void TestNameDetails::initTestCase()
{
    startLikeTheProgram();
}

void TestNameDetails::init()
{
    form = std::make_unique<TForm1>();
    memo = form->findChild<TMemo *>(u"na"_s);
    QVERIFY(showActive(*form));
}

void TestNameDetails::cleanup()
{
    QToolTip::hideText();
    form.reset();
}

void TestNameDetails::setBoxes(const QStringList &texts)
{
    for (int box = 0; box < 9; ++box)
        form->findChild<TcxTextEdit *>(u"cxTextEdit%1"_s.arg(box + 1))->setText(texts.value(box));
}

void TestNameDetails::startNaming(const QStringList &texts)
{
    setBoxes(texts);
    form->dxButton3Click();
}

NameDetailsWindow *TestNameDetails::openDetails()
{
    form->nameDetailsAction()->trigger();
    NameDetailsWindow *details = form->nameDetails();
    if (details && !QTest::qWaitForWindowExposed(details))
        return nullptr;
    return details;
}

QString TestNameDetails::toolTipAt(qsizetype position)
{
    memo->setCursorPosition(position);
    const QRect box = memo->characterRect(position);
    if (box.isEmpty())
        return u"(not in view)"_s;
    const QPoint at = box.center();
    QHelpEvent help(QEvent::ToolTip, at, memo->mapToGlobal(at));
    QCoreApplication::sendEvent(memo, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QStringList TestNameDetails::shownNames() const
{
    QStringList names;
    const QAbstractItemModel *model = form->nameDetails()->table()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data().toString());
    return names;
}

void TestNameDetails::toolTipReadsTheNameUnderThePointer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("pinyin, tones, strokes and the sum")
        << u"长发 鑫博 行"_s << 4
        << QStringList{u"鑫博"_s, u"拼音：xīn bó"_s, u"平仄：平平"_s, u"笔画：24 + 12 = 36"_s,
                       u"多音字：鑫 xīn / xùn"_s};
    QTest::newRow("traditional form when it differs")
        << u"长发 鑫博 行"_s << 0
        << QStringList{u"长发"_s, u"拼音：zhǎng fā"_s, u"平仄：仄平"_s, u"笔画：4 + 5 = 9"_s,
                       u"繁体：長發(髮)"_s, u"多音字：长 zhǎng / cháng"_s, u"多音字：发 fā / fà"_s};
    QTest::newRow("customary reading first")
        << u"长发 鑫博 行"_s << 6
        << QStringList{u"行"_s, u"拼音：xíng"_s, u"平仄：平"_s, u"笔画：6"_s,
                       u"多音字：行 xíng / háng / héng / hàng / xìng"_s};
    QTest::newRow("a Latin word shows no reading") << u"鑫 Rain 博"_s << 3 << QStringList{u"Rain"_s};
    QTest::newRow("a name that looks like markup shows as typed")
        << u"<b>鑫</b>"_s << 1 << QStringList{u"<b>鑫</b>"_s, u"拼音：xīn"_s, u"平仄：平"_s, u"笔画：24"_s,
                                             u"多音字：鑫 xīn / xùn"_s};
    QTest::newRow("over a space nothing shows") << u"鑫 博"_s << 1 << QStringList();
    QTest::newRow("a line break ends a name") << u"鑫\n博"_s << 2
                                              << QStringList{u"博"_s, u"拼音：bó"_s, u"平仄：平"_s, u"笔画：12"_s};
}

void TestNameDetails::toolTipReadsTheNameUnderThePointer()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QStringList, lines);

    memo->setPlainText(text);
    const QString shown = toolTipAt(position);
    if (lines.isEmpty()) {
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
        return;
    }
    QCOMPARE(shown, Qt::convertFromPlainText(lines.join(u'\n'), Qt::WhiteSpaceNormal));
}

void TestNameDetails::toolTipOfALongRunReadsItsStart()
{
    // Nine full boxes, and every space typed away: one run of 5 M characters.
    memo->setPlainText(u"鑫"_s.repeated(5'308'335));
    const QString shown = toolTipAt(10);
    QVERIFY2(shown.contains(u"鑫"_s.repeated(32) + u"…"_s), qPrintable(shown.left(300)));
    QVERIFY(!shown.contains(u"鑫"_s.repeated(33)));
    QVERIFY(shown.contains(u"（名称很长，只读前 32 个字符）"_s));
    QVERIFY(shown.contains(u"笔画："_s + QStringList(32, u"24"_s).join(u" + "_s) + u" = 768"_s));
}

void TestNameDetails::contextMenuEndsWithTheTable()
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), memo->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(memo, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.last(), form->nameDetailsAction());
    QCOMPARE(actions.last()->text(), u"名称详情"_s);
    QCOMPARE(actions.last()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Return));
    QVERIFY(actions.at(actions.size() - 2)->isSeparator());
    // Qt's own entries stand before it, Select All last among them.
    QCOMPARE(actions.at(actions.size() - 3)->text(), QCoreApplication::translate("QWidgetTextControl", "Select All")
                                                         + u'\t' + QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText));
    menu->close();
}

void TestNameDetails::shortcutOpensAnOwnedWindow_data()
{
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

    memo->setFocus();
    QTest::keyClick(memo, Qt::Key(key), modifiers);
    NameDetailsWindow *details = form->nameDetails();
    QVERIFY(details);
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
    const QString platformStyle = QApplication::style()->name();
    if (!style.isEmpty())
        QApplication::setStyle(style);
    const auto restore = qScopeGuard([&] { QApplication::setStyle(platformStyle); });
    startNaming({u"鑫"_s, u"博"_s, u"长"_s, u"发"_s, u"行"_s, u"林"_s, u"王"_s, u"在"_s, u"字"_s});
    NameDetailsWindow *details = openDetails();
    QVERIFY(details);
    QTableView *table = details->table();
    table->scrollToBottom();
    QCoreApplication::processEvents();
    QHeaderView *header = table->horizontalHeader();
    int fixed = 0;
    for (int column = 0; column + 1 < header->count(); ++column)
        fixed += header->sectionSize(column);
    QVERIFY2(!table->horizontalScrollBar()->isVisible(),
             qPrintable(u"columns %1 px and the last one's least %2 px, in %3 px"_s.arg(fixed)
                            .arg(header->minimumSectionSize()).arg(table->viewport()->width())));
    QVERIFY(header->length() <= table->viewport()->width());
}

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
    QCOMPARE(names.join(u' ') + u' ', memo->toPlainText());
    const QAbstractItemModel *model = details->table()->model();
    const auto row = [model](int r) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(model->index(r, column).data().toString());
        return cells;
    };
    QCOMPARE(row(1), (QStringList{u"鑫博"_s, u"xīn bó"_s, u"平平"_s, u"24 + 12"_s, u"36"_s, QString()}));
    QCOMPARE(row(2), (QStringList{u"鑫鑫"_s, u"xīn xīn"_s, u"平平"_s, u"24 + 24"_s, u"48"_s, QString()}));
    QCOMPARE(row(3), (QStringList{u"鑫"_s, u"xīn"_s, u"平"_s, u"24"_s, u"24"_s, QString()}));
    QCOMPARE(row(4 * 9 + 4), (QStringList{u"RainRain"_s, QString(), QString(), QString(), QString(), QString()}));
    QCOMPARE(row(6 * 9 + 7), (QStringList{u"长发"_s, u"zhǎng fā"_s, u"仄平"_s, u"4 + 5"_s, u"9"_s, u"長發(髮)"_s}));
    QCOMPARE(row(8 * 9 + 8), (QStringList{u"龍龍"_s, u"lóng lóng"_s, u"平平"_s, u"16 + 16"_s, u"32"_s, QString()}));
}

void TestNameDetails::headerClicksSortStablyAndBack_data()
{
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
    QTest::newRow("pinyin by letters, then tones")
        << int(NameTableModel::Pinyin)
        << QStringList{u""_s, u"博"_s, u"博博"_s, u"博二"_s, u"博鑫"_s, u"二"_s, u"二博"_s, u"二二"_s, u"二鑫"_s,
                       u"鑫"_s, u"鑫博"_s, u"鑫二"_s, u"鑫鑫"_s}
        << u"鑫鑫"_s;
}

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
    const QPoint onHeader(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                          header->height() / 2);

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onHeader);
    QCOMPARE(header->sortIndicatorSection(), column);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QStringList sorted = shownNames();
    QCOMPARE(sorted.size(), 81);
    sorted.removeDuplicates();
    QCOMPARE(sorted, ascending);

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onHeader);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    const QStringList down = shownNames();
    QCOMPARE(down.first(), descendingFirst);
    QCOMPARE(down.last(), ascending.first());

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onHeader);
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
    QTest::newRow("across the two characters") << u"xin bo"_s << QStringList{u"鑫博"_s};
    QTest::newRow("the name itself") << u"博行"_s << QStringList{u"博行"_s};
    QTest::newRow("upper case") << u"BO"_s << QStringList{u"鑫博"_s, u"博鑫"_s, u"博博"_s, u"博行"_s, u"行博"_s};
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
    QTest::sendKeyEvent(QTest::Click, details->filterField(), Qt::Key_unknown, filter, Qt::NoModifier);
    QCOMPARE(details->filterField()->text(), filter);
    QStringList shown = shownNames();
    // Box 4 repeats box 1: its rows stand apart, and empty boxes add the single characters.
    QStringList expected;
    const QStringList boxes{u"鑫"_s, u"博"_s, u"行"_s, u"鑫"_s, u""_s, u""_s, u""_s, u""_s, u""_s};
    for (const QString &a : boxes)
        for (const QString &b : boxes)
            if ((a + b).size() == 2 && names.contains(a + b))
                expected.append(a + b);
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

    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    QCOMPARE(lines.size(), 1 + 81 + 1);
    QCOMPARE(lines.first(), copiedHeader);
    QCOMPARE(lines.at(2), u"鑫博\txīn bó\t平平\t24 + 12\t36\t"_s);
    // A tab inside a name stays inside its cell.
    QCOMPARE(lines.at(3), u"\"鑫A\tB\"\txīn\t平\t24\t24\t"_s);
    QCOMPARE(lines.last(), QString());

    table->selectRow(1);
    table->selectionModel()->select(table->model()->index(9, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             copiedHeader + u"\n鑫博\txīn bó\t平平\t24 + 12\t36\t\n博鑫\tbó xīn\t平平\t12 + 24\t36\t\n"_s);
}

void TestNameDetails::longNamesShowTheirStartAndCopyWhole()
{
    const QString longEntry = u"A"_s + u"行"_s.repeated(NameTableModel::shownCharacters + 50);
    startNaming({longEntry, u"博"_s});
    NameDetailsWindow *details = openDetails();
    QVERIFY(details);
    const QAbstractItemModel *model = details->table()->model();
    const auto cell = [model](int row, int column) { return model->index(row, column).data().toString(); };
    // Row 2: the long entry, then 博.
    const qsizetype shown = NameTableModel::shownCharacters;
    QCOMPARE(cell(1, NameTableModel::Name), (u"A"_s + u"行"_s.repeated(shown - 1) + u'…'));
    QCOMPARE(cell(1, NameTableModel::Pinyin), QStringList(shown, u"xíng"_s).join(u' ').left(shown) + u'…');
    QCOMPARE(cell(1, NameTableModel::StrokeSum), QString::number(6 * (shown + 50) + 12));
    // Row 10: 博, then the long entry, cut in the same way.
    QCOMPARE(cell(9, NameTableModel::Tones), (u"平"_s.repeated(shown) + u'…'));

    details->table()->selectRow(1);
    QTest::keyClick(details->table(), Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QGuiApplication::clipboard()->text().split(u'\n');
    QCOMPARE(copied.at(1).split(u'\t').at(NameTableModel::Pinyin),
             QStringList(shown + 50, u"xíng"_s).join(u' ') + u" bó"_s);
}

void TestNameDetails::followsTheNextStartNaming()
{
    startNaming({u"鑫"_s});
    NameDetailsWindow *details = openDetails();
    QVERIFY(details);
    QCOMPARE(shownNames().first(), u"鑫鑫"_s);
    startNaming({u"长"_s, u"发"_s});
    QCOMPARE(shownNames().mid(0, 2), (QStringList{u"长长"_s, u"长发"_s}));
    QCOMPARE(details->table()->model()->index(1, NameTableModel::Traditional).data().toString(), u"長發(髮)"_s);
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
    QWidget *target = inFilter ? static_cast<QWidget *>(details->filterField()) : details->table();
    details->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(details));
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
    QVERIFY(!details->isVisible());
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
    QCOMPARE(cells->columnCount(), 6);
    QCOMPARE(cells->cellAt(1, 0)->text(QAccessible::Name), u"鑫博"_s);
    QCOMPARE(cells->cellAt(1, 1)->text(QAccessible::Name), u"xīn bó"_s);
    QCOMPARE(cells->columnDescription(2), u"平仄"_s);
    // Announced as a dialog by what it shows; the caption keeps the program's title.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(details);
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), u"名称详情"_s);
    QCOMPARE(details->windowTitle(), applicationTitle);
}

QTEST_MAIN(TestNameDetails)
#include "tst_namedetails.moc"
