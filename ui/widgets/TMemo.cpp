#include "TMemo.h"

#include "FontPixelSize.h"
#include "platform/InputMethod.h"
#include "text/TextUnits.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QGlyphRun>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QTextCharFormat>
#include <QTextLine>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// How far the text shown to input methods looks around the caret.
constexpr qsizetype surroundingWindow = 512;
// One notch of a mouse wheel, in eighths of a degree.
constexpr int wheelNotch = 120;

// Whether a key press types its text, as in Qt's text widgets: never with
// Ctrl or Ctrl+Shift (a shortcut's key), but with Alt, Meta or AltGr
// (Ctrl+Alt); formatting characters such as joiners always; a control
// character never, a tab where it does not move the focus.
bool typesText(const QKeyEvent *event, bool tabTypes)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
        || (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate()) || (c == u'\t' && tabTypes);
}

int clampedToInt(qreal value)
{
    constexpr qreal limit = std::numeric_limits<int>::max() / 2;
    return int(std::clamp<qreal>(value, -limit, limit));
}

QString menuText(const char *text, QKeySequence::StandardKey key)
{
    // Qt's own catalogue translates its text widgets' menu.
    return QCoreApplication::translate("QWidgetTextControl", text) + u'\t'
        + QKeySequence(key).toString(QKeySequence::NativeText);
}

int accessibleOffset(qsizetype position)
{
    return int(std::min<qsizetype>(position, std::numeric_limits<int>::max()));
}

// Screen readers learn of every change; nothing is built while none listens.
void notifyMemoTextChanged(TMemo *memo, qsizetype position, const QString &removed, const QString &inserted)
{
    if (!QAccessible::isActive() || (removed.isEmpty() && inserted.isEmpty()))
        return;
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(memo, accessibleOffset(position), inserted);
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(memo, accessibleOffset(position), removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(memo, accessibleOffset(position), removed, inserted);
        QAccessible::updateAccessibility(&event);
    }
}

void notifyMemoCursorMoved(TMemo *memo)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent event(memo, accessibleOffset(memo->cursorPosition()));
    QAccessible::updateAccessibility(&event);
}

void notifyMemoSelectionChanged(TMemo *memo)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextSelectionEvent event(memo, accessibleOffset(memo->selectionStart()),
                                        accessibleOffset(memo->selectionEnd()));
    QAccessible::updateAccessibility(&event);
}

} // namespace

TMemo::TMemo(QWidget *parent)
    : QFrame(parent)
    , m_layout(m_document.text(), MemoLayout::boundedReach)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    relayout();
}

TMemo::~TMemo() = default;

void TMemo::setPlainText(const QString &text)
{
    m_preedit.clear();
    m_preeditFormats.clear();
    apply(m_document.setText(text), View::Stays);
}

void TMemo::clear()
{
    setPlainText(QString());
}

int TMemo::fontPixelSize() const
{
    return ::fontPixelSize(this);
}

void TMemo::setFontPixelSize(int pixelSize)
{
    ::setFontPixelSize(this, pixelSize);
}

void TMemo::setCursorPosition(qsizetype position)
{
    apply(m_document.moveCaret(position, Selecting::Move));
}

void TMemo::setSelection(qsizetype anchor, qsizetype position)
{
    apply(m_document.select(anchor, position));
}

void TMemo::selectAll()
{
    // The view stays where it is, as in Qt's text widgets.
    apply(m_document.selectAll(), View::Stays);
}

void TMemo::replace(qsizetype position, qsizetype length, const QString &text)
{
    // Not the user's typing: the view keeps showing the text it showed,
    // from the start of its first line on.
    m_top = firstVisiblePosition();
    apply(m_document.replace(position, length, text), View::KeepsItsText);
}

void TMemo::cut()
{
    if (!hasSelectedText())
        return;
    copy();
    apply(m_document.removeSelection());
}

void TMemo::copy() const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void TMemo::paste()
{
    pasteFrom(QClipboard::Clipboard);
}

void TMemo::undo()
{
    apply(m_document.undo());
}

void TMemo::redo()
{
    apply(m_document.redo());
}

qsizetype TMemo::firstVisiblePosition() const
{
    return wrapped().line(topLine()).start;
}

QStringList TMemo::visibleLines() const
{
    QStringList lines;
    LineNumber index = topLine();
    for (int row = 0; row < visibleLineCount(); ++row) {
        const MemoLayout::Line line = wrapped().line(index);
        lines.append(m_document.text().mid(line.start, line.end - line.start));
        qsizetype moved = 0;
        index = wrapped().moved(index, 1, &moved);
        if (moved == 0)
            break;
    }
    return lines;
}

MemoLayout::Line TMemo::visualLineAt(qsizetype position) const
{
    const LineNumber index = wrapped().lineAt(std::clamp<qsizetype>(position, 0, m_document.text().size()));
    MemoLayout::Line line = wrapped().line(index);
    line.end = endOfLinePosition(index);
    return line;
}

bool TMemo::isPositionVisible(qsizetype position) const
{
    const LineNumber index = wrapped().lineAt(std::clamp<qsizetype>(position, 0, m_document.text().size()));
    const qsizetype row = wrapped().distance(topLine(), index, visibleLineCount());
    return row >= 0 && row < visibleLineCount();
}

int TMemo::visibleLineCount() const
{
    return std::max(1, int(textArea().height()) / m_lineHeight);
}

// The rows paint draws: every row the frame shows, whole or in part.
qsizetype TMemo::paintedRows() const
{
    return contentsRect().height() / m_lineHeight + 2;
}

void TMemo::ensureCursorVisible()
{
    scrollToLine(caretLine());
}

void TMemo::scrollToPosition(qsizetype position)
{
    scrollToLine(wrapped().lineAt(std::clamp<qsizetype>(position, 0, m_document.text().size())));
}

void TMemo::scrollToLine(LineNumber index)
{
    const int visible = visibleLineCount();
    const qsizetype row = wrapped().distance(topLine(), index, visible);
    if (row < 0)
        setTopLine(index);
    else if (row >= visible)
        setTopLine(wrapped().moved(index, 1 - visible));
}

void TMemo::setFirstVisiblePosition(qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, m_document.text().size());
    const LineNumber index = wrapped().lineAt(position);
    m_top = position;
    setTopLine(index);
    update();
    updateMicroFocus();
}

// The caret as drawCaret paints it, and as the blink repaints it: one row
// high. Past either edge (after spaces that hang there) it stays at the
// edge, as in Qt's text widgets.
QRect TMemo::cursorRect() const
{
    const LineNumber index = caretLine();
    const int width = std::max(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    const QRectF area = textArea();
    const qreal x = std::clamp(xOf(cursorPosition()), area.left(), std::max(area.left(), area.right() - width));
    return QRect(clampedToInt(x), clampedToInt(lineTop(index)), width, m_lineHeight);
}

// The box a character is drawn in: its glyphs' advances, in whichever order
// the bidirectional runs put them. The line break and the space a line wraps
// at are not drawn: they stand, a pixel wide, at the line's end.
QRect TMemo::characterRect(qsizetype position) const
{
    const QString &text = m_document.text();
    if (position < 0 || position >= text.size() || !isPositionVisible(position))
        return QRect();
    const LineNumber index = wrapped().lineAt(position);
    const MemoLayout::Line line = wrapped().line(index);
    const QTextLine shapedLine = shaped(index).lineAt(0);
    const auto shapedAt = [&](qsizetype at) { // the preedit stands before the caret's character
        return int(at - line.start) + (preeditOn(index) && at >= cursorPosition() ? int(m_preedit.size()) : 0);
    };
    QRectF box;
    if (position < line.end) {
        const qsizetype start = std::max(TextUnits::previousCursorPosition(text, position + 1), line.start);
        const qsizetype end = std::min(TextUnits::nextCursorPosition(text, start), line.end);
        for (const QGlyphRun &run : shapedLine.glyphRuns(shapedAt(start), shapedAt(end) - shapedAt(start)))
            box |= run.boundingRect();
    }
    if (box.isNull()) {
        const qreal x = shapedLine.cursorToX(shapedAt(std::min(position, line.end)));
        box = QRectF(x, 0, 1, 0);
    }
    return QRectF(textArea().left() + box.left(), lineTop(index), box.width(), m_lineHeight).toAlignedRect();
}

qsizetype TMemo::positionAt(const QPoint &point) const
{
    const qsizetype row = qsizetype(std::floor((point.y() - textArea().top()) / m_lineHeight));
    return positionInLine(wrapped().moved(topLine(), row), point.x());
}

qsizetype TMemo::characterAt(const QPoint &point) const
{
    const qsizetype row = qsizetype(std::floor((point.y() - textArea().top()) / m_lineHeight));
    return positionInLine(wrapped().moved(topLine(), row), point.x(), QTextLine::CursorOnCharacter);
}

QSize TMemo::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int edges = 2 * (frameWidth() + textMargin);
    return {metrics.averageCharWidth() * hintColumns + edges, metrics.height() * hintLines + edges};
}

QSize TMemo::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    const int edges = 2 * (frameWidth() + textMargin);
    return {metrics.averageCharWidth() + edges, metrics.height() + edges};
}

std::pair<qsizetype, qsizetype> TMemo::surroundingText() const
{
    // The caret's paragraph, or as much of it as an input method can use.
    const QStringView text(m_document.text());
    qsizetype start = std::max<qsizetype>(cursorPosition() - surroundingWindow, 0);
    const qsizetype lineBreakBefore = text.sliced(start, cursorPosition() - start).lastIndexOf(u'\n');
    if (lineBreakBefore >= 0)
        start += lineBreakBefore + 1;
    qsizetype end = std::min(cursorPosition() + surroundingWindow, m_document.text().size());
    const qsizetype lineBreakAfter = text.sliced(cursorPosition(), end - cursorPosition()).indexOf(u'\n');
    if (lineBreakAfter >= 0)
        end = cursorPosition() + lineBreakAfter;
    return {start, end};
}

QVariant TMemo::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const auto [start, end] = surroundingText();
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return QRectF(cursorRect());
    case Qt::ImAnchorRectangle: {
        const LineNumber index = wrapped().lineAt(m_document.anchor());
        return QRectF(xOf(m_document.anchor()), lineTop(index), 1, m_lineHeight);
    }
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(cursorPosition() - start);
    case Qt::ImAnchorPosition:
        return int(std::clamp(m_document.anchor(), start, end) - start);
    case Qt::ImSurroundingText:
        return m_document.text().mid(start, end - start);
    case Qt::ImTextBeforeCursor:
        return m_document.text().mid(start, cursorPosition() - start);
    case Qt::ImTextAfterCursor:
        return m_document.text().mid(cursorPosition(), end - cursorPosition());
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImAbsolutePosition:
        return qlonglong(cursorPosition());
    case Qt::ImHints:
        return int(inputMethodHints() | Qt::ImhMultiLine);
    case Qt::ImReadOnly:
        return false;
    default:
        return QFrame::inputMethodQuery(query);
    }
}

bool TMemo::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !m_tabChangesFocus) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Editing keys belong to the memo, not to any shortcut of the window.
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool plain = modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier;
        static constexpr QKeySequence::StandardKey editingKeys[] = {
            QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
            QKeySequence::Redo, QKeySequence::SelectAll, QKeySequence::MoveToNextWord,
            QKeySequence::MoveToPreviousWord, QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord,
            QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
            QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument,
            QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord};
        if ((plain && (key->key() < Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                       || (key->key() >= Qt::Key_Backspace && key->key() <= Qt::Key_PageDown)))
            || std::any_of(std::begin(editingKeys), std::end(editingKeys),
                           [key](QKeySequence::StandardKey k) { return key->matches(k); })) {
            key->accept();
            return true;
        }
    }
    const bool handled = QFrame::event(event);
    // Lines an event measured from an estimated start are measured exactly
    // in slices between the events that follow.
    if (!m_refineTimer.isActive() && m_layout.refining())
        m_refineTimer.start(0, this);
    return handled;
}

void TMemo::setLayoutReach(MemoLayout::Reach reach)
{
    m_layout.setReach(reach);
    m_shaped.clear();
    update();
}

void TMemo::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    drawFrame(&painter);
    painter.setClipRect(contentsRect(), Qt::IntersectClip);
    painter.setPen(palette().color(QPalette::Text));
    LineNumber index = topLine();
    for (qsizetype row = 0; row < paintedRows(); ++row) {
        drawLine(painter, index, event->rect());
        qsizetype moved = 0;
        index = wrapped().moved(index, 1, &moved);
        if (moved == 0)
            break;
    }
    drawCaret(painter);
    drawDropCaret(painter);
}

void TMemo::drawLine(QPainter &painter, LineNumber index, const QRect &dirty) const
{
    const qreal y = lineTop(index);
    const QRectF area = textArea();
    if (y > dirty.bottom() + 1 || y + m_lineHeight < dirty.top())
        return;
    const MemoLayout::Line line = wrapped().line(index);
    QList<QTextLayout::FormatRange> selections;
    const qsizetype from = std::max(selectionStart(), line.start);
    const qsizetype to = std::min(selectionEnd(), line.end);
    if (from < to) {
        QTextLayout::FormatRange selection;
        selection.start = int(from - line.start);
        selection.length = int(to - from);
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(selection);
    }
    const QTextLayout &layout = shaped(index);
    const QTextLine shapedLine = layout.lineAt(0);
    // One baseline for every line, whatever face a character falls back to.
    layout.draw(&painter, QPointF(area.left(), y + m_ascent - shapedLine.ascent()), selections, dirty);
}

void TMemo::drawCaret(QPainter &painter) const
{
    if (!m_caretShown || !hasFocus() || (!m_preedit.isEmpty() && !m_preeditCursorVisible))
        return;
    const qsizetype row = wrapped().distance(topLine(), caretLine(), visibleLineCount());
    if (row < 0 || row >= visibleLineCount())
        return;
    painter.fillRect(cursorRect(), painter.pen().brush());
}

void TMemo::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    setTopLine(topLine());
}

void TMemo::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        relayout();
}

void TMemo::relayout()
{
    m_drawFont = font();
    // Lines are broken by the characters' own advances, so pairs must not
    // move closer when drawn.
    m_drawFont.setKerning(false);
    const QFontMetricsF metrics(m_drawFont);
    m_lineHeight = std::max(1, int(std::ceil(metrics.height())));
    m_ascent = metrics.ascent();
    m_layout.setFont(m_drawFont);
    m_shaped.clear();
    updateGeometry();
    update();
}

QRectF TMemo::textArea() const
{
    return QRectF(contentsRect()).adjusted(textMargin, textMargin, -textMargin, -textMargin);
}

MemoLayout &TMemo::wrapped() const
{
    // Wrapped at the width the memo has now: a hidden memo gets its resize
    // event only once it is shown.
    const qreal width = std::max<qreal>(textArea().width(), 1);
    if (width != m_layout.width()) {
        m_layout.setWidth(width);
        m_shaped.clear();
    }
    // The preedit takes room in the caret's line, so its line is broken
    // with it.
    if (m_layout.setPreedit(cursorPosition(), m_preedit))
        m_shaped.clear();
    return m_layout;
}

TMemo::LineNumber TMemo::topLine() const
{
    const LineNumber index = wrapped().lineAt(std::min(m_top, m_document.text().size()));
    // The first line in view starts where it is shown to, once exact.
    if (!wrapped().isEstimated(index))
        m_top = wrapped().line(index).start;
    return index;
}

// The view never scrolls past the point where the last line is at the bottom.
void TMemo::setTopLine(LineNumber index)
{
    const int visible = visibleLineCount();
    qsizetype below = 0;
    wrapped().moved(index, visible - 1, &below);
    if (below < visible - 1)
        index = wrapped().moved(wrapped().lastLine(), 1 - visible);
    const MemoLayout::Line line = wrapped().line(index);
    // Over lines from an estimated start the view keeps its place in the
    // text, and shows the line that holds it once the lines are exact.
    if (wrapped().isEstimated(index) && m_top >= line.start && (m_top < line.next || line.next == line.start))
        return;
    const qsizetype top = line.start;
    if (top == m_top)
        return;
    m_top = top;
    update();
    updateMicroFocus();
}

qreal TMemo::lineTop(LineNumber index) const
{
    // Lines further than twice the rows painted all lie below or above.
    return textArea().top() + qreal(wrapped().distance(topLine(), index, 2 * paintedRows())) * m_lineHeight;
}

bool TMemo::preeditOn(LineNumber index) const
{
    if (m_preedit.isEmpty())
        return false;
    const auto [from, to] = wrapped().preeditPiece(index);
    return to > from;
}

// The line the caret is drawn on: in the preedit, where its own cursor is.
TMemo::LineNumber TMemo::caretLine() const
{
    return m_preedit.isEmpty() ? wrapped().lineAt(cursorPosition()) : wrapped().preeditLineAt(m_preeditCursor);
}

const QTextLayout &TMemo::shaped(LineNumber index) const
{
    for (const ShapedLine &known : m_shaped) {
        if (known.index == index)
            return *known.layout;
    }
    const MemoLayout::Line line = wrapped().line(index);
    auto layout = std::make_unique<QTextLayout>(m_document.text().mid(line.start, line.end - line.start), m_drawFont);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(MemoLayout::tabStopDistance);
    // A right-to-left paragraph starts at the right edge.
    const Qt::LayoutDirection direction = wrapped().direction(index);
    option.setTextDirection(direction);
    option.setAlignment((direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    if (preeditOn(index)) {
        // This line's piece of the preedit, with its part of the formats.
        const int at = int(cursorPosition() - line.start);
        const auto [from, to] = wrapped().preeditPiece(index);
        layout->setPreeditArea(at, m_preedit.sliced(from, to - from));
        QList<QTextLayout::FormatRange> formats = m_preeditFormats;
        if (formats.isEmpty()) {
            QTextLayout::FormatRange underline{0, int(m_preedit.size()), {}};
            underline.format.setFontUnderline(true);
            formats.append(underline);
        }
        QList<QTextLayout::FormatRange> shown;
        for (QTextLayout::FormatRange format : formats) {
            const int start = std::max(format.start, int(from));
            const int end = std::min(format.start + format.length, int(to));
            if (start < end)
                shown.append({at + start - int(from), end - start, format.format});
        }
        layout->setFormats(shown);
    }
    layout->beginLayout();
    QTextLine shapedLine = layout->createLine();
    if (shapedLine.isValid()) {
        shapedLine.setLineWidth(textArea().width());
        shapedLine.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    if (m_shaped.size() >= shapedLinesKept)
        m_shaped.erase(m_shaped.begin());
    m_shaped.push_back({index, std::move(layout)});
    return *m_shaped.back().layout;
}

qreal TMemo::xOf(qsizetype position) const
{
    const LineNumber index = position == cursorPosition() ? caretLine() : wrapped().lineAt(position);
    int cursor = int(position - wrapped().line(index).start);
    if (preeditOn(index) && position >= cursorPosition()) {
        const auto [from, to] = wrapped().preeditPiece(index);
        cursor += position == cursorPosition() ? std::clamp(m_preeditCursor - int(from), 0, int(to - from))
                                               : int(to - from);
    }
    return textArea().left() + shaped(index).lineAt(0).cursorToX(cursor);
}

qsizetype TMemo::positionInLine(LineNumber index, qreal x, QTextLine::CursorPosition nearest) const
{
    const MemoLayout::Line line = wrapped().line(index);
    qsizetype offset = shaped(index).lineAt(0).xToCursor(x - textArea().left(), nearest);
    if (preeditOn(index)) {
        const qsizetype at = cursorPosition() - line.start;
        const auto [from, to] = wrapped().preeditPiece(index);
        if (offset > at)
            offset = std::max(at, offset - (to - from));
    }
    const qsizetype position = std::clamp(line.start + offset, line.start, line.end);
    // Past the end of a line that wraps, the caret stays on the line, before
    // its last character (as in Qt's text layout): the line's end is where
    // the next line starts.
    if (position == line.end && line.next == line.end && line.end < m_document.text().size() && position > line.start)
        return TextUnits::previousCursorPosition(m_document.text(), position);
    return position;
}

qsizetype TMemo::endOfLinePosition(LineNumber index) const
{
    const MemoLayout::Line line = wrapped().line(index);
    if (line.next == line.end && line.end < m_document.text().size() && line.end > line.start
        && m_document.text().at(line.end - 1).isSpace())
        return line.end - 1;
    return line.end;
}

// Every command ends here: the layout and the view learn of the change, and
// listeners hear of what really changed, in the order of Qt's text widgets.
void TMemo::apply(const MemoDocument::Change &change, View view)
{
    if (change.textChanged) {
        const qsizetype position = change.position;
        const qsizetype removed = change.removed.size();
        const qsizetype inserted = change.inserted.size();
        if (change.wholeText) {
            m_layout.invalidateFrom(0);
            m_top = 0;
        } else {
            m_layout.textReplaced(position, removed, inserted);
            if (view == View::KeepsItsText)
                m_top = change.mapped(m_top);
            else if (m_top > position) // the view keeps its place in the text
                m_top = m_top >= position + removed ? m_top - removed + inserted : position;
        }
        m_shaped.clear();
        // Text taken from the end gives its lines back: the view keeps the
        // last line at the bottom, not below empty rows.
        setTopLine(topLine());
        notifyMemoTextChanged(this, position, change.removed, change.inserted);
    }
    m_goalX = -1;
    if (view == View::FollowsCaret)
        ensureCursorVisible();
    restartCaretBlink();
    update();
    updateMicroFocus();
    if (change.textChanged)
        emit textChanged();
    if (change.caretMoved) {
        notifyMemoCursorMoved(this);
        emit cursorPositionChanged();
    }
    if (change.selectionChanged) {
        notifyMemoSelectionChanged(this);
        emit selectionChanged();
    }
}

void TMemo::moveCaret(qsizetype position, Selecting selecting)
{
    apply(m_document.moveCaret(position, selecting));
}

void TMemo::keyPressEvent(QKeyEvent *event)
{
    if (handleNavigation(event) || handleEditing(event)) {
        event->accept();
        return;
    }
    if (typesText(event, !m_tabChangesFocus)) {
        apply(m_document.type(event->text()));
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

bool TMemo::handleNavigation(QKeyEvent *event)
{
    using Key = QKeySequence;
    const QString &text = m_document.text();
    const qsizetype caret = cursorPosition();
    const auto matching = [event](Key::StandardKey move, Key::StandardKey select) -> std::optional<Selecting> {
        if (event->matches(move))
            return Selecting::Move;
        if (event->matches(select))
            return Selecting::Extend;
        return std::nullopt;
    };
    if (event->matches(Key::SelectAll)) {
        selectAll();
        setPrimarySelection();
        return true;
    }
    std::optional<Selecting> selecting;
    std::optional<Selecting> onward = matching(Key::MoveToNextChar, Key::SelectNextChar);
    std::optional<Selecting> back = matching(Key::MoveToPreviousChar, Key::SelectPreviousChar);
    std::optional<Selecting> wordOnward = matching(Key::MoveToNextWord, Key::SelectNextWord);
    std::optional<Selecting> wordBack = matching(Key::MoveToPreviousWord, Key::SelectPreviousWord);
    // In a right-to-left paragraph Left goes on in the text and Right back,
    // by characters and by words, as in Qt's text widgets.
    if ((onward || back || wordOnward || wordBack) && wrapped().direction(wrapped().lineAt(caret)) == Qt::RightToLeft) {
        std::swap(onward, back);
        std::swap(wordOnward, wordBack);
    }
    if ((selecting = onward)) {
        // Right over a selection goes to its end, as in Qt's text widgets.
        const bool collapse = *selecting == Selecting::Move && hasSelectedText();
        moveCaret(collapse ? selectionEnd() : TextUnits::nextCursorPosition(text, caret), *selecting);
    } else if ((selecting = back)) {
        const bool collapse = *selecting == Selecting::Move && hasSelectedText();
        moveCaret(collapse ? selectionStart() : TextUnits::previousCursorPosition(text, caret), *selecting);
    } else if ((selecting = wordOnward)) {
        moveCaret(TextUnits::nextWord(text, caret), *selecting);
    } else if ((selecting = wordBack)) {
        moveCaret(TextUnits::previousWord(text, caret), *selecting);
    } else if ((selecting = matching(Key::MoveToNextLine, Key::SelectNextLine))) {
        // Selecting down from the last line takes the rest of the text, as
        // up from the first line takes the start.
        qsizetype below = 0;
        wrapped().moved(wrapped().lineAt(caret), 1, &below);
        if (*selecting == Selecting::Extend && below == 0)
            moveCaret(text.size(), Selecting::Extend);
        else
            moveVertically(1, *selecting, false);
    } else if ((selecting = matching(Key::MoveToPreviousLine, Key::SelectPreviousLine))) {
        qsizetype above = 0;
        wrapped().moved(wrapped().lineAt(caret), -1, &above);
        if (*selecting == Selecting::Extend && above == 0)
            moveCaret(0, Selecting::Extend);
        else
            moveVertically(-1, *selecting, false);
    } else if ((selecting = matching(Key::MoveToNextPage, Key::SelectNextPage))) {
        moveVertically(visibleLineCount(), *selecting, true);
    } else if ((selecting = matching(Key::MoveToPreviousPage, Key::SelectPreviousPage))) {
        moveVertically(-visibleLineCount(), *selecting, true);
    } else if ((selecting = matching(Key::MoveToStartOfLine, Key::SelectStartOfLine))) {
        moveCaret(wrapped().line(wrapped().lineAt(caret)).start, *selecting);
    } else if ((selecting = matching(Key::MoveToEndOfLine, Key::SelectEndOfLine))) {
        moveCaret(endOfLinePosition(wrapped().lineAt(caret)), *selecting);
    } else if ((selecting = matching(Key::MoveToStartOfDocument, Key::SelectStartOfDocument))) {
        moveCaret(0, *selecting);
    } else if ((selecting = matching(Key::MoveToEndOfDocument, Key::SelectEndOfDocument))) {
        moveCaret(text.size(), *selecting);
    } else {
        return false;
    }
    if (*selecting == Selecting::Extend)
        setPrimarySelection();
    return true;
}

bool TMemo::handleEditing(QKeyEvent *event)
{
    using Key = QKeySequence;
    if (event->matches(Key::Undo)) {
        undo();
    } else if (event->matches(Key::Redo)) {
        redo();
    } else if (event->matches(Key::Copy)) {
        copy();
    } else if (event->matches(Key::Cut)) {
        cut();
    } else if (event->matches(Key::Paste)) {
        // X11 binds Ctrl+Shift+Insert to pasting what is selected.
        const bool selection = event->key() == Qt::Key_Insert
            && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
            && QGuiApplication::clipboard()->supportsSelection();
        pasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
    } else if (event->matches(Key::DeleteStartOfWord)) {
        apply(m_document.deletePreviousWord());
    } else if (event->matches(Key::DeleteEndOfWord)) {
        apply(m_document.deleteNextWord());
    } else if (event->matches(Key::DeleteEndOfLine)) {
        apply(m_document.deleteToParagraphEnd(wrapped().direction(wrapped().lineAt(cursorPosition()))
                                              == Qt::RightToLeft));
    } else if (event->matches(Key::Delete)) {
        apply(m_document.deleteNextCharacter());
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        apply(m_document.deletePreviousCharacter());
    } else if (event->matches(Key::InsertParagraphSeparator)) {
        apply(m_document.type(u"\n"_s));
    } else if (event->matches(Key::InsertLineSeparator)) {
        apply(m_document.typeLineSeparator());
    } else {
        return false;
    }
    return true;
}

void TMemo::moveVertically(qsizetype lines, Selecting selecting, bool scrollWithIt)
{
    const LineNumber from = wrapped().lineAt(cursorPosition());
    const qreal goal = m_goalX >= 0 ? m_goalX : xOf(cursorPosition());
    qsizetype moved = 0;
    const LineNumber target = wrapped().moved(from, lines, &moved);
    // With no line to go to, the caret and the selection stay.
    if (moved == 0)
        return;
    if (scrollWithIt)
        setTopLine(wrapped().moved(topLine(), moved));
    moveCaret(positionInLine(target, goal), selecting);
    m_goalX = goal;
}

void TMemo::setPrimarySelection() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void TMemo::pasteFrom(int mode)
{
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Mode(mode));
    if (!text.isEmpty())
        apply(m_document.insert(text));
}

void TMemo::inputMethodEvent(QInputMethodEvent *event)
{
    const bool input = !event->commitString().isEmpty() || event->preeditString() != m_preedit
        || event->replacementLength() > 0;
    const bool committing = !event->commitString().isEmpty() || event->replacementLength() > 0;
    if (committing && hasSelectedText() && event->replacementLength() == 0) {
        // The commit takes the selection's place, in one step.
        apply(m_document.type(event->commitString()));
    } else {
        if (input && hasSelectedText())
            apply(m_document.removeSelection());
        if (committing) {
            apply(m_document.commit(cursorPosition() + event->replacementStart(), event->replacementLength(),
                                    event->commitString()));
        }
    }
    m_preedit = event->preeditString();
    m_preeditCursor = int(m_preedit.size());
    m_preeditCursorVisible = true;
    m_preeditFormats.clear();
    const qsizetype surroundingStart = surroundingText().first;
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = std::clamp(attribute.start, 0, int(m_preedit.size()));
            m_preeditCursorVisible = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                m_preeditFormats.append({attribute.start, attribute.length, format});
        } else if (attribute.type == QInputMethodEvent::Selection && m_preedit.isEmpty()) {
            setSelection(surroundingStart + attribute.start, surroundingStart + attribute.start + attribute.length);
        }
    }
    m_shaped.clear();
    // A preedit that took lines at the end gives them back: the view keeps
    // the last line at the bottom, not below an empty row.
    setTopLine(topLine());
    ensureCursorVisible();
    update();
    updateMicroFocus();
    event->accept();
}

void TMemo::commitPreedit()
{
    if (m_preedit.isEmpty())
        return;
    QGuiApplication::inputMethod()->commit();
    // An input method that kept its text to itself has given it up.
    m_preedit.clear();
    m_preeditFormats.clear();
    m_shaped.clear();
    update();
}

// A click on the preedit belongs to the input method, which moves its own
// cursor there (or commits), as Qt's text widgets hand it over: the caret
// stays and nothing is committed here.
bool TMemo::handOverToInputMethod(QMouseEvent *event)
{
    if (m_preedit.isEmpty())
        return false;
    const QPoint point = event->position().toPoint();
    const qsizetype row = qsizetype(std::floor((point.y() - textArea().top()) / m_lineHeight));
    qsizetype moved = 0;
    const LineNumber index = wrapped().moved(topLine(), row, &moved);
    if (row < 0 || moved != row || !preeditOn(index))
        return false;
    const auto [from, to] = wrapped().preeditPiece(index);
    const qsizetype at = cursorPosition() - wrapped().line(index).start;
    const qsizetype offset = shaped(index).lineAt(0).xToCursor(point.x() - textArea().left()) - at;
    if (offset < 0 || offset > to - from)
        return false;
    if (event->type() == QEvent::MouseButtonRelease)
        QGuiApplication::inputMethod()->invokeAction(QInputMethod::Click, int(from + offset));
    event->accept();
    return true;
}

// The mouse as in Qt's text widgets: a press places the caret, a press on
// the selection may start a drag, a double click selects a word and a
// drag after it extends by words, a third click selects the paragraph.
void TMemo::mousePressEvent(QMouseEvent *event)
{
    if (handOverToInputMethod(event))
        return;
    if (event->button() == Qt::LeftButton) {
        commitPreedit();
        m_lastMousePos = m_pressPos = event->position().toPoint();
        m_mightStartDrag = false;
        m_mouseSelecting = true;
        const bool extend = event->modifiers() == Qt::ShiftModifier;
        if (m_tripleClickTimer.isActive()
            && (m_pressPos - m_doubleClickPos).manhattanLength() < QApplication::startDragDistance()) {
            m_tripleClickTimer.stop();
            // The paragraph and its line break.
            const TextUnits::Span paragraph = TextUnits::paragraphAt(m_document.text(), cursorPosition());
            m_tripleClickedParagraph = {paragraph.start, paragraph.next, paragraph.next};
            setSelection(paragraph.start, paragraph.next);
            setPrimarySelection();
        } else if (const qsizetype position = positionAt(m_pressPos); extend) {
            extendSelection(position, m_pressPos.x());
        } else {
            m_doubleClickedWord = m_tripleClickedParagraph = TextUnits::Span();
            if (hasSelectedText() && position >= selectionStart() && position <= selectionEnd()
                && isOverText(m_pressPos)) {
                m_mightStartDrag = true;
            } else {
                moveCaret(position, Selecting::Move);
            }
        }
        event->accept();
        return;
    }
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void TMemo::mouseMoveEvent(QMouseEvent *event)
{
    const bool extending = m_mouseSelecting || !m_doubleClickedWord.isEmpty() || !m_tripleClickedParagraph.isEmpty();
    if (!(event->buttons() & Qt::LeftButton) || !extending) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    m_lastMousePos = event->position().toPoint();
    if (m_mightStartDrag) {
        if ((m_lastMousePos - m_pressPos).manhattanLength() > QApplication::startDragDistance())
            startDrag();
        event->accept();
        return;
    }
    const QRectF area = textArea();
    if (m_lastMousePos.y() < area.top() || m_lastMousePos.y() >= area.bottom()) {
        if (!m_autoScrollTimer.isActive())
            m_autoScrollTimer.start(autoScrollInterval, this);
        autoScroll();
    } else {
        m_autoScrollTimer.stop();
        extendSelection(positionAt(m_lastMousePos), m_lastMousePos.x());
    }
    event->accept();
}

void TMemo::mouseReleaseEvent(QMouseEvent *event)
{
    if (handOverToInputMethod(event))
        return;
    if (event->button() == Qt::LeftButton) {
        m_autoScrollTimer.stop();
        if (m_mightStartDrag) {
            // A click on the selection, without a drag, puts the caret there.
            m_mightStartDrag = false;
            moveCaret(positionAt(event->position().toPoint()), Selecting::Move);
        }
        if (m_mouseSelecting) {
            m_mouseSelecting = false;
            setPrimarySelection();
        }
        event->accept();
        return;
    }
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // X11 pastes the primary selection where the middle button is released.
        commitPreedit();
        moveCaret(positionAt(event->position().toPoint()), Selecting::Move);
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void TMemo::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseDoubleClickEvent(event);
        return;
    }
    commitPreedit();
    m_mightStartDrag = false;
    m_tripleClickedParagraph = TextUnits::Span();
    const qsizetype position = positionAt(event->position().toPoint());
    moveCaret(position, Selecting::Move);
    const MemoLayout::Line line = wrapped().line(wrapped().lineAt(position));
    m_doubleClickedWord = TextUnits::Span{position, position, position};
    if (line.end > line.start) {
        m_doubleClickedWord = TextUnits::wordAt(m_document.text(), position);
        setSelection(m_doubleClickedWord.start, m_doubleClickedWord.end);
        setPrimarySelection();
    }
    m_doubleClickPos = event->position().toPoint();
    m_tripleClickTimer.start(QApplication::doubleClickInterval(), this);
    event->accept();
}

// By paragraphs after a triple click, by words after a double click, else
// to position.
void TMemo::extendSelection(qsizetype position, qreal x)
{
    if (!m_tripleClickedParagraph.isEmpty())
        extendByParagraphs(position);
    else if (!m_doubleClickedWord.isEmpty())
        extendByWords(position, x);
    else
        moveCaret(position, Selecting::Extend);
}

// The selection keeps the double-clicked word and grows to the start or
// the end of the word under the mouse, whichever is nearer, as long as that
// word lies on one line.
void TMemo::extendByWords(qsizetype position, qreal x)
{
    const TextUnits::Span word = m_doubleClickedWord;
    if (position >= word.start && position <= word.end) {
        setSelection(word.start, word.end);
        return;
    }
    const std::optional<qsizetype> start = TextUnits::startOfWord(m_document.text(), position);
    if (!start)
        return;
    const std::optional<qsizetype> end = TextUnits::endOfWord(m_document.text(), *start);
    if (!end || *end == *start || wrapped().lineAt(*start) != wrapped().lineAt(*end))
        return;
    const qreal startX = xOf(*start);
    const qreal endX = xOf(*end);
    if (x < startX || x > endX)
        return;
    const qsizetype anchor = position < word.start ? word.end : word.start;
    setSelection(anchor, x - startX < endX - x ? *start : *end);
}

void TMemo::extendByParagraphs(qsizetype position)
{
    const TextUnits::Span paragraph = m_tripleClickedParagraph;
    if (position >= paragraph.start && position <= paragraph.end) {
        setSelection(paragraph.start, paragraph.end);
    } else if (position < paragraph.end) {
        setSelection(paragraph.end, TextUnits::paragraphAt(m_document.text(), position).start);
    } else {
        setSelection(paragraph.start, TextUnits::paragraphAt(m_document.text(), position).next);
    }
}

// Whether point lies on the text of its line rather than past its end.
bool TMemo::isOverText(const QPoint &point) const
{
    const qsizetype row = qsizetype(std::floor((point.y() - textArea().top()) / m_lineHeight));
    qsizetype moved = 0;
    const LineNumber index = wrapped().moved(topLine(), row, &moved);
    if (row < 0 || moved != row)
        return false;
    const qreal left = textArea().left();
    return point.x() >= left && point.x() <= left + shaped(index).lineAt(0).naturalTextWidth();
}

// The release that ends the drag still puts the caret where the mouse is.
void TMemo::startDrag()
{
    m_mouseSelecting = false;
    auto *data = new QMimeData;
    data->setText(selectedText());
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // A move into the memo itself was done by its drop.
    if (action == Qt::MoveAction && drag->target() != this)
        apply(m_document.removeSelection());
}

void TMemo::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    dragMoveEvent(event);
}

void TMemo::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    m_lastMousePos = event->position().toPoint();
    const qsizetype position = positionAt(m_lastMousePos);
    if (position != m_dropCaret) {
        m_dropCaret = position;
        update();
    }
    if (!m_autoScrollTimer.isActive())
        m_autoScrollTimer.start(autoScrollInterval, this);
    event->acceptProposedAction();
}

void TMemo::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_autoScrollTimer.stop();
    m_dropCaret = -1;
    update();
    event->accept();
}

// The dropped text goes where the mouse is and replaces nothing; a move
// within the memo takes the selection away in the same undo step.
void TMemo::dropEvent(QDropEvent *event)
{
    m_autoScrollTimer.stop();
    m_dropCaret = -1;
    update();
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    commitPreedit();
    const bool moving = event->dropAction() == Qt::MoveAction && event->source() == this;
    apply(m_document.drop(positionAt(event->position().toPoint()), event->mimeData()->text(), moving));
    event->acceptProposedAction();
}

void TMemo::drawDropCaret(QPainter &painter) const
{
    if (m_dropCaret < 0 || !isPositionVisible(m_dropCaret))
        return;
    const LineNumber index = wrapped().lineAt(m_dropCaret);
    const QTextLayout &layout = shaped(index);
    const qreal y = lineTop(index) + m_ascent - layout.lineAt(0).ascent();
    layout.drawCursor(&painter, QPointF(textArea().left(), y), int(m_dropCaret - wrapped().line(index).start),
                      style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
}

void TMemo::autoScroll()
{
    const QRectF area = textArea();
    if (m_lastMousePos.y() < area.top())
        setTopLine(wrapped().moved(topLine(), -1));
    else if (m_lastMousePos.y() >= area.bottom())
        setTopLine(wrapped().moved(topLine(), 1));
    else
        m_autoScrollTimer.stop();
    const int y = std::clamp(m_lastMousePos.y(), int(area.top()), int(area.bottom()) - 1);
    // The caret follows the mouse within the view; the view does not chase it.
    apply(m_document.moveCaret(positionAt(QPoint(m_lastMousePos.x(), y)), Selecting::Extend), View::Stays);
}

// A drag held near the top or the bottom edge scrolls the view a line at a
// time, as in Qt's text widgets, so that text can be dropped anywhere.
void TMemo::scrollWhileDragging()
{
    const QRectF area = textArea();
    if (m_lastMousePos.y() < area.top() + dragScrollMargin) {
        setTopLine(wrapped().moved(topLine(), -1));
    } else if (m_lastMousePos.y() >= area.bottom() - dragScrollMargin) {
        setTopLine(wrapped().moved(topLine(), 1));
    } else {
        m_autoScrollTimer.stop();
        return;
    }
    m_dropCaret = positionAt(m_lastMousePos);
    update();
}

void TMemo::wheelEvent(QWheelEvent *event)
{
    m_wheelAngle += event->angleDelta().y();
    const int notches = m_wheelAngle / wheelNotch;
    m_wheelAngle -= notches * wheelNotch;
    if (notches != 0)
        setTopLine(wrapped().moved(topLine(), -qsizetype(notches) * QApplication::wheelScrollLines()));
    event->accept();
}

void TMemo::contextMenuEvent(QContextMenuEvent *event)
{
    m_contextMenuPoint = event->reason() == QContextMenuEvent::Mouse ? event->pos() : cursorRect().center();
    // Shown without a loop of its own, as Qt's text widgets show theirs. One
    // menu, kept: Qt makes a screen reader's item for an action the window
    // adds once, for the first menu that holds it, and that item lives no
    // longer than its menu.
    if (!m_contextMenu)
        m_contextMenu = new QMenu(this);
    QMenu *menu = m_contextMenu;
    // Qt's own entries, the menu's, go with it; the window's stay.
    menu->clear();
    const auto add = [this, menu](const QString &text, bool enabled, auto slot) {
        menu->addAction(text, this, slot)->setEnabled(enabled);
    };
    const bool selected = hasSelectedText();
    add(menuText("&Undo", QKeySequence::Undo), isUndoAvailable(), [this] { undo(); });
    add(menuText("&Redo", QKeySequence::Redo), isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add(menuText("Cu&t", QKeySequence::Cut), selected, [this] { cut(); });
    add(menuText("&Copy", QKeySequence::Copy), selected, [this] { copy(); });
    add(menuText("&Paste", QKeySequence::Paste), !QGuiApplication::clipboard()->text().isEmpty(), [this] { paste(); });
    add(QCoreApplication::translate("QWidgetTextControl", "Delete"), selected,
        [this] { apply(m_document.removeSelection()); });
    menu->addSeparator();
    add(menuText("Select All", QKeySequence::SelectAll), !m_document.text().isEmpty(), [this] {
        selectAll();
        setPrimarySelection();
    });
    // What the window adds to the memo comes after Qt's own entries.
    if (!actions().isEmpty()) {
        menu->addSeparator();
        menu->addActions(actions());
    }
    menu->popup(event->globalPos());
}

void TMemo::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    restartCaretBlink();
    update();
    InputMethod::request(m_imeName);
}

void TMemo::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    m_blinkTimer.stop();
    m_caretShown = false;
    update();
    InputMethod::release();
}

void TMemo::restartCaretBlink()
{
    if (!hasFocus())
        return;
    m_caretShown = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (flashTime >= 2)
        m_blinkTimer.start(flashTime / 2, this);
    else
        m_blinkTimer.stop();
}

void TMemo::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blinkTimer.timerId()) {
        m_caretShown = !m_caretShown;
        update(cursorRect());
    } else if (event->timerId() == m_refineTimer.timerId()) {
        const MemoLayout::Refined refined = m_layout.refine(refineSliceNs);
        if (refined.changed) {
            // Line numbers changed: the view shows the exact lines.
            m_shaped.clear();
            update();
            updateMicroFocus();
        }
        if (!refined.more)
            m_refineTimer.stop();
    } else if (event->timerId() == m_tripleClickTimer.timerId()) {
        m_tripleClickTimer.stop();
    } else if (event->timerId() == m_autoScrollTimer.timerId()) {
        if (m_dropCaret >= 0)
            scrollWhileDragging();
        else
            autoScroll();
    } else {
        QFrame::timerEvent(event);
    }
}
