#include "NameDetailsWindow.h"

#include "NameFilterModel.h"
#include "NameTableModel.h"
#include "TableRows.h"
#include "ReadableColours.h"
#include "platform/ApplicationTitle.h"

#include "Homophones.h"

#include <algorithm>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A table whose Ctrl+C copies whole rows (Qt's views copy the current cell).
class RowTable : public QTableView
{
public:
    explicit RowTable(NameDetailsWindow *window)
        : QTableView(window)
        , m_window(window)
    {
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            m_window->copyRows();
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

private:
    // Kept apart from parent(), because the layout later makes the table a child of its page.
    NameDetailsWindow *m_window;
};

} // namespace

NameDetailsWindow::NameDetailsWindow(QWidget *owner)
    // A dialog's window type makes it owned on screen too: the window
    // manager keeps it above the main window, Windows gives it no task bar
    // button of its own.
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                         | Qt::WindowCloseButtonHint)
    , m_names(new NameTableModel(this))
    , m_shown(new NameFilterModel(m_names, this))
    , m_pages(new QStackedWidget(this))
    , m_nothingYet(new QLabel(u"还没有可显示的名称：请先按“开始起名”。"_s, m_pages))
    , m_surname(new QLineEdit)
    , m_filter(new QLineEdit)
    , m_tones(new QLineEdit)
    , m_fewestStrokes(new QSpinBox)
    , m_mostStrokes(new QSpinBox)
    , m_hideWarnings(new QCheckBox(u"隐藏有提醒的名称"_s))
    , m_table(new RowTable(this))
{
    setWindowTitle(Platform::applicationTitle());
    // The caption names the program, as its message boxes do; a screen
    // reader names the window by what it shows.
    setAccessibleName(u"名称详情"_s);
    setObjectName(u"nameDetails"_s);

    m_nothingYet->setAlignment(Qt::AlignCenter);
    m_nothingYet->setWordWrap(true);

    m_filter->setPlaceholderText(u"按名称或拼音筛选（如 xin）"_s);
    QPalette hint = m_filter->palette();
    hint.setColor(QPalette::PlaceholderText,
                  ReadableColours::over(hint.color(QPalette::PlaceholderText), hint.color(QPalette::Base)));
    m_filter->setPalette(hint);
    m_filter->setAccessibleName(u"筛选"_s);
    m_filter->setClearButtonEnabled(true);

    m_surname->setPlaceholderText(u"姓氏"_s);
    m_surname->setAccessibleName(u"姓氏"_s);
    m_surname->setMaxLength(2);
    m_tones->setPlaceholderText(u"平仄（如 仄平）"_s);
    m_tones->setAccessibleName(u"平仄"_s);
    for (QSpinBox *strokes : {m_fewestStrokes, m_mostStrokes}) {
        strokes->setRange(0, 999);
        strokes->setSpecialValueText(u"不限"_s);
    }
    m_fewestStrokes->setAccessibleName(u"最少笔画"_s);
    m_mostStrokes->setAccessibleName(u"最多笔画"_s);

    m_table->setModel(m_shown);
    m_table->setAccessibleName(u"名称详情"_s);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TableRows::setUp(m_table);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, &NameDetailsWindow::sortBy);
    connect(m_filter, &QLineEdit::textChanged, m_shown, &NameFilterModel::setFilterText);
    connect(m_surname, &QLineEdit::textChanged, m_names, &NameTableModel::setSurname);
    connect(m_tones, &QLineEdit::textChanged, m_shown, &NameFilterModel::setTonePattern);
    const auto strokeRange = [this] { m_shown->setStrokeRange(m_fewestStrokes->value(), m_mostStrokes->value()); };
    connect(m_fewestStrokes, &QSpinBox::valueChanged, this, strokeRange);
    connect(m_mostStrokes, &QSpinBox::valueChanged, this, strokeRange);
    connect(m_hideWarnings, &QCheckBox::toggled, m_shown, &NameFilterModel::setHideWarnings);

    auto *tablePage = new QWidget(m_pages);
    auto *tableLayout = new QVBoxLayout(tablePage);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    auto *fields = new QHBoxLayout;
    fields->addWidget(m_surname, 1);
    fields->addWidget(m_filter, 3);
    fields->addWidget(m_tones, 2);
    fields->addWidget(new QLabel(u"笔画"_s));
    fields->addWidget(m_fewestStrokes);
    fields->addWidget(new QLabel(u"至"_s));
    fields->addWidget(m_mostStrokes);
    fields->addWidget(m_hideWarnings);
    tableLayout->addLayout(fields);
    tableLayout->addWidget(m_table);
    if (!Homophones::available()) {
        auto *noWords = new QLabel(u"未找到常用词表（rime-data-terra-pinyin），谐音一栏空着。"_s, tablePage);
        noWords->setObjectName(u"noWordList"_s);
        tableLayout->addWidget(noWords);
    }
    // The surname first: it changes what every row reads.
    setTabOrder(m_surname, m_filter);
    setTabOrder(m_filter, m_tones);
    setTabOrder(m_tones, m_fewestStrokes);
    setTabOrder(m_fewestStrokes, m_mostStrokes);
    setTabOrder(m_mostStrokes, m_hideWarnings);
    setTabOrder(m_hideWarnings, m_table);
    setTabOrder(m_table, m_surname);
    m_pages->addWidget(m_nothingYet);
    m_pages->addWidget(tablePage);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    resize(720, 420);
    // Ctrl+C and the arrow keys work on the rows as soon as the window opens.
    m_table->setFocus();
}

NameDetailsWindow::~NameDetailsWindow() = default;

void NameDetailsWindow::setEntries(const NameEntries &entries)
{
    m_names->setEntries(entries);
    // Empty entries bring up the table page too, and nothing here goes back to the message.
    m_pages->setCurrentIndex(1);
}

void NameDetailsWindow::showEvent(QShowEvent *event)
{
    // Sized once, as it first shows names: later it keeps the size the user
    // gave it.
    if (!m_sized && m_names->hasNames()) {
        m_sized = true;
        resize(widthForColumns(), height());
    }
    QDialog::showEvent(event);
}

// As wide as its columns and row labels need, so that no scroll bar hides
// a column, where the screen leaves room for it.
int NameDetailsWindow::widthForColumns() const
{
    const QMargins margins = layout()->contentsMargins();
    const int wanted = m_table->horizontalHeader()->length() + m_table->verticalHeader()->sizeHint().width()
                       + 2 * m_table->frameWidth()
                       + m_table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_table)
                       + margins.left() + margins.right();
    const QWidget *owner = parentWidget();
    const QScreen *on = owner ? owner->screen() : screen();
    // The window manager's frame, as it draws the owner's.
    const int frame = owner ? owner->frameGeometry().width() - owner->width() : 0;
    return std::max(width(), std::min(wanted, on->availableGeometry().width() - frame));
}

void NameDetailsWindow::sortBy(int column)
{
    // Columns shown beside the names' own (the shortlist's ☆) do not sort.
    if (column < NameTableModel::ColumnCount)
        TableRows::sortByNextOrder(m_table->horizontalHeader(), m_shown, column);
}

TableRows::Cells NameDetailsWindow::chosenCells() const
{
    TableRows::Cells cells;
    for (int column = 0; column < NameTableModel::ColumnCount; ++column)
        cells.header.append(m_names->headerData(column, Qt::Horizontal).toString());
    for (const int row : TableRows::chosen(m_table)) {
        const int source = m_shown->mapToSource(m_shown->index(row, 0)).row();
        QStringList fields;
        for (int column = 0; column < NameTableModel::ColumnCount; ++column)
            fields.append(m_names->text(source, column));
        cells.rows.append(fields);
    }
    return cells;
}

QString NameDetailsWindow::rowsAsText() const
{
    return TableRows::asTabText(chosenCells());
}

void NameDetailsWindow::copyRows() const
{
    // Without names the clipboard keeps what it held.
    if (m_names->hasNames())
        QGuiApplication::clipboard()->setText(rowsAsText());
}

void NameDetailsWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
