/*
 * Adds one more column to a table model, holding a star that is read from the store each time it
 * is painted. The column exists only in this proxy, so the methods that would ask the source about
 * a cell answer for it themselves and leave the other columns to the base class. attach() puts the
 * proxy between a details table and its model and wires up clicks and the Space key. Both end in
 * toggle(), which changes only the store; the store's signal then repaints the stars.
 */
#include "StarColumn.h"

#include "NameStore.h"
#include "details/NameDetailsWindow.h"
#include "details/NameTableModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {
constexpr int starColumnWidth = 36;
}

StarColumn::StarColumn(QAbstractItemModel *rows, NameTableModel *names, NameStore *store, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_names(names)
    , m_store(store)
{
    setSourceModel(rows);
    // No star is cached here, so announcing the whole column is enough, whichever mark changed. An
    // empty table has no last row to name in the signal.
    connect(store, &NameStore::changed, this, [this] {
        if (rowCount() > 0)
            emit dataChanged(index(0, column()), index(rowCount() - 1, column()));
    });
}

StarColumn *StarColumn::attach(NameDetailsWindow *details, NameStore *store)
{
    QTableView *table = details->table();
    QHeaderView *header = table->horizontalHeader();
    // Giving the table another model makes the header lay out its sections anew, so the widths are
    // read before that and put back after.
    QList<int> widths;
    for (int section = 0; section < header->count(); ++section)
        widths.append(header->sectionSize(section));
    auto *star = new StarColumn(table->model(), details->names(), store, details);
    table->setModel(star);
    for (int section = 0; section < widths.size(); ++section)
        header->resizeSection(section, widths[section]);
    // The star's column is now the last one, and a stretched last section would ignore its fixed
    // width.
    header->setStretchLastSection(false);
    header->resizeSection(star->column(), starColumnWidth);
    QObject::connect(table, &QTableView::clicked, star, [star](const QModelIndex &index) {
        if (index.column() == star->column())
            star->toggle(index.row());
    });
    // The filter sees a key before the table does, which would otherwise treat Space as a
    // selection key.
    table->installEventFilter(star);
    return star;
}

int StarColumn::column() const
{
    // One past the source's last column: a source with columns 0 to 8 puts the star in column 9.
    return sourceModel()->columnCount();
}

int StarColumn::nameRow(int row) const
{
    // This proxy keeps the source's row numbers, but proxies below it may sort or filter. The loop
    // follows the cell down through each of them to the first model that is no proxy. If a filter
    // shows row 7 of the names as row 2, then 2 gives 7.
    QModelIndex at = sourceModel()->index(row, 0);
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(at.model()))
        at = proxy->mapToSource(at);
    return at.row();
}

QString StarColumn::name(int row) const
{
    const auto [first, second] = m_names->entries(nameRow(row));
    return first + second;
}

void StarColumn::toggle(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const auto [first, second] = m_names->entries(nameRow(row));
    const QString name = first + second;
    if (m_store->isMarked(name))
        m_store->unmark(name);
    else
        m_store->mark(name, first, second);
}

int StarColumn::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : sourceModel()->columnCount() + 1;
}

QModelIndex StarColumn::index(int row, int column, const QModelIndex &parent) const
{
    // The base class derives its indexes from the source's, which has no cell here, so the star's
    // index is made directly.
    if (!parent.isValid() && column == this->column() && row >= 0 && row < rowCount())
        return createIndex(row, column);
    return QIdentityProxyModel::index(row, column, parent);
}

QModelIndex StarColumn::sibling(int row, int column, const QModelIndex &index) const
{
    return this->index(row, column, index.parent());
}

QModelIndex StarColumn::mapToSource(const QModelIndex &index) const
{
    // An invalid index tells callers that nothing lies beneath the star. Code that maps cells to
    // the source must expect it.
    if (index.isValid() && index.column() == column())
        return {};
    return QIdentityProxyModel::mapToSource(index);
}

QVariant StarColumn::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() != column())
        return QIdentityProxyModel::data(index, role);
    switch (role) {
    case Qt::DisplayRole:
        return m_store->isMarked(name(index.row())) ? u"★"_s : u"☆"_s;
    case Qt::AccessibleTextRole:
        return m_store->isMarked(name(index.row())) ? u"已加入候选"_s : u"未加入候选"_s;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant StarColumn::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == column()) {
        if (role == Qt::DisplayRole)
            return u"☆"_s;
        if (role == Qt::ToolTipRole)
            return u"加入候选：点一下，或按空格键"_s;
        return {};
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

Qt::ItemFlags StarColumn::flags(const QModelIndex &index) const
{
    // There is no source cell to take flags from. Without these the star could be neither clicked
    // nor selected.
    if (index.isValid() && index.column() == column())
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return QIdentityProxyModel::flags(index);
}

bool StarColumn::eventFilter(QObject *watched, QEvent *event)
{
    auto *table = qobject_cast<QTableView *>(watched);
    if (!table || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier || !table->currentIndex().isValid())
        return false;
    toggle(table->currentIndex().row());
    // Consumes the key, so the table does not act on it as well.
    return true;
}
