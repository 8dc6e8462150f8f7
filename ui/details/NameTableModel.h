#pragma once

#include "CombineNames.h"
#include "NameReading.h"

#include <QAbstractTableModel>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>
#include <vector>

// Names with how each reads and is written and what a namer checks, after a
// surname when one is set: the 81 names of one start naming, one row each in
// the memo's order, or any list of names (the shortlist). A name is two
// entries side by side, and its readings are the two entries' readings
// joined, so only the entries are ever read (nine for a start naming), and
// only once a row that holds them is asked for. What is
// shown reads only the start of a long entry (and its stroke sum); the whole
// entry is read once a sort, a filter or a copy needs it. The checks read a
// row's name whole (its start, for a long entry) once it is asked for.
class NameTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Every window that shows names shows these columns, in this order.
    enum Column {
        Name,
        Pinyin,
        OtherReadings,
        Tones,
        Strokes,
        StrokeSum,
        Traditional,
        Level,
        Sounds,
        Homophones,
        Meaning,
        ColumnCount
    };

    explicit NameTableModel(QObject *parent = nullptr);

    void setEntries(const NameEntries &entries);
    // A surname of one or two characters stands before every name, and the
    // readings and checks cover the whole name.
    void setSurname(const QString &surname);
    QString surname() const { return m_surname; }
    // Each name as the two entries it is made of.
    using EntryPair = std::pair<QString, QString>;
    void setNames(const QList<EntryPair> &names);
    bool hasNames() const { return m_hasEntries; }
    // The two entries of a row's name.
    EntryPair entries(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The whole text of a cell (what is shown is cut short after a few
    // hundred characters).
    QString text(int row, int column) const;
    // Orders two rows by column: strokes by their sum, pinyin by letters and
    // then tones, the rest by their text.
    int compare(int left, int right, int column) const;
    // What the user typed into the filter field, made ready for matches().
    struct Filter
    {
        QString text;
        bool marked = false; // typed with tone marks
        QString key;         // what the pinyin is compared with
        QString tones;       // 平仄 typed: 仄平
        int fewestStrokes = 0; // 0: no bound
        int mostStrokes = 0;
        bool hideWarnings = false;

        bool operator==(const Filter &) const = default;
    };
    static Filter filterFor(const QString &typed);
    // Whether the row's name holds the filter's text, or its pinyin does,
    // with the tone marks when the filter has them and without when not;
    // and whether its tones are the pattern typed (the whole name's, or the
    // name's after the surname), its total strokes within the range, and it
    // has no warning when those are hidden.
    bool matches(int row, const Filter &filter) const;
    // A warning: a character outside 通用规范汉字表, a homophone, an unknown
    // reading.
    bool hasWarning(int row) const;

    static constexpr qsizetype shownCharacters = 200;

private:
    // A cell's text, as it stands in parts: the surname's, then the two
    // entries' with a separator between.
    struct Pieces
    {
        QStringView prefix;
        QStringView prefixSeparator;
        QStringView first;
        QStringView separator;
        QStringView second;
        QString tail; // after them all (the stroke sum)
        bool firstCut = false; // first is only the start of its entry's text
        bool secondCut = false;
    };
    // The start of an entry as shown, and its totals.
    struct Shown
    {
        NameReading reading;
        bool cut = false;
        NameTotals totals;
    };
    enum class Whole { Shown, Full };
    // What the checks say of a row: the whole name read when it is short,
    // else the start of each entry as shown.
    struct Checks
    {
        NameReading reading;
        QString traditional;
        QString sounds;
        QString homophones;
        bool homophonesRead = false;
    };

    const Shown &shown(size_t entry) const;
    const NameReading &full(size_t entry) const;
    Pieces pieces(int row, int column, Whole whole) const;
    Pieces sortPieces(int row, int column) const;
    const Checks &checks(int row) const;
    bool matchesText(int row, const Filter &filter) const;
    const QString &homophones(int row) const;
    bool isShort(int row) const;
    // Whether needle stands in a followed by b.
    static bool contains(QStringView a, QStringView b, const QString &needle, Qt::CaseSensitivity cs);

    void reset(QList<QString> entries, std::vector<std::pair<size_t, size_t>> rows);

    QList<QString> m_entries;
    // Each row's two entries, as places in m_entries.
    std::vector<std::pair<size_t, size_t>> m_rows;
    bool m_hasEntries = false;
    mutable std::vector<std::optional<Shown>> m_shown;
    mutable std::vector<std::optional<NameReading>> m_full;
    QString m_surname;
    NameReading m_surnameReading;
    mutable std::vector<std::optional<Checks>> m_checks;
};
