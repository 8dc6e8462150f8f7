/*
 * Filters and sorts by passing source row numbers to the table model's matches() and compare(), so
 * the proxy compares no cell text itself.
 */
#include "NameFilterModel.h"

NameFilterModel::NameFilterModel(NameTableModel *names, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_names(names)
{
    setSourceModel(names);
}

void NameFilterModel::setFilterText(const QString &text)
{
    // An unchanged text keeps the rows as they are, without another pass over them.
    if (text == m_filter.text)
        return;
    m_filter = NameTableModel::filterFor(text);
    invalidateRowsFilter();
}

bool NameFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return m_names->matches(sourceRow, m_filter);
}

bool NameFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return m_names->compare(left.row(), right.row(), left.column()) < 0;
}
