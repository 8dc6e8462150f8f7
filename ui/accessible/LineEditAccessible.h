#pragma once

#ifdef LUMIVEX_WIDGETS_BUILD
#error "the widgets only post QAccessibleEvents: the interfaces build on them, never the other way"
#endif

#include "EditableTextAccessible.h"

class QLineEdit;

// The boxes as Qt's own line-edit interface shows them (Qt keeps that class
// to itself), except for the characters, words and sentences around an
// offset, which Qt's answers never return for at the end of a box's text or
// where it starts with a Chinese character, and for where each character is
// drawn.
class LineEditAccessible : public EditableTextAccessible
{
public:
    explicit LineEditAccessible(QLineEdit *lineEdit);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    using EditableTextAccessible::text;
    void setText(QAccessible::Text t, const QString &text) override;

protected:
    QString plainText() const override;
    bool isReadable() const override;
    qsizetype caret() const override;
    std::pair<qsizetype, qsizetype> selectedRange() const override;
    void select(qsizetype anchor, qsizetype caret) override;
    void replace(qsizetype position, qsizetype length, const QString &text) override;
    QRect characterBox(qsizetype position) const override;
    qsizetype positionAt(const QPoint &point) const override;
    void scrollTo(qsizetype start, qsizetype end) override;
    TextBoundaries boundaries() const override;

private:
    QLineEdit *lineEdit() const;
};
