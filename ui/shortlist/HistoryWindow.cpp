/*
 * Shows past namings from a NameStore as a list and emits the entries of the one picked. reload
 * rebuilds the list from the store whenever the window shows, and on the store's changed signal
 * while it is visible; activating the window asks the store to refresh. Each item carries its full
 * entries under entriesRole beside the shortened text on display, so chooseCurrent hands back
 * whole texts.
 */
#include "HistoryWindow.h"

#include "NameStore.h"
#include "platform/ApplicationTitle.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int timeColumnWidth = 150;
constexpr int entriesRole = Qt::UserRole;
// A box may hold a very long text: the list shows the start of each.
constexpr qsizetype shownCharacters = 20;
} // namespace

HistoryWindow::HistoryWindow(NameStore *store, QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                         | Qt::WindowCloseButtonHint)
    , m_store(store)
    , m_pages(new QStackedWidget(this))
    , m_list(new QTreeWidget)
{
    setWindowTitle(u"历史 - %1"_s.arg(Platform::applicationTitle()));
    setObjectName(u"history"_s);

    auto *nothingYet = new QLabel(u"还没有起过名：按“开始起名”后，这里会记下九个框里的字。"_s);
    nothingYet->setAlignment(Qt::AlignCenter);
    nothingYet->setWordWrap(true);

    m_list->setAccessibleName(u"历史"_s);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({u"时间"_s, u"九个框里的字"_s});
    m_list->header()->resizeSection(0, timeColumnWidth);
    connect(m_list, &QTreeWidget::itemActivated, this, &HistoryWindow::chooseCurrent);

    auto *putBack = new QPushButton(u"放回九个框"_s);
    connect(putBack, &QPushButton::clicked, this, &HistoryWindow::chooseCurrent);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(putBack);

    auto *listPage = new QWidget;
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    // m_list was made without a parent: the layout gives it to listPage, which m_pages owns in
    // turn once added.
    listLayout->addWidget(m_list);
    listLayout->addLayout(buttons);
    // The order counts: reload picks the pages by number, 0 for the note and 1 for the list.
    m_pages->addWidget(nothingYet);
    m_pages->addWidget(listPage);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    resize(560, 360);
    m_list->setFocus();

    // While hidden the list may go stale, since showing the window reloads it anyway. With this as
    // context, the connection ends with the window.
    connect(m_store, &NameStore::changed, this, [this] {
        if (isVisible())
            reload();
    });
}

void HistoryWindow::reload()
{
    const QList<StoredNaming> namings = m_store->namings();
    m_list->clear();
    QList<QTreeWidgetItem *> items;
    for (const StoredNaming &naming : namings) {
        QStringList shown;
        // An entry of 25 characters shows its first 20 and an ellipsis; one of exactly 20 shows
        // whole.
        for (const QString &entry : naming.entries)
            shown.append(entry.size() > shownCharacters ? entry.left(shownCharacters) + u'…' : entry);
        auto *item = new QTreeWidgetItem({naming.namedAt.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s),
                                          shown.join(u' ')});
        item->setData(0, entriesRole, naming.entries);
        items.append(item);
    }
    m_list->addTopLevelItems(items);
    // Clearing dropped the current item, so after each reload the first one is current again,
    // whatever the user had picked, and the button has something to act on.
    if (!items.isEmpty())
        m_list->setCurrentItem(items.first());
    m_pages->setCurrentIndex(items.isEmpty() ? 0 : 1);
}

// Serves both the button and an item's activation. With an empty list there is no current item and
// nothing is emitted. The window is not closed here.
void HistoryWindow::chooseCurrent()
{
    if (const QTreeWidgetItem *item = m_list->currentItem())
        emit chosen(item->data(0, entriesRole).toStringList());
}

bool HistoryWindow::event(QEvent *event)
{
    // Activation does not reload directly: a changed signal from the store does that, through the
    // connection made in the constructor.
    if (event->type() == QEvent::Show)
        reload();
    else if (event->type() == QEvent::WindowActivate)
        m_store->refresh();
    return QWidget::event(event);
}

void HistoryWindow::keyPressEvent(QKeyEvent *event)
{
    // A plain QWidget, unlike QDialog, does not close on Escape by itself. Escape with a modifier
    // goes on to the base class like other keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
