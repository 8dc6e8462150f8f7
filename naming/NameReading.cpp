/*
 * Walks a name one code point at a time and collects what Unihan says of each: syllables, tones,
 * strokes and traditional forms. readName and readTotals share that walk and the same lookups, so
 * their stroke sums and traditionalDiffers flags agree for the same text. The two filter functions
 * leave the tables alone. They decompose the text first, so that a tone mark becomes a unit of its
 * own that can be tested or dropped.
 */
#include "NameReading.h"

#include "Unihan.h"

#include <algorithm>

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
            // Steps over the low half, which would otherwise reach f again as a lone surrogate.
            ++i;
        } else {
            f(char32_t(unit.unicode()), text.mid(i, 1));
        }
    }
}

void appendCodePoint(QString &out, char32_t c)
{
    // Code points above U+FFFF need two units: U+20000 is written as D840 DC00.
    if (QChar::requiresSurrogates(c)) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(char16_t(c));
    }
}

// Stroke counts have at most two digits (the most in Unihan 15.0 is 84; the
// generator checks it).
void appendNumber(QString &out, int n)
{
    // 24 gives '2' then '4', and 9 gives '9' alone. A third digit would be lost: 100 would come
    // out as "00".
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

// Meant for decomposed text, where the macron, acute, caron and grave stand alone. The diaeresis
// U+0308 is not among them, so a plain ü does not count as toned.
bool isToneMark(char16_t unit)
{
    return unit == 0x0304 || unit == 0x0301 || unit == 0x030C || unit == 0x0300;
}

} // namespace

NameReading readName(QStringView name, Polyphones polyphones)
{
    NameReading reading;
    // A syllable is at most six letters; reserving spares the strings'
    // growth on a long entry (with the digits written in place, 8.8 → 5.5 ms
    // for a box of 32,767 ideographs, make bench's worst case).
    reading.pinyin.reserve(name.size() * 7);
    reading.markedPinyin.reserve(name.size() * 6);
    reading.plainPinyin.reserve(name.size() * 6);
    // Six letters, a tone digit and a space make 8; below, two digits and " + " make the 5 for
    // strokes.
    reading.sortPinyin.reserve(name.size() * 8);
    reading.tones.reserve(name.size());
    reading.strokes.reserve(name.size() * 5);
    reading.traditional.reserve(name.size());
    // Two flags, because a character can have strokes but no reading, or the reverse; each
    // separator must depend on its own list alone.
    bool firstSyllable = true;
    bool firstStroke = true;
    forEachCodePoint(name, [&](char32_t c, QStringView units) {
        const Unihan::Readings readings = Unihan::readings(c);
        if (!readings.isEmpty()) {
            const Unihan::Syllable customary = readings.at(0);
            if (!firstSyllable) {
                reading.pinyin += u' ';
                reading.sortPinyin += u' ';
            }
            firstSyllable = false;
            reading.pinyin += customary.marked;
            reading.markedPinyin += customary.marked;
            reading.plainPinyin += customary.plain;
            reading.sortPinyin += customary.plain;
            // The neutral tone is written as 0, so it sorts ahead of the first tone of the same
            // letters.
            reading.sortPinyin += QChar(u'0' + customary.tone);
            reading.tones += toneClass(customary.tone);
            if (polyphones == Polyphones::Listed && readings.size() > 1) {
                NameReading::Polyphone polyphone{units.toString(), {}};
                for (qsizetype i = 0; i < readings.size(); ++i)
                    polyphone.readings.append(readings.at(i).marked.toString());
                reading.polyphones.append(polyphone);
            }
        }
        if (const int strokes = Unihan::totalStrokes(c); strokes > 0) {
            if (!firstStroke)
                reading.strokes += u" + "_s;
            firstStroke = false;
            appendNumber(reading.strokes, strokes);
            reading.strokeSum += strokes;
        }
        const std::span<const char32_t> forms = Unihan::traditionalForms(c);
        // Copying the original units keeps pairs and lone surrogates as they were. The return
        // leaves only the lambda, and the walk goes on with the next character.
        if (forms.empty()) {
            reading.traditional += units;
            return;
        }
        reading.traditionalDiffers = true;
        appendCodePoint(reading.traditional, forms[0]);
        if (forms.size() > 1) {
            reading.traditional += u'(';
            for (const char32_t other : forms.subspan(1))
                appendCodePoint(reading.traditional, other);
            reading.traditional += u')';
        }
    });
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
        // Once the flag is set, the rest of a long name is spared this lookup.
        if (!totals.traditionalDiffers && !Unihan::traditionalForms(c).empty())
            totals.traditionalDiffers = true;
    });
    return totals;
}

bool hasToneMarks(QStringView text)
{
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    return std::any_of(decomposed.cbegin(), decomposed.cend(),
                       [](QChar unit) { return isToneMark(unit.unicode()); });
}

QString pinyinFilterKey(QStringView text, bool keepToneMarks)
{
    QString key;
    // With keepToneMarks false, "Lǜ Sè" becomes "luse": the diaeresis is a non-spacing mark too,
    // so it goes with the tone marks. With it true the result is "lǜsè", and v stays v.
    const QString decomposed = text.toString().toLower().normalized(QString::NormalizationForm_D);
    for (const QChar unit : decomposed) {
        if (unit.isSpace())
            continue;
        if (!keepToneMarks && (unit.category() == QChar::Mark_NonSpacing))
            continue;
        key += (!keepToneMarks && unit == u'v') ? QChar(u'u') : unit;
    }
    // Puts the marks that were kept back together with their letters, so that composed and
    // decomposed input give the same key.
    return key.normalized(QString::NormalizationForm_C);
}
