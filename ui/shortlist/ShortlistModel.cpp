/*
 * Serves the rows of the marks table by joining two sources. A nested names model answers for the
 * leading columns, and the stored marks answer for the date and the note. reload() fills both from
 * the same list, so that a row number means the same name in each, and every lookup here relies on
 * that. Note edits go the other way, from setData() to the store.
 */
#include "ShortlistModel.h"

using namespace Qt::StringLiterals;

ShortlistModel::ShortlistModel(NameStore *store, QObject *parent)
    : QAbstractTableModel(parent)
    , m_store(store)
    , m_names(new NameTableModel(this))
{
}

void ShortlistModel::reload()
{
    // A reset makes views drop their selection and any open editor, so an unchanged list leaves
    // the rows alone. That matters because the window reloads on each change signal of the store.
    QList<StoredMark> marks = m_store->marks();
    if (marks == m_marks && m_names->hasNames())
        return;
    beginResetModel();
    m_marks = std::move(marks);
    QList<NameTableModel::EntryPair> pairs;
    pairs.reserve(m_marks.size());
    for (const StoredMark &mark : std::as_const(m_marks))
        pairs.append({mark.first, mark.second});
    // Filled inside the reset, in the order of m_marks, so no view reads the two lists out of
    // step.
    m_names->setNames(pairs);
    endResetModel();
}

QString ShortlistModel::dateText(const QDateTime &markedAt)
{
    return markedAt.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s);
}

// The rows are this model's own, not those of a sorted or filtered view, and must be in range.
TableRows::Cells ShortlistModel::cells(const QList<int> &rows) const
{
    TableRows::Cells cells;
    for (int column = 0; column < ColumnCount; ++column)
        cells.header.append(headerData(column, Qt::Horizontal).toString());
    for (const int row : rows) {
        QStringList fields;
        for (int column = 0; column < NameTableModel::ColumnCount; ++column)
            fields.append(m_names->text(row, column));
        fields.append(dateText(m_marks.at(row).markedAt));
        fields.append(m_marks.at(row).note);
        cells.rows.append(fields);
    }
    return cells;
}

int ShortlistModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_marks.size());
}

int ShortlistModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ShortlistModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The index has to be made anew by m_names, since a model accepts only its own indexes. The
    // column number carries over unchanged.
    if (index.column() < NameTableModel::ColumnCount)
        return m_names->data(m_names->index(index.row(), index.column()), role);
    const StoredMark &mark = m_marks.at(index.row());
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole)
        return {};
    return index.column() == MarkedAt ? dateText(mark.markedAt) : mark.note;
}

QVariant ShortlistModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == MarkedAt)
            return u"加入日期"_s;
        if (section == Note)
            return u"备注"_s;
    }
    return m_names->headerData(section, orientation, role);
}

Qt::ItemFlags ShortlistModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return index.column() == Note ? flags | Qt::ItemIsEditable : flags;
}

bool ShortlistModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() != Note || index.row() >= rowCount())
        return false;
    const QString note = value.toString();
    StoredMark &mark = m_marks[index.row()];
    // An editor closed without a change counts as success, with nothing written to the store.
    if (note == mark.note)
        return true;
    const QString old = mark.note;
    // Set first, so that the store's change signal finds the rows as they are.
    mark.note = note;
    if (!m_store->setNote(mark.name, note)) {
        // The store refused the note, so the row goes back to the text it had, and no dataChanged
        // is sent.
        mark.note = old;
        return false;
    }
    emit dataChanged(index, index);
    return true;
}
