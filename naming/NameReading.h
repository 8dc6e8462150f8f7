#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// How a name sounds and is written: its pinyin, its tone pattern, its
// strokes, its traditional form (OpenCC's), and what a namer checks: the
// other readings of its characters, their level in 通用规范汉字表, how its
// syllables chime, and their meanings. A name takes each character's
// customary reading, or its first toned one where the customary reading has
// the neutral tone (子 is zǐ in a name); a surname reads as a surname does
// (曾 zēng, 单 shàn). A Han character without a reading shows "?" in the
// pinyin and the tones; anything else without one (a Latin letter, a digit,
// kana) adds nothing to them. A character without a stroke count adds
// nothing to the strokes.
struct NameReading
{
    // A character that has more than one reading, and all of them, the one
    // the name takes first.
    struct Polyphone
    {
        QString character;
        QStringList readings;
    };
    // One syllable as the homophones and 音韵 compare it: without tone marks,
    // ü written v, as word lists write it ("lv"); tone 1 to 4, 0 the neutral.
    struct Sound
    {
        QString syllable;
        int tone = 0;
    };

    QString pinyin;       // the readings the name takes, one space apart: "xīn bó"
    QString markedPinyin; // the same without spaces: "xīnbó"
    QString plainPinyin;  // and without tone marks: "xinbo"
    QString sortPinyin;   // a key that sorts by letters, then by tones: "xin1 bo2"
    QString tones;        // 平 for the first and second tone, 仄 for the third and fourth, 轻 for the neutral, ? unknown
    QString strokes;      // each character's strokes: "24 + 12"
    int strokeSum = 0;
    QString traditional;  // the name in traditional characters, as OpenCC writes it: 長髮
    bool traditionalDiffers = false;
    bool unknownReading = false; // a Han character without a reading
    QList<Polyphone> polyphones; // each character once

    // With Detail::Checks only (and the polyphones above):
    QString otherReadings; // 其他读音: "长 cháng；发 fà"
    QStringList otherTraditional; // every other traditional form: "发 發 / 髮"
    int standardLevel = 0; // the lowest level in 通用规范汉字表 of its Han characters (1 to 3), or 0 for none
    QString outsideStandard; // its Han characters outside that table (表外字)
    QString definitions;   // 释义: "鑫 prosperity; …；博 …"
    QList<Sound> sounds;   // the syllables, "?" where unknown

    bool hasReading() const { return !pinyin.isEmpty(); }
    // 规范字: 一级, 二级 or 三级, or 表外字 and those characters.
    QString levelText() const;
};

// What readName() works out: everything the tooltip and the checks need, or
// only the pinyin, tones, strokes and traditional form (what the table of 81
// names reads of each long entry).
enum class Detail { Checks, Brief };

[[nodiscard]] NameReading readName(QStringView name, Detail detail = Detail::Checks,
                                   QStringView surname = {});

// The surname's part of a reading, to stand before a name's: a surname in
// the surname table reads and is written as it says, any other as the
// characters of a name do.
[[nodiscard]] NameReading readSurname(QStringView surname, Detail detail = Detail::Checks);

// What readName() says of a whole name's strokes and traditional form, without
// building any text: for a long name of which only the start is shown.
struct NameTotals
{
    int strokeSum = 0;
    bool hasStrokes = false;
    bool traditionalDiffers = false;
};

[[nodiscard]] NameTotals readTotals(QStringView name);

// 音韵: 双声 (every two neighbouring syllables share an initial), 叠韵 (they
// share a final), 同调 (every syllable the same tone), for a name of two to
// four syllables with every reading known; the notes a space apart.
[[nodiscard]] QString soundNotes(const QList<NameReading::Sound> &sounds);

// Whether a filter typed by the user has tone marks (xīn) or not (xin).
[[nodiscard]] bool hasToneMarks(QStringView text);
// What a filter is compared with: lower case, without spaces; without tone
// marks unless keepToneMarks, and then ü and v alike as u.
[[nodiscard]] QString pinyinFilterKey(QStringView text, bool keepToneMarks);
