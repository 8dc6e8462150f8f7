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
class NameDetailsWindow;
class QAction;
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

    std::unique_ptr<Ui::TForm1> ui;
    std::array<TcxTextEdit *, 9> m_boxes{};
    UrlOpener m_openUrl;
    QAction *m_detailsAction = nullptr;
    QPointer<NameDetailsWindow> m_details; // made when first opened
    MemoNameToolTip *m_toolTip = nullptr;
    std::optional<NameEntries> m_lastNaming;
};

// The one main window of the running program.
extern TForm1 *Form1;
