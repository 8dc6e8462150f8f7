/*
 * One pass over the tree gives each docked widget a filter that watches its parent's resizes.
 * Distances are measured during that pass, so geometry must be set before it, and widgets added
 * later are not covered.
 */
#include "TopDock.h"

#include <QEvent>
#include <QObject>
#include <QVariant>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

class TopDock : public QObject
{
public:
    // QRect::right() is the last pixel inside, hence the extra 1: in a parent 300 wide, a child at
    // 10 with width 280 has a right margin of 10.
    TopDock(QWidget *child, QWidget *parent)
        : QObject(child)
        , m_child(child)
        , m_rightMargin(parent->width() - child->geometry().right() - 1)
    {
        parent->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == m_child->parentWidget()) {
            const QWidget *parent = m_child->parentWidget();
            const QRect current = m_child->geometry();
            // Narrowing that parent to 200 gives width 180; below 20 it stays at 0.
            m_child->setGeometry(current.x(), current.y(),
                                 qMax(0, parent->width() - current.x() - m_rightMargin), current.height());
        }
        return false;
    }

private:
    QWidget *m_child;
    int m_rightMargin;
};

} // namespace

void applyTopDocking(QWidget *root)
{
    const auto children = root->findChildren<QWidget *>();
    for (QWidget *child : children) {
        // The child owns the filter and deletes it along with itself.
        if (child->property("dock").toString() == u"top"_s && child->parentWidget())
            new TopDock(child, child->parentWidget());
    }
}
