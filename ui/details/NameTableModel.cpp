#include "NameTableModel.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr size_t entryCount = std::tuple_size_v<NameEntries>;

int compareViews(std::array<QStringView, 3> left, std::array<QStringView, 3> right)
{
    size_t l = 0;
    size_t r = 0;
    qsizetype lAt = 0;
    qsizetype rAt = 0;
    for (;;) {
        while (l < left.size() && lAt == left[l].size()) {
            ++l;
            lAt = 0;
        }
        while (r < right.size() && rAt == right[r].size()) {
            ++r;
            rAt = 0;
        }
        if (l == left.size() || r == right.size())
            return int(r == right.size()) - int(l == left.size());
        const qsizetype n = std::min(left[l].size() - lAt, right[r].size() - rAt);
        if (const int c = left[l].mid(lAt, n).compare(right[r].mid(rAt, n)); c != 0)
            return c;
        lAt += n;
        rAt += n;
    }
}

} // namespace

NameTableModel::NameTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void NameTableModel::setEntries(const NameEntries &entries)
{
    beginResetModel();
    m_entries = entries;
    m_hasEntries = true;
    m_readings = {};
    endResetModel();
}

int NameTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_hasEntries ? 0 : int(entryCount * entryCount);
}

int NameTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const NameReading &NameTableModel::reading(size_t entry) const
{
    if (!m_readings[entry])
        m_readings[entry] = readName(m_entries[entry]);
    return *m_readings[entry];
}

NameTableModel::Pieces NameTableModel::pieces(int row, int column) const
{
    const size_t i = size_t(row) / entryCount;
    const size_t j = size_t(row) % entryCount;
    if (column == Name)
        return {m_entries[i], {}, m_entries[j], {}};
    const NameReading &a = reading(i);
    const NameReading &b = reading(j);
    const auto joined = [](const QString &x, QStringView separator, const QString &y) {
        return Pieces{x, x.isEmpty() || y.isEmpty() ? QStringView() : separator, y, {}};
    };
    switch (column) {
    case Pinyin:
        return joined(a.pinyin, u" ", b.pinyin);
    case Tones:
        return {a.tones, {}, b.tones, {}};
    case Strokes:
        return joined(a.strokes, u" + ", b.strokes);
    case StrokeSum:
        if (a.strokes.isEmpty() && b.strokes.isEmpty())
            return {};
        return {{}, {}, {}, QString::number(a.strokeSum + b.strokeSum)};
    case Traditional:
        if (!a.traditionalDiffers && !b.traditionalDiffers)
            return {};
        return {a.traditional, {}, b.traditional, {}};
    default:
        return {};
    }
}

QString NameTableModel::text(int row, int column) const
{
    const Pieces p = pieces(row, column);
    QString whole;
    whole.reserve(p.first.size() + p.separator.size() + p.second.size() + p.tail.size());
    whole.append(p.first).append(p.separator).append(p.second).append(p.tail);
    return whole;
}

QVariant NameTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    if (role == Qt::TextAlignmentRole && index.column() == StrokeSum)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    // A cell shows no more than fits in it several times over: a name can be
    // 65,534 characters long, and laying that out for every cell painted
    // would take the view hundreds of milliseconds.
    const Pieces p = pieces(index.row(), index.column());
    QString shown;
    qsizetype room = shownCharacters;
    for (const QStringView part : {p.first, p.separator, p.second, QStringView(p.tail)}) {
        shown += part.left(room);
        room -= std::min(room, part.size());
    }
    if (p.first.size() + p.separator.size() + p.second.size() + p.tail.size() > shownCharacters) {
        // Not within a surrogate pair.
        if (shown.back().isHighSurrogate())
            shown.chop(1);
        shown += u'…';
    }
    return shown;
}

QVariant NameTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // In the order of Column.
    static constexpr std::array<QStringView, ColumnCount> titles = {u"名称", u"拼音", u"平仄", u"笔画", u"总笔画", u"繁体"};
    if (section < 0 || section >= ColumnCount)
        return {};
    return titles[size_t(section)].toString();
}

NameTableModel::Pieces NameTableModel::sortPieces(int row, int column) const
{
    if (column != Pinyin)
        return pieces(row, column);
    const NameReading &a = reading(size_t(row) / entryCount);
    const NameReading &b = reading(size_t(row) % entryCount);
    return {a.sortPinyin, a.sortPinyin.isEmpty() || b.sortPinyin.isEmpty() ? QStringView() : u" ",
            b.sortPinyin, {}};
}

int NameTableModel::compare(int left, int right, int column) const
{
    if (column == StrokeSum || column == Strokes) {
        const auto sum = [this](int row) {
            return reading(size_t(row) / entryCount).strokeSum + reading(size_t(row) % entryCount).strokeSum;
        };
        return sum(left) - sum(right);
    }
    const Pieces l = sortPieces(left, column);
    const Pieces r = sortPieces(right, column);
    return compareViews({l.first, l.separator, l.second}, {r.first, r.separator, r.second});
}

bool NameTableModel::contains(QStringView a, QStringView b, const QString &needle, Qt::CaseSensitivity cs)
{
    if (a.contains(needle, cs) || b.contains(needle, cs))
        return true;
    // Across the join: the end of the first part and the start of the second.
    const qsizetype reach = needle.size() - 1;
    const QString across = a.right(reach).toString().append(b.left(reach));
    return across.contains(needle, cs);
}

NameTableModel::Filter NameTableModel::filterFor(const QString &typed)
{
    Filter filter{typed, hasToneMarks(typed), {}};
    filter.key = pinyinFilterKey(typed, filter.marked);
    return filter;
}

bool NameTableModel::matches(int row, const Filter &filter) const
{
    if (filter.text.isEmpty())
        return true;
    const size_t i = size_t(row) / entryCount;
    const size_t j = size_t(row) % entryCount;
    if (contains(m_entries[i], m_entries[j], filter.text, Qt::CaseInsensitive))
        return true;
    if (filter.key.isEmpty())
        return false;
    const NameReading &a = reading(i);
    const NameReading &b = reading(j);
    return filter.marked ? contains(a.markedPinyin, b.markedPinyin, filter.key, Qt::CaseSensitive)
                         : contains(a.plainPinyin, b.plainPinyin, filter.key, Qt::CaseSensitive);
}
