/*
 * Writes a small word list to a temporary folder, loads it once, and checks which words the lookup
 * finds for a surname and name. Each check reads the name with readName(), then passes its sounds
 * and the whole text to find(). The rows on the small list compare the full described result,
 * while those on the installed list look for one word among the results, since its other words are
 * not fixed here.
 */
#include "Homophones.h"
#include "NameReading.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Words that sound like a name, from a word list in the form Rime's
// terra_pinyin table has: word, syllables with tone digits (5 the neutral
// tone), frequency.
class TestHomophones : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fromAList_data();
    void fromAList();
    void fromTheInstalledList_data();
    void fromTheInstalledList();
    void aMissingListHasNoWords();

private:
    QTemporaryDir m_dir;
    Homophones m_words;
};

void TestHomophones::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile list(m_dir.filePath(u"table.txt"_s));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(u"# syllabary:\n"
               "# - fan4\n"
               "飯桶\tfan4 tong3\t702\n"
               "範統\tfan4 tong3\t450\n"        // below the frequency that counts
               "飯筒\tfan4 tong3\t900.5\n"
               "反\tfan3\t5000\n"               // one character: no word a name is compared with
               "肚子疼\tdu4 zi5 teng2\t802\n"
               "杜子騰\tdu4 zi3 teng2\t3000\n"  // the name itself, in traditional writing
               "綠茶\tlv4 cha2\t4000\n"
               "旅差\tlv3 chai1\t4000\n"
               "翻桶\tfan1 tong3\t1000\n"
               "番筒\tfan1 tong3\t800\n"
               "凡同\tfan2 tong2\t700\n"
               "broken line without tabs\n"_s.toUtf8());
    // Closing flushes the buffered text; load() opens the file by name and could otherwise read it
    // short.
    list.close();
    m_words = Homophones::load(list.fileName());
    // A failure here keeps the test functions from running against an empty list.
    QVERIFY(!m_words.isEmpty());
}

void TestHomophones::fromAList_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("homophones");

    // 饭筒 (900.5) comes before 饭桶 (702), then 翻桶 (1000) although it is more frequent, because its
    // tones differ. That makes three, so 番筒 (800) and 凡同 (700) drop out.
    QTest::newRow("范统: 同音 before 近音, each best known first, at most three")
        << u"范"_s << u"统"_s << u"同音 饭筒；同音 饭桶；近音 翻桶"_s;
    QTest::newRow("杜子腾 is 近音 with 肚子疼 (zǐ against the neutral zi)")
        << u"杜"_s << u"子腾"_s << u"近音 肚子疼"_s;
    // 旅差 stays out too: chai is another syllable than cha, not just another tone.
    QTest::newRow("ü as v: 绿茶 is the word itself, written 綠茶")
        << QString() << u"绿茶"_s << QString();
    QTest::newRow("a word of one syllable is no homophone") << QString() << u"反"_s << QString();
    QTest::newRow("an unknown reading has none") << u"查"_s << u"㐂"_s << QString();
}

void TestHomophones::fromAList()
{
    QFETCH(QString, surname);
    QFETCH(QString, name);
    QFETCH(QString, homophones);

    const NameReading reading = readName(name, Detail::Checks, surname);
    QCOMPARE(Homophones::describe(m_words.find(surname + name, reading.sounds)), homophones);
}

void TestHomophones::fromTheInstalledList_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("sameTones");

    QTest::newRow("范统 同音 饭桶") << u"范"_s << u"统"_s << u"饭桶"_s << true;
    QTest::newRow("杜子腾 近音 肚子疼") << u"杜"_s << u"子腾"_s << u"肚子疼"_s << false;
}

void TestHomophones::fromTheInstalledList()
{
    QFETCH(QString, surname);
    QFETCH(QString, name);
    QFETCH(QString, word);
    QFETCH(bool, sameTones);

    // Cleared before available() and shared() are called, so that a list named in the environment
    // does not replace the installed one.
    qunsetenv("LUMIVEX_WORD_LIST");
    if (!Homophones::available())
        QSKIP("the word list (rime-data-terra-pinyin) is not installed");
    const NameReading reading = readName(name, Detail::Checks, surname);
    const QList<Homophones::Word> words = Homophones::shared().find(surname + name, reading.sounds);
    QVERIFY(words.size() <= Homophones::mostWords);
    const auto found = std::find_if(words.cbegin(), words.cend(), [&](const Homophones::Word &w) { return w.word == word; });
    // Must come before found is dereferenced below; on failure it prints the words that were
    // found.
    QVERIFY2(found != words.cend(), qPrintable(Homophones::describe(words)));
    QCOMPARE(found->sameTones, sameTones);
    QVERIFY(found->frequency >= Homophones::knownFrequency);
}

void TestHomophones::aMissingListHasNoWords()
{
    const Homophones none = Homophones::load(m_dir.filePath(u"no such list"_s));
    QVERIFY(none.isEmpty());
    // The small list has homophones for this same name, so an empty result here comes from the
    // missing file.
    const NameReading reading = readName(u"统"_s, Detail::Checks, u"范"_s);
    QVERIFY(none.find(u"范统"_s, reading.sounds).isEmpty());
}

QTEST_GUILESS_MAIN(TestHomophones)
#include "tst_homophones.moc"
