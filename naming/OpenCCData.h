#pragma once

#include <cstddef>
#include <cstdint>

// The tables that scripts/generate-opencc writes into OpenCCData.cpp, one
// set for each direction of conversion. OpenCC.h is the way to read them.
namespace OpenCCData {

// A character's forms: count code points from offset in the direction's
// CharacterForms, OpenCC's choice first. Sorted by character.
struct Character
{
    char32_t character;
    std::uint16_t offset;
    std::uint16_t count;
};

// The phrases whose key is length UTF-16 units long: count keys, sorted,
// from keyOffset in the direction's PhraseKeys; their rows in PhraseValue
// start at firstRow. A row's value is 0 when the phrase converts as its
// characters' first forms do, else k: ValueUnits[ValueStart[k - 1] …
// ValueStart[k]).
struct PhraseGroup
{
    std::uint32_t length;
    std::uint32_t keyOffset;
    std::uint32_t firstRow;
    std::uint32_t count;
};

#define LUMIVEX_OPENCC_DIRECTION(prefix)                  \
    extern const Character prefix##Characters[];          \
    extern const char32_t prefix##CharacterForms[];       \
    extern const std::size_t prefix##CharacterCount;      \
    extern const PhraseGroup prefix##PhraseGroups[];      \
    extern const std::size_t prefix##PhraseGroupCount;    \
    extern const char16_t prefix##PhraseKeys[];           \
    extern const std::uint16_t prefix##PhraseValue[];     \
    extern const std::uint32_t prefix##ValueStart[];      \
    extern const char16_t prefix##ValueUnits[];

LUMIVEX_OPENCC_DIRECTION(SimplifiedToTraditional)
LUMIVEX_OPENCC_DIRECTION(TraditionalToSimplified)

#undef LUMIVEX_OPENCC_DIRECTION

} // namespace OpenCCData
