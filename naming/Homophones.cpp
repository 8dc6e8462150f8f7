/*
 * Finds common words that share a name's syllables by looking them up in a hash built from a
 * tab-separated word list. load() parses the list into m_words, keyed by syllables without tones,
 * and sorts the entries under a key by frequency; shared() keeps one such list for the life of the
 * process. find() builds the same kind of key from a name's sounds, so both sides must join
 * syllables with one space and hold the tones apart as digits. A list that can't be opened ends as
 * an empty hash, and find() then returns nothing.
 */
#include "Homophones.h"

#include "OpenCC.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

QStringList Homophones::candidatePaths()
{
    QStringList paths;
    // A non-empty override is the sole candidate: if it names a missing file, shared() gives an
    // empty list instead of trying the installed ones.
    if (const QString chosen = qEnvironmentVariable("LUMIVEX_WORD_LIST"); !chosen.isEmpty())
        return {chosen};
    // The Windows zip carries it beside the program.
    if (QCoreApplication::instance())
        paths.append(QCoreApplication::applicationDirPath() + u"/rime-data/terra_pinyin.table.txt"_s);
    paths.append(u"/usr/share/rime-data/build/terra_pinyin.table.txt"_s);
    return paths;
}

bool Homophones::available()
{
    const QStringList paths = candidatePaths();
    return std::any_of(paths.cbegin(), paths.cend(), [](const QString &path) { return QFileInfo::exists(path); });
}

const Homophones &Homophones::shared()
{
    // Initialised once, on the first call, so a list installed or a variable changed later has no
    // effect until restart. The first path that exists ends the search, even if load() can't open
    // it.
    static const Homophones words = [] {
        for (const QString &path : candidatePaths()) {
            if (QFileInfo::exists(path))
                return load(path);
        }
        return Homophones();
    }();
    return words;
}

// Lines are "word<TAB>syllables with tone digits<TAB>frequency"; comments
// start with '#'. Only words of two to four characters that people know are
// kept, so the rest is skipped without being decoded.
Homophones Homophones::load(const QString &path)
{
    Homophones list;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return list;
    // Set after a successful open, so path() stays empty when no file was read.
    list.m_path = path;
    const QByteArray data = file.readAll();
    const char *at = data.constData();
    const char *end = at + data.size();
    while (at < end) {
        const char *lineEnd = std::find(at, end, '\n');
        const char *tab1 = std::find(at, lineEnd, '\t');
        // A line without a first tab gets lineEnd here too, which the test below rejects.
        const char *tab2 = tab1 < lineEnd ? std::find(tab1 + 1, lineEnd, '\t') : lineEnd;
        const char *line = at;
        // Moved on before the checks, so that a continue goes to the next line instead of looping
        // on this one.
        at = lineEnd + 1;
        if (*line == '#' || tab2 >= lineEnd)
            continue;
        bool ok = false;
        const double frequency = QByteArray(tab2 + 1, lineEnd - tab2 - 1).trimmed().toDouble(&ok);
        if (!ok || frequency < knownFrequency)
            continue;
        // A Han character is three bytes of UTF-8 (four outside the BMP).
        const qsizetype wordBytes = tab1 - line;
        // Bounds in bytes, before any decoding: two characters of three bytes make 6, four of four
        // bytes make 16.
        if (wordBytes < 6 || wordBytes > 4 * longestWord)
            continue;
        const QByteArrayView syllables(tab1 + 1, tab2 - tab1 - 1);
        QByteArray key;
        QByteArray tones;
        const qsizetype count = syllables.count(' ') + 1;
        if (count < 2 || count > longestWord)
            continue;
        key.reserve(syllables.size());
        qsizetype start = 0;
        while (start < syllables.size()) {
            qsizetype stop = syllables.indexOf(' ', start);
            if (stop < 0)
                stop = syllables.size();
            QByteArrayView syllable = syllables.sliced(start, stop - start);
            char tone = '0';
            if (!syllable.isEmpty() && syllable.back() >= '1' && syllable.back() <= '5') {
                // Tone 5 and a missing digit both become '0', as find() writes the neutral tone.
                // "fan4 tong3" gives the key "fan tong" and the tones "43".
                tone = syllable.back() == '5' ? '0' : syllable.back();
                syllable.chop(1);
            }
            if (!key.isEmpty())
                key += ' ';
            key += syllable;
            tones += tone;
            start = stop + 1;
        }
        const QString word = QString::fromUtf8(line, wordBytes);
        if (word.size() != tones.size())
            continue;
        list.m_words[key].append({word, tones, frequency});
    }
    for (QList<Entry> &entries : list.m_words) {
        // find() relies on this order and doesn't sort by frequency again; equal frequencies keep
        // the order of the file.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry &a, const Entry &b) { return a.frequency > b.frequency; });
    }
    return list;
}

QList<Homophones::Word> Homophones::find(const QString &name, const QList<NameReading::Sound> &sounds) const
{
    if (sounds.size() < 2 || sounds.size() > longestWord)
        return {};
    QByteArray key;
    QByteArray tones;
    for (const NameReading::Sound &sound : sounds) {
        // One unknown syllable makes the whole key meaningless, so there is no partial match.
        if (sound.syllable == u"?"_s)
            return {};
        if (!key.isEmpty())
            key += ' ';
        key += sound.syllable.toLatin1();
        // One digit for each sound, laid out like Entry::tones, so comparing the two arrays
        // decides 同音.
        tones += char('0' + sound.tone);
    }
    const auto found = m_words.constFind(key);
    if (found == m_words.cend())
        return {};
    QList<Word> words;
    const QString simplifiedName = OpenCC::convert(name, OpenCC::Direction::TraditionalToSimplified);
    for (const Entry &entry : *found) {
        const QString simplified = OpenCC::convert(entry.word, OpenCC::Direction::TraditionalToSimplified);
        // The name itself (in either writing), and the same word written twice in the list.
        if (simplified == simplifiedName || std::any_of(words.cbegin(), words.cend(),
                                               [&](const Word &w) { return w.word == simplified; }))
            continue;
        // Entries arrive best known first, so of two spellings with the same simplified form the
        // more frequent one stays.
        words.append({simplified, entry.tones == tones, entry.frequency});
    }
    // 同音 first, a name that is heard as the word; each kind best known first.
    std::stable_sort(words.begin(), words.end(),
                     [](const Word &a, const Word &b) { return a.sameTones && !b.sameTones; });
    // Cut after the sort: a rare 同音 word must not lose its place to a frequent 近音 one.
    if (words.size() > mostWords)
        words.resize(mostWords);
    return words;
}

QString Homophones::describe(const QList<Word> &words)
{
    QStringList parts;
    for (const Word &word : words)
        parts.append((word.sameTones ? u"同音 "_s : u"近音 "_s) + word.word);
    return parts.join(u'；');
}
