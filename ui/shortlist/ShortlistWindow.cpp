/*
 * Shows the marked names in a table that can be sorted, filtered, edited, copied and exported, or
 * a hint while there are none. The rows pass from the store through m_marks and then m_shown to
 * the table, so view rows must be mapped back before m_marks is asked about them. Removing and
 * restoring go to the store alone, and its change signal brings the result back through reload().
 * A timer has the store refresh itself while the window is shown.
 */
#include "ShortlistWindow.h"

#include "ShortlistModel.h"
#include "TableExport.h"
#include "details/NameFilterModel.h"
#include "platform/ApplicationTitle.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int dateColumnWidth = 130;
// How often an open shortlist looks for another copy's marks.
constexpr int pollMilliseconds = 2000;

} // namespace

ShortlistWindow::ShortlistWindow(NameStore *store, QWidget *owner)
    // Owned on screen too, as 名称详情 is.
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                         | Qt::WindowCloseButtonHint)
    , m_store(store)
    , m_marks(new ShortlistModel(store, this))
    , m_shown(new NameFilterModel(m_marks->names(), m_marks, this))
    , m_pages(new QStackedWidget(this))
    , m_nothingYet(new QLabel(u"还没有候选：在名称上按右键，选“加入候选”。"_s, m_pages))
    , m_filter(new QLineEdit)
    , m_table(new QTableView)
    , m_poll(new QTimer(this))
{
    setWindowTitle(u"候选名单 - %1"_s.arg(Platform::applicationTitle()));
    setObjectName(u"shortlist"_s);

    m_nothingYet->setAlignment(Qt::AlignCenter);
    m_nothingYet->setWordWrap(true);
    m_filter->setPlaceholderText(u"按名称、拼音或备注筛选"_s);
    m_filter->setAccessibleName(u"筛选"_s);
    m_filter->setClearButtonEnabled(true);

    m_table->setModel(m_shown);
    m_table->setAccessibleName(u"候选名单"_s);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::SelectedClicked);
    TableRows::setUp(m_table);
    QHeaderView *header = m_table->horizontalHeader();
    // The header belongs to the proxy, yet the model's column number fits, as sourceRows() and the
    // sorting work on rows alone.
    header->resizeSection(ShortlistModel::MarkedAt, dateColumnWidth);
    connect(header, &QHeaderView::sectionClicked, this, &ShortlistWindow::sortBy);
    connect(m_filter, &QLineEdit::textChanged, m_shown, &NameFilterModel::setFilterText);

    // The keys work in the table and appear in its context menu; in the
    // filter field and a note being edited the field's own keys come first.
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Qt::WidgetShortcut lets a key act only while the table itself has the focus. With a wider
    // context Ctrl+C or Delete would compete with the same keys in the filter field.
    const auto addAction = [this](const QString &text, const QKeySequence &keys, auto slot) {
        auto *action = new QAction(text, m_table);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, slot);
        m_table->addAction(action);
    };
    addAction(u"复制"_s, QKeySequence::Copy, &ShortlistWindow::copyRows);
    addAction(u"移出候选"_s, QKeySequence::Delete, &ShortlistWindow::removeSelected);
    addAction(u"撤销移出"_s, QKeySequence::Undo, &ShortlistWindow::undoRemove);
    addAction(u"导出…"_s, QKeySequence(), &ShortlistWindow::exportRows);

    auto *exportButton = new QPushButton(u"导出…"_s);
    connect(exportButton, &QPushButton::clicked, this, &ShortlistWindow::exportRows);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exportButton);

    auto *tablePage = new QWidget(m_pages);
    auto *tableLayout = new QVBoxLayout(tablePage);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    // m_filter and m_table were made without a parent. The layout gives them tablePage as theirs,
    // which then deletes them.
    tableLayout->addWidget(m_filter);
    tableLayout->addWidget(m_table);
    tableLayout->addLayout(buttons);
    // The order counts: reload() picks page 0 for the hint and page 1 for the table.
    m_pages->addWidget(m_nothingYet);
    m_pages->addWidget(tablePage);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    resize(960, 420);
    m_table->setFocus();

    // A hidden window skips the work, and the Show event catches up with whatever changed
    // meanwhile.
    connect(m_store, &NameStore::changed, this, [this] {
        if (isVisible())
            reload();
    });
    m_poll->setInterval(pollMilliseconds);
    connect(m_poll, &QTimer::timeout, m_store, &NameStore::refresh);
}

ShortlistWindow::~ShortlistWindow() = default;

void ShortlistWindow::reload()
{
    m_marks->reload();
    // Counts all marks rather than the rows shown, so a filter that matches nothing leaves the
    // table page, and with it the filter field, in place.
    m_pages->setCurrentIndex(m_marks->rowCount() > 0 ? 1 : 0);
}

bool ShortlistWindow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        reload();
        m_poll->start();
        break;
    case QEvent::Hide:
        m_poll->stop();
        break;
    case QEvent::WindowActivate:
        // Asks at once when the user comes back to the window, without waiting up to 2 seconds for
        // the timer.
        m_store->refresh();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void ShortlistWindow::sortBy(int column)
{
    TableRows::sortByNextOrder(m_table->horizontalHeader(), m_shown, column);
}

// Turns rows as the table shows them into rows of m_marks. If sorting puts the model's row 4 on
// top, the view's row 0 becomes 4. The given order is kept, so copied and exported rows come out
// in it.
QList<int> ShortlistWindow::sourceRows(const QList<int> &rows) const
{
    QList<int> source;
    for (const int row : rows)
        source.append(m_shown->mapToSource(m_shown->index(row, 0)).row());
    return source;
}

TableRows::Cells ShortlistWindow::chosenCells() const
{
    return m_marks->cells(sourceRows(TableRows::chosen(m_table)));
}

void ShortlistWindow::copyRows() const
{
    // With no marks at all the clipboard keeps what it holds, where a bare header line would
    // otherwise replace it.
    if (m_marks->rowCount() > 0)
        QGuiApplication::clipboard()->setText(TableRows::asTabText(chosenCells()));
}

void ShortlistWindow::exportRows()
{
    TableExport::exportTable(this, chosenCells(), u"候选名单.csv"_s);
}

void ShortlistWindow::removeSelected()
{
    // The names are gathered before the store is touched. Its change signal can reset the rows,
    // after which the selected indexes would no longer be valid.
    QStringList names;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        names.append(m_marks->mark(m_shown->mapToSource(index).row()).name);
    if (names.isEmpty())
        return;
    const QList<StoredMark> removed = m_store->remove(names);
    // One removal is one undo step, however many names it took. After removing three names and
    // then one, the first undo restores the one and the second the three.
    if (!removed.isEmpty())
        m_removed.append(removed);
}

void ShortlistWindow::undoRemove()
{
    if (m_removed.isEmpty())
        return;
    // The step is dropped only once the store has restored it, so a failed undo can be tried
    // again.
    if (m_store->restore(m_removed.back()))
        m_removed.removeLast();
}

void ShortlistWindow::keyPressEvent(QKeyEvent *event)
{
    // Arrives here only when the focused child has not used the key itself. Esc with a modifier
    // goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
