/*
 * Serves names as table cells put together from two entries and a surname. setEntries() and
 * setNames() both end in reset(), which stores the entries, the rows as pairs of places among
 * them, and empty caches. A cell then goes through pieces(), which picks the readings and fills
 * the caches on demand; data() cuts the result for display, while text() and compare() use it
 * whole. The caches are filled from const methods and hold good until reset() or, for the checks,
 * setSurname() empties them.
 */
#include "NameTableModel.h"

#include "Homophones.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr size_t entryCount = std::tuple_size_v<NameEntries>;

// Compares two texts held in parts as if each were joined, without building the joined strings.
// Every step compares the longest stretch that lies within one part on both sides: "ab" + "c"
// against "a" + "bd" compares a with a, b with b, then c with d, and left comes first. The inner
// loops skip used up and empty parts. When one side runs out first it is the smaller, and when
// both do the result is 0.
int compareViews(std::array<QStringView, 6> left, std::array<QStringView, 6> right)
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

// Every place in rows must lie within entries, as later lookups rely on it. The per-entry caches
// are sized by entries and the checks by rows, since a check covers a whole name. The surname
// stays as it was. An empty list still counts as having names, with no rows.
void NameTableModel::reset(QList<QString> entries, std::vector<std::pair<size_t, size_t>> rows)
{
    beginResetModel();
    m_shown.assign(size_t(entries.size()), std::nullopt);
    m_full.assign(size_t(entries.size()), std::nullopt);
    m_entries = std::move(entries);
    m_rows = std::move(rows);
    m_hasEntries = true;
    m_checks.assign(m_rows.size(), std::nullopt);
    endResetModel();
}

// Pairs every entry with every entry, itself included, the second changing fastest: row i *
// entryCount + j holds entries i and j, so with nine entries row 10 is entry 1 twice.
void NameTableModel::setEntries(const NameEntries &entries)
{
    std::vector<std::pair<size_t, size_t>> rows;
    rows.reserve(entryCount * entryCount);
    for (size_t i = 0; i < entryCount; ++i) {
        for (size_t j = 0; j < entryCount; ++j)
            rows.emplace_back(i, j);
    }
    reset(QList<QString>(entries.begin(), entries.end()), std::move(rows));
}

void NameTableModel::setNames(const QList<EntryPair> &names)
{
    QList<QString> entries;
    entries.reserve(2 * names.size());
    std::vector<std::pair<size_t, size_t>> rows;
    rows.reserve(size_t(names.size()));
    for (const EntryPair &name : names) {
        // The size before the two appends is the place of the first entry: the third name gets
        // places 4 and 5. Equal entries are stored and read separately.
        rows.emplace_back(size_t(entries.size()), size_t(entries.size()) + 1);
        entries.append(name.first);
        entries.append(name.second);
    }
    reset(std::move(entries), std::move(rows));
}

NameTableModel::EntryPair NameTableModel::entries(int row) const
{
    const auto [i, j] = m_rows.at(size_t(row));
    return {m_entries[qsizetype(i)], m_entries[qsizetype(j)]};
}

void NameTableModel::setSurname(const QString &surname)
{
    if (surname == m_surname)
        return;
    beginResetModel();
    m_surname = surname;
    m_surnameReading = surname.isEmpty() ? NameReading() : readSurname(surname, Detail::Brief);
    // Only the checks take in the surname, so only they are dropped; m_shown and m_full read
    // entries alone and stay valid.
    m_checks.assign(m_rows.size(), std::nullopt);
    endResetModel();
}

bool NameTableModel::isShort(int row) const
{
    const auto [i, j] = m_rows[size_t(row)];
    return m_entries[qsizetype(i)].size() <= shownCharacters && m_entries[qsizetype(j)].size() <= shownCharacters;
}

// The checks read a name whole, across its parts (长 and 发 are 長髮, 杜 and
// 子腾 sound like 肚子疼), so they are read per row, once it is asked for.
const NameTableModel::Checks &NameTableModel::checks(int row) const
{
    std::optional<Checks> &cached = m_checks[size_t(row)];
    if (!cached) {
        const auto [i, j] = m_rows[size_t(row)];
        const QString &a = m_entries[qsizetype(i)];
        const QString &b = m_entries[qsizetype(j)];
        const auto start = [](const QString &entry) {
            // An entry is cut to at most shownCharacters UTF-16 units, one fewer if the cut would
            // split a surrogate pair: with a pair at 199 and 200 the length goes from 200 to 199.
            qsizetype length = std::min(entry.size(), shownCharacters);
            if (length < entry.size() && entry.at(length).isLowSurrogate())
                --length;
            return QStringView(entry).left(length);
        };
        const QString given = start(a).toString().append(start(b));
        Checks c;
        c.reading = readName(given, Detail::Checks, m_surname);
        c.traditional = c.reading.traditionalDiffers ? c.reading.traditional : QString();
        c.sounds = soundNotes(c.reading.sounds);
        cached = std::move(c);
    }
    return *cached;
}

const QString &NameTableModel::homophones(int row) const
{
    const Checks &c = checks(row);
    if (!c.homophonesRead) {
        // checks() has just filled this element, so it can be dereferenced. It is the same object
        // that c refers to, which is why the return below sees the new text. The flag is set even
        // when nothing was looked up or found, so an empty result is not worked out again.
        Checks &writable = *m_checks[size_t(row)];
        // A name of more syllables than a word has is compared with none, and
        // does not load the word list.
        if (c.reading.sounds.size() >= 2 && c.reading.sounds.size() <= Homophones::longestWord) {
            const auto [i, j] = m_rows[size_t(row)];
            const QString name = m_surname + m_entries[qsizetype(i)] + m_entries[qsizetype(j)];
            writable.homophones = Homophones::describe(Homophones::shared().find(name, c.reading.sounds));
        }
        writable.homophonesRead = true;
    }
    return c.homophones;
}

bool NameTableModel::hasWarning(int row) const
{
    const Checks &c = checks(row);
    // homophones() stands last because it may load the word list; a name that already has another
    // warning does not get that far.
    return !c.reading.outsideStandard.isEmpty() || c.reading.unknownReading || !homophones(row).isEmpty();
}

int NameTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_hasEntries ? 0 : int(m_rows.size());
}

int NameTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Reading only the start of each entry for what is shown took the opening of
// the worst case's table from 132-186 ms to 47 ms (make bench,
// worst-cjk-details-open); the whole entries are read on the first sort by
// a text column or the first filter instead (worst-cjk-details-sort 63 ms).
const NameTableModel::Shown &NameTableModel::shown(size_t entry) const
{
    if (!m_shown[entry]) {
        const QString &text = m_entries[qsizetype(entry)];
        // Cut at a character, not within a surrogate pair.
        qsizetype length = std::min(text.size(), shownCharacters);
        if (length < text.size() && text.at(length).isLowSurrogate())
            --length;
        // The reading covers only the start, but the totals are taken from the whole entry, so the
        // stroke sum of a long name is complete even where its text is cut.
        m_shown[entry] = Shown{readName(QStringView(text).left(length), Detail::Brief), length < text.size(),
                               readTotals(text)};
    }
    return *m_shown[entry];
}

const NameReading &NameTableModel::full(size_t entry) const
{
    if (!m_full[entry])
        m_full[entry] = readName(m_entries[qsizetype(entry)], Detail::Brief);
    return *m_full[entry];
}

// Gives a cell's parts mostly as views into m_entries, the surname and the cached readings, so the
// result must not outlive a reset() or setSurname(). Columns that come from the checks are one
// finished text and go into tail, which owns its string. A short name takes its traditional form
// from the checks, where it is read across both entries; a longer one has the two entries' forms
// joined.
NameTableModel::Pieces NameTableModel::pieces(int row, int column, Whole whole) const
{
    const auto [i, j] = m_rows[size_t(row)];
    if (column == Name)
        return {m_surname, {}, m_entries[qsizetype(i)], {}, m_entries[qsizetype(j)], {}};
    const auto single = [](const QString &text) { return Pieces{{}, {}, {}, {}, {}, text}; };
    switch (column) {
    case OtherReadings:
        return single(checks(row).reading.otherReadings);
    case Level:
        return single(checks(row).reading.levelText());
    case Sounds:
        return single(checks(row).sounds);
    case Homophones:
        return single(homophones(row));
    case Meaning:
        return single(checks(row).reading.definitions);
    case Traditional:
        if (isShort(row))
            return single(checks(row).traditional);
        break;
    default:
        break;
    }
    const Shown &a = shown(i);
    const Shown &b = shown(j);
    const bool isFull = whole == Whole::Full;
    const NameReading &x = isFull ? full(i) : a.reading;
    const NameReading &y = isFull ? full(j) : b.reading;
    const NameReading &s = m_surnameReading;
    // A separator appears only between two parts that both have text: without a surname, strokes
    // read as first + second, and an empty second entry leaves no trailing " + ". The cut flags
    // matter only for the shown form, as the full readings are never cut.
    const auto joined = [&](const QString &prefix, const QString &first, QStringView separator, const QString &second) {
        const bool restEmpty = first.isEmpty() && second.isEmpty();
        return Pieces{prefix,
                      prefix.isEmpty() || restEmpty ? QStringView() : separator,
                      first,
                      first.isEmpty() || second.isEmpty() ? QStringView() : separator,
                      second,
                      {},
                      !isFull && a.cut,
                      !isFull && b.cut};
    };
    switch (column) {
    case Pinyin:
        return joined(s.pinyin, x.pinyin, u" ", y.pinyin);
    case Tones:
        return joined(s.tones, x.tones, {}, y.tones);
    case Strokes:
        return joined(s.strokes, x.strokes, u" + ", y.strokes);
    case StrokeSum:
        if (!a.totals.hasStrokes && !b.totals.hasStrokes && s.strokeSum == 0)
            return {};
        return single(QString::number(s.strokeSum + a.totals.strokeSum + b.totals.strokeSum));
    case Traditional:
        if (!a.totals.traditionalDiffers && !b.totals.traditionalDiffers && !s.traditionalDiffers)
            return {};
        return joined(s.traditional, x.traditional, {}, y.traditional);
    default:
        return {};
    }
}

QString NameTableModel::text(int row, int column) const
{
    const Pieces p = pieces(row, column, Whole::Full);
    QString whole;
    whole.reserve(p.prefix.size() + p.prefixSeparator.size() + p.first.size() + p.separator.size()
                  + p.second.size() + p.tail.size());
    whole.append(p.prefix).append(p.prefixSeparator).append(p.first).append(p.separator).append(p.second).append(p.tail);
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
    const Pieces p = pieces(index.row(), index.column(), Whole::Shown);
    // When the first entry's text is itself cut, the second is left out, since it would otherwise
    // follow the gap as if it belonged there.
    const std::array<QStringView, 6> parts = {p.prefix, p.prefixSeparator, p.first,
                                              p.firstCut ? QStringView() : p.separator,
                                              p.firstCut ? QStringView() : p.second, p.tail};
    QString text;
    qsizetype room = shownCharacters;
    for (const QStringView part : parts) {
        text += part.left(room);
        room -= std::min(room, part.size());
    }
    qsizetype whole = 0;
    for (const QStringView part : parts)
        whole += part.size();
    // The ellipsis marks text lost either in the cached reading or here: parts of 150 and 100
    // characters give 150 + 50 shown, and the whole of 250 exceeds 200. A second part that is cut
    // but has no text to show adds no ellipsis by itself.
    if (p.firstCut || (p.secondCut && !p.second.isEmpty()) || whole > shownCharacters) {
        // Not within a surrogate pair.
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
        text += u'…';
    }
    return text;
}

QVariant NameTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // In the order of Column.
    static constexpr std::array<QStringView, ColumnCount> titles = {
        u"名称", u"拼音", u"其他读音", u"平仄", u"笔画", u"总笔画", u"繁体", u"规范字", u"音韵", u"谐音", u"释义"};
    if (section < 0 || section >= ColumnCount)
        return {};
    return titles[size_t(section)].toString();
}

NameTableModel::Pieces NameTableModel::sortPieces(int row, int column) const
{
    if (column != Pinyin)
        return pieces(row, column, Whole::Full);
    const NameReading &a = full(m_rows[size_t(row)].first);
    const NameReading &b = full(m_rows[size_t(row)].second);
    const QString &s = m_surnameReading.sortPinyin;
    return {s, s.isEmpty() || (a.sortPinyin.isEmpty() && b.sortPinyin.isEmpty()) ? QStringView() : u" ",
            a.sortPinyin, a.sortPinyin.isEmpty() || b.sortPinyin.isEmpty() ? QStringView() : u" ",
            b.sortPinyin, {}};
}

int NameTableModel::compare(int left, int right, int column) const
{
    // Compared as numbers, since as text "10" would come before "9". The surname's strokes are
    // left out because they add the same amount to both rows.
    if (column == StrokeSum || column == Strokes) {
        const auto sum = [this](int row) {
            return shown(m_rows[size_t(row)].first).totals.strokeSum + shown(m_rows[size_t(row)].second).totals.strokeSum;
        };
        return sum(left) - sum(right);
    }
    if (column == Level) {
        // 一级, 二级, 三级, then 表外字.
        const auto rank = [this](int row) {
            // A character outside the standard list ranks the whole name last, whatever level its
            // other characters give.
            const NameReading &reading = checks(row).reading;
            return reading.outsideStandard.isEmpty() ? reading.standardLevel : 4;
        };
        return rank(left) - rank(right);
    }
    const Pieces l = sortPieces(left, column);
    const Pieces r = sortPieces(right, column);
    return compareViews({l.prefix, l.prefixSeparator, l.first, l.separator, l.second, l.tail},
                        {r.prefix, r.prefixSeparator, r.first, r.separator, r.second, r.tail});
}

// The needle must not be empty, which matchesText() sees to. A match across the join takes at most
// needle.size() - 1 characters from either side, so only those are copied: for "bcd", the last two
// of "…ab" and the first two of "cd…" make "abcd", which holds it. A single character cannot span
// the join, and the copied text is then empty.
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
    Filter filter;
    filter.text = typed;
    filter.marked = hasToneMarks(typed);
    filter.key = pinyinFilterKey(typed, filter.marked);
    return filter;
}

bool NameTableModel::matches(int row, const Filter &filter) const
{
    if (filter.fewestStrokes > 0 || filter.mostStrokes > 0) {
        const int sum = m_surnameReading.strokeSum + shown(size_t(row) / entryCount).totals.strokeSum
                        + shown(size_t(row) % entryCount).totals.strokeSum;
        // Each bound counts only when above 0: 10 and 0 accept a sum of 25, while 10 and 20 reject
        // it. A lower bound above the upper one lets nothing through.
        if (sum < filter.fewestStrokes || (filter.mostStrokes > 0 && sum > filter.mostStrokes))
            return false;
    }
    if (!filter.tones.isEmpty()) {
        const QString tones = text(row, Tones);
        // The tones are joined without separators and begin with the surname's, so slicing those
        // off is in range. With a surname read 平 and a name read 仄平, both 平仄平 and 仄平 match; the
        // pattern has to cover all the tones, not just some of them.
        if (tones != filter.tones
            && (m_surname.isEmpty() || QStringView(tones).sliced(m_surnameReading.tones.size()) != filter.tones))
            return false;
    }
    if (filter.hideWarnings && hasWarning(row))
        return false;
    return matchesText(row, filter);
}

// Looks in the characters first, which needs no reading, and goes to the pinyin only when that
// fails, because full() reads whole entries. The surname is not searched, neither its characters
// nor its pinyin. Without a pinyin key, a miss in the characters is final.
bool NameTableModel::matchesText(int row, const Filter &filter) const
{
    if (filter.text.isEmpty())
        return true;
    const auto [i, j] = m_rows[size_t(row)];
    if (contains(m_entries[qsizetype(i)], m_entries[qsizetype(j)], filter.text, Qt::CaseInsensitive))
        return true;
    if (filter.key.isEmpty())
        return false;
    const NameReading &a = full(i);
    const NameReading &b = full(j);
    return filter.marked ? contains(a.markedPinyin, b.markedPinyin, filter.key, Qt::CaseSensitive)
                         : contains(a.plainPinyin, b.plainPinyin, filter.key, Qt::CaseSensitive);
}
