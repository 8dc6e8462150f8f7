#pragma once

#include "CombineNames.h"

#include <QDialog>

class NameFilterModel;
class NameTableModel;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableView;

// 名称详情: the names of the last start naming in a table, with their
// pinyin, tones, strokes and traditional forms. A window of its own, owned
// by the main window; Esc closes it. A dialog, so that a screen reader
// announces it as one; it never blocks the main window.
class NameDetailsWindow : public QDialog
{
    Q_OBJECT

public:
    explicit NameDetailsWindow(QWidget *owner);
    ~NameDetailsWindow() override;

    void setEntries(const NameEntries &entries);

    QTableView *table() const { return m_table; }
    QLineEdit *filterField() const { return m_filter; }

    // The selected rows, or every row shown when none is, as tab-separated
    // text with a header line, in the order shown.
    QString rowsAsText() const;
    void copyRows() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void sortBy(int column);

    NameTableModel *m_names;
    NameFilterModel *m_shown;
    QStackedWidget *m_pages;
    QLabel *m_nothingYet;
    QLineEdit *m_filter;
    QTableView *m_table;
};
