#include "NameStore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// SQLite's primary result codes that say what went wrong with the file.
enum SqliteCode { Busy = 5, ReadOnly = 8, IoError = 10, Corrupt = 11, CantOpen = 14, NotADatabase = 26 };

int sqliteCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // An extended code carries the primary one in its low byte.
    return ok ? code & 0xff : -1;
}

// Each step takes the file from the version before it to its own; a new file
// takes them all. A step never changes once released: a later schema is a new
// step at the end.
const std::array<std::array<QStringView, 3>, NameStore::schemaVersion> migrations = {{
    {u"CREATE TABLE marks (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, first TEXT NOT NULL,"
     u" second TEXT NOT NULL, marked_at INTEGER NOT NULL, note TEXT NOT NULL DEFAULT '')",
     u"CREATE TABLE namings (id INTEGER PRIMARY KEY, named_at INTEGER NOT NULL)",
     u"CREATE TABLE naming_entries (naming INTEGER NOT NULL REFERENCES namings (id) ON DELETE CASCADE,"
     u" box INTEGER NOT NULL, text TEXT NOT NULL, PRIMARY KEY (naming, box))"},
}};

int connectionCount = 0;
// How long a change waits for another copy of the program to finish its own.
constexpr int busyMilliseconds = 5000;

} // namespace

// What a failed query says of the file.
NameStore::Opened NameStore::fault(const QSqlQuery &query)
{
    switch (sqliteCode(query.lastError())) {
    case Corrupt:
    case NotADatabase:
        return Opened::Unreadable;
    default:
        return Opened::Unwritable;
    }
}

namespace {

// The columns are NOT NULL: a null QString binds as SQL's NULL.
QString text(const QString &value)
{
    return value.isNull() ? u""_s : value;
}

// Runs a prepared query; what went wrong goes into error.
bool ran(QSqlQuery &query, QString &error)
{
    if (query.exec())
        return true;
    error = query.lastError().text();
    return false;
}

// A mark from a query's row of id, name, first, second, marked_at, note.
StoredMark markAt(const QSqlQuery &query)
{
    return {query.value(0).toLongLong(), query.value(1).toString(),   query.value(2).toString(),
            query.value(3).toString(),   QDateTime::fromMSecsSinceEpoch(query.value(4).toLongLong()),
            query.value(5).toString()};
}

// Whether the tables a file of version 1 or later holds are the ones we
// read, before anything is written to it.
bool hasOurTables(QSqlQuery &query, int version)
{
    if (version == 0)
        return query.exec(u"SELECT count(*) FROM sqlite_schema"_s) && query.next() && query.value(0).toInt() == 0;
    return query.exec(u"SELECT id, name, first, second, marked_at, note FROM marks LIMIT 0"_s)
        && query.exec(u"SELECT id, named_at FROM namings LIMIT 0"_s)
        && query.exec(u"SELECT naming, box, text FROM naming_entries LIMIT 0"_s);
}

QString setAsideName(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString name = u"%1.set-aside-%2"_s.arg(path, stamp);
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = u"%1.set-aside-%2-%3"_s.arg(path, stamp).arg(n);
    return name;
}

} // namespace

NameStore::NameStore(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path)
    , m_connection(u"lumivex-store-%1"_s.arg(++connectionCount))
{
}

NameStore::~NameStore()
{
    closeConnection();
}

QString NameStore::defaultPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : folder + u"/shortlist.sqlite"_s;
}

void NameStore::closeConnection()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

bool NameStore::open()
{
    if (m_keeping != Keeping::NotOpenYet)
        return true;
    switch (openFile()) {
    case Opened::Ready:
        m_keeping = Keeping::InFile;
        return true;
    case Opened::Unreadable:
        return setAside(u"候选名单的文件无法读取（已损坏，或不是候选名单的文件）。"_s);
    case Opened::Newer:
        return setAside(u"候选名单的文件由更新版本的 Lumivex 写成，这个版本无法读取。"_s);
    case Opened::Unwritable:
        break;
    }
    return openMemory(u"无法在 %1 保存候选名单。"_s.arg(QDir::toNativeSeparators(m_path)));
}

NameStore::Opened NameStore::readsAsOurs(QSqlQuery &query)
{
    // A file cut short or overwritten reads as a database until the pages
    // that are gone are asked for.
    if (!query.exec(u"PRAGMA quick_check"_s))
        return fault(query);
    if (!query.next() || query.value(0).toString() != u"ok"_s)
        return Opened::Unreadable;
    if (!query.exec(u"PRAGMA user_version"_s) || !query.next())
        return fault(query);
    const int version = query.value(0).toInt();
    if (version > schemaVersion)
        return Opened::Newer;
    return hasOurTables(query, version) ? Opened::Ready : Opened::Unreadable;
}

// SQLite answers a switch to WAL that meets another connection's lock at
// once, without waiting as it does for a write: wait here, as long as for a write.
bool NameStore::inWal(QSqlQuery &query)
{
    QDeadlineTimer deadline(busyMilliseconds);
    for (;;) {
        // Made WAL once, a file stays so: most opens only read it.
        if (query.exec(u"PRAGMA journal_mode"_s) && query.next() && query.value(0).toString() == u"wal"_s)
            return true;
        if (query.exec(u"PRAGMA journal_mode = WAL"_s) && query.next())
            return query.value(0).toString() == u"wal"_s;
        if (sqliteCode(query.lastError()) != Busy || deadline.hasExpired())
            return false;
        // Two copies that wait alike would meet again and again.
        QThread::msleep(QRandomGenerator::global()->bounded(1, 20));
    }
}

NameStore::Opened NameStore::openFile()
{
    if (m_path.isEmpty() || !QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return Opened::Unwritable;
    const bool isNew = QFileInfo(m_path).size() == 0;
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    db.setDatabaseName(m_path);
    // Another copy of the program holds the file only while it commits.
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=%1"_s.arg(busyMilliseconds));
    if (!db.open())
        return Opened::Unwritable;

    QSqlQuery query(db);
    // A new file is WAL from the start, so that a second copy making it
    // at the same time waits for it as for any write.
    if (isNew && !inWal(query))
        return fault(query);
    // One read of the file as it stands: another copy may be making it.
    if (!query.exec(u"BEGIN"_s))
        return fault(query);
    const Opened read = readsAsOurs(query);
    query.exec(u"COMMIT"_s);
    if (read != Opened::Ready)
        return read;
    const int version = query.exec(u"PRAGMA user_version"_s) && query.next() ? query.value(0).toInt() : 0;
    if (!inWal(query))
        return fault(query);
    // A commit is on the disk before the call returns: a mark shown as done
    // survives the program's end and the machine's.
    if (!query.exec(u"PRAGMA synchronous = FULL"_s) || !query.exec(u"PRAGMA foreign_keys = ON"_s))
        return fault(query);
    query.finish();
    // Takes the write lock even when there is nothing to migrate, so that a
    // folder where the journal cannot be made shows itself now.
    if (!migrate(version))
        return Opened::Unwritable;
    if (!loadMarkedNames())
        return Opened::Unreadable;
    m_dataVersion = dataVersion();
    return Opened::Ready;
}

bool NameStore::openMemory(const QString &reason)
{
    closeConnection();
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    db.setDatabaseName(u":memory:"_s);
    m_keeping = Keeping::InMemory;
    m_marked.clear();
    const bool ready = db.open() && migrate(0);
    emit problem(reason + u"这次标记的候选、写的备注和起名的历史只保留到程序关闭。"_s);
    return ready;
}

bool NameStore::setAside(const QString &why)
{
    closeConnection();
    m_marked.clear();
    const QString aside = setAsideName(m_path);
    if (!QFile::rename(m_path, aside))
        return openMemory(why + u"它也无法改名保留。"_s);
    // The journal and its index belong to the file they were written for.
    for (const QString &suffix : {u"-wal"_s, u"-shm"_s}) {
        if (QFileInfo::exists(m_path + suffix))
            QFile::rename(m_path + suffix, aside + suffix);
    }
    m_setAside = aside;
    if (openFile() != Opened::Ready) {
        closeConnection();
        return openMemory(why + u"原文件已改名保留为 %1，但无法新建候选名单的文件。"_s.arg(QDir::toNativeSeparators(aside)));
    }
    m_keeping = Keeping::InFile;
    emit problem(why + u"原文件已改名保留为 %1，并新建了一个空的候选名单。"_s.arg(QDir::toNativeSeparators(aside)));
    return true;
}

bool NameStore::migrate(int from)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    if (!query.exec(u"BEGIN IMMEDIATE"_s))
        return false;
    // Another copy may have migrated the file since it was first read.
    bool ok = query.exec(u"PRAGMA user_version"_s) && query.next();
    if (ok)
        from = std::max(from, query.value(0).toInt());
    for (int version = from; ok && version < schemaVersion; ++version) {
        for (const QStringView statement : migrations[size_t(version)]) {
            if (!statement.isEmpty() && !query.exec(statement.toString())) {
                ok = false;
                break;
            }
        }
    }
    // The version is a number of ours, never the user's text.
    if (ok && from < schemaVersion)
        ok = query.exec(u"PRAGMA user_version = %1"_s.arg(schemaVersion));
    if (ok && query.exec(u"COMMIT"_s))
        return true;
    query.exec(u"ROLLBACK"_s);
    return false;
}

bool NameStore::loadMarkedNames()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(u"SELECT name FROM marks"_s))
        return false;
    QSet<QString> marked;
    while (query.next())
        marked.insert(query.value(0).toString());
    m_marked = std::move(marked);
    return true;
}

qint64 NameStore::dataVersion()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    return query.exec(u"PRAGMA data_version"_s) && query.next() ? query.value(0).toLongLong() : -1;
}

void NameStore::failed(const QString &what)
{
    emit problem(u"未能保存到候选名单：%1"_s.arg(what));
}

template<typename Change>
bool NameStore::inTransaction(Change change)
{
    if (!open())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    if (!query.exec(u"BEGIN IMMEDIATE"_s)) {
        failed(query.lastError().text());
        return false;
    }
    QString error;
    if (change(db, error) && query.exec(u"COMMIT"_s))
        return true;
    if (error.isEmpty())
        error = query.lastError().text();
    query.exec(u"ROLLBACK"_s);
    failed(error);
    return false;
}

bool NameStore::mark(const QString &name, const QString &first, const QString &second)
{
    const bool done = inTransaction([&](QSqlDatabase &db, QString &error) {
        QSqlQuery query(db);
        query.prepare(u"INSERT INTO marks (name, first, second, marked_at) VALUES (?, ?, ?, ?)"
                      u" ON CONFLICT (name) DO NOTHING"_s);
        query.addBindValue(text(name));
        query.addBindValue(text(first));
        query.addBindValue(text(second));
        query.addBindValue(QDateTime::currentMSecsSinceEpoch());
        return ran(query, error);
    });
    if (done) {
        m_marked.insert(name);
        emit changed();
    }
    return done;
}

bool NameStore::unmark(const QString &name)
{
    return remove({name}).size() == 1 || !isMarked(name);
}

QList<StoredMark> NameStore::remove(const QStringList &names)
{
    QList<StoredMark> removed;
    const bool done = inTransaction([&](QSqlDatabase &db, QString &error) {
        QSqlQuery query(db);
        query.prepare(u"DELETE FROM marks WHERE name = ? RETURNING id, name, first, second, marked_at, note"_s);
        for (const QString &name : names) {
            query.addBindValue(text(name));
            if (!ran(query, error))
                return false;
            while (query.next())
                removed.append(markAt(query));
        }
        return true;
    });
    if (!done)
        return {};
    for (const QString &name : names)
        m_marked.remove(name);
    emit changed();
    return removed;
}

bool NameStore::restore(const QList<StoredMark> &marks)
{
    const bool done = inTransaction([&](QSqlDatabase &db, QString &error) {
        QSqlQuery query(db);
        // Back in its place: the shortlist lists marks by date, then by id.
        query.prepare(u"INSERT INTO marks (id, name, first, second, marked_at, note) VALUES (?, ?, ?, ?, ?, ?)"
                      u" ON CONFLICT DO NOTHING"_s);
        for (const StoredMark &mark : marks) {
            query.addBindValue(mark.id > 0 ? QVariant(mark.id) : QVariant(QMetaType::fromType<qint64>()));
            query.addBindValue(text(mark.name));
            query.addBindValue(text(mark.first));
            query.addBindValue(text(mark.second));
            query.addBindValue(mark.markedAt.toMSecsSinceEpoch());
            query.addBindValue(text(mark.note));
            if (!ran(query, error))
                return false;
        }
        return true;
    });
    if (done) {
        for (const StoredMark &mark : marks)
            m_marked.insert(mark.name);
        emit changed();
    }
    return done;
}

bool NameStore::setNote(const QString &name, const QString &note)
{
    const bool done = inTransaction([&](QSqlDatabase &db, QString &error) {
        QSqlQuery query(db);
        query.prepare(u"UPDATE marks SET note = ? WHERE name = ?"_s);
        query.addBindValue(text(note));
        query.addBindValue(text(name));
        return ran(query, error);
    });
    if (done)
        emit changed();
    return done;
}

bool NameStore::addNaming(const QStringList &entries, const QDateTime &namedAt)
{
    const bool done = inTransaction([&](QSqlDatabase &db, QString &error) {
        QSqlQuery query(db);
        query.prepare(u"INSERT INTO namings (named_at) VALUES (?)"_s);
        query.addBindValue(namedAt.toMSecsSinceEpoch());
        if (!ran(query, error))
            return false;
        const QVariant naming = query.lastInsertId();
        query.prepare(u"INSERT INTO naming_entries (naming, box, text) VALUES (?, ?, ?)"_s);
        for (qsizetype box = 0; box < entries.size(); ++box) {
            query.addBindValue(naming);
            query.addBindValue(box);
            query.addBindValue(text(entries.at(box)));
            if (!ran(query, error))
                return false;
        }
        return true;
    });
    if (done)
        emit changed();
    return done;
}

bool NameStore::isMarked(const QString &name)
{
    return open() && m_marked.contains(name);
}

QSet<QString> NameStore::markedNames()
{
    return open() ? m_marked : QSet<QString>();
}

QList<StoredMark> NameStore::marks()
{
    QList<StoredMark> marks;
    if (!open())
        return marks;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(u"SELECT id, name, first, second, marked_at, note FROM marks ORDER BY marked_at, id"_s))
        return marks;
    while (query.next())
        marks.append(markAt(query));
    return marks;
}

QList<StoredNaming> NameStore::namings()
{
    QList<StoredNaming> namings;
    if (!open())
        return namings;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(u"SELECT n.id, n.named_at, e.box, e.text FROM namings n JOIN naming_entries e ON e.naming = n.id"
                    u" ORDER BY n.named_at DESC, n.id DESC, e.box"_s))
        return namings;
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        if (namings.isEmpty() || namings.back().id != id)
            namings.append({id, QDateTime::fromMSecsSinceEpoch(query.value(1).toLongLong()), {}});
        namings.back().entries.append(query.value(3).toString());
    }
    return namings;
}

bool NameStore::refresh()
{
    if (m_keeping != Keeping::InFile)
        return false;
    const qint64 version = dataVersion();
    if (version == m_dataVersion)
        return false;
    m_dataVersion = version;
    loadMarkedNames();
    emit changed();
    return true;
}
