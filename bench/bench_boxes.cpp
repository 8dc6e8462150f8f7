// The nine boxes full, in the real window, timed from the user's action until
// the window has painted the answer and the display has it:
//
//   bench_boxes [CASE...]   each case (every one when none is named): nine
//                           boxes of 32,767 UTF-16 units of one script, or
//                           random-N, units drawn at random (seed N) from
//                           every assigned character that an installed face
//                           covers, with marks, variation selectors, joiners,
//                           spaces and line breaks among them
//
// For each case the entries are pasted into the boxes one after the other,
// as a user does, so that the last box has the focus; then the click on
// 开始起名 is timed until the window has painted (the memo, and the last box,
// which the focus leaves for the button), and a repaint of the nine boxes,
// against the same repaint of nine plain QLineEdits of the same size, font
// and text (the boxes as Qt draws them). Besides its table it prints one line
// per figure, "figure <name> <value> <unit>". bench_window runs it under Xvfb.

#include "CombineNames.h"
#include "Median.h"
#include "PaintTiming.h"
#include "Startup.h"
#include "Uname.h"
#include "widgets/TMemo.h"
#include "widgets/TcxTextEdit.h"
#include "widgets/TdxButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QRawFont>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype boxCapacity = 32767; // QLineEdit's default maxLength
constexpr int passes = 3;
constexpr int randomSeeds = 5;
constexpr qint64 paintTimeoutMs = 60000;

// Milliseconds from the start of action until each of painted has painted
// and the display server has caught up.
double timeUntilPainted(const std::vector<QWidget *> &painted, const std::function<void()> &action)
{
    std::vector<std::unique_ptr<Paints>> counters;
    for (QWidget *widget : painted)
        counters.push_back(std::make_unique<Paints>([widget](QObject *watched) { return watched == widget; }));
    QElapsedTimer timer;
    timer.start();
    action();
    const auto allPainted = [&] {
        return std::all_of(counters.begin(), counters.end(), [](const auto &c) { return c->count > 0; });
    };
    while (!allPainted() && timer.elapsed() < paintTimeoutMs)
        QCoreApplication::processEvents();
    QGuiApplication::sync();
    return double(timer.nsecsElapsed()) / 1e6;
}

QString ucs4(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// A case's text: its n-th piece (a character, or one with the marks or
// joiners that hold on to it).
struct Case
{
    QString name;
    std::function<QString(qsizetype n)> piece;
};

// The n-th of the characters from first to last.
std::function<QString(qsizetype)> range(char32_t first, char32_t last)
{
    return [=](qsizetype n) { return ucs4(first + char32_t(n % qsizetype(last - first + 1))); };
}

// The n-th of the pieces, each of consonant and sign.
std::function<QString(qsizetype)> syllables(char32_t first, char32_t last, const QStringList &signs)
{
    QStringList pieces;
    for (const QString &sign : signs) {
        for (char32_t c = first; c <= last; ++c)
            pieces << ucs4(c) + sign;
    }
    return [pieces](qsizetype n) { return pieces.at(n % pieces.size()); };
}

// Every assigned character that one of the installed faces has a glyph for.
const std::vector<char32_t> &coveredCharacters()
{
    static const std::vector<char32_t> covered = [] {
        std::vector<QRawFont> faces;
        for (const QString &family : QFontDatabase::families()) {
            QFont font(family);
            font.setPixelSize(13);
            const QRawFont face = QRawFont::fromFont(font);
            if (face.isValid() && face.familyName() == family)
                faces.push_back(face);
        }
        std::vector<char32_t> characters;
        for (char32_t c = 0x20; c <= 0x10ffff; ++c) {
            const QChar::Category category = QChar::category(c);
            if (category == QChar::Other_NotAssigned || category == QChar::Other_Surrogate
                || category == QChar::Other_PrivateUse || category == QChar::Other_Control)
                continue;
            if (std::any_of(faces.begin(), faces.end(), [c](const QRawFont &f) { return f.supportsCharacter(c); }))
                characters.push_back(c);
        }
        return characters;
    }();
    return covered;
}

// Text drawn at random from the covered characters, with now and then a mark,
// a variation selector, a joiner between two emoji, a space or a line break.
std::function<QString(qsizetype)> randomText(quint32 seed)
{
    auto generator = std::make_shared<QRandomGenerator>(seed);
    return [generator](qsizetype) {
        const std::vector<char32_t> &covered = coveredCharacters();
        QString piece = ucs4(covered[generator->bounded(quint32(covered.size()))]);
        switch (generator->bounded(40)) {
        case 0: piece += ucs4(U'\u0301' + generator->bounded(0x30)); break;
        case 1: piece += u'\ufe0f'; break;
        case 2: piece += u"\u200d"_s + ucs4(U'\U0001f466' + generator->bounded(4)); break;
        case 3: case 4: case 5: piece += u' '; break;
        case 6: piece += u'\n'; break;
        case 7: piece += u'\u2028'; break;
        default: break;
        }
        return piece;
    };
}

std::vector<Case> cases()
{
    std::vector<Case> all = {
        {u"cjk"_s, range(U'\u4e00', U'\u9fff')},
        {u"latin"_s, range(U'a', U'z')},
        {u"mixed"_s, [](qsizetype n) { return n % 2 ? ucs4(U'a' + (n / 2) % 26) : ucs4(U'\u4e00' + (n / 2) % 20992); }},
        {u"han-punct"_s, [](qsizetype n) { return n % 3 == 2 ? u"，"_s : ucs4(U'\u4e00' + n % 20992); }},
        {u"ext-b"_s, range(U'\U00020000', U'\U0002a6df')},
        {u"kana"_s,
         [](qsizetype n) {
             return n % 2 ? range(U'\u30a1', U'\u30fa')(n / 2) : range(U'\u3041', U'\u3096')(n / 2);
         }},
        {u"hangul"_s, range(U'\uac00', U'\ud7a3')},
        {u"cyrillic"_s, range(U'\u0410', U'\u044f')},
        {u"greek"_s, range(U'\u03b1', U'\u03c9')},
        {u"arabic"_s, range(U'\u0627', U'\u064a')},
        {u"hebrew"_s, range(U'\u05d0', U'\u05ea')},
        {u"thai"_s, syllables(U'\u0e01', U'\u0e2e', {QString(), u"\u0e32"_s, u"\u0e35\u0e48"_s, u"\u0e31\u0e49"_s})},
        {u"devanagari"_s, syllables(U'\u0915', U'\u0939', {QString(), u"\u093f"_s, u"\u094d\u0937"_s})},
        {u"emoji"_s, [](qsizetype n) { return n % 4 == 3 ? u"👨\u200d👩\u200d👧"_s : ucs4(U'\U0001f600' + n % 80); }},
        {u"marks"_s, [](qsizetype n) { return ucs4(U'a' + n % 26) + (n % 3 ? u"\u0301"_s : u"\u0302\u0323"_s); }},
    };
    for (int seed = 1; seed <= randomSeeds; ++seed)
        all.push_back({u"random-%1"_s.arg(seed), randomText(quint32(seed))});
    return all;
}

// The nine entries of a case, as many of its pieces as fit, box after box.
NameEntries entriesOf(const Case &c)
{
    NameEntries entries;
    qsizetype n = 0;
    for (QString &entry : entries) {
        entry.reserve(boxCapacity);
        for (;; ++n) {
            const QString piece = c.piece(n);
            if (entry.size() + piece.size() > boxCapacity)
                break;
            entry += piece;
        }
    }
    return entries;
}

void printFigure(const QString &name, double value, const char *unit)
{
    std::printf("figure %s %.3g %s\n", qPrintable(name), value, unit);
}

// Nine plain QLineEdits where the window has its boxes: the yardstick.
struct PlainBoxes
{
    explicit PlainBoxes(const std::vector<TcxTextEdit *> &boxes)
    {
        window.resize(boxes.front()->window()->size());
        for (TcxTextEdit *box : boxes) {
            auto *edit = new QLineEdit(&window);
            edit->setGeometry(QRect(box->mapTo(box->window(), QPoint()), box->size()));
            edit->setFont(box->font());
            edit->setText(box->text());
            edit->setCursorPosition(box->cursorPosition());
            edits.push_back(edit);
        }
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            std::fprintf(stderr, "bench_boxes: the yardstick was never exposed\n");
        settle(200);
    }
    QWidget window;
    std::vector<QWidget *> edits;
};

double repaintTime(const std::vector<QWidget *> &boxes)
{
    return timeUntilPainted(boxes, [&] {
        for (QWidget *box : boxes)
            box->update();
    });
}

struct Times
{
    std::vector<double> click, repaint, plainRepaint;
};

Times timeCase(const Case &c)
{
    TForm1 form;
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowExposed(&form))
        std::fprintf(stderr, "bench_boxes: the window was never exposed\n");
    auto *start = form.findChild<TdxButton *>(u"dxButton3"_s);
    auto *memo = form.findChild<TMemo *>(u"na"_s);
    std::vector<TcxTextEdit *> boxes;
    std::vector<QWidget *> boxWidgets;
    for (int k = 1; k <= 9; ++k) {
        boxes.push_back(form.findChild<TcxTextEdit *>(u"cxTextEdit%1"_s.arg(k)));
        boxWidgets.push_back(boxes.back());
    }
    const NameEntries entries = entriesOf(c);
    const auto paste = [&](size_t box) {
        boxes[box]->setFocus();
        boxes[box]->selectAll();
        boxes[box]->insert(entries[box]);
        settle(20);
    };
    for (size_t box = 0; box < entries.size(); ++box)
        paste(box);
    settle(200);

    Times times;
    for (int pass = 0; pass < passes; ++pass) {
        if (pass > 0)
            paste(entries.size() - 1);
        times.click.push_back(timeUntilPainted({memo, boxes.back()}, [&] { QTest::mouseClick(start, Qt::LeftButton); }));
        settle(50);
        times.repaint.push_back(repaintTime(boxWidgets));
        settle(50);
    }
    PlainBoxes plain(boxes);
    for (int pass = 0; pass < passes; ++pass) {
        times.plainRepaint.push_back(repaintTime(plain.edits));
        settle(50);
    }
    return times;
}

double maxOf(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

} // namespace

// Qt tells of every face without OpenType tables that a script falls back
// to; the random cases meet hundreds.
QtMessageHandler otherMessages = nullptr;

void quietFallbacks(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(u"OpenType support missing"_s))
        return;
    if (otherMessages)
        otherMessages(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    otherMessages = qInstallMessageHandler(quietFallbacks);
    Startup::prepare(application);
    QStringList wanted = QCoreApplication::arguments().mid(1);
    std::printf("\nNine full boxes: the click on 开始起名 → painted, and the nine boxes repainted (max of %d)\n",
                passes);
    std::printf("%-14s %12s %12s %14s\n", "case", "click ms", "boxes ms", "QLineEdit ms");
    double worstClick = 0;
    for (const Case &c : cases()) {
        if (!wanted.isEmpty() && !wanted.contains(c.name))
            continue;
        const Times times = timeCase(c);
        std::printf("%-14s %12.1f %12.1f %14.1f\n", qPrintable(c.name), maxOf(times.click), maxOf(times.repaint),
                    maxOf(times.plainRepaint));
        std::fflush(stdout);
        printFigure(u"boxes-%1-click-to-paint"_s.arg(c.name), maxOf(times.click), "ms");
        printFigure(u"boxes-%1-repaint"_s.arg(c.name), maxOf(times.repaint), "ms");
        printFigure(u"boxes-%1-qlineedit-repaint"_s.arg(c.name), maxOf(times.plainRepaint), "ms");
        worstClick = std::max(worstClick, maxOf(times.click));
    }
    printFigure(u"boxes-click-to-paint-max"_s, worstClick, "ms");
    return 0;
}
