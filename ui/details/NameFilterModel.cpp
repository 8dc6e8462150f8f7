#include "NameFilterModel.h"

NameFilterModel::NameFilterModel(NameTableModel *names, QObject *parent)
    : NameFilterModel(names, names, parent)
{
}

NameFilterModel::NameFilterModel(NameTableModel *names, QAbstractItemModel *rows, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_names(names)
{
    setSourceModel(rows);
}

void NameFilterModel::setFilterText(const QString &text)
{
    if (text == m_filter.text)
        return;
    m_filter = NameTableModel::filterFor(text);
    invalidateRowsFilter();
}

bool NameFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (m_names->matches(sourceRow, m_filter))
        return true;
    const QAbstractItemModel *rows = sourceModel();
    for (int column = NameTableModel::ColumnCount; column < rows->columnCount(); ++column) {
        if (rows->index(sourceRow, column).data().toString().contains(m_filter.text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool NameFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (left.column() >= NameTableModel::ColumnCount)
        return QSortFilterProxyModel::lessThan(left, right);
    return m_names->compare(left.row(), right.row(), left.column()) < 0;
}
