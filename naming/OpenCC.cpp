/*
 * Conversion walks the text from left to right. At each position a bitset tells whether the UTF-16
 * unit there can open a phrase; if so, binary searches try the longest candidate first, and
 * otherwise the single character is replaced by its first form. Both directions share this code
 * and differ only in the set of constant tables picked, and each direction's bitset is built once
 * from those tables, on first use.
 */
#include "OpenCC.h"

#include "OpenCCData.h"

#include <algorithm>
#include <bitset>

namespace {

struct Tables
{
    const OpenCCData::Character *characters;
    const char32_t *characterForms;
    std::size_t characterCount;
    const OpenCCData::PhraseGroup *groups;
    std::size_t groupCount;
    const char16_t *keys;
    const std::uint16_t *values;
    const std::uint32_t *valueStart;
    const char16_t *valueUnits;
};

// The initialisers are positional and must follow the field order of Tables. Several fields share
// a type, so swapping keys and valueUnits, for example, would still compile.
#define LUMIVEX_OPENCC_TABLES(prefix)                                                                             \
    Tables{OpenCCData::prefix##Characters,   OpenCCData::prefix##CharacterForms, OpenCCData::prefix##CharacterCount, \
           OpenCCData::prefix##PhraseGroups, OpenCCData::prefix##PhraseGroupCount, OpenCCData::prefix##PhraseKeys,   \
           OpenCCData::prefix##PhraseValue,  OpenCCData::prefix##ValueStart,     OpenCCData::prefix##ValueUnits}

const Tables &tables(OpenCC::Direction direction)
{
    static const Tables s2t = LUMIVEX_OPENCC_TABLES(SimplifiedToTraditional);
    static const Tables t2s = LUMIVEX_OPENCC_TABLES(TraditionalToSimplified);
    return direction == OpenCC::Direction::SimplifiedToTraditional ? s2t : t2s;
}

// The UTF-16 units that start a phrase: most characters start none, and the
// phrases are not looked up for them (a long entry converts in a quarter of
// the time).
using Starts = std::bitset<65536>;

Starts startsOf(const Tables &t)
{
    Starts starts;
    for (std::size_t g = 0; g < t.groupCount; ++g) {
        const OpenCCData::PhraseGroup &group = t.groups[g];
        // Keys in a group all have the same width and lie end to end, so row * length reaches the
        // first unit of each key.
        for (std::uint32_t row = 0; row < group.count; ++row)
            starts.set(t.keys[group.keyOffset + row * group.length]);
    }
    return starts;
}

const Starts &phraseStarts(OpenCC::Direction direction)
{
    static const Starts s2t = startsOf(tables(OpenCC::Direction::SimplifiedToTraditional));
    static const Starts t2s = startsOf(tables(OpenCC::Direction::TraditionalToSimplified));
    return direction == OpenCC::Direction::SimplifiedToTraditional ? s2t : t2s;
}

#undef LUMIVEX_OPENCC_TABLES

// Counted in characters, not UTF-16 units: four characters outside the BMP take eight units. It
// also sizes the ends array in convert().
constexpr int longestPhrase = 4;

// Where a phrase was found: not at all, converting as its characters do, or
// to the value's units.
struct Phrase
{
    // Needed beside value, since an empty value alone could not tell a phrase that converts
    // character by character from no phrase at all.
    bool found = false;
    QStringView value;
};

Phrase findPhrase(const Tables &t, QStringView key)
{
    for (std::size_t g = 0; g < t.groupCount; ++g) {
        const OpenCCData::PhraseGroup &group = t.groups[g];
        // The first group of the right length settles the search, hit or miss, so a length must
        // not be spread over two groups.
        if (group.length != std::uint32_t(key.size()))
            continue;
        const char16_t *base = t.keys + group.keyOffset;
        const auto keyAt = [&](std::uint32_t row) { return QStringView(base + row * group.length, group.length); };
        // A lower-bound search: low ends at the first key not less than the one sought. It relies
        // on the keys being sorted as QStringView::compare orders them, by UTF-16 unit.
        std::uint32_t low = 0;
        std::uint32_t high = group.count;
        while (low < high) {
            const std::uint32_t middle = low + (high - low) / 2;
            if (keyAt(middle).compare(key) < 0)
                low = middle + 1;
            else
                high = middle;
        }
        // The bound is tested first because keyAt(group.count) would lie beyond the group's keys.
        if (low == group.count || keyAt(low) != key)
            return {};
        const std::uint16_t value = t.values[group.firstRow + low];
        if (value == 0)
            return {true, {}};
        // Values count from 1, so value 3 spans valueStart[2] to valueStart[3].
        return {true, QStringView(t.valueUnits + t.valueStart[value - 1], t.valueUnits + t.valueStart[value])};
    }
    return {};
}

std::span<const char32_t> formsOf(const Tables &t, char32_t character)
{
    const OpenCCData::Character *begin = t.characters;
    const OpenCCData::Character *end = begin + t.characterCount;
    const auto *found = std::lower_bound(begin, end, character, [](const OpenCCData::Character &entry, char32_t c) {
        return entry.character < c;
    });
    if (found == end || found->character != character)
        return {};
    return {t.characterForms + found->offset, found->count};
}

qsizetype codePointLength(QStringView text, qsizetype at)
{
    // An unpaired surrogate counts as one character of one unit, so malformed text still moves
    // forward and is never read past its end.
    return text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
}

char32_t codePointAt(QStringView text, qsizetype at)
{
    return codePointLength(text, at) == 2 ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1))
                                          : char32_t(text.at(at).unicode());
}

void appendCodePoint(QString &out, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(char16_t(c));
    }
}

} // namespace

QString OpenCC::convert(QStringView text, Direction direction)
{
    const Tables &t = tables(direction);
    const Starts &starts = phraseStarts(direction);
    QString out;
    out.reserve(text.size());
    // One character, as its first form.
    const auto appendCharacter = [&](qsizetype start, qsizetype end) {
        const std::span<const char32_t> forms = formsOf(t, codePointAt(text, start));
        // Without an entry the source units are copied as they are.
        if (forms.empty())
            out += text.sliced(start, end - start);
        else
            appendCodePoint(out, forms[0]);
    };
    qsizetype at = 0;
    while (at < text.size()) {
        // A set bit only means that a phrase may start here: a high surrogate is shared by 1,024
        // characters.
        if (!starts.test(text.at(at).unicode())) {
            const qsizetype next = at + codePointLength(text, at);
            appendCharacter(at, next);
            at = next;
            continue;
        }
        // The ends of the next one to four characters.
        qsizetype ends[longestPhrase + 1] = {at};
        int characters = 0;
        while (characters < longestPhrase && ends[characters] < text.size()) {
            ends[characters + 1] = ends[characters] + codePointLength(text, ends[characters]);
            ++characters;
        }
        int matched = 1;
        Phrase phrase;
        // Stops at two, as single characters go through their forms. With one character left the
        // loop does not run and matched stays 1.
        for (int n = characters; n >= 2 && !phrase.found; --n) {
            phrase = findPhrase(t, text.sliced(at, ends[n] - at));
            if (phrase.found)
                matched = n;
        }
        if (!phrase.value.isEmpty()) {
            out += phrase.value;
        } else {
            // Serves both a phrase without a value of its own and no phrase. In the first case all
            // matched characters are consumed together, so no other phrase can begin inside them.
            for (int i = 0; i < matched; ++i)
                appendCharacter(ends[i], ends[i + 1]);
        }
        // At least one character is always consumed, which ends the outer loop.
        at = ends[matched];
    }
    return out;
}

bool OpenCC::changes(QStringView text, Direction direction)
{
    return convert(text, direction) != text;
}

// The span points into the constant tables, so it stays valid for as long as the program runs.
std::span<const char32_t> OpenCC::characterForms(char32_t character, Direction direction)
{
    return formsOf(tables(direction), character);
}
