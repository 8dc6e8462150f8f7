/*
 * Qt's text and editing requests, which come as int offsets, are turned here into calls on the
 * hooks a derived widget supplies. Offsets for edits, selections, the caret and scrolling are
 * first resolved against the current text, held to its length and moved off the middle of
 * surrogate pairs. Reading takes its offsets as they are and goes through isReadable() first.
 * Nothing is cached: each request asks the widget again, so the answers follow its present text,
 * caret and selection.
 */
#include "EditableTextAccessible.h"

#include "TextBoundaries.h"

#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

// A position of the text as an offset of the interface, which has only int.
int offsetFromPosition(qsizetype position)
{
    // A bare cast of a position beyond int's range could come out negative and be taken for a
    // special offset such as -1.
    return int(std::min<qsizetype>(position, std::numeric_limits<int>::max()));
}

bool splitsSurrogates(const QString &text, qsizetype position)
{
    // The bounds are tested first so that both at() calls stay inside the text; its start and its
    // end never split a pair.
    return position > 0 && position < text.size() && text.at(position).isLowSurrogate()
        && text.at(position - 1).isHighSurrogate();
}

// In a text of a, one surrogate pair and b, the units are 0, 1 to 2, and 3: position 2 goes back
// to 1, while 1 and 3 stay.
qsizetype characterStart(const QString &text, qsizetype position)
{
    return splitsSurrogates(text, position) ? position - 1 : position;
}

} // namespace

void *EditableTextAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The casts matter: each base class sits at its own address within the object, and a void
    // pointer made from plain this would point at the wrong one.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State EditableTextAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.selectableText = true;
    return state;
}

qsizetype EditableTextAccessible::positionForEdit(const QString &text, int offset) const
{
    // In a text of 4 units, 99 becomes 4 and -5 becomes 0; only -1 and -2 have a meaning of their
    // own.
    const qsizetype position = offset == -2 ? caret() : offset == -1 ? text.size() : offset;
    return std::clamp<qsizetype>(position, 0, text.size());
}

// A request that reaches into a character takes the whole character: the
// lower end goes to its start, the higher one to its end. An empty range is
// a position, at the character's start.
std::pair<qsizetype, qsizetype> EditableTextAccessible::rangeForEdit(const QString &text, int startOffset,
                                                                     int endOffset) const
{
    qsizetype start = positionForEdit(text, startOffset);
    qsizetype end = positionForEdit(text, endOffset);
    // An empty range must be settled first: widened like the others, position 2 inside a pair at 1
    // to 2 would become 1 to 3, and an insertion there would replace the character.
    if (start == end) {
        start = end = characterStart(text, start);
        return {start, end};
    }
    // References let the ends widen in place without swapping them, so a backward range stays
    // backward: with a pair at 1 to 2, the range 2 to 1 becomes 3 to 1.
    qsizetype &lower = start < end ? start : end;
    qsizetype &higher = start < end ? end : start;
    lower = characterStart(text, lower);
    if (splitsSurrogates(text, higher))
        ++higher;
    return {start, end};
}

void EditableTextAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    const auto [start, end] = selectedRange();
    // There is at most one selection, index 0; for another index, or with nothing selected, both
    // offsets stay -1.
    if (selectionIndex == 0 && start != end) {
        *startOffset = offsetFromPosition(start);
        *endOffset = offsetFromPosition(end);
    }
}

int EditableTextAccessible::selectionCount() const
{
    const auto [start, end] = selectedRange();
    return start != end ? 1 : 0;
}

void EditableTextAccessible::addSelection(int startOffset, int endOffset)
{
    // The widget holds a single selection, so adding one replaces the present one.
    setSelection(0, startOffset, endOffset);
}

void EditableTextAccessible::removeSelection(int selectionIndex)
{
    // An empty selection at the caret drops the selected range and leaves the caret where it is.
    if (selectionIndex == 0)
        select(caret(), caret());
}

void EditableTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const auto [anchor, position] = rangeForEdit(plainText(), startOffset, endOffset);
    select(anchor, position);
}

int EditableTextAccessible::cursorPosition() const
{
    return offsetFromPosition(caret());
}

void EditableTextAccessible::setCursorPosition(int position)
{
    const QString all = plainText();
    const qsizetype at = characterStart(all, positionForEdit(all, position));
    select(at, at);
}

QString EditableTextAccessible::text(int startOffset, int endOffset) const
{
    // Unreadable text is treated as empty here, though characterCount() still tells its length.
    const QString all = isReadable() ? plainText() : QString();
    if (endOffset == -1)
        endOffset = offsetFromPosition(all.size());
    // Reading does not take -2 for the caret: a negative start gives an empty string. An end
    // beyond the text is cut by mid().
    if (startOffset < 0 || endOffset < startOffset || startOffset > all.size())
        return QString();
    return all.mid(startOffset, endOffset - startOffset);
}

int EditableTextAccessible::characterCount() const
{
    return offsetFromPosition(plainText().size());
}

QRect EditableTextAccessible::characterRect(int offset) const
{
    // The offset must name a character, so the position after the last one has no rectangle.
    if (offset < 0 || offset >= plainText().size())
        return QRect();
    const QRect box = characterBox(offset);
    return box.isEmpty() ? QRect() : QRect(widget()->mapToGlobal(box.topLeft()), box.size());
}

int EditableTextAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = widget()->mapFromGlobal(point);
    // positionAt() gives the nearest position even for a far point, so points outside the widget
    // are turned away first.
    return widget()->rect().contains(local) ? offsetFromPosition(positionAt(local)) : -1;
}

void EditableTextAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    const auto [start, end] = rangeForEdit(plainText(), startIndex, endIndex);
    scrollTo(start, end);
}

QString EditableTextAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One font and one colour for the whole text.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

QString EditableTextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                 int *startOffset, int *endOffset) const
{
    return boundaries().before(offset, boundaryType, startOffset, endOffset);
}

QString EditableTextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                int *startOffset, int *endOffset) const
{
    return boundaries().after(offset, boundaryType, startOffset, endOffset);
}

QString EditableTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int *startOffset, int *endOffset) const
{
    return boundaries().at(offset, boundaryType, startOffset, endOffset);
}

void EditableTextAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void EditableTextAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void EditableTextAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // The range needs a name of its own: std::minmax returns references into it, which would
    // dangle if it were a temporary. Sorting is needed because a backward range arrives with its
    // higher end first, and replace() wants a start and a length.
    const auto range = rangeForEdit(plainText(), startOffset, endOffset);
    const auto [start, end] = std::minmax(range.first, range.second);
    replace(start, end - start, text);
}
