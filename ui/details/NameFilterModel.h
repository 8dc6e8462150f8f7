#pragma once

#include "NameTableModel.h"

#include <QSortFilterProxyModel>

// The rows of a NameTableModel that match the filter, sorted by a column or
// in the memo's order. Qt's proxy sorts stably, so rows that compare equal
// keep the memo's order. Over a model of its own whose rows are the names'
// rows and whose first columns are theirs (the shortlist), its further
// columns filter by their text and sort as Qt's proxy does.
class NameFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit NameFilterModel(NameTableModel *names, QObject *parent = nullptr);
    NameFilterModel(NameTableModel *names, QAbstractItemModel *rows, QObject *parent = nullptr);

    void setFilterText(const QString &text);
    // 平仄 as typed: 仄平 keeps the names that read oblique, then level.
    void setTonePattern(const QString &tones);
    // Total strokes from fewest to most; 0 leaves that end open.
    void setStrokeRange(int fewest, int most);
    void setHideWarnings(bool hide);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    void apply(const NameTableModel::Filter &filter);

    NameTableModel *m_names;
    NameTableModel::Filter m_filter;
};
