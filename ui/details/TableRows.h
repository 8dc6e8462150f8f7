#pragma once

#include <QList>
#include <QStringList>

class QHeaderView;
class QSortFilterProxyModel;
class QTableView;

// What the name tables (名称详情 and 候选名单) do alike with their rows.
namespace TableRows {

// A table's texts, whole: its header and the rows chosen.
struct Cells
{
    QStringList header;
    QList<QStringList> rows;
};

// Cells as tab-separated text with a header line, as the clipboard takes
// them. A spreadsheet reads a field in double quotes as one cell, tabs and
// line breaks included.
QString asTabText(const Cells &cells);

// The rows to copy or export, as rows of the view's model: the selected
// ones, or every row shown when none is, in the order shown.
QList<int> chosen(const QTableView *view);

// A view of name rows as both tables show them: whole rows selected, one
// line a row, a header that sorts, the names' own columns at their widths.
// The view sorts through sortByNextOrder, connected by its owner.
void setUp(QTableView *view);

// Each click on a column's header sorts by it, up, then down, then back to
// the source's order.
void sortByNextOrder(QHeaderView *header, QSortFilterProxyModel *proxy, int column);

} // namespace TableRows
