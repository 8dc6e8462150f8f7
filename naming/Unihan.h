#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>

// What the Unihan database of the Unicode Character Database says of one Han
// character: its Mandarin readings, its total strokes, its traditional
// forms, its place in 通用规范汉字表 and its meaning. Anything else (Latin letters, digits, kana, a character Unihan has
// no value for) has no readings, 0 strokes and no traditional form.
namespace Unihan {

struct Syllable
{
    QStringView marked; // with its tone mark: xīn
    QStringView plain;  // without: xin
    int tone = 0;       // 1 to 4; 0 is the neutral tone
};

// The readings of one character, the customary one (kMandarin) first.
class Readings
{
public:
    Readings() = default;
    explicit Readings(const std::uint16_t *list)
        : m_list(list)
    {
    }

    qsizetype size() const { return m_list ? *m_list : 0; }
    bool isEmpty() const { return size() == 0; }
    Syllable at(qsizetype index) const;

private:
    const std::uint16_t *m_list = nullptr;
};

Readings readings(char32_t character);
// kTotalStrokes (the first value, the count of the form used in mainland
// China), or 0.
int totalStrokes(char32_t character);
// kTraditionalVariant, empty when the character is its own traditional form.
std::span<const char32_t> traditionalForms(char32_t character);

// The character's number in 通用规范汉字表 (kTGH: 1 to 3,500 the first
// level, up to 6,500 the second, up to 8,105 the third), or 0 outside it.
int standardNumber(char32_t character);
// kDefinition, in English, of a character of 通用规范汉字表; empty for others.
QString definition(char32_t character);

// The Unicode version the table was generated from.
QString unicodeVersion();

} // namespace Unihan
