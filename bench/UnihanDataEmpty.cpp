// Tables with no characters in them, in place of the generated ones, to
// measure what the real tables add to the program.

#include "UnihanData.h"

namespace UnihanData {

const char UnicodeVersion[] = "";
const char16_t MarkedSyllableUnits[] = {0};
const char16_t PlainSyllableUnits[] = {0};
const std::uint16_t MarkedSyllableStart[] = {0};
const std::uint16_t PlainSyllableStart[] = {0};
const std::uint8_t SyllableTone[] = {0};
const std::uint16_t SyllableLists[] = {0};
const Block Blocks[] = {{0, 0, 0}};
const std::uint8_t Strokes[] = {0};
const std::uint16_t Readings[] = {0};
const Traditional TraditionalForms[] = {{0, 0, 0}};
const char32_t TraditionalUnits[] = {0};
const std::size_t SyllableCount = 0;
const std::size_t BlockCount = 0;
const std::size_t TraditionalCount = 0;
const char32_t StandardCharacters[] = {0};
const std::uint16_t StandardNumbers[] = {0};
const std::uint32_t DefinitionStart[] = {0};
const std::uint8_t DefinitionText[] = {0};
const std::size_t StandardCount = 0;

} // namespace UnihanData
