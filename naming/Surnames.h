#pragma once

#include <QStringView>

// How a surname reads and is written where that differs from the
// characters' customary readings or OpenCC's traditional forms.
namespace Surnames {

struct Surname
{
    QStringView surname;
    QStringView pinyin;      // syllables with tone marks, one space apart: "yù chí"
    QStringView traditional; // empty: OpenCC's traditional form
};

// The entry for a surname of one or two characters, or nullptr.
const Surname *find(QStringView surname);

} // namespace Surnames
