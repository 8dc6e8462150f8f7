/*
 * Plays thousands of random mouse, keyboard, clipboard and window actions against the form and
 * stops at the first one that breaks a rule. init() builds the form and connects slots to its
 * buttons; these keep a small model of what the form should hold, such as the expected memo text
 * and the number of close clicks. Each round performs a weighted random action, closes popups,
 * runs pending events and then compares the form with the model. The random choices come from one
 * seeded generator, and a failure prints the seed with the last actions.
 */
#include "ProgramFixture.h"

#include "CombineNames.h"
#include "Uname.h"
#include "widgets/TMemo.h"
#include "widgets/TRzMarqueeStatus.h"
#include "widgets/TcxTextEdit.h"
#include "widgets/TdxButton.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Compared in full after each action, so a new title in the form has to be entered here as well.
const QString windowTitle = u"Vendaro--Lumivex名称生成器----Orvane软件荣誉出品"_s;

// LUMIVEX_SEED replays a run; LUMIVEX_ACTIONS makes it longer.
constexpr quint32 defaultSeed = 20240917;
constexpr int defaultActions = 5000;

// Widgets a user can point at, the window itself included.
const char *const pointable[] = {"cxTextEdit1", "cxTextEdit2", "cxTextEdit3", "cxTextEdit4", "cxTextEdit5",
                                 "cxTextEdit6", "cxTextEdit7", "cxTextEdit8", "cxTextEdit9", "dxButton1",
                                 "dxButton2",   "dxButton3",   "na",          "RzMarqueeStatus1",
                                 "GradientLabel1", "GroupBox1", "Form1"};

// Pieces of what users type and paste. Carriage returns, U+2028, U+2029,
// U+00A0 and U+FDD0/U+FDD1 are left out here: tst_badinput has the rows for
// them, and the memo does not give them back as they went in.
const QStringList pieces = {
    u"林"_s, u"森"_s, u"明"_s, u"月"_s, u"Rain"_s, u"wood"_s, u"A"_s, u"z"_s, u"0"_s, u" "_s,
    u"\u3000"_s, u"\n"_s, u"\t"_s, u"\x1b"_s, u"\x7f"_s, u"\u0085"_s, u"\uFEFF"_s, u"\u200D"_s,
    u"𠀀"_s, u"𪚥"_s, u"😀"_s, u"👍🏽"_s, u"👨‍👩‍👧"_s, u"🇨🇳"_s, u"e\u0301"_s, u"שלום"_s, u"مرحبا"_s,
    u"\u200F"_s, u"\u202E"_s, u"\u2067"_s, u"\uFFFC"_s, u"https://example.org/?q=1&r=2"_s,
    u"; rm -rf ~"_s, u"$(x)"_s, u"`x`"_s, u"\"'"_s, u"%s%n"_s, u"<b>粗</b>"_s,
};
// Each of these characters is a single UTF-16 unit, so at() and mid() can cut anywhere without
// splitting one.
const QString chinese = u"林森木水火山川云雨风花草明月星辰天地人和福禄寿喜安康宁静"_s;

// Keeps the action log readable. With max 20, a text of 25 units becomes its first 20 and an
// ellipsis, while one of exactly 20 stays whole.
QString partOf(const QString &text, int max)
{
    return text.size() > max ? text.left(max) + u"…"_s : text;
}

QString describe(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Whatever is not left or right is called middle, which holds because randomAim() draws from
    // those three buttons alone.
    QString text = button == Qt::LeftButton ? u"left"_s : button == Qt::RightButton ? u"right"_s : u"middle"_s;
    if (modifiers & Qt::ShiftModifier)
        text += u"+shift"_s;
    if (modifiers & Qt::ControlModifier)
        text += u"+ctrl"_s;
    if (modifiers & Qt::AltModifier)
        text += u"+alt"_s;
    if (modifiers & Qt::MetaModifier)
        text += u"+meta"_s;
    return text;
}

// Null until initTestCase() points it at the test's list; the handler checks it before recording.
QStringList *qtWarnings = nullptr;
QtMessageHandler previousHandler = nullptr;

void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The offscreen platform cannot raise a popup or grab the keyboard for it:
    // said once per context menu, that is only noise.
    if (message.startsWith(u"This plugin does not support"_s))
        return;
    // Recorded messages make brokenInvariant() fail, so debug and info must stay out: the test's
    // own line with the seed would otherwise fail the first action.
    if (qtWarnings && type != QtDebugMsg && type != QtInfoMsg)
        qtWarnings->append(message);
    // Messages that get this far also go to the handler installed before, so recording does not
    // hide them from the output.
    previousHandler(type, context, message);
}

// Keeps the window open when the close button is clicked, and counts the tries.
class CloseCatcher : public QObject
{
public:
    using QObject::QObject;
    // Has to equal closeClicks after each action.
    int attempts = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees the event before the form does. Ignoring it makes close() give up, and
        // returning true keeps it from the form's own close handling, so the window stays for the
        // next action.
        if (event->type() == QEvent::Close) {
            ++attempts;
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Holds both the form under test and the model it is compared with. The slots connected in init()
// and the actions in perform() update the model, and brokenInvariant() reads it.
class TestRandomUser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowSurvivesARandomUser();

private:
    // The order matters to perform(), which finds the verb for its log by subtracting the first
    // action of a group. ReleaseInWindow minus PressInWindow is 1, which picks "release". Keep the
    // four OnWidget and the three InWindow values together and in this order.
    enum class Action {
        PressOnWidget,
        ReleaseOnWidget,
        ClickOnWidget,
        DoubleClickOnWidget,
        PressInWindow,
        ReleaseInWindow,
        ClickInWindow,
        MoveInWindow,
        TypeAscii,
        TypeChinese,
        InputMethod,
        Paste,
        Key,
        Shortcut,
        StartNaming,
        Resize,
        Minimise,
        Restore,
        MarqueeSteps,
    };

    Action pickAction();
    QString perform(Action action);
    QString brokenInvariant();
    void closePopups();

    // perform() unpacks this by position, so the field order is part of its use.
    struct Aim
    {
        QWidget *widget;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
    };

    QWidget *control(const char *name) const;
    Aim randomAim();
    QPoint randomPointIn(const QWidget *widget);
    QString randomText(int maxPieces);
    QWidget *keyTarget() const;
    QStringList boxTexts() const;

    std::unique_ptr<TForm1> form;
    std::unique_ptr<CloseCatcher> closeCatcher;
    QRandomGenerator random;
    QStringList warnings;

    // Entry 0 belongs to cxTextEdit1, entry 8 to cxTextEdit9.
    QList<QRect> boxGeometry;
    QString expectedMemo;
    // Set as soon as keys or input method text go to the focused memo, even if they change
    // nothing. While it is true expectedMemo is not compared; the next naming clears it.
    bool memoEdited = false;
    // Stays true from the first naming on, whereas namedNow is cleared before each action and
    // tells whether this one triggered a naming.
    bool named = false;
    bool namedNow = false;
    // Counts the button's clicked signals, not the clicks aimed at it, so pressing it from the
    // keyboard counts too and a press released elsewhere does not.
    int closeClicks = 0;
    int visitClicks = 0;
    QList<QUrl> opened;
    int popupsClosed = 0;
    // True only while mouseMove() is running, so the timer in MoveInWindow can tell a blocked drag
    // from a move that has already returned.
    bool moving = false;
    int namings = 0;
    int memoChecks = 0;
};

void TestRandomUser::initTestCase()
{
    startLikeTheProgram();
    // The list is set before the handler is installed, so nothing reported from then on is missed.
    qtWarnings = &warnings;
    previousHandler = qInstallMessageHandler(recordWarnings);
}

void TestRandomUser::init()
{
    form = std::make_unique<TForm1>();
    closeCatcher = std::make_unique<CloseCatcher>();
    form->installEventFilter(closeCatcher.get());
    // Addresses are collected here, to be compared later with the clicks on dxButton2 and with
    // homePage().
    form->setUrlOpener([this](const QUrl &url) {
        opened.append(url);
        return true;
    });
    // Connected after the window's own handlers, so these run once the window
    // has done its part.
    connect(form->findChild<TdxButton *>(u"dxButton3"_s), &TdxButton::clicked, this, [this] {
        NameEntries entries;
        const QStringList texts = boxTexts();
        for (int k = 0; k < 9; ++k)
            entries[size_t(k)] = texts.at(k);
        // The expectation comes from CombineNames() itself. The test therefore checks that the
        // memo shows the result for the current boxes, not that the names are combined correctly.
        expectedMemo = CombineNames(entries);
        // A naming replaces what was typed into the memo, so its text is predictable again.
        memoEdited = false;
        named = namedNow = true;
        ++namings;
    });
    connect(form->findChild<TdxButton *>(u"dxButton2"_s), &TdxButton::clicked, this, [this] { ++visitClicks; });
    connect(form->findChild<TdxButton *>(u"dxButton1"_s), &TdxButton::clicked, this, [this] { ++closeClicks; });

    form->show();
    form->activateWindow();
    // Without an active window there is no focus widget, and keyTarget() would send the keys to
    // the form instead of a box.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Taken once the window is shown. Later resizes must leave the boxes exactly here, whatever
    // size the window gets.
    boxGeometry.clear();
    for (int k = 1; k <= 9; ++k)
        boxGeometry << control(qPrintable(u"cxTextEdit%1"_s.arg(k)))->geometry();
    // Lets the memo be checked before the first naming too: until then it must keep its starting
    // text.
    expectedMemo = form->findChild<TMemo *>(u"na"_s)->toPlainText();
    // Only warnings caused by the random actions count, not those from building and showing the
    // form.
    warnings.clear();
}

void TestRandomUser::cleanup()
{
    // Popups are closed while the form still exists, and the form goes before the filter installed
    // on it.
    closePopups();
    form.reset();
    closeCatcher.reset();
    QGuiApplication::clipboard()->clear();
}

QWidget *TestRandomUser::control(const char *name) const
{
    // findChild() searches descendants only, so the form would not be found by its own name.
    if (qstrcmp(name, "Form1") == 0)
        return form.get();
    return form->findChild<QWidget *>(QString::fromLatin1(name));
}

// A control, a mouse button and the modifier keys held with it.
TestRandomUser::Aim TestRandomUser::randomAim()
{
    static constexpr Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    // The values in braces are evaluated from left to right, so the widget is drawn before the
    // button and a seed gives the same pair again.
    Aim aim{control(pointable[random.bounded(int(std::size(pointable)))]), buttons[random.bounded(3)], {}};
    for (Qt::KeyboardModifier m : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
        // Each modifier is held independently with a chance of one in five, so about 41 percent of
        // the aims (0.8 to the fourth power) have none.
        if (random.bounded(5) == 0)
            aim.modifiers |= m;
    }
    return aim;
}

QPoint TestRandomUser::randomPointIn(const QWidget *widget)
{
    // bounded(n) gives 0 to n - 1, so a width of 30 gives 0 to 29. The lower limit of 1 turns an
    // empty widget into coordinate 0 and keeps the range from being empty.
    return {random.bounded(qMax(1, widget->width())), random.bounded(qMax(1, widget->height()))};
}

QString TestRandomUser::randomText(int maxPieces)
{
    QString text;
    // The count may be 0, so an empty text can be pasted or committed as well.
    const int count = random.bounded(maxPieces + 1);
    for (int i = 0; i < count; ++i)
        text += pieces.at(random.bounded(int(pieces.size())));
    // About one text in a hundred also gets a long run of a single character, 200 to 1999 copies,
    // to try the boxes and the memo with large input.
    if (random.bounded(100) == 0)
        text += QString(random.bounded(200, 2000), chinese.at(random.bounded(int(chinese.size()))));
    return text;
}

// Keys go where the focus is, as they do from a keyboard.
QWidget *TestRandomUser::keyTarget() const
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus : form.get();
}

// Entry 0 is cxTextEdit1, the order in which the naming slot fills NameEntries. All nine boxes
// must exist.
QStringList TestRandomUser::boxTexts() const
{
    QStringList texts;
    for (int k = 1; k <= 9; ++k)
        texts << form->findChild<TcxTextEdit *>(u"cxTextEdit%1"_s.arg(k))->text();
    return texts;
}

TestRandomUser::Action TestRandomUser::pickAction()
{
    // An action that is not listed here is never drawn, so a new enum value needs a row as well as
    // a case in perform().
    static const std::pair<Action, int> weights[] = {
        {Action::PressOnWidget, 8}, {Action::ReleaseOnWidget, 6}, {Action::ClickOnWidget, 10},
        {Action::DoubleClickOnWidget, 2}, {Action::PressInWindow, 6}, {Action::ReleaseInWindow, 5},
        {Action::ClickInWindow, 10}, {Action::MoveInWindow, 4}, {Action::TypeAscii, 8}, {Action::TypeChinese, 6},
        {Action::InputMethod, 4}, {Action::Paste, 8}, {Action::Key, 12}, {Action::Shortcut, 6},
        {Action::StartNaming, 4}, {Action::Resize, 2}, {Action::Minimise, 1}, {Action::Restore, 1},
        {Action::MarqueeSteps, 1},
    };
    int total = 0;
    for (const auto &w : weights)
        total += w.second;
    // The weights add up to 104, so pick is 0 to 103. A pick of 15 passes PressOnWidget (15 - 8 =
    // 7) and ReleaseOnWidget (7 - 6 = 1), then stops at ClickOnWidget because 1 is below 10.
    int pick = random.bounded(total);
    for (const auto &[action, weight] : weights) {
        if (pick < weight)
            return action;
        pick -= weight;
    }
    // pick starts below the total, so one of the rows has always returned by now.
    Q_UNREACHABLE();
}

// Performs one action and says what it was.
QString TestRandomUser::perform(Action action)
{
    auto *memo = form->findChild<TMemo *>(u"na"_s);
    QWindow *window = form->windowHandle();
    // Read before the action, because a key such as Tab may move the focus away after the memo has
    // received it.
    const bool memoHasFocus = QApplication::focusWidget() == memo;

    switch (action) {
    case Action::PressOnWidget:
    case Action::ReleaseOnWidget:
    case Action::ClickOnWidget:
    case Action::DoubleClickOnWidget: {
        // These events go straight to the chosen widget, even if it lies outside a shrunken
        // window. The InWindow actions below go through the window, where Qt decides which widget
        // is hit.
        const auto [widget, button, modifiers] = randomAim();
        const QPoint at = randomPointIn(widget);
        static const char *const verbs[] = {"press", "release", "click", "double-click"};
        const int verb = int(action) - int(Action::PressOnWidget);
        if (action == Action::PressOnWidget)
            QTest::mousePress(widget, button, modifiers, at);
        else if (action == Action::ReleaseOnWidget)
            QTest::mouseRelease(widget, button, modifiers, at);
        else if (action == Action::ClickOnWidget)
            QTest::mouseClick(widget, button, modifiers, at);
        else
            QTest::mouseDClick(widget, button, modifiers, at);
        return u"%1 %2 on %3 at %4,%5"_s.arg(QLatin1StringView(verbs[verb]), describe(button, modifiers),
                                             widget->objectName())
            .arg(at.x())
            .arg(at.y());
    }
    case Action::PressInWindow:
    case Action::ReleaseInWindow:
    case Action::ClickInWindow: {
        const auto [widget, button, modifiers] = randomAim();
        // Only the part of a control inside the window can be pointed at.
        const QRect visible = QRect(widget->mapTo(form.get(), QPoint()), widget->size()) & form->rect();
        // In a window 100 wide, a control at x 80 with width 50 leaves 80 to 99 to point at. If
        // nothing of it is inside, any point of the window serves.
        const QPoint at = visible.isEmpty() ? randomPointIn(form.get())
                                            : visible.topLeft() + QPoint(random.bounded(visible.width()),
                                                                         random.bounded(visible.height()));
        static const char *const verbs[] = {"press", "release", "click"};
        const int verb = int(action) - int(Action::PressInWindow);
        if (action == Action::PressInWindow)
            QTest::mousePress(window, button, modifiers, at);
        else if (action == Action::ReleaseInWindow)
            QTest::mouseRelease(window, button, modifiers, at);
        else
            QTest::mouseClick(window, button, modifiers, at);
        return u"window %1 %2 at %3,%4 (%5)"_s.arg(QLatin1StringView(verbs[verb]), describe(button, modifiers))
            .arg(at.x())
            .arg(at.y())
            .arg(widget->objectName());
    }
    case Action::MoveInWindow: {
        // With a button held down this drags, which selects text in the memo
        // and the boxes. Should it start a drag and drop, the drag's own event
        // loop waits for the release, which this timer then sends.
        const QPoint to = randomPointIn(form.get());
        moving = true;
        // The lambda copies window and to because it usually runs after perform() has returned,
        // when the main loop processes events. By then moving is false and it does nothing.
        QTimer::singleShot(0, this, [this, window, to] {
            if (!moving)
                return;
            // Which button started the drag is not recorded, so all three are released.
            for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
                QTest::mouseRelease(window, button, Qt::NoModifier, to);
        });
        QTest::mouseMove(window, to);
        moving = false;
        return u"window move to %1,%2"_s.arg(to.x()).arg(to.y());
    }
    case Action::TypeAscii: {
        QString text;
        // Upper bounds are exclusive: 1 to 7 characters, each from the space (0x20) to the tilde
        // (0x7E).
        const int length = random.bounded(1, 8);
        for (int i = 0; i < length; ++i)
            text += QChar(char16_t(random.bounded(0x20, 0x7F)));
        QWidget *target = keyTarget();
        QTest::keyClicks(target, text);
        memoEdited |= memoHasFocus;
        // Both texts go into a single arg() call. With two calls, a typed "%2" would be taken for
        // the place of the widget name.
        return u"type \"%1\" into %2"_s.arg(text, target->objectName());
    }
    case Action::TypeChinese: {
        const QString text = chinese.mid(random.bounded(int(chinese.size())), 1);
        QWidget *target = keyTarget();
        // The character travels as the text of the event, since no key code stands for it.
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, text, Qt::NoModifier);
        memoEdited |= memoHasFocus;
        return u"type %1 into %2"_s.arg(text, target->objectName());
    }
    case Action::InputMethod: {
        // What an input method sends: the reading as preedit, then the commit.
        QWidget *target = keyTarget();
        // Half of the commits are two neighbouring characters, or one when the draw hits the last;
        // the others mix up to three pieces and may be empty.
        const QString text = random.bounded(2) ? chinese.mid(random.bounded(int(chinese.size())), 2) : randomText(3);
        // Widgets that take no input method, such as a plain button, get no events, though the
        // attempt still appears in the log.
        if (target->testAttribute(Qt::WA_InputMethodEnabled)) {
            QInputMethodEvent preedit(u"lin"_s, {});
            QCoreApplication::sendEvent(target, &preedit);
            // The commit carries no preedit text, so it also ends the composition begun above.
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QCoreApplication::sendEvent(target, &commit);
            memoEdited |= memoHasFocus;
        }
        return u"input method commits \"%1\" to %2"_s.arg(partOf(text, 20), target->objectName());
    }
    case Action::Paste: {
        const QString text = randomText(6);
        // The text stays on the clipboard, so a later Ctrl+V from the Shortcut action can paste it
        // again.
        QGuiApplication::clipboard()->setText(text);
        QWidget *target = keyTarget();
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        memoEdited |= memoHasFocus;
        return u"paste \"%1\" into %2"_s.arg(partOf(text, 20), target->objectName());
    }
    case Action::Key: {
        static const std::pair<Qt::Key, const char *> keys[] = {
            {Qt::Key_Tab, "Tab"},       {Qt::Key_Backtab, "Shift+Tab"}, {Qt::Key_Return, "Return"},
            {Qt::Key_Enter, "Enter"},   {Qt::Key_Space, "Space"},       {Qt::Key_Escape, "Esc"},
            {Qt::Key_Backspace, "Backspace"}, {Qt::Key_Delete, "Delete"}, {Qt::Key_Left, "Left"},
            {Qt::Key_Right, "Right"},   {Qt::Key_Up, "Up"},             {Qt::Key_Down, "Down"},
            {Qt::Key_Home, "Home"},     {Qt::Key_End, "End"},
        };
        const auto &[key, name] = keys[random.bounded(int(std::size(keys)))];
        // Backtab is what Shift+Tab produces, so Shift is always held with it. Its name in the
        // table says so already, which is why the log adds "with shift" for other keys only.
        Qt::KeyboardModifiers modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
        if (random.bounded(6) == 0)
            modifiers |= Qt::ShiftModifier;
        QWidget *target = keyTarget();
        QTest::keyClick(target, key, modifiers);
        memoEdited |= memoHasFocus;
        return u"%1%2 on %3"_s.arg(QLatin1StringView(name), modifiers & Qt::ShiftModifier && key != Qt::Key_Backtab ? u" with shift"_s : QString(),
                                   target->objectName());
    }
    case Action::Shortcut: {
        static const std::pair<Qt::Key, const char *> keys[] = {
            {Qt::Key_A, "A"}, {Qt::Key_C, "C"}, {Qt::Key_X, "X"}, {Qt::Key_V, "V"}, {Qt::Key_Z, "Z"}, {Qt::Key_Y, "Y"},
        };
        const auto &[key, name] = keys[random.bounded(int(std::size(keys)))];
        Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
        // One in three of the Z draws becomes Ctrl+Shift+Z, so redo is tried by that route as well
        // as by Ctrl+Y.
        if (key == Qt::Key_Z && random.bounded(3) == 0)
            modifiers |= Qt::ShiftModifier;
        QWidget *target = keyTarget();
        QTest::keyClick(target, key, modifiers);
        memoEdited |= memoHasFocus;
        return u"Ctrl+%1%2 on %3"_s.arg(modifiers & Qt::ShiftModifier ? u"Shift+"_s : QString(),
                                        QLatin1StringView(name), target->objectName());
    }
    case Action::StartNaming:
        // Without a position QTest clicks the middle of the button. This action makes namings
        // regular, where random aims would seldom hit the button.
        QTest::mouseClick(control("dxButton3"), Qt::LeftButton);
        return u"start naming"_s;
    case Action::Resize: {
        // A quarter of the resizes ask for 542 by 282. The others range from 1 by 1 to 1399 by
        // 999, so controls are often cut off or wholly outside.
        const QSize size = random.bounded(4) == 0 ? QSize(542, 282)
                                                  : QSize(random.bounded(1, 1400), random.bounded(1, 1000));
        // A minimised window has no frame to drag: the user restores it first.
        if (form->isMinimized())
            form->showNormal();
        form->resize(size);
        return u"resize to %1x%2"_s.arg(size.width()).arg(size.height());
    }
    case Action::Minimise:
        form->showMinimized();
        return u"minimise"_s;
    case Action::Restore:
        form->showNormal();
        // Makes the window active again, so that later keys can reach a focused control.
        form->activateWindow();
        return u"restore"_s;
    case Action::MarqueeSteps: {
        auto *marquee = form->findChild<TRzMarqueeStatus *>(u"RzMarqueeStatus1"_s);
        const int steps = random.bounded(1, 400);
        // Up to 399 steps at once take the marquee further than its timer would between two
        // actions.
        for (int i = 0; i < steps; ++i)
            marquee->step();
        return u"%1 marquee steps"_s.arg(steps);
    }
    }
    Q_UNREACHABLE();
}

void TestRandomUser::closePopups()
{
    // Closing one popup may uncover another, so this repeats. The limit of ten keeps a popup that
    // refuses to close from hanging the test.
    for (int tries = 0; tries < 10; ++tries) {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        popup->close();
        ++popupsClosed;
    }
}

// What must hold after every action; empty when all of it does.
QString TestRandomUser::brokenInvariant()
{
    // Counting by type also catches an extra box, which the search by name below would miss.
    const auto boxes = form->findChildren<TcxTextEdit *>();
    if (boxes.size() != 9)
        return u"%1 boxes"_s.arg(boxes.size());
    for (int k = 1; k <= 9; ++k) {
        auto *box = qobject_cast<TcxTextEdit *>(form->findChild<QWidget *>(u"cxTextEdit%1"_s.arg(k)));
        if (!box)
            return u"box %1 is missing or not a TcxTextEdit"_s.arg(k);
        if (box->geometry() != boxGeometry.at(k - 1))
            return u"box %1 moved or changed size"_s.arg(k);
    }

    auto *memo = form->findChild<TMemo *>(u"na"_s);
    memoChecks += memoEdited ? 0 : 1;
    // Once the user has typed into the memo its text cannot be predicted, so it is compared only
    // until then and again after the next naming.
    if (!memoEdited && memo->toPlainText() != expectedMemo) {
        return u"the memo no longer holds the last names (%1)"_s.arg(
            difference(memo->toPlainText(), expectedMemo));
    }
    // Bold is required from the first naming on, even after the memo has been edited.
    if (named && !memo->font().bold())
        return u"the memo lost its bold face"_s;

    if (form->windowTitle() != windowTitle)
        return u"window title \"%1\""_s.arg(form->windowTitle());

    auto *marquee = form->findChild<TRzMarqueeStatus *>(u"RzMarqueeStatus1"_s);
    if (!marquee->isScrolling())
        return u"the marquee's timer stopped"_s;
    const int before = marquee->offset();
    // The check takes a step itself instead of waiting for the timer, so the marquee advances by
    // at least one step per action.
    marquee->step();
    if (marquee->offset() == before)
        return u"the marquee did not move"_s;

    if (QWidget *modal = QApplication::activeModalWidget())
        return u"a modal %1 is open"_s.arg(QLatin1StringView(modal->metaObject()->className()));
    // A minimised window still counts as visible, so this reports only one that was hidden or
    // closed.
    if (!form->isVisible())
        return u"the window is gone"_s;
    // With 3 clicks, 4 requests mean that something besides the button tried to close the window,
    // and 2 mean that a click had no effect.
    if (closeCatcher->attempts != closeClicks)
        return u"%1 clicks on close, %2 close requests"_s.arg(closeClicks).arg(closeCatcher->attempts);
    if (opened.size() != visitClicks)
        return u"%1 clicks on visit, %2 addresses opened"_s.arg(visitClicks).arg(opened.size());
    for (const QUrl &url : std::as_const(opened)) {
        if (url != TForm1::homePage())
            return u"opened %1"_s.arg(url.toString());
    }
    // The list is not emptied between actions, so one warning since init() is enough to end the
    // run.
    if (!warnings.isEmpty())
        return u"Qt warned: %1"_s.arg(warnings.join(u"; "_s));
    return QString();
}

void TestRandomUser::windowSurvivesARandomUser()
{
    quint32 seed = defaultSeed;
    if (qEnvironmentVariableIsSet("LUMIVEX_SEED")) {
        bool ok = false;
        // Base 0 accepts the C prefixes: "16" and "0x10" both give 16, while "010" is octal and
        // gives 8.
        seed = qEnvironmentVariable("LUMIVEX_SEED").toUInt(&ok, 0);
        QVERIFY2(ok, "LUMIVEX_SEED must be an unsigned number");
    }
    int actions = defaultActions;
    // The default is also the minimum: 100, or a text that is not a number, still runs 5000
    // actions.
    if (qEnvironmentVariableIsSet("LUMIVEX_ACTIONS"))
        actions = qMax(defaultActions, qEnvironmentVariableIntValue("LUMIVEX_ACTIONS"));
    random.seed(seed);
    // Printed before the first action, so the seed is known even if the program crashes during the
    // run.
    qInfo("seed %u, %d actions (replay with LUMIVEX_SEED=%u)", seed, actions, seed);

    QStringList recent;
    for (int i = 1; i <= actions; ++i) {
        // Taken before the action, so that a naming which altered a box shows up as a difference.
        const QStringList boxesBefore = boxTexts();
        namedNow = false;
        recent << perform(pickAction());
        if (recent.size() > 12)
            recent.removeFirst();
        // An open popup would take the input of the next action, so it goes before events are
        // processed and the form is checked.
        closePopups();
        QCoreApplication::processEvents();
        // No event loop is running here, so processEvents() leaves objects waiting from
        // deleteLater(). They are deleted after actions 64, 128 and so on, which keeps them from
        // piling up.
        if (i % 64 == 0)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QString broken = brokenInvariant();
        // An earlier finding is kept. The boxes are compared only when this action triggered a
        // naming, since others may change them.
        if (broken.isEmpty() && namedNow && boxTexts() != boxesBefore)
            broken = u"start naming changed a box"_s;
        if (!broken.isEmpty()) {
            // The numbers are filled in first and the two texts together at the end, because typed
            // text in the log may contain percent signs that a later arg() would replace.
            QFAIL(qPrintable(u"seed %1 (replay with LUMIVEX_SEED=%1), action %2: %3\nlast actions:\n  %4"_s
                                 .arg(seed)
                                 .arg(i)
                                 .arg(broken, recent.join(u"\n  "_s))));
        }
    }
    // Shows how much the run really covered; a low count of memo comparisons means the memo was in
    // an edited state for most of it.
    qInfo("%d namings, memo compared after %d actions, %d addresses opened, %d close requests, %d popups closed",
          namings, memoChecks, int(opened.size()), closeCatcher->attempts, popupsClosed);
}

QTEST_MAIN(TestRandomUser)
#include "tst_randomuser.moc"
