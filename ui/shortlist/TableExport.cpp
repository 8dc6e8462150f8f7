/*
 * Turns a table's cells into CSV or tab-separated bytes and saves them under a name the user
 * picks. exportTable() runs the whole path: it asks the replaceable chooser for a name, settles
 * the format, and has write() encode and save, with a message box if that fails. The quoting is
 * done field by field, below encode().
 */
#include "TableExport.h"

#include "platform/ApplicationTitle.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// Qt finds a filter's patterns only between ASCII parentheses.
const QString csvFilter = u"CSV，UTF-8 (*.csv)"_s;
const QString tabsFilter = u"制表符分隔的文本 (*.tsv *.txt)"_s;

QString chooseWithDialog(QWidget *parent, const QString &offered, const QString &filters, QString *selectedFilter)
{
    return QFileDialog::getSaveFileName(parent, u"导出"_s, offered, filters, selectedFilter);
}

// Returns a reference to the one chooser kept for the program, so that setFileChooser() can assign
// through it. It starts out as the real dialog.
TableExport::FileChooser &fileChooser()
{
    static TableExport::FileChooser chooser = chooseWithDialog;
    return chooser;
}

// For example, a"b becomes "a""b". A comma needs quotes in CSV but stays bare in tab-separated
// text, because only the separator in use counts.
QString field(const QString &text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(u"\""_s, u"\"\""_s) + u'"';
}

QString line(const QStringList &fields, QChar separator)
{
    QStringList quoted;
    for (const QString &text : fields)
        quoted.append(field(text, separator));
    return quoted.join(separator) + u"\r\n"_s;
}

} // namespace

QByteArray TableExport::encode(const TableRows::Cells &cells, Format format)
{
    const QChar separator = format == Format::Csv ? u',' : u'\t';
    QString text = line(cells.header, separator);
    for (const QStringList &row : cells.rows)
        text += line(row, separator);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool TableExport::write(const QString &path, const TableRows::Cells &cells, Format format, QString *error)
{
    QSaveFile file(path);
    const QByteArray bytes = encode(cells, format);
    // The checks run in this order and stop at the first failure. QSaveFile writes to a temporary
    // file and replaces the target only in commit(), so a short write leaves the old contents.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

void TableExport::exportTable(QWidget *parent, const TableRows::Cells &cells, const QString &fileName)
{
    // Starts as CSV, so a chooser that does not set the type leaves that choice.
    QString selected = csvFilter;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = fileChooser()(parent, folder + u'/' + fileName, csvFilter + u";;"_s + tabsFilter, &selected);
    if (path.isEmpty())
        return;
    // Either sign is enough for tabs: list.txt is written with tabs even under the CSV type, and
    // so is list.csv under the tab type.
    const bool tabs = selected == tabsFilter || path.endsWith(u".tsv"_s, Qt::CaseInsensitive)
                      || path.endsWith(u".txt"_s, Qt::CaseInsensitive);
    QString error;
    if (write(path, cells, tabs ? Format::Tabs : Format::Csv, &error))
        return;
    // Both texts go into a single arg() call, which fills the places in one pass. With two calls,
    // a %2 within the path would be taken for the place of the error.
    QMessageBox message(QMessageBox::Warning, Platform::applicationTitle(),
                        u"无法写入 %1：%2"_s.arg(QDir::toNativeSeparators(path), error), QMessageBox::Ok, parent);
    message.exec();
}

void TableExport::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}
