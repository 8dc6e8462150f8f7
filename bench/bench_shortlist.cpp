// The shortlist, over a store in a folder of its own: the store's first use
// (the file made), marking a name with a click on 名称详情's ☆ until the
// table has painted, the same through 加入候选 in the memo, and 候选名单
// opened with 10,000 marks until its table has painted. Prints "figure
// <name> <value> ms": the median and the slowest of each. bench_window runs
// it under Xvfb.

#include "Median.h"
#include "NameStore.h"
#include "PaintTiming.h"
#include "Startup.h"
#include "Uname.h"
#include "details/NameDetailsWindow.h"
#include "details/NameTableModel.h"
#include "shortlist/ShortlistModel.h"
#include "shortlist/ShortlistWindow.h"
#include "widgets/TMemo.h"
#include "widgets/TcxTextEdit.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int marks = 30;
constexpr int opens = 5;
constexpr int shortlistSize = 10'000;

void report(const char *figure, const std::vector<double> &ms)
{
    std::printf("figure %s %.1f ms\nfigure %s-slowest %.1f ms\n", figure, median(ms), figure,
                *std::max_element(ms.begin(), ms.end()));
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Startup::prepare(application);

    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::fprintf(stderr, "bench_shortlist: the window was never exposed\n");
    const QStringList entries{u"鑫"_s, u"博"_s, u"长"_s, u"发"_s, u"龍"_s, u"行"_s, u"子"_s, u"涵"_s, u"轩"_s};
    for (int k = 0; k < 9; ++k)
        form.findChild<TcxTextEdit *>(u"cxTextEdit%1"_s.arg(k + 1))->setText(entries[k]);

    // The first start naming is the store's first use: the file is made.
    auto *memo = form.findChild<TMemo *>(u"na"_s);
    const auto isMemo = [memo](QObject *object) { return object == memo; };
    std::printf("figure shortlist-first-use %.1f ms\n", msUntilPainted(isMemo, [&] { form.dxButton3Click(); }));
    settle(200);

    form.showNameDetails();
    NameDetailsWindow *details = form.nameDetails();
    QTableView *table = details->table();
    if (!QTest::qWaitForWindowExposed(details))
        std::fprintf(stderr, "bench_shortlist: 名称详情 was never exposed\n");
    settle(200);
    const auto isTable = [table](QObject *object) { return object == table->viewport(); };
    std::vector<double> starred;
    for (int row = 0; row < marks; ++row) {
        const QRect cell = table->visualRect(table->model()->index(row, NameTableModel::ColumnCount));
        starred.push_back(msUntilPainted(isTable, [&] {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        }));
        settle(20);
    }
    report("shortlist-mark-star", starred);
    details->close();

    // 加入候选 on names of the memo's first line, each from its context menu.
    std::vector<double> fromMemo;
    const QString text = memo->toPlainText();
    qsizetype at = text.indexOf(u' ', 0) + 1;
    for (int i = 0; i < marks && at > 0; ++i) {
        memo->setCursorPosition(at);
        const QPoint point = memo->characterRect(at).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, memo->mapToGlobal(point));
        QCoreApplication::sendEvent(memo, &event);
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
        settle(20);
        QElapsedTimer timer;
        timer.start();
        form.markAction()->trigger();
        fromMemo.push_back(double(timer.nsecsElapsed()) / 1e6);
        at = text.indexOf(u' ', at) + 1;
    }
    report("shortlist-mark-memo", fromMemo);

    // 10,000 marks, written as another copy of the program would.
    {
        NameStore other(NameStore::defaultPath());
        QList<StoredMark> many;
        for (int i = 0; i < shortlistSize; ++i) {
            const QString first = QString(QChar(char16_t(0x4e00 + i % 20000)));
            const QString second = QString(QChar(char16_t(0x4e00 + (i * 7 + 13) % 20000)));
            many.append({0, first + second + QString::number(i), first, second + QString::number(i),
                         QDateTime::currentDateTime(), i % 3 ? QString() : u"备注 %1"_s.arg(i)});
        }
        other.restore(many);
    }
    form.store()->refresh();
    std::vector<double> opened;
    for (int pass = 0; pass < opens; ++pass) {
        const auto isShortlist = [&form](QObject *object) {
            return form.shortlist() && object == form.shortlist()->table()->viewport();
        };
        opened.push_back(msUntilPainted(isShortlist, [&] { form.showShortlist(); }));
        settle(200);
        if (form.shortlist()->model()->rowCount() < shortlistSize)
            std::fprintf(stderr, "bench_shortlist: the shortlist shows %d rows\n", form.shortlist()->model()->rowCount());
        ShortlistWindow *shortlist = form.shortlist();
        shortlist->close();
        // Each pass opens a new window, as the first opening does.
        delete shortlist;
        settle(100);
    }
    report("shortlist-open-10000", opened);
    return 0;
}
