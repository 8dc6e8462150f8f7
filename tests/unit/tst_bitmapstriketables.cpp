/*
 * Tests bitmapStrikeHeights on tables built in memory, so no font file is needed. eblc writes a
 * header and its records; one test expects the heights of well-formed tables, the other an empty
 * list for each damaged one.
 */
#include "text/BitmapStrikes.h"

#include <QTest>
#include <QtEndian>

namespace {

struct Strike
{
    int ppem;
    int bitDepth;
};

// An 'EBLC' table with one record per strike, as much of it as the reader
// looks at; count overrides the number of records the header claims.
QByteArray eblc(const QList<Strike> &strikes, qint64 count = -1)
{
    // Eight bytes of header and 48 per record: two strikes make 104 bytes. What is not set below
    // stays zero.
    QByteArray table(8 + 48 * strikes.size(), '\0');
    auto *data = reinterpret_cast<uchar *>(table.data());
    qToBigEndian<quint32>(0x00020000, data);
    // The count is a qint64 so that -1 can mean "the true number" and still differ from every
    // 32-bit count, 0xFFFFFFF0 included.
    qToBigEndian<quint32>(quint32(count == -1 ? strikes.size() : count), data + 4);
    for (qsizetype i = 0; i < strikes.size(); ++i) {
        uchar *record = data + 8 + 48 * i;
        // Horizontal and vertical size get the same value, each in one byte, so ppem must not
        // exceed 255.
        record[44] = uchar(strikes[i].ppem);
        record[45] = uchar(strikes[i].ppem);
        record[46] = uchar(strikes[i].bitDepth);
    }
    return table;
}

} // namespace

// The strike heights read from a face's 'EBLC' table, which may be damaged.
class TestBitmapStrikeTables : public QObject
{
    Q_OBJECT

private slots:
    void heights_data();
    void heights();
    void damagedTables_data();
    void damagedTables();
};

void TestBitmapStrikeTables::heights_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("no strikes") << eblc({}) << QList<int>{};
    QTest::newRow("six one-bit strikes")
        << eblc({{11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}}) << QList<int>{11, 12, 13, 14, 15, 16};
    QTest::newRow("grey strikes are not ours") << eblc({{13, 8}, {16, 1}, {20, 2}}) << QList<int>{16};
    QTest::newRow("a height named twice counts once") << eblc({{13, 1}, {13, 1}}) << QList<int>{13};
    QTest::newRow("zero height skipped") << eblc({{0, 1}, {12, 1}}) << QList<int>{12};
}

void TestBitmapStrikeTables::heights()
{
    QFETCH(QByteArray, table);
    QFETCH(QList<int>, expected);
    QCOMPARE(bitmapStrikeHeights(table), expected);
}

void TestBitmapStrikeTables::damagedTables_data()
{
    QTest::addColumn<QByteArray>("table");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("shorter than its header") << QByteArray(7, '\0');
    QTest::newRow("claims more records than it holds") << eblc({{13, 1}}, 2);
    // Read as a signed 32-bit number this count is -16, and the size worked out from it would seem
    // to fit the table.
    QTest::newRow("claims four billion records") << eblc({{13, 1}}, 0xFFFFFFF0);
    // 103 bytes of 104. The first record is whole, yet its height 12 must not be reported: a
    // damaged table yields nothing at all.
    QTest::newRow("last record cut short") << eblc({{12, 1}, {13, 1}}).chopped(1);
}

void TestBitmapStrikeTables::damagedTables()
{
    QFETCH(QByteArray, table);
    QCOMPARE(bitmapStrikeHeights(table), QList<int>{});
}

// Needs no display, since no font or window is opened.
QTEST_GUILESS_MAIN(TestBitmapStrikeTables)
#include "tst_bitmapstriketables.moc"
