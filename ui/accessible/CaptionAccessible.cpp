/*
 * A query for the name gets the widget's accessibleName or, if that is empty, its caption at that
 * moment; other queries go to Qt's base class.
 */
#include "CaptionAccessible.h"

#include <QWidget>

CaptionAccessible::CaptionAccessible(QWidget *widget, QAccessible::Role role, Caption caption)
    : QAccessibleWidget(widget, role)
    , m_caption(caption)
{
}

QString CaptionAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? m_caption(widget()) : name;
    }
    return QAccessibleWidget::text(t);
}
