#include "Uname.h"

#include "ui_Uname.h"

#include "CombineNames.h"
#include "details/MemoNameReading.h"
#include "details/MemoNameToolTip.h"
#include "details/NameDetailsWindow.h"
#include "widgets/FontPixelSize.h"
#include "widgets/TopDock.h"
#include "platform/ApplicationTitle.h"
#include "platform/MessageBox.h"
#include "platform/OpenUrl.h"

#include <QAction>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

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
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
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

    m_boxes = {ui->cxTextEdit1, ui->cxTextEdit2, ui->cxTextEdit3, ui->cxTextEdit4, ui->cxTextEdit5,
               ui->cxTextEdit6, ui->cxTextEdit7, ui->cxTextEdit8, ui->cxTextEdit9};
    using MouseDown = void (TForm1::*)();
    static constexpr std::array<MouseDown, 9> mouseDown = {
        &TForm1::cxTextEdit1MouseDown, &TForm1::cxTextEdit2MouseDown, &TForm1::cxTextEdit3MouseDown,
        &TForm1::cxTextEdit4MouseDown, &TForm1::cxTextEdit5MouseDown, &TForm1::cxTextEdit6MouseDown,
        &TForm1::cxTextEdit7MouseDown, &TForm1::cxTextEdit8MouseDown, &TForm1::cxTextEdit9MouseDown};
    for (size_t box = 0; box < m_boxes.size(); ++box)
        connect(m_boxes[box], &TcxTextEdit::mouseDown, this, mouseDown[box]);

    connect(ui->dxButton1, &TdxButton::clicked, this, &TForm1::dxButton1Click);
    connect(ui->dxButton2, &TdxButton::clicked, this, &TForm1::dxButton2Click);
    connect(ui->dxButton3, &TdxButton::clicked, this, &TForm1::dxButton3Click);

    // The memo lists its own actions after Qt's entries in its context menu.
    m_detailsAction = new QAction(u"名称详情"_s, ui->na);
    // Alt+Enter opens an item's properties on Windows and on KDE, and takes
    // nothing from the memo: every Ctrl+letter is a text key somewhere (on
    // X11 Ctrl+D deletes forwards). The keypad's Enter does the same.
    m_detailsAction->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
    m_detailsAction->setShortcutContext(Qt::WidgetShortcut);
    connect(m_detailsAction, &QAction::triggered, this, &TForm1::showNameDetails);
    ui->na->addAction(m_detailsAction);
    new MemoNameToolTip(ui->na);
    new MemoNameReading(ui->na);
}

TForm1::~TForm1() = default;

int TForm1::fontPixelSize() const
{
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

    m_lastNaming = entries;
    if (m_details)
        m_details->setEntries(entries);
}

NameDetailsWindow *TForm1::nameDetails() const
{
    return m_details;
}

void TForm1::showNameDetails()
{
    if (!m_details) {
        m_details = new NameDetailsWindow(this);
        if (m_lastNaming)
            m_details->setEntries(*m_lastNaming);
    }
    m_details->show();
    m_details->raise();
    m_details->activateWindow();
}

void TForm1::clearBox(size_t box)
{
    m_boxes[box]->clear();
}
