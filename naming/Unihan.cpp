/*
 * Answers questions about one code point from constant tables, by two routes. Strokes and readings
 * go through rowOf(), which turns the code point into a row number by way of its block;
 * traditional forms, standard numbers and definitions use a binary search over sorted characters.
 * A character that is not found yields 0 or an empty result.
 */
#include "Unihan.h"

#include "UnihanData.h"

#include <algorithm>

namespace {

struct Row
{
    // Row 0 is a valid row, so index alone cannot say that nothing was found.
    bool found = false;
    std::uint32_t index = 0;
};

Row rowOf(char32_t character)
{
    for (std::size_t i = 0; i < UnihanData::BlockCount; ++i) {
        const UnihanData::Block &block = UnihanData::Blocks[i];
        // The first test keeps the unsigned subtraction from wrapping. For a block with first 100,
        // count 10 and offset 50, character 103 gives row 53, while 110 is outside.
        if (character >= block.first && character - block.first < block.count)
            return {true, block.offset + (character - block.first)};
    }
    return {};
}

QStringView units(const char16_t *pool, const std::uint16_t *start, std::uint16_t syllable)
{
    return QStringView(pool + start[syllable], pool + start[syllable + 1]);
}

} // namespace

// The index is not checked: it must be from 0 to size() - 1, so an empty Readings must not be
// asked. Element 0 of the list is its count, hence the 1 added: in a list 2, 7, 9, at(1) is
// syllable 9.
Unihan::Syllable Unihan::Readings::at(qsizetype index) const
{
    const std::uint16_t syllable = m_list[1 + index];
    return {units(UnihanData::MarkedSyllableUnits, UnihanData::MarkedSyllableStart, syllable),
            units(UnihanData::PlainSyllableUnits, UnihanData::PlainSyllableStart, syllable),
            UnihanData::SyllableTone[syllable]};
}

Unihan::Readings Unihan::readings(char32_t character)
{
    const Row row = rowOf(character);
    if (!row.found || UnihanData::Readings[row.index] == 0)
        return Readings();
    // The result only points at the list in the table; syllables are looked up when at() is
    // called.
    return Readings(UnihanData::SyllableLists + UnihanData::Readings[row.index]);
}

int Unihan::totalStrokes(char32_t character)
{
    const Row row = rowOf(character);
    return row.found ? UnihanData::Strokes[row.index] : 0;
}

std::span<const char32_t> Unihan::traditionalForms(char32_t character)
{
    const UnihanData::Traditional *begin = UnihanData::TraditionalForms;
    const UnihanData::Traditional *end = begin + UnihanData::TraditionalCount;
    // Depends on TraditionalForms being sorted by character.
    const auto *found = std::lower_bound(begin, end, character,
                                         [](const UnihanData::Traditional &entry, char32_t c) {
                                             return entry.character < c;
                                         });
    if (found == end || found->character != character)
        return {};
    return {UnihanData::TraditionalUnits + found->offset, found->count};
}

namespace {

// Gives the position shared by StandardCharacters, StandardNumbers and DefinitionStart, or -1,
// since 0 is the first character's position.
std::ptrdiff_t standardIndex(char32_t character)
{
    const char32_t *begin = UnihanData::StandardCharacters;
    const char32_t *end = begin + UnihanData::StandardCount;
    const char32_t *found = std::lower_bound(begin, end, character);
    return found != end && *found == character ? found - begin : -1;
}

} // namespace

int Unihan::standardNumber(char32_t character)
{
    const std::ptrdiff_t index = standardIndex(character);
    return index < 0 ? 0 : UnihanData::StandardNumbers[index];
}

QString Unihan::definition(char32_t character)
{
    const std::ptrdiff_t index = standardIndex(character);
    if (index < 0)
        return {};
    const std::uint32_t start = UnihanData::DefinitionStart[index];
    // Each definition ends where the next begins, so the length must be passed along; equal
    // offsets give an empty string.
    const std::uint32_t end = UnihanData::DefinitionStart[index + 1];
    return QString::fromUtf8(reinterpret_cast<const char *>(UnihanData::DefinitionText + start),
                             qsizetype(end - start));
}

QString Unihan::unicodeVersion()
{
    return QString::fromLatin1(UnihanData::UnicodeVersion);
}
