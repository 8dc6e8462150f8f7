#pragma once

#include "CombineNames.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class MemoNameToolTip;
class HistoryWindow;
class NameDetailsWindow;
class NameStore;
class QAction;
class ShortlistWindow;
class TcxTextEdit;

namespace Ui {
class TForm1;
}

// The main window: nine boxes, the start button, the memo with the names,
// and the banner, marquee and two buttons above them.
class TForm1 : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)

public:
    using UrlOpener = std::function<bool(const QUrl &)>;

    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    int fontPixelSize() const;
    void setFontPixelSize(int pixelSize);

    // The maker's home page, fixed when the program is built.
    static QUrl homePage();
    // Replaces the system's opener of web addresses (tests use this).
    void setUrlOpener(UrlOpener opener);

    // Close the window.
    void dxButton1Click();
    // Open the home page; report when no browser takes it.
    void dxButton2Click();
    // Start naming: the 81 names of the nine boxes, in bold, in the memo.
    void dxButton3Click();

    // 名称详情: the names of the last start naming in a table of their own.
    void showNameDetails();
    NameDetailsWindow *nameDetails() const;
    // The memo's context menu entry that opens it, with its shortcut.
    QAction *nameDetailsAction() const { return m_detailsAction; }

    // 加入候选: marks the name where the memo's context menu opened, or
    // every whole name in the memo's selection.
    void markMemoNames();
    // 候选名单 and 历史, each a window of its own made when first opened.
    void showShortlist();
    void showHistory();
    ShortlistWindow *shortlist() const;
    HistoryWindow *history() const;
    // Puts a past naming's entries back into the boxes.
    void restoreEntries(const QStringList &entries);
    QAction *markAction() const { return m_markAction; }
    QAction *shortlistAction() const { return m_shortlistAction; }
    QAction *historyAction() const { return m_historyAction; }
    // The shortlist and the history, made on first use; its file is opened
    // only when first asked a question.
    NameStore *store();

    // A mouse press on box k empties box k.
    void cxTextEdit1MouseDown() { clearBox(0); }
    void cxTextEdit2MouseDown() { clearBox(1); }
    void cxTextEdit3MouseDown() { clearBox(2); }
    void cxTextEdit4MouseDown() { clearBox(3); }
    void cxTextEdit5MouseDown() { clearBox(4); }
    void cxTextEdit6MouseDown() { clearBox(5); }
    void cxTextEdit7MouseDown() { clearBox(6); }
    void cxTextEdit8MouseDown() { clearBox(7); }
    void cxTextEdit9MouseDown() { clearBox(8); }

private:
    void clearBox(size_t box);
    // The two entries a name in the memo was made of: those of the last
    // start naming, or the whole name as the first where it is not one.
    std::pair<QString, QString> entriesOf(const QString &name) const;
    void showStoreProblem(const QString &message);

    std::unique_ptr<Ui::TForm1> ui;
    std::array<TcxTextEdit *, 9> m_boxes{};
    UrlOpener m_openUrl;
    QAction *m_detailsAction = nullptr;
    QAction *m_markAction = nullptr;
    QAction *m_shortlistAction = nullptr;
    QAction *m_historyAction = nullptr;
    QPointer<NameDetailsWindow> m_details; // made when first opened
    MemoNameToolTip *m_toolTip = nullptr;
    QPointer<ShortlistWindow> m_shortlist;
    QPointer<HistoryWindow> m_history;
    NameStore *m_store = nullptr;
    std::optional<NameEntries> m_lastNaming;
};

// The one main window of the running program.
extern TForm1 *Form1;
