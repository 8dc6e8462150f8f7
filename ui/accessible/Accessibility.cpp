/*
 * One factory registered with Qt chooses an accessible interface by an object's class: the memo
 * and the boxes get editable-text interfaces, the banner label and the marquee one that reads a
 * caption through a function pointer. For other objects it returns null, which leaves them to Qt's
 * remaining factories.
 */
#include "Accessibility.h"

#include "CaptionAccessible.h"
#include "LineEditAccessible.h"
#include "MemoAccessible.h"
#include "widgets/TGradientLabel.h"
#include "widgets/TMemo.h"
#include "widgets/TRzMarqueeStatus.h"
#include "widgets/TcxTextEdit.h"

#include <QAccessible>

namespace {

QAccessibleInterface *lumivexFactory(const QString &, QObject *object)
{
    if (auto *memo = qobject_cast<TMemo *>(object))
        return new MemoAccessible(memo);
    if (auto *box = qobject_cast<TcxTextEdit *>(object))
        return new LineEditAccessible(box);
    if (auto *label = qobject_cast<TGradientLabel *>(object)) {
        // The lambda captures nothing, so it converts to the plain function pointer; its cast
        // holds because qobject_cast has just matched this widget.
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

void installAccessibility()
{
    QAccessible::installFactory(lumivexFactory);
}
