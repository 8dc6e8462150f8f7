#pragma once

#include <QString>

#include <array>

// The nine box texts, in box order (box 1 is the leftmost).
using NameEntries = std::array<QString, 9>;

// Pairs every entry with every entry, itself included, in row order
// (1,1), (1,2) … (1,9), (2,1) … (9,9); each name is the first entry's text
// immediately followed by the second's, then one U+0020. Entries are used
// whole: nothing is trimmed, skipped, merged or escaped.
//
// The result always holds 81 + 18 × (sum of the entry lengths) UTF-16 units.
[[nodiscard]] QString CombineNames(const NameEntries &entries);
