#pragma once

#ifdef LUMIVEX_WIDGETS_BUILD
#error "the widgets only post QAccessibleEvents: the interfaces build on them, never the other way"
#endif

#include "EditableTextAccessible.h"

class TMemo;

// Screen readers read and edit the memo's text through Qt's text interfaces,
// as they would a QPlainTextEdit's: its lines are the lines it shows, its
// words those Ctrl+Right moves over.
class MemoAccessible : public EditableTextAccessible
{
public:
    explicit MemoAccessible(TMemo *memo);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    using EditableTextAccessible::text;
    void setText(QAccessible::Text t, const QString &text) override;

protected:
    QString plainText() const override;
    qsizetype caret() const override;
    std::pair<qsizetype, qsizetype> selectedRange() const override;
    void select(qsizetype anchor, qsizetype caret) override;
    void replace(qsizetype position, qsizetype length, const QString &text) override;
    QRect characterBox(qsizetype position) const override;
    qsizetype positionAt(const QPoint &point) const override;
    void scrollTo(qsizetype start, qsizetype end) override;
    TextBoundaries boundaries() const override;

private:
    TMemo *memo() const;
};
