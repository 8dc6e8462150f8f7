#pragma once

#include "NameStore.h"
#include "details/NameTableModel.h"
#include "details/TableRows.h"

#include <QAbstractTableModel>

// 候选名单's rows: each marked name with 名称详情's columns (read by a
// NameTableModel of the marked names), then the date marked and the note,
// which is edited in place and saved at once.
class ShortlistModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { MarkedAt = NameTableModel::ColumnCount, Note, ColumnCount };

    ShortlistModel(NameStore *store, QObject *parent = nullptr);

    // Reads the marks again; resets the rows only when they changed.
    void reload();
    NameTableModel *names() const { return m_names; }
    const StoredMark &mark(int row) const { return m_marks.at(row); }

    // The whole texts of rows, with the header.
    TableRows::Cells cells(const QList<int> &rows) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    static QString dateText(const QDateTime &markedAt);

private:
    NameStore *m_store;
    NameTableModel *m_names;
    QList<StoredMark> m_marks;
};
