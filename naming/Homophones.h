#pragma once

#include "NameReading.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Common words that sound like a name: 同音 (the same syllables and tones)
// and 近音 (the same syllables, other tones). The words, their readings and
// their frequencies come from Rime's terra_pinyin table as Debian's
// rime-data-terra-pinyin installs it (built from terra_pinyin.dict.yaml and
// rime-essay's frequencies, LGPL-3.0), read when first asked for, never at
// start-up; without it there are no homophones.
class Homophones
{
public:
    struct Word
    {
        QString word; // in simplified characters
        bool sameTones = false;
        double frequency = 0;
    };

    // A word counts from this frequency in rime-essay on: 饭桶 has 702,
    // 肚子疼 802; below it most words are technical terms and place names.
    static constexpr double knownFrequency = 600;
    static constexpr qsizetype mostWords = 3;
    // The words compared with a name have two to this many characters.
    static constexpr qsizetype longestWord = 4;

    // The list, loaded on the first call from the first file of
    // candidatePaths() that exists.
    static const Homophones &shared();
    static QStringList candidatePaths();
    // Whether a list is installed, without reading it.
    static bool available();
    static Homophones load(const QString &path);

    bool isEmpty() const { return m_words.isEmpty(); }
    QString path() const { return m_path; }
    // 同音 before 近音, the best-known words first, at most mostWords, never
    // the name itself.
    QList<Word> find(const QString &name, const QList<NameReading::Sound> &sounds) const;
    // As a cell shows them: "同音 饭桶；近音 …".
    static QString describe(const QList<Word> &words);

private:
    struct Entry
    {
        QString word;
        QByteArray tones; // "43"; 0 for the neutral tone
        double frequency;
    };

    QString m_path;
    QHash<QByteArray, QList<Entry>> m_words; // by syllables without tones: "fan tong"
};
