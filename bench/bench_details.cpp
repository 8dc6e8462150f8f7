// How the names read, at the worst case (nine boxes of 32,767 CJK characters
// each, 65,534 characters a name): 名称详情 opened, sorted by each column,
// filtered as the user types, scrolled and following a new start naming, and
// the memo's tooltip, each timed from the user's action until the table (or
// the tooltip) has painted and the display has it; the slowest of three
// passes. Prints "figure <name> <value> ms". bench_window runs it under Xvfb.

#include "CombineNames.h"
#include "Homophones.h"
#include "PaintTiming.h"
#include "Startup.h"
#include "Uname.h"
#include "details/MemoNameToolTip.h"
#include "details/NameDetailsWindow.h"
#include "details/NameTableModel.h"
#include "widgets/TMemo.h"
#include "widgets/TcxTextEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int passes = 3;

// Box k holds the unified ideographs from 32,767 × k on, round the block.
QString worstBox(int box, int shift)
{
    constexpr int ideographs = 0x9fff - 0x4e00 + 1;
    constexpr qsizetype capacity = 32767;
    QString entry(capacity, Qt::Uninitialized);
    for (qsizetype i = 0; i < capacity; ++i)
        entry[i] = QChar(char16_t(0x4e00 + (qsizetype(box + shift) * capacity + i) % ideographs));
    return entry;
}

struct Program
{
    Program()
    {
        Startup::prepare(*qApp);
        form = std::make_unique<TForm1>();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            std::fprintf(stderr, "bench_details: the window was never exposed\n");
        memo = form->findChild<TMemo *>(u"na"_s);
    }

    void fillBoxes(int shift)
    {
        for (int k = 1; k <= 9; ++k)
            form->findChild<TcxTextEdit *>(u"cxTextEdit%1"_s.arg(k))->setText(worstBox(k - 1, shift));
    }

    std::unique_ptr<TForm1> form;
    TMemo *memo = nullptr;
};

bool isTable(QObject *object, Program &program)
{
    NameDetailsWindow *details = program.form->nameDetails();
    return details && object == details->table()->viewport();
}

void clickHeader(QTableView *table, int column)
{
    QHeaderView *header = table->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Program program;
    const auto table = [&program](QObject *object) { return isTable(object, program); };
    const auto toolTip = [](QObject *object) { return object->inherits("QTipLabel"); };
    std::map<std::string, double> worst;
    const auto note = [&worst](const std::string &name, double ms) {
        worst[name] = std::max(worst[name], ms);
        std::printf("  %-44s %9.2f ms\n", name.c_str(), ms);
    };

    for (int pass = 0; pass < passes; ++pass) {
        std::printf("pass %d\n", pass + 1);
        program.form = std::make_unique<TForm1>();
        program.form->show();
        if (!QTest::qWaitForWindowExposed(program.form.get()))
            std::fprintf(stderr, "bench_details: the window was never exposed\n");
        program.memo = program.form->findChild<TMemo *>(u"na"_s);
        program.fillBoxes(0);
        // The boxes lay their long texts out when first painted, not on the click.
        settle(300);
        const auto memo = [&program](QObject *object) { return object == program.memo; };
        note("start naming, no table yet", msUntilPainted(memo, [&] { program.form->dxButton3Click(); }));
        settle(200);

        // A name in the middle of the first line, then the same with every
        // space gone: one run of 5 M characters.
        const auto rest = [&](const QPoint &at) {
            return msUntilPainted(toolTip, [&] {
                QHelpEvent help(QEvent::ToolTip, at, program.memo->mapToGlobal(at));
                QCoreApplication::sendEvent(program.memo, &help);
            });
        };
        const QPoint onName = program.memo->characterRect(program.memo->firstVisiblePosition() + 5).center();
        note("tooltip on a 65,534-character name", rest(onName));
        settle(100);

        note("open", msUntilPainted(table, [&] { program.form->showNameDetails(); }));
        NameDetailsWindow *details = program.form->nameDetails();
        settle(200);
        QTableView *view = details->table();
        for (int column = 0; column < NameTableModel::ColumnCount; ++column) {
            for (const char *order : {"up", "down", "memo order"}) {
                const std::string name = "sort by " + std::to_string(column) + ", " + order;
                note("sort", msUntilPainted(table, [&] { clickHeader(view, column); }));
                std::printf("    (%s)\n", name.c_str());
            }
        }
        details->filterField()->setFocus();
        // Every name of the worst case holds every ideograph and syllable:
        // x, xi, xin keep all rows, xin7 none, and Backspace brings them back.
        for (const char typed : {'x', 'i', 'n', '7'})
            note("filter", msUntilPainted(table, [&] { QTest::keyClick(details->filterField(), typed); }));
        for (int i = 0; i < 4; ++i)
            note("filter", msUntilPainted(table, [&] { QTest::keyClick(details->filterField(), Qt::Key_Backspace); }));
        view->setFocus();
        for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_PageUp, Qt::Key_Home})
            note("scroll", msUntilPainted(table, [&] { QTest::keyClick(view, key); }));

        program.fillBoxes(1);
        settle(300);
        note("follow a new start naming", msUntilPainted(table, [&] { program.form->dxButton3Click(); }));
        details->close();
        settle(100);

        program.memo->setPlainText(program.memo->toPlainText().remove(u' '));
        settle(200);
        note("tooltip on a 5 M character run", rest(onName));
        program.form.reset();
        settle(100);
    }

    // The homophones of 81 everyday names, once the word list is in memory:
    // the 谐音 column of a table whose names are short enough to have any.
    const double loadMs = [] {
        QElapsedTimer timer;
        timer.start();
        const bool empty = Homophones::shared().isEmpty();
        if (empty)
            std::fprintf(stderr, "bench_details: no word list installed (rime-data-terra-pinyin)\n");
        return double(timer.nsecsElapsed()) / 1e6;
    }();
    double lookUpMs = 0;
    for (int pass = 0; pass < passes; ++pass) {
        NameTableModel names;
        names.setEntries({u"范"_s, u"统"_s, u"子"_s, u"腾"_s, u"长"_s, u"发"_s, u"鑫"_s, u"博"_s, u"王"_s});
        names.setSurname(u"杜"_s);
        QElapsedTimer timer;
        timer.start();
        int found = 0;
        for (int row = 0; row < names.rowCount(); ++row)
            found += names.text(row, NameTableModel::Homophones).isEmpty() ? 0 : 1;
        lookUpMs = std::max(lookUpMs, double(timer.nsecsElapsed()) / 1e6);
        std::printf("  %-44s %9.2f ms (%d names with homophones)\n", "homophones of 81 names", lookUpMs, found);
    }

    const std::map<std::string, const char *> figures = {
        {"open", "worst-cjk-details-open"},
        {"sort", "worst-cjk-details-sort"},
        {"filter", "worst-cjk-details-filter"},
        {"scroll", "worst-cjk-details-scroll"},
        {"follow a new start naming", "worst-cjk-details-follow"},
    };
    for (const auto &[step, figure] : figures)
        std::printf("figure %s %.1f ms\n", figure, worst[step]);
    // The same click with no table open, for what the table adds to it.
    std::printf("figure worst-cjk-start-naming-without-details %.1f ms\n", worst["start naming, no table yet"]);
    std::printf("figure details-homophones-81-names %.2f ms\n", lookUpMs);
    std::printf("figure details-word-list-first-use %.1f ms\n", loadMs);
    std::printf("figure worst-cjk-tooltip %.1f ms\n",
                std::max(worst["tooltip on a 65,534-character name"], worst["tooltip on a 5 M character run"]));
    return 0;
}
