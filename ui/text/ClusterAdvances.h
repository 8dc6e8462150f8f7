#pragma once

#include <QChar>
#include <QFont>
#include <QHash>
#include <QString>

#include <array>

// How far a cluster moves the pen: a character with the marks, joiners, variation
// selectors and emoji modifiers that hold on to it, or a pair of regional
// indicators (a flag), shaped alone by Qt's text layout once and remembered.
// A line of Thai, of letters with combining marks or of emoji sequences is
// then broken without shaping it, since Qt shapes those clusters alike
// wherever they stand. Not so where letters join or reorder across clusters
// (Arabic, the Indic scripts), which are left to Qt's layout of the line.
class ClusterAdvances
{
public:
    explicit ClusterAdvances(const QFont &font);

    static constexpr qreal contextual = -2;

    // The cluster that starts at text[i], in a run of script run: its
    // advance, or contextual, and its length in *length and the script of its
    // first character in *script.
    qreal at(const QChar *text, qsizetype i, qsizetype size, QChar::Script run, qsizetype *length,
             QChar::Script *script);

    // Whether the character at text[i] holds on to the one before it.
    static bool extends(const QChar *text, qsizetype i, qsizetype size);

    // Whether the lines broken by clusters of script are still to be checked
    // against Qt's layout of them; a line that disagrees ends their use for
    // that script.
    bool needsCheck(QChar::Script script) const { return m_checksLeft[size_t(script)] > 0; }
    void checked(QChar::Script script, bool agreed);

private:
    qreal measure(QStringView cluster);
    template<typename Key>
    qreal remembered(QHash<Key, float> &known, const Key &key, QStringView cluster);

    static constexpr qsizetype longestCluster = 32;
    static constexpr quint8 checksPerScript = 4;

    QFont m_font;
    QHash<quint64, float> m_short; // clusters of up to four UTF-16 units, packed
    QHash<QString, float> m_long;
    std::array<quint8, 256> m_checksLeft;
    std::array<bool, 256> m_refused{};
};
