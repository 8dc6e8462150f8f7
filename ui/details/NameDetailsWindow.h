#pragma once

#include "CombineNames.h"
#include "TableRows.h"

#include <QDialog>

class NameFilterModel;
class NameTableModel;
class QCheckBox;
class QLabel;
class QSpinBox;
class QLineEdit;
class QStackedWidget;
class QTableView;

// 名称详情: the names of the last start naming in a table, with their
// pinyin, tones, strokes, traditional forms and checks, after a surname
// when one is given, filtered by name or pinyin, 平仄, strokes and warnings.
// A window of its own, owned by the main window; Esc closes it. A dialog, so
// that a screen reader announces it as one; it never blocks the main window.
class NameDetailsWindow : public QDialog
{
    Q_OBJECT

public:
    explicit NameDetailsWindow(QWidget *owner);
    ~NameDetailsWindow() override;

    void setEntries(const NameEntries &entries);

    QTableView *table() const { return m_table; }
    QLineEdit *filterField() const { return m_filter; }
    QLineEdit *surnameField() const { return m_surname; }
    QLineEdit *toneField() const { return m_tones; }
    QSpinBox *fewestStrokesField() const { return m_fewestStrokes; }
    QSpinBox *mostStrokesField() const { return m_mostStrokes; }
    QCheckBox *hideWarningsBox() const { return m_hideWarnings; }

    // The selected rows, or every row shown when none is, in the order
    // shown, whole, and as tab-separated text with a header line.
    TableRows::Cells chosenCells() const;
    QString rowsAsText() const;
    NameTableModel *names() const { return m_names; }
    void copyRows() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void sortBy(int column);
    int widthForColumns() const;

    NameTableModel *m_names;
    NameFilterModel *m_shown;
    QStackedWidget *m_pages;
    QLabel *m_nothingYet;
    QLineEdit *m_surname;
    QLineEdit *m_filter;
    QLineEdit *m_tones;
    QSpinBox *m_fewestStrokes;
    QSpinBox *m_mostStrokes;
    QCheckBox *m_hideWarnings;
    QTableView *m_table;
    bool m_sized = false;
};
