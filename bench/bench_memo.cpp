// The memo in the real window, timed from the user's action until the memo
// (or the window) has painted the answer and the display has it:
//
//   bench_memo worst SCRIPT [--exact] [--warm-faces]
//                                   nine boxes of 32,767 UTF-16 units each of
//                                   one script (cjk, latin, mixed, han-punct,
//                                   ext-b, kana, hangul, cyrillic, greek,
//                                   arabic, hebrew, thai, devanagari, emoji,
//                                   marks, latin-words, thai-words, random-1 to
//                                   random-5, words): the click on 开始起名, then a
//                                   script of later events (keys, input
//                                   method, wheel, resizes); three passes for
//                                   cjk and latin, one for the others. random-N:
//                                   characters drawn (seed N) from every assigned
//                                   character the installed faces cover, with
//                                   marks, variation selectors, joiners, spaces
//                                   and line breaks; words: the click is
//                                   replaced by Ctrl+V of 5.3 M units of words
//                                   that each occur once, into the memo itself;
//                                   --exact: without a bound on what one request
//                                   measures (lines from the top, as before);
//                                   --warm-faces: the memo's bold font lays
//                                   out every box once before the click, so
//                                   Qt's fallback engines for it exist
//   bench_memo reference cjk|latin  the same text in a bare QPlainTextEdit
//   bench_memo typical              the start-up entries, against a bare
//                                   QPlainTextEdit::setPlainText of the same text
//   bench_memo idle                 what the window repaints while the marquee runs
//
// Besides its table it prints one line per figure, "figure <name> <value> <unit>"
// or "ratio <name> <value>". bench_window runs it under Xvfb; any Qt platform
// plugin works.

#include "CombineNames.h"
#include "Median.h"
#include "ResidentMemory.h"
#include "Startup.h"
#include "Uname.h"
#include "widgets/TMemo.h"
#include "widgets/TRzMarqueeStatus.h"
#include "widgets/TcxTextEdit.h"
#include "widgets/TdxButton.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QRandomGenerator>
#include <QRawFont>
#include <QSet>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype boxCapacity = 32767; // QLineEdit's default maxLength
constexpr int typicalRuns = 31;
constexpr qint64 paintTimeoutMs = 300000;

// Counts the paint events one widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            ++count;
        return false;
    }

private:
    QWidget *m_widget;
};

// Milliseconds from the start of action until painted has painted and the
// display server has caught up; without painted, until the action and the
// events it posted are done.
double timeUntilPainted(QWidget *painted, const std::function<void()> &action)
{
    std::unique_ptr<PaintCounter> counter(painted ? new PaintCounter(painted) : nullptr);
    QElapsedTimer timer;
    timer.start();
    action();
    if (counter) {
        while (counter->count == 0 && timer.elapsed() < paintTimeoutMs)
            QCoreApplication::processEvents();
    } else {
        QCoreApplication::processEvents();
    }
    QGuiApplication::sync();
    return double(timer.nsecsElapsed()) / 1e6;
}

void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}


// The pieces a script's worst case is made of, in the order they come: a
// piece is a character, or one that holds on to the marks or joiners after
// it. The pieces cycle through the script's repertoire, so that the result
// holds as many distinct characters as the script has: Han goes through the
// whole unified ideograph block (20,992 characters), Latin through the
// alphabet, without spaces.
struct Script
{
    const char *name;
    std::function<QString(qsizetype n)> piece; // the n-th piece
    int passes = 1; // how often the click and the later events are timed
    std::function<NameEntries()> entries = nullptr; // the boxes, where not made of pieces
    std::function<QString()> pasted = nullptr; // the memo's text, pasted in place of the click
};

QString ucs4(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// The n-th of the characters from first to last.
QString cycle(qsizetype n, char32_t first, char32_t last)
{
    return ucs4(first + char32_t(n % qsizetype(last - first + 1)));
}

// The n-th of a list of pieces.
QString cycle(qsizetype n, const QStringList &pieces)
{
    return pieces.at(n % pieces.size());
}

// Consonants with each of the vowel signs and marks that may follow them.
QStringList syllables(char32_t firstConsonant, char32_t lastConsonant, const QStringList &signs)
{
    QStringList pieces;
    for (const QString &sign : signs) {
        for (char32_t c = firstConsonant; c <= lastConsonant; ++c)
            pieces << ucs4(c) + sign;
    }
    return pieces;
}

// The n-th piece of a text of words: piece, followed by a space for one
// piece in nine, in no regular order (words of nine pieces on average).
QString wordPiece(qsizetype n, const QString &piece)
{
    return (n * 2654435761u) % 9 == 0 ? piece + u' ' : piece;
}

// Every character that Unicode 15 assigns (Debian's UnicodeData.txt) and
// some installed face draws, but controls, surrogates, private use and the
// separators of lines and paragraphs: the marks apart from the others.
struct Repertoire
{
    std::vector<char32_t> bases;
    std::vector<char32_t> marks;
};

const Repertoire &coveredCharacters()
{
    static const Repertoire repertoire = [] {
        std::vector<std::pair<char32_t, QByteArray>> assigned;
        QFile data(u"/usr/share/unicode/UnicodeData.txt"_s);
        if (!data.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "bench_memo: no /usr/share/unicode/UnicodeData.txt (package unicode-data)\n");
            std::exit(1);
        }
        char32_t rangeFirst = 0;
        while (!data.atEnd()) {
            const QList<QByteArray> fields = data.readLine().split(';');
            if (fields.size() < 3)
                continue;
            const char32_t code = char32_t(fields[0].toUInt(nullptr, 16));
            const QByteArray &category = fields[2];
            if (category == "Cc" || category == "Cs" || category == "Co" || category == "Zl" || category == "Zp")
                continue;
            if (fields[1].endsWith("First>")) {
                rangeFirst = code;
                continue;
            }
            if (fields[1].endsWith("Last>")) {
                for (char32_t c = rangeFirst; c <= code; ++c)
                    assigned.push_back({c, category});
                continue;
            }
            assigned.push_back({code, category});
        }
        std::vector<QRawFont> faces;
        for (const QString &family : QFontDatabase::families()) {
            QFont font(family);
            font.setPixelSize(16);
            const QRawFont face = QRawFont::fromFont(font);
            if (face.isValid())
                faces.push_back(face);
        }
        Repertoire covered;
        for (const auto &[c, category] : assigned) {
            if (std::any_of(faces.begin(), faces.end(), [c](const QRawFont &face) { return face.supportsCharacter(c); }))
                (category.startsWith('M') ? covered.marks : covered.bases).push_back(c);
        }
        return covered;
    }();
    return repertoire;
}

// Nine boxes of random text: a character of the repertoire at a time, with
// marks after one in six, a variation selector or a joiner and a second
// character after one in twenty, a space for one in eight and a line break
// for one in two thousand.
NameEntries randomEntries(quint32 seed)
{
    const Repertoire &repertoire = coveredCharacters();
    QRandomGenerator random(seed);
    const auto any = [&](const std::vector<char32_t> &from) { return ucs4(from[random.bounded(quint32(from.size()))]); };
    NameEntries entries;
    for (QString &entry : entries) {
        while (true) {
            QString piece;
            const quint32 kind = random.bounded(2000u);
            if (kind == 0) {
                piece = u"\n"_s;
            } else if (kind % 8 == 1) {
                piece = u" "_s;
            } else {
                piece = any(repertoire.bases);
                if (random.bounded(6u) == 0) {
                    for (quint32 m = 1 + random.bounded(3u); m > 0; --m)
                        piece += any(repertoire.marks);
                }
                const quint32 join = random.bounded(20u);
                if (join == 0)
                    piece += random.bounded(2u) ? ucs4(U'\ufe0f') : ucs4(U'\ufe00' + random.bounded(15u));
                else if (join == 1)
                    piece += ucs4(U'\u200d') + any(repertoire.bases);
            }
            if (entry.size() + piece.size() > boxCapacity)
                break;
            entry += piece;
        }
    }
    return entries;
}

// 5.3 M units of words of 3 to 12 letters between single spaces, each
// word of one script (Latin, Cyrillic, Greek, Arabic, Hebrew, Thai, Hangul,
// Han, Devanagari), no word twice: a memo where no piece of text repeats.
QString neverRepeatingWords()
{
    static const std::pair<char32_t, char32_t> alphabets[] = {
        {U'a', U'z'}, {U'\u0430', U'\u044f'}, {U'\u03b1', U'\u03c9'}, {U'\u0628', U'\u063a'}, {U'\u05d0', U'\u05ea'},
        {U'\u0e01', U'\u0e2e'}, {U'\uac00', U'\ud7a3'}, {U'\u4e00', U'\u9fff'}, {U'\u0915', U'\u0939'}};
    constexpr qsizetype units = 5'300'000;
    QRandomGenerator random(7);
    QSet<QString> seen;
    QString text;
    text.reserve(units + 16);
    while (text.size() < units) {
        const auto &[first, last] = alphabets[random.bounded(quint32(std::size(alphabets)))];
        QString word;
        for (quint32 n = 3 + random.bounded(10u); n > 0; --n)
            word += ucs4(first + random.bounded(quint32(last - first + 1)));
        if (seen.contains(word))
            continue;
        seen.insert(word);
        if (!text.isEmpty())
            text += u' ';
        text += word;
    }
    return text;
}

const std::vector<Script> &scripts()
{
    static const std::vector<Script> all = {
        {"cjk", [](qsizetype n) { return cycle(n, U'\u4e00', U'\u9fff'); }, 3},
        {"latin", [](qsizetype n) { return cycle(n, U'a', U'z'); }, 3},
        {"mixed", [](qsizetype n) { return n % 2 ? cycle(n / 2, U'a', U'z') : cycle(n / 2, U'\u4e00', U'\u9fff'); }},
        {"han-punct",
         [](qsizetype n) { return n % 3 == 2 ? u"，"_s : cycle(n / 3 * 2 + n % 3, U'\u4e00', U'\u9fff'); }},
        {"ext-b", [](qsizetype n) { return cycle(n, U'\U00020000', U'\U0002a6df'); }},
        {"kana",
         [](qsizetype n) { return n % 2 ? cycle(n / 2, U'\u30a1', U'\u30fa') : cycle(n / 2, U'\u3041', U'\u3096'); }},
        {"hangul", [](qsizetype n) { return cycle(n, U'\uac00', U'\ud7a3'); }},
        {"cyrillic", [](qsizetype n) { return cycle(n, U'\u0410', U'\u044f'); }},
        {"greek", [](qsizetype n) { return cycle(n, U'\u03b1', U'\u03c9'); }},
        {"arabic", [](qsizetype n) { return cycle(n, U'\u0628', U'\u063a'); }},
        {"hebrew", [](qsizetype n) { return cycle(n, U'\u05d0', U'\u05ea'); }},
        {"thai",
         [](qsizetype n) {
             static const QStringList pieces = syllables(U'\u0e01', U'\u0e2e',
                 {u""_s, u"\u0e32"_s, u"\u0e34"_s, u"\u0e35\u0e48"_s, u"\u0e38"_s, u"\u0e31\u0e49"_s, u"\u0e33"_s});
             return cycle(n, pieces);
         }},
        {"devanagari",
         [](qsizetype n) {
             static const QStringList pieces = syllables(U'\u0915', U'\u0939',
                 {u""_s, u"\u093e"_s, u"\u093f"_s, u"\u0940"_s, u"\u0941"_s, u"\u0947"_s, u"\u094d\u0937"_s,
                  u"\u0902"_s});
             return cycle(n, pieces);
         }},
        {"emoji",
         [](qsizetype n) {
             static const QStringList sequences = {u"👨\u200d👩\u200d👧"_s, u"👍🏽"_s, u"🇨🇳"_s,
                                                    u"❤\ufe0f"_s, u"🧑\u200d💻"_s, u"🏳\ufe0f\u200d🌈"_s};
             return n % 4 == 3 ? cycle(n / 4, sequences) : cycle(n, U'\U0001f600', U'\U0001f64f');
         }},
        // Words between single spaces, as a user types phrases into the boxes:
        // no name is wider than a line, so no place far down is known to start
        // a line, and the lines are measured from the top.
        {"latin-words", [](qsizetype n) { return wordPiece(n, cycle(n, U'a', U'z')); }},
        {"thai-words",
         [](qsizetype n) {
             static const QStringList pieces = syllables(U'\u0e01', U'\u0e2e', {u""_s, u"\u0e32"_s, u"\u0e34"_s});
             return wordPiece(n, cycle(n * 7, pieces));
         }},
        {"marks",
         [](qsizetype n) {
             static const QStringList marks = {u"\u0301"_s, u"\u0308"_s, u"\u0302\u0323"_s, u""_s, u"\u0300"_s};
             return cycle(n, U'a', U'z') + cycle(n / 26, marks);
         }},
        // No fast path was written for these.
        {"random-1", nullptr, 1, [] { return randomEntries(1); }},
        {"random-2", nullptr, 1, [] { return randomEntries(2); }},
        {"random-3", nullptr, 1, [] { return randomEntries(3); }},
        {"random-4", nullptr, 1, [] { return randomEntries(4); }},
        {"random-5", nullptr, 1, [] { return randomEntries(5); }},
        {"words", nullptr, 1, [] { return NameEntries{}; }, neverRepeatingWords},
    };
    return all;
}

const Script *scriptNamed(const QString &name)
{
    for (const Script &script : scripts()) {
        if (name == QLatin1StringView(script.name))
            return &script;
    }
    return nullptr;
}

// Box k of the worst case: as many of the script's pieces as fit, box after
// box along its cycle.
NameEntries worstEntries(const Script &script)
{
    if (script.entries)
        return script.entries();
    NameEntries entries;
    qsizetype n = 0;
    for (QString &entry : entries) {
        entry.reserve(boxCapacity);
        for (;; ++n) {
            const QString piece = script.piece(n);
            if (entry.size() + piece.size() > boxCapacity)
                break;
            entry += piece;
        }
    }
    return entries;
}

void printFigure(const char *name, double value, const char *unit)
{
    std::printf("figure %s %.3g %s\n", name, value, unit);
}

void printFigure(const QString &name, double value, const char *unit)
{
    printFigure(qPrintable(name), value, unit);
}

// The start-up comes before the window is built, as in the program: the
// fonts and the accessibility factory apply to the widgets made after them.
struct Prepared
{
    Prepared() { Startup::prepare(*qApp); }
};

struct Window
{
    Window()
    {
        form.show();
        form.activateWindow();
        if (!QTest::qWaitForWindowExposed(&form))
            std::fprintf(stderr, "bench_memo: the window was never exposed\n");
        settle(300);
        memo = form.findChild<TMemo *>(u"na"_s);
        start = form.findChild<TdxButton *>(u"dxButton3"_s);
        for (int k = 1; k <= 9; ++k)
            boxes.push_back(form.findChild<TcxTextEdit *>(u"cxTextEdit%1"_s.arg(k)));
    }

    Prepared prepared;
    TForm1 form;
    TMemo *memo = nullptr;
    TdxButton *start = nullptr;
    std::vector<TcxTextEdit *> boxes;
};

void key(QWidget *widget, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, k, modifiers);
}

void inputMethod(QWidget *widget, const QString &preedit, const QString &commit)
{
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QCoreApplication::sendEvent(widget, &event);
}

void mouse(QWidget *widget, QEvent::Type type, const QPoint &at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

// A double click as the window hands it on: press, release, double click,
// release.
void doubleClick(QWidget *widget, const QPoint &at)
{
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease})
        mouse(widget, type, at);
}

// A drag from one point of the widget to another. Qt's drag loop takes the
// mouse once the drag has started, so the rest comes from within it, to the
// window as from the display.
void dragWithin(QWidget *widget, const QPoint &from, const QPoint &to)
{
    mouse(widget, QEvent::MouseButtonPress, from);
    QWindow *window = widget->window()->windowHandle();
    const QPoint inWindow = widget->mapTo(widget->window(), to);
    QTimer::singleShot(0, window, [=] {
        for (const auto type : {QEvent::MouseMove, QEvent::MouseButtonRelease}) {
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            const Qt::MouseButtons buttons = type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, inWindow, window->mapToGlobal(inWindow), button, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &event);
        }
    });
    mouse(widget, QEvent::MouseMove, from + QPoint(QApplication::startDragDistance() + 1, 0));
}

// What a screen reader asks when the user moves by words, lines or sentences.
void accessibleRequest(TMemo *memo, QAccessible::TextBoundaryType boundary)
{
    QAccessibleInterface *memoInterface = QAccessible::queryAccessibleInterface(memo);
    QAccessibleTextInterface *text = memoInterface ? memoInterface->textInterface() : nullptr;
    if (!text) {
        std::fprintf(stderr, "bench_memo: the memo has no accessible text\n");
        std::exit(1);
    }
    int start = 0;
    int end = 0;
    text->textAtOffset(text->characterCount() / 2, boundary, &start, &end);
}

struct Step
{
    // What the step makes paint: a window resize repaints every control,
    // the nine full boxes among them.
    enum Painted { PaintsMemo, PaintsWindow, PaintsNothing };

    const char *name;
    Painted painted;
    std::function<void(Window &)> action;
    const char *figure = nullptr; // printed as worst-<kind>-<figure>
    std::function<void(Window &)> setUp = nullptr; // before the timing
};

constexpr qsizetype dragged = 1000000;

// What a user might do next with the long result: each step is timed on its own.
std::vector<Step> laterEvents()
{
    const auto memoPoint = [](Window &w, int x, int y) { return QPoint(x, y) + w.memo->contentsRect().topLeft(); };
    return {
        {"click into the memo", Step::PaintsMemo,
         [=](Window &w) { QTest::mouseClick(w.memo, Qt::LeftButton, {}, memoPoint(w, 40, 10)); }},
        {"Ctrl+End after start naming", Step::PaintsMemo,
         [](Window &w) { key(w.memo, Qt::Key_End, Qt::ControlModifier); }, "ctrl-end-after-start-naming"},
        {"Ctrl+Home", Step::PaintsMemo, [](Window &w) { key(w.memo, Qt::Key_Home, Qt::ControlModifier); }},
        {"type a letter", Step::PaintsMemo, [](Window &w) { key(w.memo, Qt::Key_X); }},
        {"Ctrl+End after an edit near the top", Step::PaintsMemo,
         [](Window &w) { key(w.memo, Qt::Key_End, Qt::ControlModifier); }, "ctrl-end-after-edit-near-top"},
        {"type at the end", Step::PaintsMemo, [](Window &w) { key(w.memo, Qt::Key_Y); }},
        {"Backspace", Step::PaintsMemo, [](Window &w) { key(w.memo, Qt::Key_Backspace); }},
        {"input method preedit", Step::PaintsMemo, [](Window &w) { inputMethod(w.memo, u"lin"_s, QString()); }},
        {"input method commit", Step::PaintsMemo, [](Window &w) { inputMethod(w.memo, QString(), u"林"_s); }},
        {"PageUp", Step::PaintsMemo, [](Window &w) { key(w.memo, Qt::Key_PageUp); }},
        {"wheel up", Step::PaintsMemo,
         [=](Window &w) {
             QWheelEvent wheel(memoPoint(w, 100, 40), w.memo->mapToGlobal(memoPoint(w, 100, 40)), {}, {0, 120},
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QCoreApplication::sendEvent(w.memo, &wheel);
         }},
        {"Ctrl+Home", Step::PaintsMemo, [](Window &w) { key(w.memo, Qt::Key_Home, Qt::ControlModifier); }},
        {"Delete at the start", Step::PaintsMemo, [](Window &w) { key(w.memo, Qt::Key_Delete); }},
        {"Ctrl+End after an edit at the start", Step::PaintsMemo,
         [](Window &w) { key(w.memo, Qt::Key_End, Qt::ControlModifier); }},
        {"Ctrl+Right over a name of 65,534", Step::PaintsMemo,
         [](Window &w) { key(w.memo, Qt::Key_Right, Qt::ControlModifier); }, "word-move",
         [](Window &w) { key(w.memo, Qt::Key_Home, Qt::ControlModifier); }},
        {"double click on a name of 65,534", Step::PaintsMemo,
         [=](Window &w) { doubleClick(w.memo, memoPoint(w, 40, 10)); }, "double-click-word"},
        {"Ctrl+Delete of a name of 65,534", Step::PaintsMemo,
         [](Window &w) { key(w.memo, Qt::Key_Delete, Qt::ControlModifier); }, "word-delete",
         [](Window &w) { key(w.memo, Qt::Key_Home, Qt::ControlModifier); }},
        {"Ctrl+Z of it", Step::PaintsMemo, [](Window &w) { key(w.memo, Qt::Key_Z, Qt::ControlModifier); }},
        {"accessible word in the middle", Step::PaintsNothing,
         [](Window &w) { accessibleRequest(w.memo, QAccessible::WordBoundary); }, "accessible-word"},
        {"accessible line in the middle", Step::PaintsNothing,
         [](Window &w) { accessibleRequest(w.memo, QAccessible::LineBoundary); }, "accessible-line"},
        {"accessible sentence in the middle", Step::PaintsNothing,
         [](Window &w) { accessibleRequest(w.memo, QAccessible::SentenceBoundary); }, "accessible-sentence"},
        {"accessible paragraph in the middle", Step::PaintsNothing,
         [](Window &w) { accessibleRequest(w.memo, QAccessible::ParagraphBoundary); }, "accessible-paragraph"},
        // A million characters selected from the third line in view on,
        // dragged to the first.
        {"drag and drop of 1 M characters", Step::PaintsMemo,
         [=](Window &w) {
             const int line = w.memo->cursorRect().height();
             dragWithin(w.memo, memoPoint(w, 40, line * 3 + line / 2), memoPoint(w, 40, line / 2));
         },
         "drag-and-drop",
         [=](Window &w) {
             key(w.memo, Qt::Key_Home, Qt::ControlModifier);
             const int line = w.memo->cursorRect().height();
             const qsizetype from = w.memo->positionAt(memoPoint(w, 4, line * 2 + line / 2));
             w.memo->setSelection(from + dragged, from);
         }},
        {"Ctrl+Z of the drop", Step::PaintsMemo, [](Window &w) { key(w.memo, Qt::Key_Z, Qt::ControlModifier); },
         "undo-drop"},
        {"Shift+Ctrl+Home (select all)", Step::PaintsMemo,
         [](Window &w) { key(w.memo, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier); },
         nullptr, [](Window &w) { key(w.memo, Qt::Key_End, Qt::ControlModifier); }},
        {"Ctrl+C of everything", Step::PaintsNothing, [](Window &w) { key(w.memo, Qt::Key_C, Qt::ControlModifier); }},
        {"Ctrl+A", Step::PaintsMemo, [](Window &w) { key(w.memo, Qt::Key_A, Qt::ControlModifier); }, "select-all"},
        {"type over everything", Step::PaintsMemo, [](Window &w) { key(w.memo, Qt::Key_Z); },
         "type-over-all"},
        {"Ctrl+Z", Step::PaintsMemo, [](Window &w) { key(w.memo, Qt::Key_Z, Qt::ControlModifier); },
         "undo-type-over-all"},
        {"Ctrl+End after undo", Step::PaintsMemo, [](Window &w) { key(w.memo, Qt::Key_End, Qt::ControlModifier); }},
        {"Ctrl+V of everything over everything", Step::PaintsMemo,
         [](Window &w) { key(w.memo, Qt::Key_V, Qt::ControlModifier); }, "paste-all",
         [](Window &w) { key(w.memo, Qt::Key_A, Qt::ControlModifier); }},
        {"Ctrl+Z of the paste", Step::PaintsMemo, [](Window &w) { key(w.memo, Qt::Key_Z, Qt::ControlModifier); },
         "undo-paste"},
        {"window 3 px wider", Step::PaintsWindow,
         [](Window &w) { w.form.resize(w.form.width() + 3, w.form.height()); }},
        {"window 3 px narrower", Step::PaintsWindow,
         [](Window &w) { w.form.resize(w.form.width() - 3, w.form.height()); }},
        {"window 3 px taller", Step::PaintsWindow,
         [](Window &w) { w.form.resize(w.form.width(), w.form.height() + 3); }},
        {"memo 3 px narrower (new line breaks)", Step::PaintsMemo,
         [](Window &w) { w.memo->resize(w.memo->width() - 3, w.memo->height()); }},
        {"memo 3 px wider", Step::PaintsMemo, [](Window &w) { w.memo->resize(w.memo->width() + 3, w.memo->height()); }},
    };
}

// exact: the memo measures every line it is asked for, however far, as it
// did before its requests had a bound (the figures then end in -exact).
int worst(const Script &script, bool exact, bool warmFaces)
{
    const QString kind = QLatin1StringView(script.name) + (exact ? u"-exact"_s : QString())
        + (warmFaces ? u"-warm"_s : QString());
    Window w;
    if (exact)
        w.memo->setLayoutReach({});
    NameEntries entries = worstEntries(script);
    for (size_t box = 0; box < entries.size(); ++box) {
        w.boxes[box]->setText(entries[box]);
        entries[box] = w.boxes[box]->text();
    }
    settle(200);
    const QString pasted = script.pasted ? script.pasted() : QString();
    if (script.pasted) {
        QGuiApplication::clipboard()->setText(pasted);
        w.memo->setFocus();
        settle(200);
    }
    const QString expected = script.pasted ? pasted : CombineNames(entries);
    // Qt gives a font one fallback engine per script, and each new engine asks
    // fontconfig about every face before the one it needs; the memo turns
    // bold at the click, so its bold font meets every script of the text in
    // the events. With warmFaces the bold font meets every character first;
    // it lives through the run, so the engines it made stay in the cache.
    QFont bold = w.memo->font();
    bold.setKerning(false);
    bold.setBold(true);
    if (warmFaces) {
        QElapsedTimer warming;
        warming.start();
        for (const QString &entry : entries) {
            for (qsizetype i = 0; i < entry.size(); i += 200) {
                QTextLayout layout(entry.mid(i, 200), bold);
                layout.beginLayout();
                layout.createLine();
                layout.endLayout();
            }
        }
        printFigure(u"worst-%1-warming"_s.arg(kind), double(warming.nsecsElapsed()) / 1e6, "ms");
        settle(50);
    }
    const qint64 before = residentKiB(u"self"_s);

    std::vector<double> clicks;
    std::map<std::string, std::vector<double>> times;
    const std::vector<Step> steps = laterEvents();
    qint64 after = 0;
    for (int run = 0; run < script.passes; ++run) {
        if (script.pasted) {
            key(w.memo, Qt::Key_A, Qt::ControlModifier);
            settle(50);
            clicks.push_back(timeUntilPainted(w.memo, [&] { key(w.memo, Qt::Key_V, Qt::ControlModifier); }));
        } else {
            clicks.push_back(timeUntilPainted(w.memo, [&] { QTest::mouseClick(w.start, Qt::LeftButton); }));
        }
        if (w.memo->toPlainText() != expected) {
            std::fprintf(stderr, "bench_memo: the memo does not hold the names\n");
            return 1;
        }
        if (run == 0)
            after = residentKiB(u"self"_s);
        for (const Step &step : steps) {
            QWidget *painted = step.painted == Step::PaintsMemo ? static_cast<QWidget *>(w.memo)
                : step.painted == Step::PaintsWindow            ? static_cast<QWidget *>(&w.form)
                                                          : nullptr;
            if (step.setUp) {
                step.setUp(w);
                settle(50);
            }
            times[step.name].push_back(timeUntilPainted(painted, [&] { step.action(w); }));
        }
        w.form.resize(542, 282);
        settle(100);
    }

    std::printf("\nWorst case, %s: %lld characters in the memo\n", qPrintable(kind), qlonglong(expected.size()));
    std::printf("%-40s %10s %10s %10s\n", "event", "first ms", "median ms", "max ms");
    std::printf("%-40s %10.1f %10.1f %10.1f\n", script.pasted ? "Ctrl+V of the words → memo painted" : "click on 开始起名 → memo painted", clicks.front(),
                median(clicks),
                *std::max_element(clicks.begin(), clicks.end()));
    double memoMax = 0;
    double windowMax = 0;
    for (const Step &step : steps) {
        const std::vector<double> &t = times[step.name];
        const double worstTime = *std::max_element(t.begin(), t.end());
        double &max = step.painted == Step::PaintsWindow ? windowMax : memoMax;
        max = std::max(max, worstTime);
        std::printf("%-40s %10.1f %10.1f %10.1f\n", step.name, t.front(), median(t), worstTime);
    }
    for (const Step &step : steps) {
        if (step.figure) {
            const std::vector<double> &t = times[step.name];
            printFigure(u"worst-%1-%2"_s.arg(kind, QLatin1StringView(step.figure)),
                        *std::max_element(t.begin(), t.end()), "ms");
        }
    }
    printFigure(u"worst-%1-click-to-paint"_s.arg(kind), *std::max_element(clicks.begin(), clicks.end()), "ms");
    printFigure(u"worst-%1-event-max"_s.arg(kind), std::max(memoMax, windowMax), "ms");
    printFigure(u"worst-%1-memo-event-max"_s.arg(kind), memoMax, "ms");
    printFigure(u"worst-%1-window-resize-max"_s.arg(kind), windowMax, "ms");
    printFigure(u"worst-%1-rss"_s.arg(kind), double(after), "KiB");
    printFigure(u"worst-%1-rss-per-char"_s.arg(kind), double(after - before) * 1024 / double(expected.size()), "B");
    return 0;
}

QPlainTextEdit *bareEdit(const QFont &font)
{
    auto *edit = new QPlainTextEdit;
    edit->resize(513, 129);
    edit->setFont(font);
    edit->show();
    if (!QTest::qWaitForWindowExposed(edit))
        std::fprintf(stderr, "bench_memo: the editor was never exposed\n");
    settle(100);
    return edit;
}

// The memo's old self: Qt's own widget, laying the paragraph out whole.
int reference(const Script &script)
{
    const QString kind = QLatin1StringView(script.name);
    const bool cjk = kind == u"cjk"_s;
    Startup::installFonts();
    QFont font(u"宋体"_s);
    font.setPixelSize(16);
    font.setBold(true);
    std::unique_ptr<QPlainTextEdit> edit(bareEdit(font));
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The default wrap mode takes about a minute per pass on the Latin text.
    if (!cjk)
        edit->setWordWrapMode(QTextOption::WrapAnywhere);
    const QString text = CombineNames(worstEntries(script));
    // A scroll area paints its viewport.
    QWidget *painted = edit->viewport();
    const double set = timeUntilPainted(painted, [&] { edit->setPlainText(text); });
    edit->setFocus();
    const double typed = timeUntilPainted(painted, [&] { key(edit.get(), Qt::Key_X); });
    const double resized = timeUntilPainted(painted, [&] { edit->resize(edit->width() - 3, edit->height()); });
    const QString mode = cjk ? u"default-wrap"_s : u"wrapanywhere"_s;
    std::printf("\nQPlainTextEdit (%s), %s worst case\n", qPrintable(mode), qPrintable(kind));
    std::printf("%-40s %10.1f ms\n%-40s %10.1f ms\n%-40s %10.1f ms\n", "setPlainText → painted", set,
                "type a letter", typed, "3 px narrower", resized);
    printFigure(u"reference-%1-%2-set-to-paint"_s.arg(kind, mode), set, "ms");
    printFigure(u"reference-%1-%2-keystroke"_s.arg(kind, mode), typed, "ms");
    printFigure(u"reference-%1-%2-resize"_s.arg(kind, mode), resized, "ms");
    return 0;
}

int typical()
{
    Window w;
    const QString text = [&] {
        NameEntries entries;
        for (size_t box = 0; box < entries.size(); ++box)
            entries[box] = w.boxes[box]->text();
        return CombineNames(entries);
    }();
    QFont bold = w.memo->font();
    bold.setBold(true);
    std::unique_ptr<QPlainTextEdit> edit(bareEdit(bold));
    // The first of each warms the glyph caches; the runs alternate.
    timeUntilPainted(w.memo, [&] { QTest::mouseClick(w.start, Qt::LeftButton); });
    timeUntilPainted(edit->viewport(), [&] { edit->setPlainText(text); });
    std::vector<double> memo;
    std::vector<double> bare;
    for (int run = 0; run < typicalRuns; ++run) {
        memo.push_back(timeUntilPainted(w.memo, [&] { QTest::mouseClick(w.start, Qt::LeftButton); }));
        bare.push_back(timeUntilPainted(edit->viewport(), [&] { edit->setPlainText(text); }));
    }
    if (w.memo->toPlainText() != text) {
        std::fprintf(stderr, "bench_memo: the memo does not hold the names\n");
        return 1;
    }
    std::printf("\nTypical start naming (start-up entries), median of %d\n", typicalRuns);
    std::printf("%-40s %10.3f ms\n%-40s %10.3f ms\n", "click on 开始起名 → memo painted", median(memo),
                "QPlainTextEdit::setPlainText → painted", median(bare));
    printFigure("typical-click-to-paint", median(memo), "ms");
    printFigure("typical-bare-setplaintext-to-paint", median(bare), "ms");
    std::printf("ratio typical-click-vs-bare-setplaintext %.2f\n", median(memo) / median(bare));
    return 0;
}

// Every paint event in the window while nothing but the marquee moves.
class PaintRecorder : public QObject
{
public:
    struct Paint
    {
        QObject *widget;
        QRect bounds;
        qint64 area;
    };
    std::vector<Paint> paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const QRegion region = static_cast<QPaintEvent *>(event)->region();
            qint64 area = 0;
            for (const QRect &rect : region)
                area += qint64(rect.width()) * rect.height();
            paints.push_back({watched, region.boundingRect(), area});
        }
        return false;
    }
};

int idle()
{
    constexpr int seconds = 3;
    Window w;
    auto *marquee = w.form.findChild<TRzMarqueeStatus *>(u"RzMarqueeStatus1"_s);
    settle(1000);
    PaintRecorder recorder;
    qApp->installEventFilter(&recorder);
    settle(seconds * 1000);
    qApp->removeEventFilter(&recorder);

    const QRect textArea = marquee->rect().adjusted(1, 1, -1, -1);
    int marqueePaints = 0;
    int elsewhere = 0;
    qint64 largest = 0;
    for (const PaintRecorder::Paint &paint : recorder.paints) {
        if (paint.widget == marquee && textArea.contains(paint.bounds)) {
            ++marqueePaints;
            largest = std::max(largest, paint.area);
        } else {
            ++elsewhere;
            std::printf("  painted outside the marquee's text: %s %d,%d %dx%d\n",
                        qPrintable(paint.widget->objectName()), paint.bounds.x(), paint.bounds.y(),
                        paint.bounds.width(), paint.bounds.height());
        }
    }
    std::printf("\nIdle for %d s with the marquee running\n", seconds);
    std::printf("%-40s %10d\n%-40s %10d\n%-40s %10lld px (text area %d px)\n", "marquee paints", marqueePaints,
                "other paints", elsewhere, "largest marquee paint", qlonglong(largest),
                textArea.width() * textArea.height());
    printFigure("idle-marquee-paints-per-s", double(marqueePaints) / seconds, "/s");
    printFigure("idle-paints-outside-marquee", elsewhere, "count");
    std::printf("ratio idle-paint-area-vs-marquee-text-area %.2f\n",
                double(largest) / (textArea.width() * textArea.height()));
    return 0;
}

} // namespace

// Qt warns once per face and script it has no OpenType tables for, which
// the random texts make hundreds of times.
void quietFontWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(u"OpenType support missing"_s))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quietFontWarnings);
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString mode = arguments.value(1);
    const Script *script = scriptNamed(arguments.value(2, u"cjk"_s));
    if (mode == u"worst"_s && script)
        return worst(*script, arguments.contains(u"--exact"_s), arguments.contains(u"--warm-faces"_s));
    if (mode == u"reference"_s && script)
        return reference(*script);
    if (mode == u"typical"_s)
        return typical();
    if (mode == u"idle"_s)
        return idle();
    std::fprintf(stderr, "usage: bench_memo worst|reference SCRIPT, or bench_memo typical|idle\n");
    return 2;
}
