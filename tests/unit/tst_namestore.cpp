/*
 * Exercises the name store from outside: marks and namings go in through one NameStore, and a
 * fresh one on the same file is then compared with them, so what is checked is what reached the
 * disk. Other tests hand the store old, damaged or foreign files, a folder it cannot write, a
 * second connection, or a separate writer process that is killed while it works. Each test row
 * gets a new temporary folder from init. Stores live in inner blocks where a test needs the file
 * closed before its next step.
 */
#include "NameStore.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Called as ::names in the tests, because their local variable of the same name, made by QFETCH,
// hides this function.
QStringList names(const QList<StoredMark> &marks)
{
    QStringList names;
    for (const StoredMark &mark : marks)
        names.append(mark.name);
    return names;
}

QStringList notes(const QList<StoredMark> &marks)
{
    QStringList notes;
    for (const StoredMark &mark : marks)
        notes.append(mark.note);
    return notes;
}

// Runs SQL on a file as another program would, outside the store.
bool runSql(const QString &path, const QStringList &statements)
{
    // Once a statement fails, ok stays false and the rest are skipped, so the caller learns of a
    // half-built schema and does not go on to test with it.
    bool ok = true;
    {
        // The inner block ends the lives of db and query before removeDatabase runs; Qt requires
        // that no handle to the connection is left at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"outside"_s);
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        for (const QString &statement : statements)
            ok = ok && query.exec(statement);
    }
    QSqlDatabase::removeDatabase(u"outside"_s);
    return ok;
}

// The writer is built beside the test.
QString writerProgram()
{
#ifdef Q_OS_WIN
    return QCoreApplication::applicationDirPath() + u"/namestore_writer.exe"_s;
#else
    return QCoreApplication::applicationDirPath() + u"/namestore_writer"_s;
#endif
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_NameStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void changesLastAcrossReopening_data();
    void changesLastAcrossReopening();
    void namingsKeepTheirEntriesNewestFirst();
    void migratesFromEachEarlierSchema_data();
    void migratesFromEachEarlierSchema();
    void badFilesAreSetAsideAndANewOneStarted_data();
    void badFilesAreSetAsideAndANewOneStarted();
    void unwritableFolderKeepsMarksForThisRun_data();
    void unwritableFolderKeepsMarksForThisRun();
    void twoConnectionsWritingInTurnLoseNothing();
    void killedWriterLosesNoAcknowledgedMark();
    void writersStartingTogetherOnANewFileLoseNothing();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

// Qt Test calls this before each test row, not once per run. The data folder is not created here,
// so opening the store also tests that it makes its own parent folder.
void tst_NameStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(u"data/shortlist.sqlite"_s);
}

// Each step is "mark NAME", "unmark NAME", "note NAME TEXT", "remove NAME
// NAME…" or "restore" (puts back what the last remove took).
void tst_NameStore::changesLastAcrossReopening_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("notes");

    QTest::newRow("marks in the order made") << QStringList{u"mark 鑫博"_s, u"mark 博鑫"_s, u"mark 鑫鑫"_s}
                                             << QStringList{u"鑫博"_s, u"博鑫"_s, u"鑫鑫"_s}
                                             << QStringList{QString(), QString(), QString()};
    QTest::newRow("a second mark keeps the first") << QStringList{u"mark 鑫博"_s, u"note 鑫博 好"_s, u"mark 鑫博"_s}
                                                   << QStringList{u"鑫博"_s} << QStringList{u"好"_s};
    QTest::newRow("unmark") << QStringList{u"mark 鑫博"_s, u"mark 博鑫"_s, u"unmark 鑫博"_s}
                            << QStringList{u"博鑫"_s} << QStringList{QString()};
    QTest::newRow("unmark what is not marked") << QStringList{u"mark 鑫博"_s, u"unmark 博鑫"_s}
                                               << QStringList{u"鑫博"_s} << QStringList{QString()};
    QTest::newRow("a note, changed") << QStringList{u"mark 鑫博"_s, u"note 鑫博 响亮"_s, u"note 鑫博 爷爷喜欢"_s}
                                     << QStringList{u"鑫博"_s} << QStringList{u"爷爷喜欢"_s};
    // Steps are split at spaces, so the name has underscores where SQL would have spaces. The
    // quotes, % and _ must come back as plain text, which holds when values are bound and not
    // pasted into statements.
    QTest::newRow("names and notes that read as SQL")
        << QStringList{u"mark x');DROP_TABLE_marks;--"_s, u"note x');DROP_TABLE_marks;-- '\"%_?"_s}
        << QStringList{u"x');DROP_TABLE_marks;--"_s} << QStringList{u"'\"%_?"_s};
    QTest::newRow("removed then restored, date and note kept")
        << QStringList{u"mark 鑫博"_s, u"mark 博鑫"_s, u"note 鑫博 好"_s, u"remove 鑫博 博鑫"_s, u"restore"_s}
        << QStringList{u"鑫博"_s, u"博鑫"_s} << QStringList{u"好"_s, QString()};
    QTest::newRow("removed for good") << QStringList{u"mark 鑫博"_s, u"mark 博鑫"_s, u"remove 鑫博 博鑫"_s}
                                      << QStringList{} << QStringList{};
}

void tst_NameStore::changesLastAcrossReopening()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, names);
    QFETCH(QStringList, notes);

    QList<StoredMark> before;
    {
        NameStore store(m_path);
        QSignalSpy problems(&store, &NameStore::problem);
        QList<StoredMark> removed;
        for (const QString &step : steps) {
            // Fields count from 0: the verb, then the name. A note is the whole rest from field 2
            // on, so it may contain spaces, while remove takes the rest from field 1 as a list of
            // names.
            const QString verb = step.section(u' ', 0, 0);
            const QString name = step.section(u' ', 1, 1);
            if (verb == u"mark")
                QVERIFY(store.mark(name, name.left(1), name.mid(1)));
            else if (verb == u"unmark")
                QVERIFY(store.unmark(name));
            else if (verb == u"note")
                QVERIFY(store.setNote(name, step.section(u' ', 2)));
            else if (verb == u"remove")
                removed = store.remove(step.section(u' ', 1).split(u' '));
            else if (verb == u"restore")
                QVERIFY(store.restore(removed));
        }
        QCOMPARE(problems.count(), 0);
        QCOMPARE(store.keeping(), NameStore::Keeping::InFile);
        before = store.marks();
        QCOMPARE(::names(before), names);
        for (const QString &name : names)
            QVERIFY(store.isMarked(name));
    }
    NameStore again(m_path);
    const QList<StoredMark> after = again.marks();
    QCOMPARE(::names(after), names);
    QCOMPARE(::notes(after), notes);
    QCOMPARE(after, before);
    for (const StoredMark &mark : after) {
        QCOMPARE(mark.first + mark.second, mark.name);
        QVERIFY(qAbs(mark.markedAt.secsTo(QDateTime::currentDateTime())) < 600);
    }
}

void tst_NameStore::namingsKeepTheirEntriesNewestFirst()
{
    const QStringList first{u"请"_s, u"在"_s, u"这"_s, u"九"_s, u"个"_s, u"框"_s, u"输"_s, u"入"_s, u"字"_s};
    // The null string must keep its place as the third entry; it may come back empty, since
    // QString compares null and empty as equal. The others try a tab, a line break, a quote and a
    // character outside the BMP.
    const QStringList second{u"鑫"_s, u"博"_s, QString(), u"a\tb\nc"_s, u"'"_s, u"𠀀"_s, u"x"_s, u"y"_s, u"z"_s};
    // A fixed time in whole milliseconds, since the times are compared exactly after reopening.
    // The second naming is 60 seconds later and so must be first in the list.
    const QDateTime early = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    {
        NameStore store(m_path);
        QVERIFY(store.addNaming(first, early));
        QVERIFY(store.addNaming(second, early.addSecs(60)));
    }
    NameStore again(m_path);
    const QList<StoredNaming> namings = again.namings();
    QCOMPARE(namings.size(), 2);
    QCOMPARE(namings[0].entries, second);
    QCOMPARE(namings[0].namedAt, early.addSecs(60));
    QCOMPARE(namings[1].entries, first);
    QCOMPARE(namings[1].namedAt, early);
}

// Each schema the program has written, as that version wrote it, with a mark
// in it where it could hold one.
void tst_NameStore::migratesFromEachEarlierSchema_data()
{
    QTest::addColumn<QStringList>("schema");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("no file") << QStringList{} << QStringList{};
    QTest::newRow("an empty file (version 0)") << QStringList{u"PRAGMA user_version = 0"_s} << QStringList{};
    // The statements are written out here, not taken from NameStore, so this row keeps testing the
    // old layout when the store's own schema moves on. Raising schemaVersion calls for a further
    // row with the layout it leaves behind.
    QTest::newRow("version 1")
        << QStringList{u"CREATE TABLE marks (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, first TEXT NOT NULL,"
                       u" second TEXT NOT NULL, marked_at INTEGER NOT NULL, note TEXT NOT NULL DEFAULT '')"_s,
                       u"CREATE TABLE namings (id INTEGER PRIMARY KEY, named_at INTEGER NOT NULL)"_s,
                       u"CREATE TABLE naming_entries (naming INTEGER NOT NULL REFERENCES namings (id) ON DELETE CASCADE,"
                       u" box INTEGER NOT NULL, text TEXT NOT NULL, PRIMARY KEY (naming, box))"_s,
                       u"INSERT INTO marks VALUES (1, '鑫博', '鑫', '博', 1700000000000, '好')"_s,
                       u"PRAGMA user_version = 1"_s}
        << QStringList{u"鑫博"_s};
}

void tst_NameStore::migratesFromEachEarlierSchema()
{
    QFETCH(QStringList, schema);
    QFETCH(QStringList, names);

    if (!schema.isEmpty()) {
        // SQLite creates a database file but not its folder, so the folder has to exist before
        // runSql. For the row without a schema neither is made.
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        QVERIFY(runSql(m_path, schema));
    }
    {
        NameStore store(m_path);
        QSignalSpy problems(&store, &NameStore::problem);
        QCOMPARE(::names(store.marks()), names);
        QCOMPARE(problems.count(), 0);
        QCOMPARE(store.keeping(), NameStore::Keeping::InFile);
        QVERIFY(store.mark(u"博鑫"_s, u"博"_s, u"鑫"_s));
        QVERIFY(store.addNaming(QStringList(9, u"字"_s), QDateTime::currentDateTime()));
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"check"_s);
    db.setDatabaseName(m_path);
    QVERIFY(db.open());
    {
        QSqlQuery query(db);
        QVERIFY(query.exec(u"PRAGMA user_version"_s) && query.next());
        QCOMPARE(query.value(0).toInt(), NameStore::schemaVersion);
        QVERIFY(query.exec(u"PRAGMA journal_mode"_s) && query.next());
        QCOMPARE(query.value(0).toString(), u"wal"_s);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"check"_s);
    NameStore again(m_path);
    QCOMPARE(::names(again.marks()), names + QStringList{u"博鑫"_s});
}

void tst_NameStore::badFilesAreSetAsideAndANewOneStarted_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("cut short") << u"truncated"_s;
    QTest::newRow("random bytes") << u"random"_s;
    QTest::newRow("a text file") << u"text"_s;
    QTest::newRow("a newer version") << u"newer"_s;
    QTest::newRow("a database of another program") << u"foreign"_s;
}

void tst_NameStore::badFilesAreSetAsideAndANewOneStarted()
{
    QFETCH(QString, kind);

    QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
    if (kind == u"truncated") {
        {
            NameStore store(m_path);
            QStringList many;
            for (int i = 0; i < 2000; ++i)
                many.append(u"名称%1"_s.arg(i));
            // One call with 2000 marks fills the file. Each note is 40 characters, 120 bytes in
            // UTF-8, so the notes alone come to 240,000 bytes, well over the 65,536 checked below.
            QVERIFY(store.restore([&] {
                QList<StoredMark> marks;
                for (const QString &name : many)
                    marks.append({0, name, name, QString(), QDateTime::currentDateTime(), u"备注"_s.repeated(20)});
                return marks;
            }()));
        }
        // The store is closed by now, which matters in WAL mode: until the last connection closes
        // and checkpoints, rows can lie in the side file, and the main file would be shorter than
        // expected.
        QFile file(m_path);
        QVERIFY(file.size() > 16 * 4096);
        QVERIFY(file.resize(file.size() / 2));
    } else if (kind == u"random") {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray bytes(64 * 1024, Qt::Uninitialized);
        // A fixed seed gives the same bytes on each run, so a failure can be repeated. fillRange
        // counts 32-bit words, hence 65,536 / 4 = 16,384.
        QRandomGenerator generator(26);
        generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        file.write(bytes);
    } else if (kind == u"text") {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("鑫博\n博鑫\n");
    } else if (kind == u"newer") {
        QVERIFY(runSql(m_path, {u"CREATE TABLE marks (name TEXT)"_s, u"PRAGMA user_version = 99"_s}));
    } else if (kind == u"foreign") {
        // Version 1 is a number the store knows, but this table has just an id column, so the
        // store has to look at the layout as well as the number.
        QVERIFY(runSql(m_path, {u"CREATE TABLE marks (id INTEGER)"_s, u"PRAGMA user_version = 1"_s}));
    }
    // Taken before the store touches the file and after the QFile objects above have closed it, so
    // the file set aside can be compared byte for byte.
    const QByteArray original = contents(m_path);

    {
        NameStore store(m_path);
        // The spy connects after the constructor, so the single report must come with the first
        // use of the store and not while it is built.
        QSignalSpy problems(&store, &NameStore::problem);
        QVERIFY(store.mark(u"鑫博"_s, u"鑫"_s, u"博"_s));
        QCOMPARE(store.keeping(), NameStore::Keeping::InFile);
        QCOMPARE(problems.count(), 1);
        QVERIFY(!store.setAsidePath().isEmpty());
        QVERIFY2(problems[0][0].toString().contains(QDir::toNativeSeparators(store.setAsidePath())),
                 qPrintable(problems[0][0].toString()));
        QCOMPARE(contents(store.setAsidePath()), original);
        QCOMPARE(::names(store.marks()), QStringList{u"鑫博"_s});
    }
    NameStore again(m_path);
    QSignalSpy problems(&again, &NameStore::problem);
    QCOMPARE(::names(again.marks()), QStringList{u"鑫博"_s});
    QCOMPARE(problems.count(), 0);
}

void tst_NameStore::unwritableFolderKeepsMarksForThisRun_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder that cannot be made") << u"under a file"_s;
    QTest::newRow("a read-only folder") << u"read-only"_s;
}

void tst_NameStore::unwritableFolderKeepsMarksForThisRun()
{
    QFETCH(QString, kind);

    const QString folder = QFileInfo(m_path).absolutePath();
    if (kind == u"under a file") {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // Permission bits do not stop root, so a trial file tells whether the folder really
        // refuses writes. If it accepts them, the bits are restored and the row is skipped,
        // because the store could then keep its marks in the file.
        QFile probe(folder + u"/probe"_s);
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("this user writes into read-only folders (root)");
        }
    }
    {
        NameStore store(m_path);
        QSignalSpy problems(&store, &NameStore::problem);
        QVERIFY(store.mark(u"鑫博"_s, u"鑫"_s, u"博"_s));
        QVERIFY(store.setNote(u"鑫博"_s, u"好"_s));
        QVERIFY(store.addNaming(QStringList(9, u"字"_s), QDateTime::currentDateTime()));
        QCOMPARE(store.keeping(), NameStore::Keeping::InMemory);
        // Three writes, one report: the message is given on falling back to memory and not
        // repeated for each change.
        QCOMPARE(problems.count(), 1);
        QVERIFY(problems[0][0].toString().contains(u"只保留到程序关闭"_s));
        QCOMPARE(::notes(store.marks()), QStringList{u"好"_s});
        QCOMPARE(store.namings().size(), 1);
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!QFileInfo::exists(m_path));
}

void tst_NameStore::twoConnectionsWritingInTurnLoseNothing()
{
    NameStore a(m_path);
    NameStore b(m_path);
    QSignalSpy bChanged(&b, &NameStore::changed);
    QVERIFY(a.markedNames().isEmpty());
    QVERIFY(b.markedNames().isEmpty());
    QStringList expected;
    for (int i = 0; i < 40; ++i) {
        // Here a writes the even names and b the odd ones. After each write the reader's refresh
        // must return true once and then false, as nothing further has changed.
        NameStore &writer = i % 2 ? b : a;
        NameStore &reader = i % 2 ? a : b;
        const QString name = u"名%1"_s.arg(i);
        QVERIFY(writer.mark(name, name, QString()));
        expected.append(name);
        QVERIFY(reader.refresh());
        QVERIFY(reader.isMarked(name));
        QVERIFY(!reader.refresh());
    }
    // Each side now changes a mark the other made: 名1 came from b and 名2 from a. So both have
    // something to pick up, and both refreshes must return true.
    QVERIFY(a.setNote(u"名1"_s, u"从 A 写的"_s));
    QVERIFY(b.unmark(u"名2"_s));
    expected.removeOne(u"名2"_s);
    QVERIFY(a.refresh());
    QVERIFY(b.refresh());
    QCOMPARE(::names(a.marks()), expected);
    QCOMPARE(::names(b.marks()), expected);
    QCOMPARE(b.marks().at(1).note, u"从 A 写的"_s);
    QVERIFY(!a.isMarked(u"名2"_s));
    QVERIFY(bChanged.count() > 0);
}

// The writer marks names one by one and prints each as it is acknowledged;
// it is killed at a random moment, and the file must open with every one.
void tst_NameStore::killedWriterLosesNoAcknowledgedMark()
{
    QRandomGenerator generator(QRandomGenerator::global()->generate());
    // Grows over all 30 runs, which share one file, so a kill that loses names from an earlier run
    // is noticed too.
    QStringList acknowledged;
    for (int run = 0; run < 30; ++run) {
        QProcess writer;
        writer.start(writerProgram(), {m_path, QString::number(run)});
        QVERIFY(writer.waitForStarted());
        // Waiting for output makes sure the writer has begun its work before the delay starts; the
        // kill then follows after a wait of 1 to 59 ms, as bounded leaves out its upper end.
        QVERIFY(writer.waitForReadyRead(10000));
        QTest::qWait(int(generator.bounded(1, 60)));
        writer.kill();
        QVERIFY(writer.waitForFinished());
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        // Windows ends the writer's lines with CR LF.
        const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            if (!line.trimmed().isEmpty())
                acknowledged.append(QString::fromUtf8(line.trimmed()));
        }
        NameStore store(m_path);
        QSignalSpy problems(&store, &NameStore::problem);
        const QSet<QString> marked = store.markedNames();
        QCOMPARE(problems.count(), 0);
        QCOMPARE(store.keeping(), NameStore::Keeping::InFile);
        // Tested in one direction: the file may hold a name that was not printed, because the kill
        // can fall between the commit and the output.
        for (const QString &name : std::as_const(acknowledged))
            QVERIFY2(marked.contains(name), qPrintable(u"run %1 lost %2"_s.arg(run).arg(name)));
    }
    // One name per run would give 30, so a larger count shows that at least one kill hit a writer
    // that was past its first mark.
    QVERIFY(acknowledged.size() > 30);
}

// Two copies of the program that open a file no one has made yet: one makes
// its tables, the other finds them made; neither reports a problem.
void tst_NameStore::writersStartingTogetherOnANewFileLoseNothing()
{
    for (int run = 0; run < 10; ++run) {
        const QString path = m_dir->filePath(u"run%1/shortlist.sqlite"_s.arg(run));
        std::array<QProcess, 2> writers;
        // Both are started before either is waited for, so that they can meet while the file is
        // being made. The labels, 0-0 and 0-1 in the first run, tell the writers apart.
        for (size_t w = 0; w < writers.size(); ++w)
            writers[w].start(writerProgram(), {path, u"%1-%2"_s.arg(run).arg(w), u"2"_s});
        QStringList acknowledged;
        for (QProcess &writer : writers) {
            QVERIFY2(writer.waitForReadyRead(10000), writer.readAllStandardError().constData());
        }
        QTest::qWait(40);
        for (QProcess &writer : writers) {
            writer.kill();
            QVERIFY(writer.waitForFinished());
            QVERIFY2(writer.exitStatus() == QProcess::CrashExit, writer.readAllStandardError().constData());
            for (const QByteArray &line : writer.readAllStandardOutput().split('\n')) {
                if (!line.trimmed().isEmpty())
                    acknowledged.append(QString::fromUtf8(line.trimmed()));
            }
        }
        NameStore store(path);
        const QSet<QString> marked = store.markedNames();
        for (const QString &name : std::as_const(acknowledged))
            QVERIFY2(marked.contains(name), qPrintable(u"run %1 lost %2"_s.arg(run).arg(name)));
    }
}

QTEST_GUILESS_MAIN(tst_NameStore)
#include "tst_namestore.moc"
