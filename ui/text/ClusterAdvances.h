#pragma once

#include <QChar>
#include <QFont>
#include <QHash>
#include <QString>

#include <array>
#include <memory>

// How far a cluster moves the pen: a character with the marks, joiners, variation
// selectors and emoji modifiers that hold on to it, a pair of regional
// indicators (a flag), or an Indic syllable (consonants joined by a virama),
// shaped alone by Qt's text layout once and remembered. A line of Thai,
// Devanagari, letters with combining marks or emoji sequences is then broken
// without shaping it, since Qt shapes those clusters alike wherever they
// stand. An Arabic letter is measured in the form it takes beside its
// neighbours, and lam with the alef after it as one ligature. Faces may still
// join clusters of their own accord (ligatures, distances between
// syllables): the layout checks the first lines of each script against Qt's.
//
// Clusters, each measured once, spare Qt's shaping of every whole line, which
// dominates breaking long text in these scripts.
class ClusterAdvances
{
public:
    explicit ClusterAdvances(const QFont &font);

    static constexpr qreal contextual = -2;

    struct Cluster
    {
        qsizetype length = 1;
        QChar::Script script = QChar::Script_Common; // that of its first character
        // Whether it holds consonants joined by a virama: graphemes of their
        // own, which Qt puts on lines of their own where the syllable alone
        // is wider than a line.
        bool joined = false;
        // How far its glyphs reach past its advance, which Qt counts in a
        // line's width at the line's end (a face made bold by Qt).
        qreal overhang = 0;
    };

    // The advance of the cluster that starts at text[i], in a run of script
    // run, or contextual; *cluster tells the rest. A cluster of the Common
    // script in a run of another script than Latin is checked as one of that
    // script.
    // Arabic letters join those before them from lineStart on.
    qreal at(const QChar *text, qsizetype lineStart, qsizetype i, qsizetype size, QChar::Script run,
             Cluster *cluster);

    // A letter of script, after which spaces and punctuation in its runs can
    // be measured.
    void noteLetter(QChar::Script script, char32_t c)
    {
        if (m_base[size_t(script)] == 0)
            m_base[size_t(script)] = c;
    }

    // Whether the character at text[i] holds on to the one before it.
    bool extends(const QChar *text, qsizetype i, qsizetype size);

    // Whether the lines broken by clusters of script are still to be checked
    // against Qt's layout of them; a line that disagrees ends their use for
    // that script.
    bool needsCheck(QChar::Script script) const { return m_checksLeft[size_t(script)] > 0; }
    void checked(QChar::Script script, bool agreed);

private:
    struct Measured
    {
        float advance;
        float overhang;
    };
    // What the clusters ask of a character, found once.
    enum : quint8 {
        Known = 1,
        Extends = 2, // holds on to the character before it
        MayStart = 4,
        JoinsFollowing = 8, // an Arabic letter that joins the one after it
        JoinsPreceding = 16,
        Transparent = 32, // not counted between joining letters
        Virama = 64,
        Pictographic = 128, // joined to an emoji before it by a zero width joiner
    };
    struct Properties
    {
        quint8 script;
        quint8 flags;
    };
    Properties propertiesOf(char32_t c)
    {
        std::unique_ptr<Properties[]> &page = m_properties[c >> 8];
        if (!page)
            page = std::make_unique<Properties[]>(256);
        Properties &properties = page[c & 0xff];
        if (!(properties.flags & Known))
            properties = computeProperties(c);
        return properties;
    }
    static Properties computeProperties(char32_t c);
    // The clusters measured last, by their packed units: most texts repeat
    // a few hundred, found here without a look in the tables.
    struct Recent
    {
        quint64 key = 0;
        Measured measured{};
    };
    Recent &recentSlot(quint64 key) { return m_recent[(key * 0x9e3779b97f4a7c15ull) >> (64 - recentBits)]; }
    static Measured measure(const QString &text, const QFont &font);
    // The advance of cluster after after (where that is not empty), once.
    template<typename Key>
    Measured remembered(QHash<Key, Measured> &known, const Key &key, QStringView cluster, const QString &after = {});
    template<typename Key>
    Measured rememberedJoined(QHash<Key, Measured> &known, const Key &key, QStringView cluster, bool joinsBefore,
                              bool joinsAfter);

    static constexpr qsizetype longestCluster = 32;
    static constexpr quint8 checksPerScript = 4;

    QFont m_font;
    static constexpr int recentBits = 12;
    std::array<std::unique_ptr<Properties[]>, 0x110000 / 256> m_properties;
    std::array<Recent, size_t(1) << recentBits> m_recent{};
    QHash<quint64, Measured> m_short; // clusters of up to four UTF-16 units, packed
    QHash<QString, Measured> m_long;
    QHash<quint64, Measured> m_joined; // Arabic clusters of up to three units, with their form
    // For each script, the first letter measured, after which spaces and
    // punctuation in its runs are measured.
    std::array<char32_t, 256> m_base{};
    std::array<quint8, 256> m_checksLeft;
    std::array<bool, 256> m_refused{};
};
