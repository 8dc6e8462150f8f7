#pragma once

#include <QIdentityProxyModel>

class NameDetailsWindow;
class NameStore;
class NameTableModel;

// 名称详情's ☆ column, after the names' own: ★ for a name on the shortlist,
// ☆ for one that is not. A click on it, or Space on a row, marks the row's
// name or takes the mark away.
class StarColumn : public QIdentityProxyModel
{
    Q_OBJECT

public:
    StarColumn(QAbstractItemModel *rows, NameTableModel *names, NameStore *store, QObject *parent = nullptr);

    // Shows the column in a details window, its other columns as they were.
    static StarColumn *attach(NameDetailsWindow *details, NameStore *store);

    int column() const;
    void toggle(int row);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    QModelIndex mapToSource(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The row of names that a row of this model shows.
    int nameRow(int row) const;
    QString name(int row) const;

    NameTableModel *m_names;
    NameStore *m_store;
};
