/*
 * Checks the text CombineNames builds from nine entries: 81 names, one for each ordered pair, laid
 * out row by row with a space after each name, the last one included. The data slots give lists of
 * strings, entriesFrom turns them into NameEntries, and the tests compare the result as a whole,
 * at its two ends, name by name or by length alone. The tests share nothing but the constant
 * start-up entries, so their order does not matter.
 */
#include "CombineNames.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A list shorter than nine leaves the remaining boxes empty, which lets a data row name just the
// boxes it cares about. The second bound in the loop drops surplus strings instead of writing past
// the end.
NameEntries entriesFrom(const QStringList &list)
{
    NameEntries entries;
    for (qsizetype i = 0; i < list.size() && i < qsizetype(entries.size()); ++i)
        entries[size_t(i)] = list.at(i);
    return entries;
}

const QStringList startupEntries = {u"请"_s, u"在"_s, u"这"_s, u"九"_s, u"个"_s,
                                    u"框"_s, u"输"_s, u"入"_s, u"字"_s};

// The whole text for entries a and b in boxes 1 and 2 and the other seven empty,
// written from what the user sees: row 1 is a's names, row 2 b's, and every
// other row holds only the two single entries followed by seven bare spaces.
QString firstTwoBoxes(const QString &a, const QString &b)
{
    const QString space = u" "_s;
    // With "A" and "B", row 1 is "AA AB " and then "A " seven times. The spaces come to 9 + 9 + 7
    // * 9 = 81, one for each name.
    return a + a + space + a + b + space + (a + space).repeated(7)
        + b + a + space + b + b + space + (b + space).repeated(7)
        + (a + space + b + space + space.repeated(7)).repeated(7);
}

} // namespace

class TestCombineNames : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slot ending in _data first, then calls its partner once for each row added
    // there, so the column names and types in both must agree.
    void wholeText_data();
    void wholeText();
    void startAndEnd_data();
    void startAndEnd();
    void everyNameInPlace();
    void lengthIdentity_data();
    void lengthIdentity();
    void repeatable();
};

void TestCombineNames::wholeText_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nine empty entries give 81 spaces") << QStringList() << QString(81, u' ');

    // The third entry is the empty one. Row 1 therefore has a bare "A" as its third name, and row
    // 3 has two spaces between "B" and "D", where the pair of the empty entry with itself leaves
    // only its own space.
    QTest::newRow("an emptied entry vanishes and its spaces stay")
        << QStringList{u"A"_s, u"B"_s, QString(), u"D"_s, u"E"_s, u"F"_s, u"G"_s, u"H"_s, u"I"_s}
        << uR"(AA AB A AD AE AF AG AH AI )"
           uR"(BA BB B BD BE BF BG BH BI )"
           uR"(A B  D E F G H I )"
           uR"(DA DB D DD DE DF DG DH DI )"
           uR"(EA EB E ED EE EF EG EH EI )"
           uR"(FA FB F FD FE FF FG FH FI )"
           uR"(GA GB G GD GE GF GG GH GI )"
           uR"(HA HB H HD HE HF HG HH HI )"
           uR"(IA IB I ID IE IF IG IH II )"_s;

    QTest::newRow("latin words join without a separator")
        << QStringList{u"Rain"_s, u"Wood"_s} << firstTwoBoxes(u"Rain"_s, u"Wood"_s);

    QTest::newRow("an entry with a space is copied as it is")
        << QStringList{u"A B"_s, u"  "_s} << firstTwoBoxes(u"A B"_s, u"  "_s);

    QTest::newRow("characters outside the BMP stay whole")
        << QStringList{u"𠀀"_s, u"𪚥"_s} << firstTwoBoxes(u"𠀀"_s, u"𪚥"_s);

    // Both entries are written decomposed. QString compares code units, so normalizing them to
    // composed characters would make this row fail, though the text would look the same.
    QTest::newRow("combining sequences stay whole")
        << QStringList{u"e\u0301"_s, u"\u1100\u1161\u11A8"_s}
        << firstTwoBoxes(u"e\u0301"_s, u"\u1100\u1161\u11A8"_s);

    QTest::newRow("ideographic space is not a separator")
        << QStringList{u"\u3000"_s, u"林"_s} << firstTwoBoxes(u"\u3000"_s, u"林"_s);
}

void TestCombineNames::wholeText()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, expected);

    QCOMPARE(CombineNames(entriesFrom(entries)), expected);
}

void TestCombineNames::startAndEnd_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    // The start holds the first three names of row 1, the end the last three of row 9, including
    // the closing space.
    QTest::newRow("start-up entries") << startupEntries << u"请请 请在 请这 "_s << u"字输 字入 字字 "_s;
    QTest::newRow("row 2 of latin words")
        << QStringList{u"Rain"_s, u"Wood"_s, u"Lake"_s, u"Hill"_s, u"Moon"_s, u"Star"_s,
                       u"Leaf"_s, u"Snow"_s, u"Wind"_s}
        << u"RainRain RainWood RainLake "_s << u"WindLeaf WindSnow WindWind "_s;
}

void TestCombineNames::startAndEnd()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, start);
    QFETCH(QString, end);

    const QString result = CombineNames(entriesFrom(entries));
    QVERIFY2(result.startsWith(start), qPrintable(result.left(start.size())));
    QVERIFY2(result.endsWith(end), qPrintable(result.right(end.size())));
}

void TestCombineNames::everyNameInPlace()
{
    // Entries without spaces can be cut back into the 81 names at the spaces.
    const NameEntries entries = entriesFrom(startupEntries);
    // The text ends with a space, so the cut gives 81 names and one empty piece after them, 82 in
    // all.
    const QStringList names = CombineNames(entries).split(u' ');
    QCOMPARE(names.size(), 82);
    QCOMPARE(names.last(), QString());
    for (int i = 0; i < 9; ++i) {
        // Row i starts at index 9 * i: for i = 2 and j = 4, name 22 must be the third entry
        // followed by the fifth.
        for (int j = 0; j < 9; ++j)
            QCOMPARE(names.at(i * 9 + j), startupEntries.at(i) + startupEntries.at(j));
    }
}

void TestCombineNames::lengthIdentity_data()
{
    QTest::addColumn<QStringList>("entries");
    // Each entry stands first in nine names and second in nine, so its length counts 18 times, on
    // top of the 81 spaces. Nine entries of one unit give 81 + 18 * 9 = 243.
    QTest::addColumn<qsizetype>("expectedLength");

    QTest::newRow("all empty") << QStringList() << qsizetype(81);
    QTest::newRow("start-up entries") << startupEntries << qsizetype(81 + 18 * 9);
    // The lengths 1 to 9 add up to 45, so 81 + 810 = 891 units are expected. Unequal lengths also
    // show up an entry used too often in place of another.
    QTest::newRow("lengths 1 to 9")
        << QStringList{u"a"_s, u"bb"_s, u"ccc"_s, u"dddd"_s, u"eeeee"_s, u"ffffff"_s,
                       u"ggggggg"_s, u"hhhhhhhh"_s, u"iiiiiiiii"_s}
        << qsizetype(81 + 18 * 45);
    QTest::newRow("surrogate pairs count as two units")
        << QStringList{u"𠀀"_s, u"𪚥"_s, u"😀"_s} << qsizetype(81 + 18 * 6);
    QTest::newRow("one box at the editor's limit")
        << QStringList{QString(32767, u'x')} << qsizetype(81 + 18 * 32767);
    QTest::newRow("every box at the editor's limit")
        << QStringList(9, QString(32767, u'字')) << qsizetype(81 + 18 * 9 * 32767);
}

void TestCombineNames::lengthIdentity()
{
    QFETCH(QStringList, entries);
    QFETCH(qsizetype, expectedLength);

    QCOMPARE(CombineNames(entriesFrom(entries)).size(), expectedLength);
}

void TestCombineNames::repeatable()
{
    const NameEntries entries = entriesFrom(startupEntries);
    const QString first = CombineNames(entries);
    const QString second = CombineNames(entries);
    QCOMPARE(second, first);
    // Both results are still alive here, so equal addresses could only mean one shared buffer.
    // Each call has to build its own text.
    QVERIFY(first.constData() != second.constData());
    QCOMPARE(entries, entriesFrom(startupEntries));
}

QTEST_GUILESS_MAIN(TestCombineNames)
#include "tst_combinenames.moc"
