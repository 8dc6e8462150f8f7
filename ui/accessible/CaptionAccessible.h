#pragma once

#ifdef LUMIVEX_WIDGETS_BUILD
#error "the widgets only post QAccessibleEvents: the interfaces build on them, never the other way"
#endif

#include <QAccessibleWidget>

// The banner and the marquee paint their captions themselves; this names
// them by their captions, unless the form gave them names of their own.
class CaptionAccessible : public QAccessibleWidget
{
public:
    using Caption = QString (*)(const QWidget *);
    CaptionAccessible(QWidget *widget, QAccessible::Role role, Caption caption);

    QString text(QAccessible::Text t) const override;

private:
    Caption m_caption;
};
