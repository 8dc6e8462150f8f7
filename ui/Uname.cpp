/*
 * Turns the texts of nine boxes into combined names in a memo and opens the windows that work on
 * those names. Starting a naming reads the boxes, fills the memo, keeps a copy of the entries and
 * records them in the store. Marking a name and opening the details work from that copy, so
 * editing the boxes afterwards does not affect them. The store and the windows for details,
 * shortlist and history are made on first use, and all three windows are given the same store.
 */
#include "Uname.h"

#include "ui_Uname.h"

#include "CombineNames.h"
#include "details/MemoNameReading.h"
#include "details/MemoNameToolTip.h"
#include "details/NameDetailsWindow.h"
#include "NameStore.h"
#include "shortlist/HistoryWindow.h"
#include "shortlist/ShortlistWindow.h"
#include "shortlist/StarColumn.h"
#include "shortlist/TableExport.h"
#include "widgets/FontPixelSize.h"
#include "widgets/TopDock.h"
#include "platform/ApplicationTitle.h"
#include "platform/MessageBox.h"
#include "platform/OpenUrl.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
#include <QTableView>
#include <QToolTip>

using namespace Qt::StringLiterals;

TForm1 *Form1 = nullptr;

namespace {

// The icons are PNG files read by Qt's own reader: told nothing but a file
// name, Qt would first load every image-format plugin on the system to ask
// whether one of them reads it.
QIcon windowIconImages()
{
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        QImageReader reader(u":/icons/%1.png"_s.arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        // A size that cannot be read is left out; the icon then holds the remaining sizes, or is
        // null if none loads.
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// Showing a window that is already open does not bring it forward, hence the raise and the
// activation on every call.
void showOwned(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm1>())
    , m_openUrl(Platform::openUrl)
{
    ui->setupUi(this);
    applyTopDocking(this);
    setWindowIcon(windowIconImages());
    setWindowIconText(Platform::applicationTitle());

    // The order here is the order of the entries everywhere else: in the naming, in the store's
    // record and when a past naming is put back.
    m_boxes = {ui->cxTextEdit1, ui->cxTextEdit2, ui->cxTextEdit3, ui->cxTextEdit4, ui->cxTextEdit5,
               ui->cxTextEdit6, ui->cxTextEdit7, ui->cxTextEdit8, ui->cxTextEdit9};
    using MouseDown = void (TForm1::*)();
    // Runs parallel to m_boxes: a press on m_boxes[2] calls cxTextEdit3MouseDown, which clears
    // index 2. Both lists must change together.
    static constexpr std::array<MouseDown, 9> mouseDown = {
        &TForm1::cxTextEdit1MouseDown, &TForm1::cxTextEdit2MouseDown, &TForm1::cxTextEdit3MouseDown,
        &TForm1::cxTextEdit4MouseDown, &TForm1::cxTextEdit5MouseDown, &TForm1::cxTextEdit6MouseDown,
        &TForm1::cxTextEdit7MouseDown, &TForm1::cxTextEdit8MouseDown, &TForm1::cxTextEdit9MouseDown};
    for (size_t box = 0; box < m_boxes.size(); ++box)
        connect(m_boxes[box], &TcxTextEdit::mouseDown, this, mouseDown[box]);

    connect(ui->dxButton1, &TdxButton::clicked, this, &TForm1::dxButton1Click);
    connect(ui->dxButton2, &TdxButton::clicked, this, &TForm1::dxButton2Click);
    connect(ui->dxButton3, &TdxButton::clicked, this, &TForm1::dxButton3Click);

    // The memo lists its own actions after Qt's entries in its context menu,
    // 名称详情 last.
    m_markAction = new QAction(u"加入候选"_s, ui->na);
    connect(m_markAction, &QAction::triggered, this, &TForm1::markMemoNames);
    m_shortlistAction = new QAction(u"候选名单"_s, ui->na);
    connect(m_shortlistAction, &QAction::triggered, this, &TForm1::showShortlist);
    m_historyAction = new QAction(u"历史"_s, ui->na);
    connect(m_historyAction, &QAction::triggered, this, &TForm1::showHistory);
    ui->na->addActions({m_markAction, m_shortlistAction, m_historyAction});
    m_detailsAction = new QAction(u"名称详情"_s, ui->na);
    // Alt+Enter opens an item's properties on Windows and on KDE, and takes
    // nothing from the memo: every Ctrl+letter is a text key somewhere (on
    // X11 Ctrl+D deletes forwards). The keypad's Enter does the same.
    m_detailsAction->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
    // The shortcut works only while the memo itself has the focus, not its parent or its children.
    m_detailsAction->setShortcutContext(Qt::WidgetShortcut);
    connect(m_detailsAction, &QAction::triggered, this, &TForm1::showNameDetails);
    ui->na->addAction(m_detailsAction);
    m_toolTip = new MemoNameToolTip(ui->na);

    // Another copy of the program may have marked names meanwhile.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Tests m_store instead of calling store(), so that merely activating the program does not
        // create the store.
        if (state == Qt::ApplicationActive && m_store)
            m_store->refresh();
    });
    new MemoNameReading(ui->na);
}

// Defined here, where Ui::TForm1 is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
TForm1::~TForm1() = default;

int TForm1::fontPixelSize() const
{
    // The leading :: is needed: without it the name would find this member, which takes no
    // argument, instead of the free function.
    return ::fontPixelSize(this);
}

void TForm1::setFontPixelSize(int pixelSize)
{
    ::setFontPixelSize(this, pixelSize);
}

QUrl TForm1::homePage()
{
    return QUrl(QStringLiteral(LUMIVEX_HOME_PAGE), QUrl::StrictMode);
}

void TForm1::setUrlOpener(UrlOpener opener)
{
    // The opener must hold a callable, since dxButton2Click calls it without a check. Its result
    // decides whether the user sees a message: true means the address was taken.
    m_openUrl = std::move(opener);
}

void TForm1::dxButton1Click()
{
    close();
}

void TForm1::dxButton2Click()
{
    if (m_openUrl(homePage()))
        return;
    Platform::showMessage(this, u"浏览器无法定位。"_s);
}

void TForm1::dxButton3Click()
{
    // Start naming first empties the memo, whatever it held (the usage text,
    // earlier names, the user's own typing), then makes it bold for good.
    ui->na->clear();
    QFont bold = ui->na->font();
    bold.setBold(true);
    ui->na->setFont(bold);

    NameEntries entries;
    for (size_t box = 0; box < m_boxes.size(); ++box)
        entries[box] = m_boxes[box]->text();
    // The whole text in one step: appending name by name would lay the one
    // long paragraph out again on every name.
    ui->na->setPlainText(CombineNames(entries));

    // Kept before anything else uses the names: a details window opened later starts from this
    // copy, while one already open is updated below.
    m_lastNaming = entries;
    m_toolTip->namesShown();
    if (m_details)
        m_details->setEntries(entries);
    // Recorded last, so the names are already on show if the store reports a problem.
    store()->addNaming(QStringList(entries.begin(), entries.end()), QDateTime::currentDateTime());
}

NameDetailsWindow *TForm1::nameDetails() const
{
    return m_details;
}

void TForm1::showNameDetails()
{
    // The QPointer is null before the first opening and again once the window has been destroyed,
    // so either case builds a new one with its actions.
    if (!m_details) {
        m_details = new NameDetailsWindow(this);
        if (m_lastNaming)
            m_details->setEntries(*m_lastNaming);
        StarColumn::attach(m_details, store());
        QTableView *table = m_details->table();
        table->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto *shortlist = new QAction(u"候选名单"_s, table);
        connect(shortlist, &QAction::triggered, this, &TForm1::showShortlist);
        auto *exportRows = new QAction(u"导出…"_s, table);
        // The window is also the connection's context, so the captured raw pointer is never used
        // after the window is gone.
        connect(exportRows, &QAction::triggered, m_details,
                [details = m_details.data()] { TableExport::exportTable(details, details->chosenCells(), u"名称详情.csv"_s); });
        table->addActions({shortlist, exportRows});
    }
    showOwned(m_details);
}

void TForm1::clearBox(size_t box)
{
    m_boxes[box]->clear();
}

NameStore *TForm1::store()
{
    // The form is the parent and deletes the store. The problem signal is connected before the
    // store is handed out, so every caller's failures reach the message box.
    if (!m_store) {
        m_store = new NameStore(NameStore::defaultPath(), this);
        connect(m_store, &NameStore::problem, this, &TForm1::showStoreProblem);
    }
    return m_store;
}

void TForm1::showStoreProblem(const QString &message)
{
    // Without a loop of its own: the mark or the naming that met the problem
    // goes on.
    auto *box = new QMessageBox(QMessageBox::Warning, Platform::applicationTitle(), message, QMessageBox::Ok, this);
    box->setObjectName(u"storeProblem"_s);
    // No pointer to the box is kept, so it has to delete itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

std::pair<QString, QString> TForm1::entriesOf(const QString &name) const
{
    if (m_lastNaming) {
        // Tries each entry as the beginning and looks for the remainder among all nine. With
        // entries a, ab and c, the name abc first tries a, finds no entry bc, goes on to ab and
        // returns ab and c. Where several splits fit, the earliest box wins. An empty entry
        // matches as a beginning too, leaving the whole name as the remainder.
        for (const QString &first : *m_lastNaming) {
            if (name.startsWith(first)) {
                const QStringView second = QStringView(name).sliced(first.size());
                for (const QString &entry : *m_lastNaming) {
                    if (entry == second)
                        return {first, entry};
                }
            }
        }
    }
    return {name, QString()};
}

void TForm1::markMemoNames()
{
    // A selection takes precedence over the menu's position. Where neither yields a name the list
    // stays empty, and the store is not even created.
    const QString text = ui->na->toPlainText();
    QList<std::pair<qsizetype, qsizetype>> names;
    if (ui->na->hasSelectedText())
        names = MemoNameToolTip::namesWithin(text, ui->na->selectionStart(), ui->na->selectionEnd());
    else if (const auto at = MemoNameToolTip::nameAt(ui->na, text, ui->na->contextMenuPoint()); at.first < at.second)
        names.append(at);
    QStringList marked;
    for (const auto &[start, end] : std::as_const(names)) {
        const QString name = text.sliced(start, end - start);
        const auto [first, second] = entriesOf(name);
        // Only names for which mark returns true count towards the message; if there are none, no
        // tip appears.
        if (store()->mark(name, first, second))
            marked.append(name);
    }
    if (marked.isEmpty())
        return;
    // A single name is quoted, cut to readCharacters; for three names only the number 3 is given.
    const QString said = marked.size() == 1 ? u"已加入候选：%1"_s.arg(marked.first().left(MemoNameToolTip::readCharacters))
                                            : u"已加入候选：%1 个名称"_s.arg(marked.size());
    QToolTip::showText(ui->na->mapToGlobal(ui->na->contextMenuPoint()), said, ui->na);
}

ShortlistWindow *TForm1::shortlist() const
{
    return m_shortlist;
}

HistoryWindow *TForm1::history() const
{
    return m_history;
}

void TForm1::showShortlist()
{
    if (!m_shortlist)
        m_shortlist = new ShortlistWindow(store(), this);
    showOwned(m_shortlist);
}

void TForm1::showHistory()
{
    if (!m_history) {
        m_history = new HistoryWindow(store(), this);
        connect(m_history, &HistoryWindow::chosen, this, &TForm1::restoreEntries);
    }
    showOwned(m_history);
}

void TForm1::restoreEntries(const QStringList &entries)
{
    // value() gives an empty string past the end of the list, so seven entries leave the last two
    // boxes empty, and entries beyond the ninth are ignored.
    for (size_t box = 0; box < m_boxes.size(); ++box)
        m_boxes[box]->setText(entries.value(qsizetype(box)));
}
