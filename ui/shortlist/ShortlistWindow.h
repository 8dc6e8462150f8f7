#pragma once

#include "NameStore.h"
#include "details/TableRows.h"

#include <QList>
#include <QWidget>

class NameFilterModel;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableView;
class QTimer;
class ShortlistModel;

// 候选名单: the marked names, with the date marked, a note each and
// 名称详情's columns. Sorts by a click on a header, filters by name, pinyin
// or note; Delete removes the selected names and Ctrl+Z puts them back;
// Ctrl+C copies rows as tab-separated text. A window of its own, owned by
// the main window; Esc closes it.
class ShortlistWindow : public QWidget
{
    Q_OBJECT

public:
    ShortlistWindow(NameStore *store, QWidget *owner);
    ~ShortlistWindow() override;

    QTableView *table() const { return m_table; }
    QLineEdit *filterField() const { return m_filter; }
    ShortlistModel *model() const { return m_marks; }

    // The selected rows, or every row shown when none is, whole.
    TableRows::Cells chosenCells() const;
    void copyRows() const;
    void exportRows();
    // Removes the selected names; undoRemove() puts the last ones removed back.
    void removeSelected();
    void undoRemove();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reload();
    void sortBy(int column);
    QList<int> sourceRows(const QList<int> &rows) const;

    NameStore *m_store;
    ShortlistModel *m_marks;
    NameFilterModel *m_shown;
    QStackedWidget *m_pages;
    QLabel *m_nothingYet;
    QLineEdit *m_filter;
    QTableView *m_table;
    QTimer *m_poll;
    QList<QList<StoredMark>> m_removed;
};
