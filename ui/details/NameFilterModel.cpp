/*
 * Narrows and orders the rows of a names model. Each setter builds a complete new filter from the
 * current one and hands it to apply(), which stores it and has Qt ask filterAcceptsRow() again.
 * Matching and comparing are left to the NameTableModel, called with source row numbers, so row n
 * of the source model must be row n of the names.
 */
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
    // filterFor() starts from a blank filter, so the settings that other fields made are carried
    // over by hand; a setting added to Filter needs a line here, or typing would reset it.
    NameTableModel::Filter filter = NameTableModel::filterFor(text);
    filter.tones = m_filter.tones;
    filter.fewestStrokes = m_filter.fewestStrokes;
    filter.mostStrokes = m_filter.mostStrokes;
    filter.hideWarnings = m_filter.hideWarnings;
    apply(filter);
}

void NameFilterModel::setTonePattern(const QString &tones)
{
    NameTableModel::Filter filter = m_filter;
    filter.tones = tones.simplified().remove(u' ');
    apply(filter);
}

void NameFilterModel::setStrokeRange(int fewest, int most)
{
    NameTableModel::Filter filter = m_filter;
    filter.fewestStrokes = fewest;
    filter.mostStrokes = most;
    apply(filter);
}

void NameFilterModel::setHideWarnings(bool hide)
{
    NameTableModel::Filter filter = m_filter;
    filter.hideWarnings = hide;
    apply(filter);
}

void NameFilterModel::apply(const NameTableModel::Filter &filter)
{
    if (filter == m_filter)
        return;
    // Stored before the invalidation, because filterAcceptsRow() reads m_filter.
    m_filter = filter;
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
