/*
 * Builds a NameReading by walking a text one code point at a time and letting a ReadingBuilder
 * append what Unihan and OpenCC say of each character. readName() reads the given name, and with a
 * surname puts readSurname()'s result before it through append(). The builder writes into a
 * NameReading it doesn't own and remembers whether a separator is due and which characters it has
 * checked, so one builder serves one text from start to end. readTotals() walks the text without a
 * builder, for the sums alone. The remaining functions work on finished sounds or typed pinyin,
 * mostly by decomposing the text so that tone marks become units of their own.
 */
#include "NameReading.h"

#include "OpenCC.h"
#include "Surnames.h"
#include "Unihan.h"

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// Calls f with each code point of text; a lone surrogate stands for itself.
template<typename F>
void forEachCodePoint(QStringView text, F f)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            f(QChar::surrogateToUcs4(unit, text.at(i + 1)), text.mid(i, 2));
            // Steps over the low surrogate just consumed, which would otherwise be reported again
            // as a lone one.
            ++i;
        } else {
            f(char32_t(unit.unicode()), text.mid(i, 1));
        }
    }
}

// Stroke counts have at most two digits (the most in Unihan 15.0 is 84; the
// generator checks it).
void appendNumber(QString &out, int n)
{
    // 24 is written as '2' then '4', and 8 as '8' alone, without a temporary string for the
    // number.
    if (n >= 10)
        out += QChar(u'0' + n / 10 % 10);
    out += QChar(u'0' + n % 10);
}

QChar toneClass(int tone)
{
    switch (tone) {
    case 1:
    case 2:
        return u'平';
    case 3:
    case 4:
        return u'仄';
    default:
        return u'轻';
    }
}

// Expects decomposed text: a precomposed ī is one unit and doesn't match. The diaeresis of ü is
// left out on purpose, since it changes the letter and not the tone.
bool isToneMark(char16_t unit)
{
    return unit == 0x0304 || unit == 0x0301 || unit == 0x030C || unit == 0x0300;
}

// The reading a name takes: the customary one, unless it has the neutral tone
// and a toned one exists.
qsizetype nameReadingIndex(const Unihan::Readings &readings)
{
    for (qsizetype i = 0; i < readings.size(); ++i) {
        if (readings.at(i).tone != 0)
            return i;
    }
    // All readings are neutral, so the customary one stands. An empty list gives 0 as well, so
    // callers must check for that before indexing.
    return 0;
}

int toneOf(QStringView marked)
{
    // Decomposition splits ǜ into u, a diaeresis and a grave; the diaeresis is passed over and the
    // grave gives 4.
    for (const QChar unit : marked.toString().normalized(QString::NormalizationForm_D)) {
        switch (unit.unicode()) {
        case 0x0304:
            return 1;
        case 0x0301:
            return 2;
        case 0x030C:
            return 3;
        case 0x0300:
            return 4;
        default:
            break;
        }
    }
    return 0;
}

// Without tone marks, ü as v: "lǜ" is "lv".
QString soundKey(QStringView marked)
{
    QString key;
    for (const QChar unit : marked.toString().normalized(QString::NormalizationForm_D)) {
        // The diaeresis follows its u in decomposed text, so the u already written is turned into
        // v.
        if (unit.unicode() == 0x0308 && !key.isEmpty() && key.back() == u'u')
            key.back() = u'v';
        else if (!isToneMark(unit.unicode()))
            key += unit;
    }
    return key;
}

// Drops the diaeresis along with the tone marks, so "lǜ" becomes "lu" here but "lv" in soundKey().
QString withoutMarks(QStringView marked)
{
    QString plain;
    for (const QChar unit : marked.toString().normalized(QString::NormalizationForm_D)) {
        if (unit.category() != QChar::Mark_NonSpacing)
            plain += unit;
    }
    return plain;
}

class ReadingBuilder
{
public:
    ReadingBuilder(NameReading &reading, Detail detail)
        : m_reading(reading)
        , m_checks(detail == Detail::Checks)
    {
    }

    // The reading a name takes of a character, or ? for a Han character
    // without one; which of readings it is.
    qsizetype addNameReading(char32_t c, const Unihan::Readings &readings)
    {
        if (readings.isEmpty()) {
            // A stroke count is the sign of a Han character here; a letter or digit has none and
            // leaves the pinyin untouched.
            if (Unihan::totalStrokes(c) > 0)
                addUnknown();
            // The index means nothing without readings; addChecks() uses it only when there are at
            // least two.
            return 0;
        }
        const qsizetype taken = nameReadingIndex(readings);
        const Unihan::Syllable syllable = readings.at(taken);
        addSyllable(syllable.marked, syllable.plain, syllable.tone);
        return taken;
    }

    void addSyllable(QStringView marked, QStringView plain, int tone)
    {
        // A flag, not a test for empty text, decides the space, so pinyin and sortPinyin stay in
        // step. For xīn and bó they become "xīn bó" and "xin1 bo2".
        if (!m_firstSyllable) {
            m_reading.pinyin += u' ';
            m_reading.sortPinyin += u' ';
        }
        m_firstSyllable = false;
        m_reading.pinyin += marked;
        m_reading.markedPinyin += marked;
        m_reading.plainPinyin += plain;
        m_reading.sortPinyin += plain;
        m_reading.sortPinyin += QChar(u'0' + tone);
        m_reading.tones += toneClass(tone);
        if (m_checks)
            m_reading.sounds.append({soundKey(marked), tone});
    }

    // The "?" goes into pinyin, sortPinyin and tones, but markedPinyin and plainPinyin get
    // nothing. The "?" sound makes soundNotes() and Homophones::find() give up on the name.
    void addUnknown()
    {
        if (!m_firstSyllable) {
            m_reading.pinyin += u' ';
            m_reading.sortPinyin += u' ';
        }
        m_firstSyllable = false;
        m_reading.pinyin += u'?';
        m_reading.sortPinyin += u'?';
        m_reading.tones += u'?';
        m_reading.unknownReading = true;
        if (m_checks)
            m_reading.sounds.append({u"?"_s, 0});
    }

    void addStrokes(char32_t c)
    {
        // Has its own first flag, because a character can have strokes without a reading or the
        // reverse. One without strokes adds no " + " either.
        if (const int strokes = Unihan::totalStrokes(c); strokes > 0) {
            if (!m_firstStroke)
                m_reading.strokes += u" + "_s;
            m_firstStroke = false;
            appendNumber(m_reading.strokes, strokes);
            m_reading.strokeSum += strokes;
        }
    }

    // The checks of one character; taken is the reading the name takes.
    void addChecks(char32_t c, QStringView units, const Unihan::Readings &readings, qsizetype taken)
    {
        // A character repeated in the text is noted once. The set belongs to this builder, so a
        // surname and a given name are tracked separately.
        if (!m_checks || !m_seen.insert(c).second)
            return;
        if (readings.size() > 1) {
            // The reading taken goes first and the others follow in their own order, as Polyphone
            // promises.
            NameReading::Polyphone polyphone{units.toString(), {readings.at(taken).marked.toString()}};
            QStringList others;
            for (qsizetype i = 0; i < readings.size(); ++i) {
                if (i != taken)
                    others.append(readings.at(i).marked.toString());
            }
            polyphone.readings += others;
            m_reading.polyphones.append(polyphone);
            appendNote(m_reading.otherReadings, units.toString() + u' ' + others.join(u" / "_s));
        }
        const std::span<const char32_t> forms = OpenCC::characterForms(c);
        if (forms.size() > 1) {
            QStringList written;
            for (const char32_t form : forms)
                written.append(QString::fromUcs4(&form, 1));
            m_reading.otherTraditional.append(units.toString() + u' ' + written.join(u" / "_s));
        }
        if (Unihan::totalStrokes(c) > 0) {
            if (const int number = Unihan::standardNumber(c); number > 0) {
                // Numbers up to 3500 are level 1, up to 6500 level 2, and above that level 3: 3500
                // gives 1, 3501 gives 2. The maximum is kept, so one level 3 character sets the
                // level of the whole name.
                m_reading.standardLevel = std::max(m_reading.standardLevel, number <= 3500 ? 1 : number <= 6500 ? 2 : 3);
            } else {
                m_reading.outsideStandard += units;
            }
        }
        if (const QString definition = Unihan::definition(c); !definition.isEmpty())
            appendNote(m_reading.definitions, units.toString() + u' ' + definition);
    }


private:
    static void appendNote(QString &notes, const QString &note)
    {
        if (!notes.isEmpty())
            notes += u'；';
        notes += note;
    }

    NameReading &m_reading;
    bool m_checks;
    bool m_firstSyllable = true;
    bool m_firstStroke = true;
    std::set<char32_t> m_seen;
};

// The factors are worst cases per character: six letters and a space make 7, a tone digit more
// makes 8, and two stroke digits with " + " make 5. They affect speed only, since the strings can
// still grow.
void reserveFor(NameReading &reading, qsizetype size)
{
    // A syllable is at most six letters; reserving spares the strings'
    // growth on a long entry (with the digits written in place, 8.8 → 5.5 ms
    // for a box of 32,767 ideographs, make bench's worst case).
    reading.pinyin.reserve(size * 7);
    reading.markedPinyin.reserve(size * 6);
    reading.plainPinyin.reserve(size * 6);
    reading.sortPinyin.reserve(size * 8);
    reading.tones.reserve(size);
    reading.strokes.reserve(size * 5);
}

void readCharacters(ReadingBuilder &builder, QStringView name)
{
    forEachCodePoint(name, [&](char32_t c, QStringView units) {
        const Unihan::Readings readings = Unihan::readings(c);
        // Must come before addChecks(), which needs the index to tell the reading taken from the
        // others.
        const qsizetype taken = builder.addNameReading(c, readings);
        builder.addStrokes(c);
        builder.addChecks(c, units, readings, taken);
    });
}

// Appends from's reading after to's, as one name.
void append(NameReading &to, const NameReading &from)
{
    // Puts the separator in only when both sides have text, so a surname without pinyin leaves no
    // leading space.
    const auto join = [](QString &a, const QString &b, QStringView separator) {
        if (!a.isEmpty() && !b.isEmpty())
            a += separator;
        a += b;
    };
    join(to.pinyin, from.pinyin, u" ");
    to.markedPinyin += from.markedPinyin;
    to.plainPinyin += from.plainPinyin;
    join(to.sortPinyin, from.sortPinyin, u" ");
    to.tones += from.tones;
    join(to.strokes, from.strokes, u" + ");
    to.strokeSum += from.strokeSum;
    to.traditional += from.traditional;
    to.traditionalDiffers = to.traditionalDiffers || from.traditionalDiffers;
    to.unknownReading = to.unknownReading || from.unknownReading;
    to.polyphones += from.polyphones;
    join(to.otherReadings, from.otherReadings, u"；");
    to.otherTraditional += from.otherTraditional;
    join(to.definitions, from.definitions, u"；");
    to.sounds += from.sounds;
    // The larger number is the lower level, as in addChecks(), so the joined name gets the level
    // of its rarest part.
    to.standardLevel = std::max(to.standardLevel, from.standardLevel);
    to.outsideStandard += from.outsideStandard;
}

} // namespace

NameReading readName(QStringView name, Detail detail, QStringView surname)
{
    NameReading reading;
    if (!surname.isEmpty())
        reading = readSurname(surname, detail);
    NameReading given;
    reserveFor(given, name.size());
    ReadingBuilder builder(given, detail);
    readCharacters(builder, name);
    // Converted as a whole text, not character by character, so that OpenCC can go by the
    // neighbouring characters.
    given.traditional = OpenCC::convert(name);
    given.traditionalDiffers = given.traditional != name;
    if (surname.isEmpty())
        return given;
    append(reading, given);
    return reading;
}

// A known surname takes its syllables from the table in one go, before the walk over its
// characters, which then adds strokes and checks alone. An unknown one takes a reading from each
// character. Empty readings are passed to addChecks() in both cases, so a surname adds no
// polyphones.
NameReading readSurname(QStringView surname, Detail detail)
{
    const Surnames::Surname *known = Surnames::find(surname);
    NameReading reading;
    ReadingBuilder builder(reading, detail);
    if (known) {
        for (const QStringView syllable : known->pinyin.split(u' '))
            builder.addSyllable(syllable, withoutMarks(syllable), toneOf(syllable));
    }
    forEachCodePoint(surname, [&](char32_t c, QStringView units) {
        if (!known)
            builder.addNameReading(c, Unihan::readings(c));
        builder.addStrokes(c);
        // A surname reads one way: its characters' other readings are none of its.
        builder.addChecks(c, units, Unihan::Readings(), 0);
    });
    // The table's traditional form wins over OpenCC's, and an empty one there means that OpenCC
    // decides.
    reading.traditional = known && !known->traditional.isEmpty() ? known->traditional.toString()
                                                                 : OpenCC::convert(surname);
    reading.traditionalDiffers = reading.traditional != surname;
    return reading;
}

NameTotals readTotals(QStringView name)
{
    NameTotals totals;
    forEachCodePoint(name, [&](char32_t c, QStringView) {
        if (const int strokes = Unihan::totalStrokes(c); strokes > 0) {
            totals.strokeSum += strokes;
            totals.hasStrokes = true;
        }
        // One differing character settles the answer, so the lookups stop there while the strokes
        // are still summed to the end.
        if (!totals.traditionalDiffers) {
            const std::span<const char32_t> forms = OpenCC::characterForms(c);
            totals.traditionalDiffers = !forms.empty() && forms[0] != c;
        }
    });
    return totals;
}

QString NameReading::levelText() const
{
    // Characters outside the table take precedence: the level of the remaining ones is then not
    // shown.
    if (!outsideStandard.isEmpty())
        return u"表外字 "_s + outsideStandard;
    static constexpr QStringView levels[] = {u"一级", u"二级", u"三级"};
    // standardLevel must be 0 to 3, as addChecks() sets it; 0 gives an empty text instead of an
    // index of -1.
    return standardLevel > 0 ? levels[standardLevel - 1].toString() : QString();
}

// Compares neighbours only, which is enough because equality carries along the chain. "xin" and
// "xing", both in tone 1, share the initial x but not the final, which gives "双声 同调".
QString soundNotes(const QList<NameReading::Sound> &sounds)
{
    if (sounds.size() < 2 || sounds.size() > 4)
        return {};
    const auto initial = [](const QString &syllable) {
        // The two-letter initials stand first because the first match wins; with z ahead of zh,
        // "zhang" would count as z. y and w are missing since they only spell a syllable that has
        // no initial.
        static constexpr QStringView initials[] = {u"zh", u"ch", u"sh", u"b", u"p", u"m", u"f", u"d", u"t", u"n",
                                                   u"l", u"g", u"k", u"h", u"j", u"q", u"x", u"r", u"z", u"c", u"s"};
        for (const QStringView i : initials) {
            if (syllable.startsWith(i))
                return i;
        }
        return QStringView();
    };
    // The final as it is said: yan is ian, ju is jü, wen is un.
    const auto finalOf = [&initial](const QString &syllable) {
        // Undoes spelling rules so that equal finals compare equal: "yuan" and "juan" both give
        // "van", "wei" and "gui" both give "ui". The tests go from special to general; the plain w
        // rule placed first would turn "wei" into "uei".
        const QStringView head = initial(syllable);
        QString rest = syllable.mid(head.size());
        if (head.isEmpty()) {
            if (rest.startsWith(u"yu"_s))
                rest = u'v' + rest.mid(2);
            else if (rest.startsWith(u"yi"_s) || rest.startsWith(u"wu"_s))
                rest = rest.mid(1);
            else if (rest.startsWith(u'y'))
                rest = u'i' + rest.mid(1);
            else if (rest == u"wei"_s || rest == u"wen"_s)
                rest = rest == u"wei"_s ? u"ui"_s : u"un"_s;
            else if (rest.startsWith(u'w'))
                rest = u'u' + rest.mid(1);
        } else if ((head == u"j" || head == u"q" || head == u"x") && rest.startsWith(u'u')) {
            // After j, q and x a written u is said ü, so "xu" gives "v" and matches "lv", the form
            // soundKey() writes.
            rest = u'v' + rest.mid(1);
        }
        // "you" has become "iou" by now, while "liu" is already written short, so both end as
        // "iu".
        if (rest == u"iou"_s)
            rest = u"iu"_s;
        return rest;
    };
    QStringList notes;
    bool sameInitial = true;
    bool sameFinal = true;
    bool sameTone = true;
    for (qsizetype i = 0; i < sounds.size(); ++i) {
        // Tested before the first sound is skipped, so an unknown syllable in any place leaves the
        // notes empty.
        if (sounds.at(i).syllable == u"?"_s)
            return {};
        if (i == 0)
            continue;
        const QString &a = sounds.at(i - 1).syllable;
        const QString &b = sounds.at(i).syllable;
        // Two syllables without an initial don't count as sharing one, so "an" and "en" are no 双声.
        sameInitial = sameInitial && !initial(a).isEmpty() && initial(a) == initial(b);
        sameFinal = sameFinal && finalOf(a) == finalOf(b);
        sameTone = sameTone && sounds.at(i - 1).tone == sounds.at(i).tone;
    }
    if (sameInitial)
        notes.append(u"双声"_s);
    if (sameFinal)
        notes.append(u"叠韵"_s);
    if (sameTone)
        notes.append(u"同调"_s);
    return notes.join(u' ');
}

// Accepts composed and decomposed input alike. "lü" gives false, as its diaeresis is no tone mark,
// and "lǜ" gives true.
bool hasToneMarks(QStringView text)
{
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    return std::any_of(decomposed.cbegin(), decomposed.cend(),
                       [](QChar unit) { return isToneMark(unit.unicode()); });
}

// Without tone marks, "Lǜ", "lü" and "lv" all become "lu", the way withoutMarks() folds ü in
// plainPinyin. With them, "xīn bó" becomes "xīnbó" and a typed v stays v.
QString pinyinFilterKey(QStringView text, bool keepToneMarks)
{
    QString key;
    const QString decomposed = text.toString().toLower().normalized(QString::NormalizationForm_D);
    for (const QChar unit : decomposed) {
        if (unit.isSpace())
            continue;
        if (!keepToneMarks && (unit.category() == QChar::Mark_NonSpacing))
            continue;
        key += (!keepToneMarks && unit == u'v') ? QChar(u'u') : unit;
    }
    // Composed again, so that a mark typed as a separate unit compares equal to the precomposed
    // letter.
    return key.normalized(QString::NormalizationForm_C);
}
