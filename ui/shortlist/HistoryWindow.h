#pragma once

#include <QStringList>
#include <QWidget>

class NameStore;
class QLabel;
class QStackedWidget;
class QTreeWidget;

// 历史: every start naming, the newest first, with its time and its nine
// entries. Choosing one (a double click, Enter or the button) hands its
// entries back to be put into the boxes. A window of its own, owned by the
// main window; Esc closes it.
class HistoryWindow : public QWidget
{
    Q_OBJECT

public:
    HistoryWindow(NameStore *store, QWidget *owner);

    QTreeWidget *list() const { return m_list; }
    // Hands the current naming's entries to chosen().
    void chooseCurrent();

signals:
    void chosen(const QStringList &entries);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reload();

    NameStore *m_store;
    QStackedWidget *m_pages;
    QTreeWidget *m_list;
};
