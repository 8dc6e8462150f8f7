/*
 * Turns table rows into clipboard text and gives table views a common selection mode, column
 * widths and sort cycle. chosen works on a view and yields row numbers, while asTabText knows
 * nothing of views and formats the Cells its caller fills. setUp prepares the header but sorts
 * nothing; sortByNextOrder reads the current sort from the proxy, moves it one step on and makes
 * the header's arrow follow.
 */
#include "TableRows.h"

#include "NameTableModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <set>

using namespace Qt::StringLiterals;

namespace {

constexpr int nameColumnWidth = 120;
constexpr int pinyinColumnWidth = 150;
constexpr int narrowColumnWidth = 70;
constexpr int rowPadding = 8;

QString spreadsheetField(const QString &text)
{
    // A quote matters only at the start, where it would open a quoted field: a"b stays as it is,
    // while "a becomes """a", its own quote doubled inside the new pair.
    if (!text.contains(u'\t') && !text.contains(u'\n') && !text.contains(u'\r') && !text.startsWith(u'"'))
        return text;
    return u'"' + QString(text).replace(u"\""_s, u"\"\""_s) + u'"';
}

} // namespace

QString TableRows::asTabText(const Cells &cells)
{
    // The header's titles are joined unquoted, so they must hold no tab or line break. With no
    // rows the result is this line and its line break.
    QStringList lines{cells.header.join(u'\t')};
    for (const QStringList &row : cells.rows) {
        QStringList fields;
        for (const QString &cell : row)
            fields.append(spreadsheetField(cell));
        lines.append(fields.join(u'\t'));
    }
    return lines.join(u'\n') + u'\n';
}

QList<int> TableRows::chosen(const QTableView *view)
{
    // The selection lists rows in no promised order; the set puts them in ascending order.
    std::set<int> selected;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        selected.insert(index.row());
    if (selected.empty()) {
        for (int row = 0; row < view->model()->rowCount(); ++row)
            selected.insert(row);
    }
    return QList<int>(selected.begin(), selected.end());
}

// Set the view's model first: the header has no sections to resize before that, and the last
// column is found by their count.
void TableRows::setUp(QTableView *view)
{
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    view->setTabKeyNavigation(false);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + rowPadding);
    QHeaderView *header = view->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Section -1 stands for no column, so no arrow shows until the first sort.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setStretchLastSection(true);
    header->resizeSection(NameTableModel::Name, nameColumnWidth);
    header->resizeSection(NameTableModel::Pinyin, pinyinColumnWidth);
    for (const int column : {NameTableModel::Tones, NameTableModel::StrokeSum, NameTableModel::Level,
                             NameTableModel::Sounds})
        header->resizeSection(column, narrowColumnWidth);
    for (const int column : {NameTableModel::Strokes, NameTableModel::OtherReadings, NameTableModel::Homophones})
        header->resizeSection(column, pinyinColumnWidth);
    // The last column fills the room left, and never gets narrower than it
    // was before: Qt's default width would not fit under Windows.
    header->resizeSection(header->count() - 1, narrowColumnWidth);
}

void TableRows::sortByNextOrder(QHeaderView *header, QSortFilterProxyModel *proxy, int column)
{
    const bool wasSorted = proxy->sortColumn() == column;
    if (!wasSorted) {
        proxy->sort(column, Qt::AscendingOrder);
    } else if (proxy->sortOrder() == Qt::AscendingOrder) {
        proxy->sort(column, Qt::DescendingOrder);
    } else {
        // Column -1 brings back the source's order. The proxy then reports -1 as its sort column,
        // so the next click on this column starts at ascending again. Returning here keeps the
        // last line from putting the arrow back.
        proxy->sort(-1);
        header->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    // Qt's header moves its arrow by itself on a click; this sets it to what the proxy really did.
    header->setSortIndicator(column, proxy->sortOrder());
}
