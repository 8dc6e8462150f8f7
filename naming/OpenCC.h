#pragma once

#include <QString>
#include <QStringView>

#include <span>

// OpenCC's conversions between simplified and traditional characters (its
// s2t and t2s), from a table of its dictionaries compiled into the program:
// at each place the longest phrase of two to four characters that its
// dictionary holds, else the character's first form. A text of up to four
// characters converts exactly as OpenCC converts it; a longer one meets no
// phrase longer than four characters.
namespace OpenCC {

enum class Direction { SimplifiedToTraditional, TraditionalToSimplified };

[[nodiscard]] QString convert(QStringView text, Direction direction = Direction::SimplifiedToTraditional);
// Whether convert() changes text, without building the converted text.
[[nodiscard]] bool changes(QStringView text, Direction direction = Direction::SimplifiedToTraditional);
// A character's forms, the one OpenCC takes first; empty when the character
// has no other form.
[[nodiscard]] std::span<const char32_t> characterForms(char32_t character,
                                                       Direction direction = Direction::SimplifiedToTraditional);

} // namespace OpenCC
