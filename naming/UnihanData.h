#pragma once

#include <cstddef>
#include <cstdint>

// The tables that scripts/generate-unihan writes into UnihanData.cpp. They
// are constant data in the program's image: nothing is read or unpacked
// before a lookup touches them. Unihan.h is the way to read them.
namespace UnihanData {

// Code points first … first + count - 1; their rows start at offset in
// Strokes and Readings.
struct Block
{
    char32_t first;
    std::uint32_t count;
    std::uint32_t offset;
};

// A character's traditional forms: count code points from offset in
// TraditionalUnits. Sorted by character.
struct Traditional
{
    char32_t character;
    std::uint16_t offset;
    std::uint16_t count;
};

extern const char UnicodeVersion[];

// Syllable k is MarkedSyllableUnits[MarkedSyllableStart[k] …
// MarkedSyllableStart[k + 1]) with tone marks, the same range of the Plain
// tables without; SyllableTone[k] is 1 to 4, or 0 for the neutral tone.
extern const char16_t MarkedSyllableUnits[];
extern const char16_t PlainSyllableUnits[];
extern const std::uint16_t MarkedSyllableStart[];
extern const std::uint16_t PlainSyllableStart[];
extern const std::uint8_t SyllableTone[];
extern const std::size_t SyllableCount;

// A list of readings is a count followed by that many syllables, the
// customary reading first; offset 0 is the empty list.
extern const std::uint16_t SyllableLists[];

extern const Block Blocks[];
extern const std::size_t BlockCount;
// Per row: the total strokes (0 when unknown) and the offset of the
// character's list in SyllableLists.
extern const std::uint8_t Strokes[];
extern const std::uint16_t Readings[];

extern const Traditional TraditionalForms[];
extern const std::size_t TraditionalCount;
extern const char32_t TraditionalUnits[];

// The characters of 通用规范汉字表, sorted, with their number in it (kTGH)
// and their kDefinition: UTF-8 from DefinitionText[DefinitionStart[k]] to
// DefinitionText[DefinitionStart[k + 1]].
extern const char32_t StandardCharacters[];
extern const std::uint16_t StandardNumbers[];
extern const std::uint32_t DefinitionStart[];
extern const std::uint8_t DefinitionText[];
extern const std::size_t StandardCount;

} // namespace UnihanData
