/*
 * Checks Han character data, and the name readings built on it, against tables of known answers.
 * The first test asks the Unihan lookups about single code points; most later ones send whole
 * names through readName, so a failure there while the character test passes points at how
 * characters are combined. Expected values lie in data rows as plain text, and the test bodies
 * turn results into the same text before comparing. No state passes between tests.
 */
#include "NameReading.h"
#include "Unihan.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Facts from Unihan 15.0 and OpenCC, read back through the compiled tables.
class TestNameReading : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these private slots as tests and feeds each one the rows of the slot with the
    // same name plus _data. A column's name and type must match the QFETCH that reads it, and a
    // row's values must follow the order of the columns.
    void characters_data();
    void characters();
    void names_data();
    void names();
    void nameReadings_data();
    void nameReadings();
    void checks_data();
    void checks();
    void filterKeys_data();
    void filterKeys();
    void tableVersion();
};

void TestNameReading::characters_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<int>("strokes");
    QTest::addColumn<QString>("traditional");

    // An empty traditional column here means that no separate form is expected, as for 鑫; several
    // forms are joined in table order, as 發髮 for 发.
    QTest::newRow("鑫 xīn, also xùn; 24 strokes") << u"鑫"_s << QStringList{u"xīn"_s, u"xùn"_s} << 24 << QString();
    QTest::newRow("博 bó, 12 strokes") << u"博"_s << QStringList{u"bó"_s} << 12 << QString();
    QTest::newRow("行 customary xíng first, háng next")
        << u"行"_s << QStringList{u"xíng"_s, u"háng"_s, u"héng"_s, u"hàng"_s, u"xìng"_s} << 6 << QString();
    QTest::newRow("长 traditional 長") << u"长"_s << QStringList{u"zhǎng"_s, u"cháng"_s} << 4 << u"長"_s;
    QTest::newRow("发 traditional 發 and 髮") << u"发"_s << QStringList{u"fā"_s, u"fà"_s} << 5 << u"發髮"_s;
    QTest::newRow("龍 16 strokes, its own traditional form") << u"龍"_s << QStringList{u"lóng"_s, u"máng"_s} << 16
                                                             << QString();
    QTest::newRow("𠀀 outside the BMP reads hē") << u"𠀀"_s << QStringList{u"hē"_s} << 2 << QString();
    QTest::newRow("㐂 has strokes but no reading") << u"㐂"_s << QStringList() << 6 << QString();
    QTest::newRow("Latin letter") << u"A"_s << QStringList() << 0 << QString();
    QTest::newRow("digit") << u"7"_s << QStringList() << 0 << QString();
    QTest::newRow("kana") << u"の"_s << QStringList() << 0 << QString();
    QTest::newRow("ideographic space") << u"　"_s << QStringList() << 0 << QString();
    QTest::newRow("emoji") << u"😀"_s << QStringList() << 0 << QString();
}

void TestNameReading::characters()
{
    QFETCH(QString, character);
    QFETCH(QStringList, readings);
    QFETCH(int, strokes);
    QFETCH(QString, traditional);

    // Going through UCS-4 turns a surrogate pair into one code point: 𠀀 is two QChars but a single
    // char32_t, so taking the first QChar would look up half a character. Each row must hold at
    // least one character, since at(0) needs one.
    const char32_t c = character.toUcs4().at(0);
    const Unihan::Readings found = Unihan::readings(c);
    QStringList actual;
    for (qsizetype i = 0; i < found.size(); ++i)
        actual.append(found.at(i).marked.toString());
    // The comparison covers order as well as content, because the customary reading comes first: 行
    // must start with xíng.
    QCOMPARE(actual, readings);
    QCOMPARE(Unihan::totalStrokes(c), strokes);
    const std::span<const char32_t> forms = Unihan::traditionalForms(c);
    QCOMPARE(QString::fromUcs4(forms.data(), qsizetype(forms.size())), traditional);
}

void TestNameReading::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pinyin");
    QTest::addColumn<QString>("plainPinyin");
    QTest::addColumn<QString>("tones");
    QTest::addColumn<QString>("strokes");
    QTest::addColumn<int>("strokeSum");
    QTest::addColumn<QString>("traditional");
    QTest::addColumn<QStringList>("polyphones");

    QTest::newRow("鑫博 level level") << u"鑫博"_s << u"xīn bó"_s << u"xinbo"_s << u"平平"_s << u"24 + 12"_s << 36
                                      << QString() << QStringList{u"鑫 xīn xùn"_s};
    QTest::newRow("长发 oblique level, both traditional")
        << u"长发"_s << u"zhǎng fā"_s << u"zhangfa"_s << u"仄平"_s << u"4 + 5"_s << 9 << u"長髮"_s
        << QStringList{u"长 zhǎng cháng"_s, u"发 fā fà"_s};
    QTest::newRow("行 with its other readings") << u"行"_s << u"xíng"_s << u"xing"_s << u"平"_s << u"6"_s << 6
                                                << QString() << QStringList{u"行 xíng háng héng hàng xìng"_s};
    QTest::newRow("a name takes 么's toned reading, not its customary neutral one")
        << u"么"_s << u"yāo"_s << u"yao"_s << u"平"_s << u"3"_s << 3 << u"麼"_s << QStringList{u"么 yāo me ma mó"_s};
    QTest::newRow("a repeated character is one polyphone")
        << u"行行"_s << u"xíng xíng"_s << u"xingxing"_s << u"平平"_s << u"6 + 6"_s << 12 << QString()
        << QStringList{u"行 xíng háng héng hàng xìng"_s};
    QTest::newRow("ü without marks is u") << u"绿"_s << u"lǜ"_s << u"lu"_s << u"仄"_s << u"11"_s << 11 << u"綠"_s
                                          << QStringList{u"绿 lǜ lù"_s};
    QTest::newRow("a Latin word has no reading") << u"Rain"_s << QString() << QString() << QString() << QString()
                                                 << 0 << QString() << QStringList();
    QTest::newRow("Latin, digits and kana around a Han character")
        << u"A1の鑫"_s << u"xīn"_s << u"xin"_s << u"平"_s << u"24"_s << 24 << QString() << QStringList{u"鑫 xīn xùn"_s};
    QTest::newRow("empty") << QString() << QString() << QString() << QString() << QString() << 0 << QString()
                           << QStringList();
    QTest::newRow("a space inside the name") << u"鑫 博"_s << u"xīn bó"_s << u"xinbo"_s << u"平平"_s << u"24 + 12"_s
                                             << 36 << QString() << QStringList{u"鑫 xīn xùn"_s};
    // The traditional column is empty, so the result must equal the input down to the unpaired
    // 0xD800. A round trip through toUcs4 would break this, as Qt replaces a lone surrogate with
    // U+FFFD.
    QTest::newRow("outside the BMP, and a lone surrogate")
        << u"𠀀"_s + QChar(0xD800) << u"hē"_s << u"he"_s << u"平"_s << u"2"_s << 2 << QString() << QStringList();
    QTest::newRow("a combining mark and an emoji stay as they are")
        << u"鑫\u0301😀"_s << u"xīn"_s << u"xin"_s << u"平"_s << u"24"_s << 24 << QString() << QStringList{u"鑫 xīn xùn"_s};
}

void TestNameReading::names()
{
    QFETCH(QString, name);
    QFETCH(QString, pinyin);
    QFETCH(QString, plainPinyin);
    QFETCH(QString, tones);
    QFETCH(QString, strokes);
    QFETCH(int, strokeSum);
    QFETCH(QString, traditional);
    QFETCH(QStringList, polyphones);

    const NameReading reading = readName(name);
    QCOMPARE(reading.pinyin, pinyin);
    QCOMPARE(reading.plainPinyin, plainPinyin);
    QCOMPARE(reading.markedPinyin, QString(pinyin).remove(u' '));
    QCOMPARE(reading.tones, tones);
    QCOMPARE(reading.strokes, strokes);
    QCOMPARE(reading.strokeSum, strokeSum);
    // An empty traditional column stands for a name that does not change, in which case the
    // reading must hand back the name itself, with Latin letters, spaces and emoji kept.
    QCOMPARE(reading.traditionalDiffers, !traditional.isEmpty());
    QCOMPARE(reading.traditional, traditional.isEmpty() ? name : traditional);
    QStringList actualPolyphones;
    for (const NameReading::Polyphone &polyphone : reading.polyphones)
        actualPolyphones.append(polyphone.character + u' ' + polyphone.readings.join(u' '));
    QCOMPARE(actualPolyphones, polyphones);
    QCOMPARE(reading.hasReading(), !pinyin.isEmpty());

    const NameTotals totals = readTotals(name);
    QCOMPARE(totals.strokeSum, strokeSum);
    QCOMPARE(totals.hasStrokes, !strokes.isEmpty());
    QCOMPARE(totals.traditionalDiffers, reading.traditionalDiffers);
    QCOMPARE(readName(name, Detail::Brief).polyphones.size(), 0);
}

void TestNameReading::nameReadings_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pinyin");
    QTest::addColumn<QString>("tones");
    QTest::addColumn<QString>("traditional");
    QTest::addColumn<QString>("otherReadings");

    // In these rows the traditional column holds the full expected text, surname included, even
    // where nothing changes. Other readings are joined with a slash within a character and with ；
    // between characters; the reading in use is left out.
    QTest::newRow("子 is zǐ in a name, never the neutral zi")
        << QString() << u"子"_s << u"zǐ"_s << u"仄"_s << u"子"_s << u"子 zi"_s;
    QTest::newRow("家 is its own traditional form") << QString() << u"家"_s << u"jiā"_s << u"平"_s << u"家"_s
                                                   << u"家 jia / jie / jià / gū"_s;
    QTest::newRow("这 is 這") << QString() << u"这"_s << u"zhè"_s << u"仄"_s << u"這"_s << u"这 zhèi"_s;
    QTest::newRow("个 is 個") << QString() << u"个"_s << u"gè"_s << u"仄"_s << u"個"_s << u"个 gě / gàn"_s;
    // 发 has two traditional forms, so the right one depends on its neighbours: 髮 in 長髮 here, 發 in
    // 發財 in the next row.
    QTest::newRow("长发 is 長髮, by OpenCC's phrase")
        << QString() << u"长发"_s << u"zhǎng fā"_s << u"仄平"_s << u"長髮"_s << u"长 cháng；发 fà"_s;
    QTest::newRow("发财 is 發財") << QString() << u"发财"_s << u"fā cái"_s << u"平平"_s << u"發財"_s << u"发 fà"_s;
    // A Han character without a reading still takes its place in both strings, so pinyin and tones
    // stay aligned with the name: "chá ?" and "平?".
    QTest::newRow("㐂 has no reading: ? and unknown in the tones")
        << QString() << u"查㐂"_s << u"chá ?"_s << u"平?"_s << u"查㐂"_s << u"查 zhā / chái"_s;
    // The surname's own other readings are not listed, so the last column covers the given name: 子
    // and 涵, but not 曾.
    QTest::newRow("曾 as a surname is zēng") << u"曾"_s << u"子涵"_s << u"zēng zǐ hán"_s << u"平仄平"_s
                                             << u"曾子涵"_s << u"子 zi；涵 hàn"_s;
    QTest::newRow("单 as a surname is shàn") << u"单"_s << u"鑫"_s << u"shàn xīn"_s << u"仄平"_s << u"單鑫"_s
                                             << u"鑫 xùn"_s;
    QTest::newRow("范 as a surname stays 范") << u"范"_s << u"统"_s << u"fàn tǒng"_s << u"仄仄"_s << u"范統"_s
                                              << QString();
    QTest::newRow("尉迟, a compound surname") << u"尉迟"_s << u"博"_s << u"yù chí bó"_s << u"仄平平"_s
                                              << u"尉遲博"_s << QString();
    QTest::newRow("a surname the table does not hold reads as a name does, with no other reading")
        << u"王"_s << u"长发"_s << u"wáng zhǎng fā"_s << u"平仄平"_s << u"王長髮"_s << u"长 cháng；发 fà"_s;
}

void TestNameReading::nameReadings()
{
    QFETCH(QString, surname);
    QFETCH(QString, name);
    QFETCH(QString, pinyin);
    QFETCH(QString, tones);
    QFETCH(QString, traditional);
    QFETCH(QString, otherReadings);

    const NameReading reading = readName(name, Detail::Checks, surname);
    QCOMPARE(reading.pinyin, pinyin);
    QCOMPARE(reading.tones, tones);
    QCOMPARE(reading.traditional, traditional);
    // Compares against surname and name together: 范统 differs from 范統, so the flag must be set
    // although the surname itself is unchanged.
    QCOMPARE(reading.traditionalDiffers, traditional != surname + name);
    QCOMPARE(reading.otherReadings, otherReadings);
    QCOMPARE(reading.unknownReading, tones.contains(u'?'));
}

void TestNameReading::checks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("sounds");
    QTest::addColumn<QString>("definitionStart");

    QTest::newRow("一级 characters") << u"子涵"_s << u"一级"_s << QString() << u"子 offspring, child"_s;
    // The name takes the level of its rarer character: 博 alone is 一级, as the 博博 row shows, but 鑫
    // brings the pair to 二级.
    QTest::newRow("鑫 is of the second level") << u"鑫博"_s << u"二级"_s << QString() << u"鑫 used in names"_s;
    QTest::newRow("㐂 is a 表外字") << u"查㐂"_s << u"表外字 㐂"_s << QString() << u"查 investigate"_s;
    QTest::newRow("双声: zh and zh") << u"张震"_s << u"一级"_s << u"双声"_s << u"张 stretch"_s;
    QTest::newRow("叠韵: an and an") << u"兰山"_s << u"一级"_s << u"叠韵"_s << u"兰 orchid"_s;
    // Finals are compared by sound, not spelling: yàn is written without an i but rhymes with
    // tiān. Their tones differ, so 同调 is not expected.
    QTest::newRow("叠韵 across spellings: yan is ian, as in 天") << u"天燕"_s << u"一级"_s << u"叠韵"_s
                                                                << u"天 sky"_s;
    // 同调 needs the same tone, and sharing 平 is not enough: 鑫博 is 平平, but xīn and bó have different
    // tones, so its row expects no notes.
    QTest::newRow("双声, 叠韵 and 同调 of a repeated character") << u"博博"_s << u"一级"_s << u"双声 叠韵 同调"_s
                                                                 << u"博 gamble"_s;
    QTest::newRow("a Latin word has no checks") << u"Rain"_s << QString() << QString() << QString();
}

void TestNameReading::checks()
{
    QFETCH(QString, name);
    QFETCH(QString, level);
    QFETCH(QString, sounds);
    QFETCH(QString, definitionStart);

    const NameReading reading = readName(name);
    QCOMPARE(reading.levelText(), level);
    QCOMPARE(!reading.outsideStandard.isEmpty(), level.startsWith(u"表外字"_s));
    QCOMPARE(soundNotes(reading.sounds), sounds);
    QVERIFY2(reading.definitions.startsWith(definitionStart), qPrintable(reading.definitions));
}

void TestNameReading::filterKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("key");

    QTest::newRow("plain") << u"xin"_s << false << u"xin"_s;
    QTest::newRow("upper case and spaces") << u"Xin Bo"_s << false << u"xinbo"_s;
    QTest::newRow("tone marks kept") << u"xīn bó"_s << true << u"xīnbó"_s;
    // Typed text may carry the tone as a combining mark. An i followed by U+0304 must count as
    // marked, and the key must hold the single character ī, or it would not match the composed
    // pinyin of a reading.
    QTest::newRow("decomposed marks compose") << u"xi\u0304n"_s << true << u"xīn"_s;
    // Both v and ü become u, the same letter plainPinyin uses: typing lv gives lu, which is what 绿
    // has.
    QTest::newRow("v for ü") << u"lv"_s << false << u"lu"_s;
    QTest::newRow("ü without a tone") << u"lü"_s << false << u"lu"_s;
    QTest::newRow("Chinese stays") << u"鑫"_s << false << u"鑫"_s;
}

void TestNameReading::filterKeys()
{
    QFETCH(QString, typed);
    QFETCH(bool, marked);
    QFETCH(QString, key);

    // The marked column serves twice, as the expected answer of hasToneMarks and as the argument
    // that tells pinyinFilterKey whether to keep the marks.
    QCOMPARE(hasToneMarks(typed), marked);
    QCOMPARE(pinyinFilterKey(typed, marked), key);
}

void TestNameReading::tableVersion()
{
    // The expected readings and stroke counts belong to this version of the data. After an update
    // of the tables, this value and the rows have to be checked together.
    QCOMPARE(Unihan::unicodeVersion(), u"15.0.0"_s);
}

QTEST_GUILESS_MAIN(TestNameReading)
#include "tst_namereading.moc"
