#pragma once

#include "details/TableRows.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QWidget;

// 导出…: a table's rows written to a file the user chooses, as CSV or as
// tab-separated text.
namespace TableExport {

enum class Format { Csv, Tabs };

// The file's bytes: UTF-8 after a byte order mark (so that Excel reads the
// Chinese as UTF-8), CRLF line ends, and a field in double quotes when it
// holds the separator, a double quote or a line break, its quotes doubled
// (RFC 4180).
QByteArray encode(const TableRows::Cells &cells, Format format);

// Writes the whole file or, failing, leaves what stood there whole.
bool write(const QString &path, const TableRows::Cells &cells, Format format, QString *error);

// Asks where, through the platform's file dialog (which asks itself before
// it lets an existing file be chosen), offering fileName in the documents
// folder, then writes. Reports a failure.
void exportTable(QWidget *parent, const TableRows::Cells &cells, const QString &fileName);

// Asks for a file name to save under, returning an empty one when the user
// cancels; selectedFilter is the file type chosen. Tests replace it.
using FileChooser = std::function<QString(QWidget *parent, const QString &offered, const QString &filters,
                                          QString *selectedFilter)>;
void setFileChooser(FileChooser chooser);

} // namespace TableExport
