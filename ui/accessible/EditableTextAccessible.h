#pragma once

#ifdef LUMIVEX_WIDGETS_BUILD
#error "the widgets only post QAccessibleEvents: the interfaces build on them, never the other way"
#endif

#include <QAccessibleWidget>

class TextBoundaries;

// A widget whose text screen readers read and edit: it offers Qt's text
// interfaces, and the text around an offset comes from TextBoundaries.
class EditableTextAccessible : public QAccessibleWidget,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;

protected:
    virtual TextBoundaries boundaries() const = 0;
};
