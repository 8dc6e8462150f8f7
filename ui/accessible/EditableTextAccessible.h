#pragma once

#ifdef LUMIVEX_WIDGETS_BUILD
#error "the widgets only post QAccessibleEvents: the interfaces build on them, never the other way"
#endif

#include <QAccessibleWidget>

#include <utility>

class TextBoundaries;

// A widget whose text screen readers read and edit, in the manner of Qt's
// QAccessibleTextWidget: Qt's text and editable-text interfaces are answered
// here once, over a few questions that each widget answers for itself.
//
// Offsets of the interfaces count UTF-16 units, as the widgets' positions do;
// one that falls between the two halves of a surrogate pair goes to the
// character's boundary (a position to its start, a range to take it whole),
// so that no request leaves half a character behind.
class EditableTextAccessible : public QAccessibleWidget,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    using QAccessibleWidget::text;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

protected:
    // What each widget answers. Positions count UTF-16 units of its text.
    virtual QString plainText() const = 0;
    // What a screen reader may read of it: all of it, or nothing (a password).
    virtual bool isReadable() const { return true; }
    virtual qsizetype caret() const = 0;
    // The selected range, start before end; empty for none.
    virtual std::pair<qsizetype, qsizetype> selectedRange() const = 0;
    // Selects from anchor to caret; anchor == caret only moves the caret.
    virtual void select(qsizetype anchor, qsizetype caret) = 0;
    // Replaces length units from position with text, as a program does.
    virtual void replace(qsizetype position, qsizetype length, const QString &text) = 0;
    // The box the character at position is drawn in, in the widget's
    // coordinates; empty where it is not shown.
    virtual QRect characterBox(qsizetype position) const = 0;
    // The position nearest to point, in the widget's coordinates.
    virtual qsizetype positionAt(const QPoint &point) const = 0;
    virtual void scrollTo(qsizetype start, qsizetype end) = 0;
    // The characters, words, sentences, lines and paragraphs of the text.
    virtual TextBoundaries boundaries() const = 0;

private:
    // An offset of an edit, caret or selection request as a position of the
    // text: -2 the caret, -1 the end, others held to the text.
    qsizetype positionForEdit(const QString &text, int offset) const;
    // A range of offsets as positions, in their order, with every character
    // it reaches into whole.
    std::pair<qsizetype, qsizetype> rangeForEdit(const QString &text, int startOffset, int endOffset) const;
};
