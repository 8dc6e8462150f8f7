/*
 * A factory gives the gradient label and the marquee an interface whose name is their painted
 * caption. That caption is read afresh at each query, so nothing here has to be kept in step with
 * it; a widget whose caption changes only has to announce it through the notify function, and
 * clients then ask for the name again.
 */
#include "CaptionAccessibility.h"

#include "widgets/TGradientLabel.h"
#include "widgets/TRzMarqueeStatus.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class CaptionAccessible : public QAccessibleWidget
{
public:
    CaptionAccessible(QWidget *widget, QAccessible::Role role, QString (*caption)(const QWidget *))
        : QAccessibleWidget(widget, role)
        , m_caption(caption)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            // A name set on the widget itself wins; the caption stands in only while that name is
            // empty.
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? m_caption(widget()) : name;
        }
        return QAccessibleWidget::text(t);
    }

private:
    QString (*m_caption)(const QWidget *);
};

QAccessibleInterface *captionFactory(const QString &, QObject *object)
{
    if (auto *label = qobject_cast<TGradientLabel *>(object)) {
        return new CaptionAccessible(label, QAccessible::StaticText, [](const QWidget *w) {
            return static_cast<const TGradientLabel *>(w)->caption();
        });
    }
    if (auto *marquee = qobject_cast<TRzMarqueeStatus *>(object)) {
        return new CaptionAccessible(marquee, QAccessible::StatusBar, [](const QWidget *w) {
            return static_cast<const TRzMarqueeStatus *>(w)->caption();
        });
    }
    return nullptr;
}

} // namespace

void installCaptionAccessibility()
{
    // The static's initialiser runs on the first call only, so later calls register nothing.
    static const bool installed = [] {
        QAccessible::installFactory(captionFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void notifyCaptionChanged(QWidget *widget)
{
    // The event is sent before the function returns, so it can live on the stack.
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}
