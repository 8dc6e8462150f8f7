// The memo against the Qt text widget it replaces: each row plays the same
// user actions on the memo and on a QPlainTextEdit with the memo's font,
// geometry and wrapping, and the two must agree on the text, the selection
// and the caret afterwards.

#include "ProgramFixture.h"

#include "CombineNames.h"
#include "Uname.h"
#include "widgets/TMemo.h"

#include <QAction>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMetaEnum>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

// The memo's margin around its text.
constexpr int memoTextMargin = 4;

// Where the mouse goes: over the character at a position, in the left or
// the right half of its box, or past the end of the line that holds it.
enum class Side { Left, Right, PastLineEnd };

struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // What the keyboard sends with it, where that is not the key's own
    // character.
    std::optional<QString> text = std::nullopt;
};
// Typed one character (one code point) at a time.
struct Typed
{
    QString text;
};
struct Mouse
{
    enum Kind { Press, Move, Release, Click, DoubleClick, TripleClick } kind;
    qsizetype position;
    Side side = Side::Left;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
// Text dragged in from another program, let go over a position.
struct Drop
{
    QString text;
    qsizetype position;
    Side side = Side::Left;
};
struct InputMethod
{
    QString preedit;
    QString commit;
    int replacementStart = 0;
    int replacementLength = 0;
};
// The selection dragged from one position to another within the editor.
struct Drag
{
    qsizetype from;
    qsizetype to;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
// Text another program put on the clipboard, or selected (X11's primary
// selection).
struct Clipboard
{
    QString text;
    QClipboard::Mode mode = QClipboard::Clipboard;
};
// A click on the middle of the preedit, which stands before the caret.
struct PreeditClick
{
};
// Compares the two editors at this point too, not only at the end.
struct Check
{
};
// Compares what the two show here: where the first line in view starts,
// and how far from the text's left edge the caret stands.
struct CheckView
{
};
using Action = std::variant<Key, Typed, Mouse, Drop, InputMethod, Drag, Clipboard, PreeditClick, Check, CheckView>;
using Actions = QList<Action>;

Key ctrl(Qt::Key k)
{
    return {k, Qt::ControlModifier};
}

Key shift(Qt::Key k)
{
    return {k, Qt::ShiftModifier};
}

// The first key that this platform binds to a standard key.
Key standard(QKeySequence::StandardKey key)
{
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    if (bindings.isEmpty())
        return {Qt::Key_unknown};
    const QKeyCombination combination = bindings.first()[0];
    return {combination.key(), combination.keyboardModifiers()};
}

// The same action n times, compared after each.
Actions repeated(const Action &action, int n)
{
    Actions actions;
    for (int i = 0; i < n; ++i)
        actions << action << Check{};
    return actions;
}

// What the user sees of an editor: its text, the selection and the caret,
// the preedit; and how many keys it left to the window.
struct State
{
    QString text;
    qsizetype anchor = 0;
    qsizetype caret = 0;
    int keysPassedOn = 0;
    QString preedit = {};
    bool operator==(const State &) const = default;
};

char *toString(const State &state)
{
    QString text = state.text.size() > 60 ? state.text.left(30) + u"…"_s + state.text.right(30) : state.text;
    text.replace(u'\n', u"\\n"_s);
    return qstrdup(qPrintable(u"\"%1\" (%2 units), anchor %3, caret %4, %5 keys passed on, preedit \"%6\""_s.arg(text)
                                  .arg(state.text.size())
                                  .arg(state.anchor)
                                  .arg(state.caret)
                                  .arg(state.keysPassedOn)
                                  .arg(state.preedit)));
}

struct View
{
    qsizetype firstVisible = 0;
    int caretX = 0;
    bool operator==(const View &) const = default;
};

char *toString(const View &view)
{
    return qstrdup(qPrintable(u"first line in view at %1, caret at x %2"_s.arg(view.firstVisible).arg(view.caretX)));
}

// The two editors behind one set of questions.
class Editor
{
public:
    virtual ~Editor() = default;
    virtual QWidget *widget() = 0;
    // Where mouse events go.
    virtual QWidget *mouseTarget() { return widget(); }
    virtual void setUp(const QString &text, qsizetype anchor, qsizetype caret) = 0;
    virtual State state() = 0;
    virtual View view() = 0;
    // The caret as drawn, in mouseTarget()'s coordinates.
    virtual QRect caretBox() = 0;
    // The box of the character at position, in mouseTarget()'s coordinates.
    virtual QRect characterBox(qsizetype position) = 0;

    // The keys the editor ignored, which went on to the window, and the
    // states at each Check.
    int keysPassedOn = 0;
    QList<State> checked;
    QList<View> viewed;

    QPoint pointAt(qsizetype position, Side side)
    {
        const QRect box = characterBox(position);
        if (side == Side::PastLineEnd)
            return {mouseTarget()->width() - 2, box.center().y()};
        return {box.left() + (side == Side::Left ? box.width() / 4 : box.width() * 3 / 4), box.center().y()};
    }
};

class MemoEditor : public Editor
{
public:
    explicit MemoEditor(TMemo *memo)
        : m_memo(memo)
    {
    }
    QWidget *widget() override { return m_memo; }
    void setUp(const QString &text, qsizetype anchor, qsizetype caret) override
    {
        m_memo->setPlainText(text);
        m_memo->setSelection(anchor, caret);
    }
    State state() override
    {
        const qsizetype caret = m_memo->cursorPosition();
        const qsizetype anchor = caret == m_memo->selectionStart() ? m_memo->selectionEnd() : m_memo->selectionStart();
        return {m_memo->toPlainText(), anchor, caret, keysPassedOn, m_memo->preeditText()};
    }
    QRect caretBox() override { return m_memo->cursorRect(); }
    View view() override
    {
        const int textLeft = m_memo->contentsRect().left() + memoTextMargin;
        return {m_memo->firstVisiblePosition(), m_memo->cursorRect().x() - textLeft};
    }
    QRect characterBox(qsizetype position) override { return m_memo->characterRect(position); }

private:
    TMemo *m_memo;
};

// Qt's plain text widget, telling which paragraph is at the top of its view.
class PlainTextEdit : public QPlainTextEdit
{
public:
    using QPlainTextEdit::firstVisibleBlock;
    using QPlainTextEdit::QPlainTextEdit;
};

class ReferenceEditor : public Editor
{
public:
    explicit ReferenceEditor(PlainTextEdit *edit)
        : m_edit(edit)
    {
    }
    QWidget *widget() override { return m_edit; }
    QWidget *mouseTarget() override { return m_edit->viewport(); }
    void setUp(const QString &text, qsizetype anchor, qsizetype caret) override
    {
        m_edit->setPlainText(text);
        QTextCursor cursor(m_edit->document());
        cursor.setPosition(int(anchor));
        cursor.setPosition(int(caret), QTextCursor::KeepAnchor);
        m_edit->setTextCursor(cursor);
    }
    State state() override
    {
        const QTextCursor cursor = m_edit->textCursor();
        return {m_edit->toPlainText(), cursor.anchor(), cursor.position(), keysPassedOn,
                cursor.block().layout()->preeditAreaText()};
    }
    QRect caretBox() override { return m_edit->cursorRect(); }
    View view() override
    {
        const QTextBlock block = m_edit->firstVisibleBlock();
        const QTextLayout *layout = block.layout();
        const int line = m_edit->verticalScrollBar()->value() - block.firstLineNumber();
        int start = layout->lineAt(line).textStart();
        // Positions in a line after the preedit count its text too.
        if (!layout->preeditAreaText().isEmpty() && start > layout->preeditAreaPosition())
            start = std::max(layout->preeditAreaPosition(), start - int(layout->preeditAreaText().size()));
        return {block.position() + start, m_edit->cursorRect().x()};
    }
    QRect characterBox(qsizetype position) override
    {
        QTextCursor cursor(m_edit->document());
        cursor.setPosition(int(position));
        const QRect caret = m_edit->cursorRect(cursor);
        const QTextBlock block = cursor.block();
        const int inBlock = int(position) - block.position();
        const QTextLine line = block.layout()->lineForTextPosition(inBlock);
        const int width = int(line.cursorToX(inBlock + 1) - line.cursorToX(inBlock));
        return {caret.left(), caret.top(), std::max(width, 1), caret.height()};
    }

private:
    PlainTextEdit *m_edit;
};

void sendMouse(QWidget *target, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, modifiers);
    QCoreApplication::sendEvent(target, &event);
}

// The events a widget gets from the window: the second press of a double
// click comes as the double click itself.
void play(Editor &editor, const Mouse &mouse)
{
    QWidget *target = editor.mouseTarget();
    const QPoint at = editor.pointAt(mouse.position, mouse.side);
    const auto press = [&](QEvent::Type type) {
        sendMouse(target, type, at, Qt::LeftButton, mouse.modifiers);
    };
    const auto release = [&] { sendMouse(target, QEvent::MouseButtonRelease, at, Qt::NoButton, mouse.modifiers); };
    switch (mouse.kind) {
    case Mouse::Press:
        press(QEvent::MouseButtonPress);
        break;
    case Mouse::Move:
        sendMouse(target, QEvent::MouseMove, at, Qt::LeftButton, mouse.modifiers);
        break;
    case Mouse::Release:
        release();
        break;
    case Mouse::Click:
        press(QEvent::MouseButtonPress);
        release();
        break;
    case Mouse::TripleClick:
    case Mouse::DoubleClick:
        press(QEvent::MouseButtonPress);
        release();
        press(QEvent::MouseButtonDblClick);
        release();
        if (mouse.kind == Mouse::TripleClick) {
            press(QEvent::MouseButtonPress);
            release();
        }
        break;
    }
}

void play(Editor &editor, const Drop &drop)
{
    QWidget *target = editor.mouseTarget();
    const QPoint at = editor.pointAt(drop.position, drop.side);
    QMimeData data;
    data.setText(drop.text);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent dropped(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
}

// Qt's drag loop takes the mouse from the move that starts the drag on:
// the rest of the drag is sent from within it.
void play(Editor &editor, const Drag &drag)
{
    QWidget *target = editor.mouseTarget();
    const QPoint from = editor.pointAt(drag.from, Side::Left);
    const QPoint to = editor.pointAt(drag.to, Side::Left);
    sendMouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::NoModifier);
    // As from the display: to the window, which passes the release that
    // ends the drag on to the widget under the mouse.
    QWindow *window = target->window()->windowHandle();
    const QPoint inWindow = target->mapTo(target->window(), to);
    QTimer::singleShot(0, window, [=] {
        for (const auto type : {QEvent::MouseMove, QEvent::MouseButtonRelease}) {
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            const Qt::MouseButtons buttons = type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, inWindow, window->mapToGlobal(inWindow), button, buttons, drag.modifiers);
            QCoreApplication::sendEvent(window, &event);
        }
    });
    const QPoint away = from + QPoint(QApplication::startDragDistance() + 1, 0);
    sendMouse(target, QEvent::MouseMove, away, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::processEvents();
}

// Counts the key presses that an editor leaves to the widgets around it.
class KeysPassedOn : public QObject
{
public:
    explicit KeysPassedOn(Editor &editor)
        : m_editor(editor)
    {
        qApp->installEventFilter(this);
    }
    ~KeysPassedOn() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched != m_editor.widget() && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isAncestorOf(m_editor.widget()))
            ++m_editor.keysPassedOn;
        return false;
    }

private:
    Editor &m_editor;
};

void play(Editor &editor, const Actions &actions)
{
    QWidget *widget = editor.widget();
    // The two lie on one another: drops go to the one on top.
    widget->raise();
    widget->setFocus(Qt::OtherFocusReason);
    const KeysPassedOn counter(editor);
    for (const Action &action : actions) {
        if (const Key *k = std::get_if<Key>(&action)) {
            if (k->text)
                QTest::sendKeyEvent(QTest::Click, widget, k->key, *k->text, k->modifiers);
            else
                QTest::keyClick(widget, k->key, k->modifiers);
        } else if (const Typed *typed = std::get_if<Typed>(&action)) {
            for (qsizetype i = 0; i < typed->text.size();) {
                const qsizetype length = typed->text.at(i).isHighSurrogate() ? 2 : 1;
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, typed->text.mid(i, length), Qt::NoModifier);
                i += length;
            }
        } else if (std::holds_alternative<PreeditClick>(action)) {
            const QString preedit = editor.state().preedit;
            const QRect caret = editor.caretBox();
            const int width = editor.widget()->fontMetrics().horizontalAdvance(preedit);
            const QPoint at(caret.x() - width / 2, caret.center().y());
            sendMouse(editor.mouseTarget(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::NoModifier);
            sendMouse(editor.mouseTarget(), QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::NoModifier);
        } else if (std::holds_alternative<Check>(action)) {
            editor.checked.append(editor.state());
        } else if (std::holds_alternative<CheckView>(action)) {
            // Qt's widget follows its caret once its layout has caught up.
            QCoreApplication::processEvents();
            editor.viewed.append(editor.view());
        } else if (const Mouse *mouse = std::get_if<Mouse>(&action)) {
            play(editor, *mouse);
        } else if (const Drop *drop = std::get_if<Drop>(&action)) {
            play(editor, *drop);
        } else if (const Drag *drag = std::get_if<Drag>(&action)) {
            play(editor, *drag);
        } else if (const Clipboard *clipboard = std::get_if<Clipboard>(&action)) {
            QGuiApplication::clipboard()->setText(clipboard->text, clipboard->mode);
        } else if (const InputMethod *im = std::get_if<InputMethod>(&action)) {
            QInputMethodEvent event(im->preedit, {});
            event.setCommitString(im->commit, im->replacementStart, im->replacementLength);
            QCoreApplication::sendEvent(widget, &event);
        }
    }
}

const QString startupNames = CombineNames({u"请"_s, u"在"_s, u"这"_s, u"九"_s, u"个"_s, u"框"_s, u"输"_s,
                                           u"入"_s, u"字"_s});

} // namespace

Q_DECLARE_METATYPE(Actions)

class TestMemoReference : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sameAsQtsTextWidget_data();
    void sameAsQtsTextWidget();

private:
    std::unique_ptr<TForm1> form;
    TMemo *memo = nullptr;
    PlainTextEdit *reference = nullptr;
};

void TestMemoReference::initTestCase()
{
    startLikeTheProgram();
}

void TestMemoReference::init()
{
    form = std::make_unique<TForm1>();
    QVERIFY(showActive(*form));
    memo = form->findChild<TMemo *>(u"na"_s);
    QVERIFY(memo);
    // The memo's settings: its font, its place and size, lines wrapped at
    // its width, no scroll bars.
    reference = new PlainTextEdit(form.get());
    reference->setFont(memo->font());
    reference->setFrameStyle(memo->frameStyle());
    // The memo keeps its margin around the text in view, where Qt's text
    // widget has it around the document, so that the top margin scrolls
    // away: the reference has the memo's text area and no margin, and shows
    // and pages over as many lines.
    reference->document()->setDocumentMargin(0);
    reference->setGeometry(memo->geometry().adjusted(memoTextMargin, memoTextMargin, -memoTextMargin, -memoTextMargin));
    reference->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    reference->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reference->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reference->setTabChangesFocus(memo->tabChangesFocus());
    reference->show();
}

void TestMemoReference::cleanup()
{
    form.reset();
    memo = nullptr;
    reference = nullptr;
    QGuiApplication::clipboard()->clear();
}

void TestMemoReference::sameAsQtsTextWidget_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("anchor");
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<Actions>("actions");

    const QString names = startupNames;
    const QString lines = u"林森 请在\n雨木 山水\n星云"_s;
    const auto row = [](const char *tag, const QString &text, qsizetype anchor, qsizetype caret,
                        const Actions &actions) { QTest::newRow(tag) << text << anchor << caret << actions; };

    // Words
    row("Ctrl+Right from a name", names, 0, 0, {ctrl(Qt::Key_Right)});
    row("Ctrl+Right from a space", u"ab  cd"_s, 2, 2, {ctrl(Qt::Key_Right)});
    row("Ctrl+Right over punctuation", u"ab,.cd ef"_s, 2, 2, {ctrl(Qt::Key_Right), ctrl(Qt::Key_Right)});
    row("Ctrl+Right over full-width punctuation", u"林森，请在 雨木"_s, 0, 0, {ctrl(Qt::Key_Right)});
    row("Ctrl+Right over characters outside the BMP", u"a𠀀😀b c"_s, 0, 0, {ctrl(Qt::Key_Right)});
    row("Ctrl+Left from inside a name", names, 7, 7, {ctrl(Qt::Key_Left), ctrl(Qt::Key_Left)});
    row("Ctrl+Left after spaces", u"ab   cd"_s, 5, 5, {ctrl(Qt::Key_Left)});
    row("Ctrl+Shift+Right selects a name and its space", names, 0, 0,
        {Key{Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier}});
    row("Ctrl+Right at a line end stops at the next line's start", lines, 5, 5, {ctrl(Qt::Key_Right)});
    row("Ctrl+Left at a line start goes to the previous line's end", lines, 6, 6, {ctrl(Qt::Key_Left)});
    row("Ctrl+Delete at a line end takes only the line break", lines, 5, 5, {ctrl(Qt::Key_Delete)});
    row("Ctrl+Backspace at a line start takes only the line break", lines, 6, 6, {ctrl(Qt::Key_Backspace)});
    row("Ctrl+Delete takes the rest of a name and its space", names, 1, 1, {ctrl(Qt::Key_Delete)});
    row("Ctrl+Backspace takes the name before", names, 5, 5, {ctrl(Qt::Key_Backspace)});
    row("Ctrl+Backspace after spaces", u"ab   cd"_s, 5, 5, {ctrl(Qt::Key_Backspace)});
    const QString hebrew = u"שלום עולם טוב מאוד\nבוקר ערב"_s;
    row("Ctrl+Right in a right-to-left paragraph goes back in the text", hebrew, 7, 7,
        {ctrl(Qt::Key_Right), Check{}, ctrl(Qt::Key_Right), Check{}, ctrl(Qt::Key_Right)});
    row("Ctrl+Left in a right-to-left paragraph goes on in the text", hebrew, 7, 7,
        {ctrl(Qt::Key_Left), Check{}, ctrl(Qt::Key_Left), Check{}, ctrl(Qt::Key_Left), Check{}, ctrl(Qt::Key_Left)});
    row("Ctrl+Shift+Right and Left in a right-to-left paragraph", hebrew, 7, 7,
        {Key{Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier}, Check{},
         Key{Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier}, Check{},
         Key{Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier}});
    const QString longWord = u"ab "_s + QString(5000, u'x') + u" cd"_s;
    row("Ctrl+Right over a word of 5,000 letters", longWord, 3, 3, {ctrl(Qt::Key_Right)});
    row("Ctrl+Left over a word of 5,000 letters", longWord, 5003, 5003, {ctrl(Qt::Key_Left)});
    row("Ctrl+Delete of a word of 5,000 letters", longWord, 3, 3, {ctrl(Qt::Key_Delete)});
    row("Ctrl+Backspace of a word of 5,000 letters", longWord, 5003, 5003, {ctrl(Qt::Key_Backspace)});

    // Lines
    row("Shift+Up on the first line selects to the start", names, 5, 5, {shift(Qt::Key_Up)});
    row("Shift+Down on the last line selects to the end", lines, 13, 13, {shift(Qt::Key_Down)});
    row("Up on the first line stays", names, 5, 5, {Key{Qt::Key_Up}});
    row("Down on the last line stays", lines, 13, 13, {Key{Qt::Key_Down}});
    row("Down and Up keep the column", lines, 1, 1, {Key{Qt::Key_Down}, Key{Qt::Key_Down}, Key{Qt::Key_Up}});
    row("Shift+Home selects to the line's start", lines, 9, 9, {shift(Qt::Key_Home)});
    row("End goes to the line's end", lines, 7, 7, {Key{Qt::Key_End}});
    row("Ctrl+Shift+End selects to the end", lines, 2, 2, {Key{Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier}});
    row("Delete at a line's end joins the lines", lines, 5, 5, {Key{Qt::Key_Delete}});
    // Only X11 binds these (Ctrl+K, Ctrl+Shift+Insert).
    if (const Key toLineEnd = standard(QKeySequence::DeleteEndOfLine); toLineEnd.key != Qt::Key_unknown) {
        row("Delete to the line's end, then at the end", lines, 1, 1, {toLineEnd, Check{}, toLineEnd});
        row("Delete to the line's end from its last character", lines, 4, 4, {toLineEnd});
        row("Delete to the line's end from the last character of a right-to-left line", u"שלום עולם\nטוב"_s, 8, 8,
            {toLineEnd});
        row("Delete to the line's end over a selection", lines, 8, 3, {toLineEnd});
    }
    if (QGuiApplication::clipboard()->supportsSelection()) {
        row("Ctrl+Shift+Insert pastes what is selected", names, 3, 5,
            {Clipboard{u"雨木"_s}, Clipboard{u"星云"_s, QClipboard::Selection},
             Key{Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier}});
    }
    row("Right over a selection goes to its end", names, 2, 7, {Key{Qt::Key_Right}});
    row("Left over a selection goes to its start", names, 7, 2, {Key{Qt::Key_Left}});
    row("Up on the first line keeps the selection", names, 3, 8, {Key{Qt::Key_Up}});
    row("Down on the last line keeps the selection", lines, 8, 13, {Key{Qt::Key_Down}});
    row("Page Up on the first line keeps the selection", names, 8, 3, {Key{Qt::Key_PageUp}});
    row("Page Down on the last line keeps the selection", lines, 8, 13, {Key{Qt::Key_PageDown}});

    // Undo
    row("a run of typing is one undo step", names, 3, 3, {Typed{u"abc"_s}, ctrl(Qt::Key_Z)});
    row("a line break starts a new step", names, 3, 3,
        {Typed{u"ab"_s}, Key{Qt::Key_Return}, Typed{u"cd"_s}, ctrl(Qt::Key_Z)});
    row("the line break is a step of its own", names, 3, 3,
        {Typed{u"ab"_s}, Key{Qt::Key_Return}, Typed{u"cd"_s}, ctrl(Qt::Key_Z), ctrl(Qt::Key_Z)});
    row("a run of Backspaces is one step", names, 9, 9, {Key{Qt::Key_Backspace}, Key{Qt::Key_Backspace},
                                                         Key{Qt::Key_Backspace}, ctrl(Qt::Key_Z)});
    row("a run of Deletes is one step", names, 3, 3,
        {Key{Qt::Key_Delete}, Key{Qt::Key_Delete}, Key{Qt::Key_Delete}, ctrl(Qt::Key_Z)});
    row("Backspace after typing is a step of its own", names, 3, 3,
        {Typed{u"ab"_s}, Key{Qt::Key_Backspace}, ctrl(Qt::Key_Z)});
    row("typing over a selection is one step", names, 0, 5, {Typed{u"x"_s}, ctrl(Qt::Key_Z)});
    row("typing on after typing over a selection", names, 0, 5, {Typed{u"xyz"_s}, ctrl(Qt::Key_Z)});
    row("select all, type, undo", names, 4, 4, {ctrl(Qt::Key_A), Typed{u"x"_s}, ctrl(Qt::Key_Z)});
    row("typing after a paste joins its step", names, 3, 3,
        {Clipboard{u"雨木"_s}, ctrl(Qt::Key_V), Typed{u"x"_s}, ctrl(Qt::Key_Z)});
    row("a paste over a selection is one step", names, 0, 5,
        {Clipboard{u"雨木"_s}, ctrl(Qt::Key_V), ctrl(Qt::Key_Z)});
    row("typing elsewhere is a step of its own", names, 3, 3,
        {Typed{u"ab"_s}, Key{Qt::Key_End}, Typed{u"cd"_s}, ctrl(Qt::Key_Z)});
    row("undo then redo", names, 3, 3,
        {Typed{u"ab"_s}, ctrl(Qt::Key_Z), Key{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}});
    row("an input method's commit over a selection is one step", names, 0, 5,
        {InputMethod{QString(), u"林"_s}, ctrl(Qt::Key_Z)});
    row("Enter over a selection", names, 3, 9, {Key{Qt::Key_Return}, Typed{u"a"_s}, ctrl(Qt::Key_Z)});
    row("Shift+Enter joins the typing around it", names, 3, 3,
        {Typed{u"ab"_s}, Key{Qt::Key_Return, Qt::ShiftModifier}, Typed{u"cd"_s}, ctrl(Qt::Key_Z)});
    row("Shift+Enter over a selection, then typing", names, 3, 9,
        {Key{Qt::Key_Return, Qt::ShiftModifier}, Typed{u"a"_s}, ctrl(Qt::Key_Z)});
    row("Backspace over a selection, then another", names, 3, 9,
        {Key{Qt::Key_Backspace}, Key{Qt::Key_Backspace}, ctrl(Qt::Key_Z)});
    row("an input method's commits", names, 3, 3,
        {InputMethod{u"lin"_s, QString()}, InputMethod{QString(), u"林"_s}, InputMethod{QString(), u"森"_s},
         ctrl(Qt::Key_Z)});

    // An input method's preedit: one that does not fit goes on over the
    // next lines, broken as Qt breaks it. (Qt's widget keeps in view only
    // the line where the preedit starts; the memo keeps its caret in view.)
    const QString longPreedit = u"ni hao shi jie wo men yi qi qu kan kan zhe ge shi jie ba wo men yi qi zou"_s;
    const QString latin = u"Lin Sen Qing Zai Yu Mu Shan Shui Xing Yun Lin Sen Qing Zai Yu Mu Shan Shui Xing Yun "_s;
    const QString latinLines = (latin + u"\n"_s).repeated(6) + latin;
    row("a preedit that does not fit goes on over the next line", latinLines, 0, 0,
        {InputMethod{longPreedit, QString()}, CheckView{}, InputMethod{longPreedit + u" ba"_s, QString()}, CheckView{},
         InputMethod{QString(), u"你好"_s}, CheckView{}});
    row("a preedit longer than two lines", latinLines, 5, 5,
        {InputMethod{longPreedit + u" "_s + longPreedit, QString()}, CheckView{}, InputMethod{QString(), u"你好"_s},
         Check{}, CheckView{}});
    row("a preedit after the text's end", latinLines, 0, 0,
        {ctrl(Qt::Key_End), InputMethod{longPreedit, QString()}, Check{}, InputMethod{QString(), u"你好"_s},
         CheckView{}});
    row("a click on the preedit is the input method's", names, 3, 3,
        {InputMethod{u"lin sen"_s, QString()}, PreeditClick{}, Check{}, InputMethod{QString(), u"林森"_s}});
    row("a click beside the preedit drops it", names, 3, 3,
        {InputMethod{u"lin sen"_s, QString()}, Mouse{Mouse::Click, 10, Side::Right}});
    row("deleting the last lines in view", latinLines, 0, 0,
        {ctrl(Qt::Key_End), shift(Qt::Key_Up), shift(Qt::Key_Up), shift(Qt::Key_Up), CheckView{}, Key{Qt::Key_Delete},
         CheckView{}});
    // Esc: the input method takes its preedit back.
    row("Esc on a preedit that made the view scroll", latinLines, 0, 0,
        {ctrl(Qt::Key_End), CheckView{}, InputMethod{longPreedit, QString()}, InputMethod{}, CheckView{}});

    // The mouse
    row("a click places the caret", names, 0, 0, {Mouse{Mouse::Click, 7, Side::Right}});
    row("a click past a line's end", lines, 0, 0, {Mouse{Mouse::Click, 2, Side::PastLineEnd}});
    row("a drag selects", names, 0, 0,
        {Mouse{Mouse::Press, 4}, Mouse{Mouse::Move, 10}, Mouse{Mouse::Release, 10}});
    row("Shift+click extends the selection", names, 3, 3,
        {Mouse{Mouse::Click, 10, Side::Left, Qt::ShiftModifier}});
    row("a double click selects the name", names, 0, 0, {Mouse{Mouse::DoubleClick, 7}});
    row("a double click on a space", u"ab   cd"_s, 0, 0, {Mouse{Mouse::DoubleClick, 3}});
    row("a double click selects a word of 5,000 letters", longWord, 0, 0, {Mouse{Mouse::DoubleClick, 10}});
    row("a double click and a drag extend word by word", names, 0, 0,
        {Mouse{Mouse::DoubleClick, 6}, Mouse{Mouse::Move, 13, Side::Right}, Mouse{Mouse::Release, 13}});
    row("a double click and a drag back", names, 0, 0,
        {Mouse{Mouse::DoubleClick, 13}, Mouse{Mouse::Move, 4, Side::Left}, Mouse{Mouse::Release, 4}});
    row("Shift+click after a double click extends by words", names, 0, 0,
        {Mouse{Mouse::DoubleClick, 6}, Mouse{Mouse::Click, 16, Side::Left, Qt::ShiftModifier}});
    row("a click on the selection puts the caret there", names, 3, 9, {Mouse{Mouse::Click, 5, Side::Right}});
    row("typing after a double click replaces the word", names, 0, 0,
        {Mouse{Mouse::DoubleClick, 4}, Typed{u"x"_s}, ctrl(Qt::Key_Z)});
    row("a triple click selects the line", lines, 0, 0, {Mouse{Mouse::TripleClick, 7}});
    row("a triple click and a drag extend by lines", lines, 0, 0,
        {Mouse{Mouse::TripleClick, 7}, Mouse{Mouse::Move, 1}, Mouse{Mouse::Release, 1}});
    row("a triple click and a drag down", lines, 0, 0,
        {Mouse{Mouse::TripleClick, 1}, Mouse{Mouse::Move, 13}, Mouse{Mouse::Release, 13}});
    row("a triple click on the last line", lines, 0, 0, {Mouse{Mouse::TripleClick, 13}});
    row("a triple click on one long line", names, 0, 0, {Mouse{Mouse::TripleClick, 7}});

    // Drag and drop
    row("a drop lands under the mouse", names, 0, 0, {Drop{u"雨木"_s, 7}});
    row("a drop replaces nothing else", names, 0, 5, {Drop{u"雨木"_s, 10}});
    row("a drop is one undo step", names, 3, 3, {Typed{u"ab"_s}, Drop{u"雨木"_s, 10}, ctrl(Qt::Key_Z)});
    row("a drop with line breaks", names, 0, 0, {Drop{u"雨\n木"_s, 7}});
    // Drags within need a platform with a drag loop.
    row("a drag moves the selection forward", names, 3, 5, {Drag{4, 13}});
    row("a drag moves the selection back", names, 9, 11, {Drag{10, 1}});
    row("Ctrl+drag copies the selection", names, 3, 5, {Drag{4, 13, Qt::ControlModifier}});
    row("a drag onto the selection itself", names, 3, 9, {Drag{4, 7}});
    row("a moved selection comes back in one undo step", names, 3, 5, {Drag{4, 13}, ctrl(Qt::Key_Z)});
    row("a drag to the next line", lines, 0, 2, {Drag{1, 9}});

    // Every standard key, in every binding this platform gives it. Those
    // that Qt's text widget acts on, and those that only its line edit
    // knows, are pressed where they would do something; the others it
    // leaves to the window, and so must the memo.
    struct Fixture
    {
        const char *where;
        QString text;
        qsizetype anchor;
        qsizetype caret;
        Actions before = {};
        int presses = 2;
        Actions after = {};
    };
    QStringList manyParagraphs;
    for (int i = 1; i <= 30; ++i)
        manyParagraphs << u"第%1段 林森 请在"_s.arg(i);
    const QString tall = manyParagraphs.join(u'\n');
    // The memo keeps a name whole on a line, where Qt's text widget breaks
    // between any two ideographs: lines are compared over Latin names.
    const QString latinNames = CombineNames({u"Lin"_s, u"Sen"_s, u"Qing"_s, u"Zai"_s, u"Yu"_s, u"Mu"_s, u"Shan"_s,
                                             u"Shui"_s, u"Xing"_s});
    const Fixture inNames{"in the names", names, 7, 7, {}, 3};
    const Fixture inLatinNames{"in Latin names", latinNames, 7, 7, {}, 3};
    const Fixture inLines{"in lines", lines, 1, 1, {}, 3};
    const Fixture onSelection{"on a selection", names, 3, 8, {}, 1};
    const Fixture selectionBack{"on a selection made backwards", names, 8, 3, {}, 1};
    const Fixture wrapped{"in a wrapped line", latinNames, 80, 80, {}, 3};
    const Fixture latinSelection{"on a selection", latinNames, 3, 8, {}, 1};
    const Fixture pageFromTop{"from the top", tall, 3, 3, {}, 3};
    const Fixture pageFromBottom{"from the bottom", tall, tall.size() - 3, tall.size() - 3, {}, 3};
    const Actions pasteAtEnd = {standard(QKeySequence::MoveToEndOfDocument), standard(QKeySequence::Paste), Check{}};
    const Actions typeAndUndo = {Typed{u"x"_s}, Check{}, standard(QKeySequence::Undo), Check{},
                                 standard(QKeySequence::Undo)};
    const Actions typing = {Typed{u"ab"_s}, Key{Qt::Key_Return}, Typed{u"cd"_s}};
    using S = QKeySequence;
    const std::map<S::StandardKey, QList<Fixture>> fixtures = {
        {S::SelectAll, {{"in the names", names, 4, 4, {}, 1, {Typed{u"x"_s}}}}},
        {S::Copy, {{"over a line break", lines, 3, 8, {}, 1, pasteAtEnd}}},
        {S::Cut, {{"over a line break", lines, 3, 8, {}, 1, pasteAtEnd}}},
        {S::Paste, {{"over a selection", names, 3, 5,
                     {Clipboard{u"雨木"_s}, Clipboard{u"星云"_s, QClipboard::Selection}}}}},
        {S::Undo, {{"after typing", names, 3, 3, typing, 3}}},
        {S::Redo, {{"after undoing", names, 3, 3, typing + Actions{ctrl(Qt::Key_Z), ctrl(Qt::Key_Z)}, 3}}},
        {S::Delete, {inNames, {"at a line end", lines, 5, 5}, onSelection}},
        {S::Backspace, {inNames, {"at a line start", lines, 6, 6}, onSelection}},
        {S::DeleteStartOfWord, {inNames, onSelection}},
        {S::DeleteEndOfWord, {inNames, onSelection}},
        {S::DeleteEndOfLine, {inLines, {"before a line's last character", lines, 4, 4}, wrapped, onSelection,
                              {"on a selection over a line break", lines, 8, 3, {}, 1},
                              {"before a right-to-left line's last character", u"שלום עולם\nטוב"_s, 8, 8}}},
        {S::DeleteCompleteLine, {inLines, wrapped}},
        {S::InsertParagraphSeparator, {{"in the names", names, 3, 3, {}, 2, typeAndUndo}, onSelection}},
        {S::InsertLineSeparator, {{"in the names", names, 3, 3, {}, 2, typeAndUndo}, onSelection}},
        {S::MoveToNextChar, {inNames, onSelection, selectionBack}},
        {S::MoveToPreviousChar, {inNames, onSelection, selectionBack}},
        {S::SelectNextChar, {inNames, onSelection}},
        {S::SelectPreviousChar, {inNames, onSelection}},
        {S::MoveToNextWord, {inNames, inLines, onSelection}},
        {S::MoveToPreviousWord, {inNames, inLines, onSelection}},
        {S::SelectNextWord, {inNames, inLines}},
        {S::SelectPreviousWord, {inNames, inLines}},
        {S::MoveToNextLine, {inLatinNames, inLines, latinSelection}},
        {S::MoveToPreviousLine, {wrapped, {"in lines", lines, 12, 12, {}, 3}, latinSelection}},
        {S::SelectNextLine, {inLatinNames, inLines}},
        {S::SelectPreviousLine, {wrapped, {"in lines", lines, 12, 12, {}, 3}}},
        // Not Page Down in one paragraph whose end is near: Qt's widget then
        // scrolls by less than a page, parts of lines included, and keeps
        // the caret where it was in the view; the memo shows whole lines
        // and takes the caret a page on.
        {S::MoveToNextPage, {pageFromTop, {"on a selection on the last line", tall, tall.size() - 8, tall.size() - 3}}},
        {S::MoveToPreviousPage, {pageFromBottom, wrapped, {"on a selection on the first line", tall, 8, 3}}},
        {S::SelectNextPage, {pageFromTop}},
        {S::SelectPreviousPage, {pageFromBottom}},
        {S::MoveToStartOfLine, {wrapped, inLines, latinSelection}},
        {S::MoveToEndOfLine, {wrapped, inLines, latinSelection}},
        {S::SelectStartOfLine, {wrapped, inLines}},
        {S::SelectEndOfLine, {wrapped, inLines}},
        {S::MoveToStartOfBlock, {wrapped, inLines}},
        {S::MoveToEndOfBlock, {wrapped, inLines}},
        {S::SelectStartOfBlock, {wrapped, inLines}},
        {S::SelectEndOfBlock, {wrapped, inLines}},
        {S::MoveToStartOfDocument, {wrapped, onSelection}},
        {S::MoveToEndOfDocument, {wrapped, onSelection}},
        {S::SelectStartOfDocument, {wrapped}},
        {S::SelectEndOfDocument, {wrapped}},
        {S::Deselect, {onSelection}},
    };
    const Fixture leftAlone{"on a selection", names, 3, 5, {}, 1, {Typed{u"x"_s}}};
    const QMetaEnum standardKeys = QMetaEnum::fromType<S::StandardKey>();
    for (int i = 0; i < standardKeys.keyCount(); ++i) {
        const auto key = S::StandardKey(standardKeys.value(i));
        const auto found = fixtures.find(key);
        for (const QKeySequence &binding : QKeySequence::keyBindings(key)) {
            const QKeyCombination combination = binding[0];
            for (const Fixture &fixture : found != fixtures.end() ? found->second : QList<Fixture>{leftAlone}) {
                const Actions actions = fixture.before
                    + repeated(Key{combination.key(), combination.keyboardModifiers()}, fixture.presses)
                    + fixture.after;
                QTest::addRow("%s (%s) %s", standardKeys.key(i), qPrintable(binding.toString()), fixture.where)
                    << fixture.text << fixture.anchor << fixture.caret << actions;
            }
        }
    }

    // The word keys over every mark, those that Qt's word rule sets apart
    // as words of their own and those it does not. (A no-break space is
    // left out: Qt's plain text gives it back as a space.)
    for (const QChar mark : u"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~，。、：；！？（）《》「」…—·\u3000\t"_s) {
        const QString text = u"ab"_s + mark + mark + u"cd "_s + mark + u" ef 林"_s + mark + u"森"_s;
        const qsizetype end = text.size();
        const QString tag =
            mark.isPrint() && !mark.isSpace() ? QString(mark) : u"U+%1"_s.arg(int(mark.unicode()), 4, 16, QChar(u'0'));
        const auto markRow = [&](const char *what, qsizetype at, const Actions &actions) {
            QTest::addRow("%s over %s", what, qPrintable(tag)) << text << at << at << actions;
        };
        markRow("Ctrl+Right", 0, repeated(ctrl(Qt::Key_Right), 7));
        markRow("Ctrl+Left", end, repeated(ctrl(Qt::Key_Left), 7));
        markRow("Ctrl+Delete", 0, repeated(ctrl(Qt::Key_Delete), 7));
        markRow("Ctrl+Backspace", end, repeated(ctrl(Qt::Key_Backspace), 7));
        markRow("a double click", 0,
                {Mouse{Mouse::DoubleClick, 2}, Check{}, Mouse{Mouse::DoubleClick, 6}, Check{},
                 Mouse{Mouse::DoubleClick, 11}});
    }

    // What Qt's text widget does not type: a character with Ctrl or
    // Ctrl+Shift, control characters. With Alt, Meta or AltGr (Ctrl+Alt) it
    // types the character.
    const auto isStandard = [&standardKeys](QKeyCombination combination) {
        for (int i = 0; i < standardKeys.keyCount(); ++i) {
            const auto key = QKeySequence::StandardKey(standardKeys.value(i));
            if (QKeySequence::keyBindings(key).contains(QKeySequence(combination)))
                return true;
        }
        return false;
    };
    const auto everyKey = [&](Qt::KeyboardModifiers modifiers) {
        Actions actions;
        for (const QChar c : u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ,.;/[]=-'`\\"_s) {
            const auto key = Qt::Key(c.unicode());
            if (!isStandard(QKeyCombination(modifiers, key)))
                actions << Key{key, modifiers} << Check{};
        }
        return actions;
    };
    row("Ctrl with a character no standard key takes", names, 3, 3, everyKey(Qt::ControlModifier));
    row("Ctrl+Shift with a character no standard key takes", names, 3, 3,
        everyKey(Qt::ControlModifier | Qt::ShiftModifier));
    row("Alt with a character", names, 3, 3, everyKey(Qt::AltModifier));
    row("Alt+Shift with a character", names, 3, 3, everyKey(Qt::AltModifier | Qt::ShiftModifier));
    row("AltGr (Ctrl+Alt) with a character", names, 3, 3, everyKey(Qt::ControlModifier | Qt::AltModifier));
    row("Meta with a character", names, 3, 3, everyKey(Qt::MetaModifier));
    row("a character from the keypad", names, 3, 3, everyKey(Qt::KeypadModifier));
    row("Ctrl with a Chinese character", names, 3, 3, {Key{Qt::Key_unknown, Qt::ControlModifier, u"林"_s}});
    row("Ctrl+Shift with a joiner types it", names, 3, 3,
        {Key{Qt::Key_unknown, Qt::ControlModifier | Qt::ShiftModifier, u"\u200c"_s}});
    row("control characters", names, 3, 3,
        {Key{Qt::Key_unknown, Qt::NoModifier, u"\u0001"_s}, Key{Qt::Key_unknown, Qt::NoModifier, u"\u001b"_s},
         Key{Qt::Key_unknown, Qt::NoModifier, u"\u007f"_s}, Key{Qt::Key_unknown, Qt::NoModifier, u"\u0085"_s}});
    row("format characters", names, 3, 3, {Typed{u"\u200c\u200d\u200e\u200f\u2066"_s}});
    row("a private-use character", names, 3, 3, {Typed{u"\ue000"_s}});
    row("a character outside the BMP", names, 3, 3, {Typed{u"𠀀😀"_s}});
    row("Insert does not switch to overwriting", names, 3, 3, {Key{Qt::Key_Insert}, Check{}, Typed{u"x"_s}});
    row("Tab with Ctrl", names, 3, 3,
        {Key{Qt::Key_Tab, Qt::ControlModifier}, Check{},
         Key{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}});
    row("keys without a character", names, 3, 3,
        {Key{Qt::Key_F2}, Key{Qt::Key_Escape}, Key{Qt::Key_Menu}, Key{Qt::Key_Pause}, Key{Qt::Key_Control},
         Key{Qt::Key_Shift}, Key{Qt::Key_CapsLock}});

    // Every word and line key in right-to-left text, and in text whose
    // directions are mixed.
    const auto times = [](const QString &words, int n) {
        QStringList copies;
        for (int i = 0; i < n; ++i)
            copies << words;
        return copies.join(u' ');
    };
    const QList<S::StandardKey> alongLines = {
        S::MoveToNextChar, S::MoveToPreviousChar, S::SelectNextChar, S::SelectPreviousChar, S::MoveToNextWord,
        S::MoveToPreviousWord, S::SelectNextWord, S::SelectPreviousWord, S::DeleteEndOfWord, S::DeleteStartOfWord,
        S::MoveToStartOfLine, S::MoveToEndOfLine, S::SelectStartOfLine, S::SelectEndOfLine, S::MoveToStartOfBlock,
        S::MoveToEndOfBlock, S::SelectStartOfBlock, S::SelectEndOfBlock, S::DeleteEndOfLine};
    const QList<S::StandardKey> acrossLines = {S::MoveToNextLine, S::MoveToPreviousLine, S::SelectNextLine,
                                               S::SelectPreviousLine, S::MoveToNextPage, S::MoveToPreviousPage};
    // Qt places the caret on a right-to-left line past the spaces that
    // hang at its end, but finds the position under a point without them
    // (QTextLine's cursorToX and xToCursor differ by their width), so its Up
    // and Down land a character off on such a line: the texts crossed by
    // line keys break only at line breaks there.
    const QList<std::tuple<const char *, QString, QList<S::StandardKey>>> bidiTexts = {
        {"a Hebrew paragraph", times(u"שלום עולם טוב מאוד בוקר ערב"_s, 5) + u"\nלילה ספר בית"_s, alongLines},
        {"an Arabic paragraph", times(u"مرحبا بالعالم كيف حالك صباح الخير"_s, 4) + u"\nمساء النور"_s, alongLines},
        {"Hebrew with Latin inside", times(u"שלום Lin Sen עולם טוב"_s, 6) + u"\nבית Yu"_s, alongLines},
        {"Latin with Hebrew inside", times(u"Lin Sen שלום עולם Qing Zai"_s, 6) + u"\nYu Mu"_s,
         alongLines + acrossLines},
        {"names with Hebrew ones", times(u"林森 שלום 请在 עולם 雨木"_s, 6), alongLines},
        {"Hebrew lines", u"שלום עולם טוב\nמאוד בוקר\nערב לילה ספר בית\nטוב מאוד\nשלום"_s, acrossLines},
        {"Arabic lines", u"مرحبا بالعالم كيف\nحالك صباح\nالخير مساء النور\nكيف حالك\nصباح"_s, acrossLines},
        {"Hebrew lines with Latin inside", u"שלום Lin Sen עולם\nטוב Yu Mu\nבית Qing Zai שלום\nטוב Yu\nבית"_s,
         acrossLines},
    };
    for (const auto &[where, text, keys] : bidiTexts) {
        for (const S::StandardKey key : keys) {
            const Key pressed = standard(key);
            if (pressed.key == Qt::Key_unknown)
                continue;
            const bool upwards = key == S::MoveToPreviousLine || key == S::SelectPreviousLine
                || key == S::MoveToPreviousPage;
            const qsizetype at = upwards ? text.size() - 3 : 7;
            QTest::addRow("%s in %s", standardKeys.valueToKey(key), where) << text << at << at << repeated(pressed, 4);
        }
    }
}

void TestMemoReference::sameAsQtsTextWidget()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, anchor);
    QFETCH(qsizetype, caret);
    QFETCH(Actions, actions);

    const bool drags = std::any_of(actions.begin(), actions.end(),
                                   [](const Action &action) { return std::holds_alternative<Drag>(action); });
    if (drags && QGuiApplication::platformName() == u"offscreen"_s)
        QSKIP("the offscreen platform has no drag loop");
    // The window's own entries of the memo's menu take their shortcuts
    // (Alt with either Enter opens 名称详情) before the memo sees them.
    for (const Action &action : actions) {
        const Key *key = std::get_if<Key>(&action);
        for (const QAction *own : memo->actions()) {
            if (key && own->shortcuts().contains(QKeySequence(QKeyCombination(key->modifiers, key->key))))
                QSKIP("a shortcut of the window's own");
        }
    }

    // The memo starts a right-to-left paragraph at the right edge, as the
    // boxes do; Qt's plain text widget starts every paragraph at the left.
    // Where all paragraphs run right to left the reference is aligned right
    // too, so that line keys meet the same columns.
    const QStringList paragraphs = text.split(u'\n');
    const bool rightToLeft = std::all_of(paragraphs.begin(), paragraphs.end(),
                                         [](const QString &paragraph) { return paragraph.isRightToLeft(); });
    QTextOption option = reference->document()->defaultTextOption();
    option.setAlignment(rightToLeft ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft);
    reference->document()->setDefaultTextOption(option);

    MemoEditor ours(memo);
    ReferenceEditor qts(reference);
    for (Editor *editor : {static_cast<Editor *>(&ours), static_cast<Editor *>(&qts)}) {
        editor->setUp(text, anchor, caret);
        QCOMPARE(editor->state(), (State{text, anchor, caret}));
        play(*editor, actions);
    }
    for (qsizetype i = 0; i < ours.checked.size(); ++i) {
        if (ours.checked.at(i) != qts.checked.at(i))
            qWarning("at check %lld of %lld:", qlonglong(i + 1), qlonglong(ours.checked.size()));
        QCOMPARE(ours.checked.at(i), qts.checked.at(i));
    }
    for (qsizetype i = 0; i < ours.viewed.size(); ++i) {
        if (ours.viewed.at(i) != qts.viewed.at(i))
            qWarning("at view check %lld of %lld:", qlonglong(i + 1), qlonglong(ours.viewed.size()));
        QCOMPARE(ours.viewed.at(i), qts.viewed.at(i));
    }
    QCOMPARE(ours.state(), qts.state());
}

QTEST_MAIN(TestMemoReference)
#include "tst_memoreference.moc"
