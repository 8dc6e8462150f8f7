#include "MemoAccessible.h"

#include "widgets/TMemo.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <limits>

namespace {

int offsetOf(qsizetype position)
{
    return int(std::min<qsizetype>(position, std::numeric_limits<int>::max()));
}

class MemoAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface
{
public:
    explicit MemoAccessible(TMemo *memo)
        : QAccessibleWidget(memo, QAccessible::EditableText)
    {
    }

    TMemo *memo() const { return static_cast<TMemo *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return memo()->toPlainText();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t == QAccessible::Value)
            memo()->replace(0, memo()->toPlainText().size(), text);
        else
            QAccessibleWidget::setText(t, text);
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && memo()->hasSelectedText()) {
            *startOffset = offsetOf(memo()->selectionStart());
            *endOffset = offsetOf(memo()->selectionEnd());
        }
    }
    int selectionCount() const override { return memo()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { memo()->setSelection(startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            memo()->setCursorPosition(memo()->cursorPosition());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            memo()->setSelection(startOffset, endOffset);
    }
    int cursorPosition() const override { return offsetOf(memo()->cursorPosition()); }
    void setCursorPosition(int position) override { memo()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = memo()->toPlainText();
        if (startOffset < 0 || endOffset < startOffset || startOffset > all.size())
            return QString();
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return offsetOf(memo()->toPlainText().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect rect = memo()->characterRect(offset);
        return rect.isEmpty() ? rect : QRect(memo()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = memo()->mapFromGlobal(point);
        return memo()->rect().contains(local) ? offsetOf(memo()->positionAt(local)) : -1;
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        memo()->scrollToPosition(endIndex);
        memo()->scrollToPosition(startIndex);
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        // One font for the whole text.
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override
    {
        memo()->replace(startOffset, endOffset - startOffset, QString());
    }
    void insertText(int offset, const QString &text) override { memo()->replace(offset, 0, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        memo()->replace(startOffset, endOffset - startOffset, text);
    }
};

QAccessibleInterface *memoFactory(const QString &, QObject *object)
{
    if (auto *memo = qobject_cast<TMemo *>(object))
        return new MemoAccessible(memo);
    return nullptr;
}

} // namespace

void installMemoAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(memoFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void notifyMemoTextChanged(TMemo *memo, qsizetype position, const QString &removed, const QString &inserted)
{
    if (!QAccessible::isActive())
        return;
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(memo, offsetOf(position), inserted);
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(memo, offsetOf(position), removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(memo, offsetOf(position), removed, inserted);
        QAccessible::updateAccessibility(&event);
    }
}

void notifyMemoCursorMoved(TMemo *memo)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent event(memo, offsetOf(memo->cursorPosition()));
    QAccessible::updateAccessibility(&event);
}

void notifyMemoSelectionChanged(TMemo *memo)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextSelectionEvent event(memo, offsetOf(memo->selectionStart()), offsetOf(memo->selectionEnd()));
    QAccessible::updateAccessibility(&event);
}
