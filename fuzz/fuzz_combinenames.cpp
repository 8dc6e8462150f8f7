// Feeds CombineNames nine entries of any content and checks the result against
// the shape of the name list, rebuilt here from the entries alone: 81 names in
// row order, each the first entry's units, then the second's, then one U+0020.
//
// Input: bytes 0-7 are the lengths, in UTF-16 units, of entries 1-8; the bytes
// after them are little-endian UTF-16 units handed out in box order, and entry
// 9 takes all that is left. A length that runs past the end takes what
// remains. Every unit value can occur: NUL, unpaired surrogates, U+FEFF,
// direction marks and overrides, lone combining marks.
// fuzz/make-corpus.py writes the seed corpus in this layout.

#include "CombineNames.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr size_t boxCount = 9;
constexpr size_t copiesPerEntryUnit = 2 * boxCount; // first in 9 names, second in 9
constexpr size_t lengthBytes = boxCount - 1;

using ReferenceEntries = std::array<std::u16string, boxCount>;

ReferenceEntries splitInput(const uint8_t *data, size_t size)
{
    const size_t header = std::min(size, lengthBytes);
    std::u16string units;
    for (size_t i = header; i + 1 < size; i += 2)
        units.push_back(char16_t(data[i] | data[i + 1] << 8));

    ReferenceEntries entries;
    size_t next = 0;
    for (size_t box = 0; box < boxCount; ++box) {
        const size_t wanted = box < header ? data[box] : units.size();
        const size_t length = std::min(wanted, units.size() - next);
        entries[box] = units.substr(next, length);
        next += length;
    }
    return entries;
}

std::u16string_view unitsOf(const QString &text)
{
    const QStringView view(text);
    return {view.utf16(), size_t(view.size())};
}

void require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ReferenceEntries reference = splitInput(data, size);

    // QStringView::toString copies the units as they are; QString::fromUtf16
    // would drop a leading U+FEFF as a byte order mark.
    NameEntries entries;
    for (size_t box = 0; box < boxCount; ++box)
        entries[box] = QStringView(reference[box]).toString();

    const QString result = CombineNames(entries);
    const std::u16string_view text = unitsOf(result);

    size_t lengthSum = 0;
    for (const std::u16string &entry : reference)
        lengthSum += entry.size();
    require(text.size() == boxCount * boxCount + copiesPerEntryUnit * lengthSum);

    size_t offset = 0;
    for (const std::u16string &first : reference) {
        for (const std::u16string &second : reference) {
            require(text.substr(offset, first.size()) == first);
            offset += first.size();
            require(text.substr(offset, second.size()) == second);
            offset += second.size();
            require(text.substr(offset, 1) == u" ");
            ++offset;
        }
    }
    require(offset == text.size());

    for (size_t box = 0; box < boxCount; ++box)
        require(unitsOf(entries[box]) == reference[box]);
    return 0;
}
