#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// How a name sounds and is written, from Unihan: its pinyin, its tone
// pattern, its strokes and its traditional form. A character without a
// reading (a Latin letter, a digit, kana, a Han character Unihan gives none)
// adds nothing to the pinyin and the tones; one without a stroke count adds
// nothing to the strokes; one without a traditional form stays as it is.
struct NameReading
{
    // A character that has more than one reading, and all of them, the
    // customary one first.
    struct Polyphone
    {
        QString character;
        QStringList readings;
    };

    QString pinyin;       // the customary readings, one space apart: "xīn bó"
    QString markedPinyin; // the same without spaces: "xīnbó"
    QString plainPinyin;  // and without tone marks: "xinbo"
    QString sortPinyin;   // a key that sorts by letters, then by tones: "xin1 bo2"
    QString tones;        // 平 for the first and second tone, 仄 for the third and fourth, 轻 for the neutral
    QString strokes;      // each character's strokes: "24 + 12"
    int strokeSum = 0;
    QString traditional;  // the name in traditional characters; other forms in brackets: 發(髮)
    bool traditionalDiffers = false;
    QList<Polyphone> polyphones;

    bool hasReading() const { return !pinyin.isEmpty(); }
};

// Whether readName() lists the characters with several readings (the
// table of 81 names shows none, and a long entry has thousands).
enum class Polyphones { Listed, Skipped };

[[nodiscard]] NameReading readName(QStringView name, Polyphones polyphones = Polyphones::Listed);

// What readName() says of a whole name's strokes and traditional form, without
// building any text: for a long name of which only the start is shown.
struct NameTotals
{
    int strokeSum = 0;
    bool hasStrokes = false;
    bool traditionalDiffers = false;
};

[[nodiscard]] NameTotals readTotals(QStringView name);

// Whether a filter typed by the user has tone marks (xīn) or not (xin).
[[nodiscard]] bool hasToneMarks(QStringView text);
// What a filter is compared with: lower case, without spaces; without tone
// marks unless keepToneMarks, and then ü and v alike as u.
[[nodiscard]] QString pinyinFilterKey(QStringView text, bool keepToneMarks);
