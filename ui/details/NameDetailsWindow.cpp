#include "NameDetailsWindow.h"

#include "NameFilterModel.h"
#include "NameTableModel.h"
#include "ReadableColours.h"
#include "platform/ApplicationTitle.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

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
    NameDetailsWindow *m_window;
};

// A spreadsheet reads a field in double quotes as one cell, tabs and line
// breaks included.
QString spreadsheetField(const QString &text)
{
    if (!text.contains(u'\t') && !text.contains(u'\n') && !text.contains(u'\r') && !text.startsWith(u'"'))
        return text;
    return u'"' + QString(text).replace(u"\""_s, u"\"\""_s) + u'"';
}

constexpr int nameColumnWidth = 120;
constexpr int pinyinColumnWidth = 150;
constexpr int narrowColumnWidth = 70;
constexpr int rowPadding = 8;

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
    , m_filter(new QLineEdit)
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

    m_table->setModel(m_shown);
    m_table->setAccessibleName(u"名称详情"_s);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + rowPadding);
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setStretchLastSection(true);
    header->resizeSection(NameTableModel::Name, nameColumnWidth);
    header->resizeSection(NameTableModel::Pinyin, pinyinColumnWidth);
    for (const int column : {NameTableModel::Tones, NameTableModel::StrokeSum})
        header->resizeSection(column, narrowColumnWidth);
    header->resizeSection(NameTableModel::Strokes, pinyinColumnWidth);
    // The last column fills the room left, and never gets narrower than it
    // was before: Qt's default width would not fit under Windows.
    header->resizeSection(header->count() - 1, narrowColumnWidth);
    connect(header, &QHeaderView::sectionClicked, this, &NameDetailsWindow::sortBy);
    connect(m_filter, &QLineEdit::textChanged, m_shown, &NameFilterModel::setFilterText);

    auto *tablePage = new QWidget(m_pages);
    auto *tableLayout = new QVBoxLayout(tablePage);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(m_filter);
    tableLayout->addWidget(m_table);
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
    m_pages->setCurrentIndex(1);
}

// Each click on a column's header sorts by it, up, then down, then back to
// the memo's order.
void NameDetailsWindow::sortBy(int column)
{
    QHeaderView *header = m_table->horizontalHeader();
    const bool wasSorted = m_shown->sortColumn() == column;
    if (!wasSorted) {
        m_shown->sort(column, Qt::AscendingOrder);
    } else if (m_shown->sortOrder() == Qt::AscendingOrder) {
        m_shown->sort(column, Qt::DescendingOrder);
    } else {
        m_shown->sort(-1);
        header->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    header->setSortIndicator(column, m_shown->sortOrder());
}

QString NameDetailsWindow::rowsAsText() const
{
    std::set<int> selected;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        selected.insert(index.row());
    if (selected.empty()) {
        for (int row = 0; row < m_shown->rowCount(); ++row)
            selected.insert(row);
    }
    QStringList lines;
    QStringList fields;
    for (int column = 0; column < NameTableModel::ColumnCount; ++column)
        fields.append(m_names->headerData(column, Qt::Horizontal).toString());
    lines.append(fields.join(u'\t'));
    for (const int row : selected) {
        const int source = m_shown->mapToSource(m_shown->index(row, 0)).row();
        fields.clear();
        for (int column = 0; column < NameTableModel::ColumnCount; ++column)
            fields.append(spreadsheetField(m_names->text(source, column)));
        lines.append(fields.join(u'\t'));
    }
    return lines.join(u'\n') + u'\n';
}

void NameDetailsWindow::copyRows() const
{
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
