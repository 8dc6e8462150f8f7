#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QSqlQuery;

// A name on the shortlist: its text, the two entries it was made of (for its
// readings), when it was marked and the user's note.
struct StoredMark
{
    qint64 id = 0;
    QString name;
    QString first;
    QString second;
    QDateTime markedAt;
    QString note;

    friend bool operator==(const StoredMark &, const StoredMark &) = default;
};

// One start naming: its nine entries and when it was made.
struct StoredNaming
{
    qint64 id = 0;
    QDateTime namedAt;
    QStringList entries;
};

// The shortlist and the history of namings, kept in one SQLite file. The
// file is opened on first use. Every change is one transaction, committed
// before the call returns true; another program's changes to the same file
// are read again by refresh(). A file that cannot be read as the shortlist
// is moved aside and a new one started; where no file can be written, the
// marks live in memory for this run. Either way problem() tells the user.
class NameStore : public QObject
{
    Q_OBJECT

public:
    enum class Keeping { NotOpenYet, InFile, InMemory };

    explicit NameStore(const QString &path, QObject *parent = nullptr);
    ~NameStore() override;

    // The file in the user's application data folder.
    static QString defaultPath();
    // The schema this program writes; user_version of the file.
    static constexpr int schemaVersion = 1;

    QString path() const { return m_path; }
    Keeping keeping() const { return m_keeping; }
    // Where a file that could not be read was moved, if one was.
    QString setAsidePath() const { return m_setAside; }

    // Each returns true once the change is committed.
    bool mark(const QString &name, const QString &first, const QString &second);
    bool unmark(const QString &name);
    // Removes the names given and returns them as they were (to put back).
    QList<StoredMark> remove(const QStringList &names);
    // Puts marks back as they were, with their dates and notes.
    bool restore(const QList<StoredMark> &marks);
    bool setNote(const QString &name, const QString &note);
    bool addNaming(const QStringList &entries, const QDateTime &namedAt);

    bool isMarked(const QString &name);
    QSet<QString> markedNames();
    // In the order marked.
    QList<StoredMark> marks();
    // The newest first.
    QList<StoredNaming> namings();

    // Reads the file again when another program has changed it since; true
    // when it had.
    bool refresh();

signals:
    // The shortlist or the history changed, here or in another program.
    void changed();
    // Something the user should know: a file set aside, marks not kept, a
    // change that could not be saved.
    void problem(const QString &message);

private:
    enum class Opened { Ready, Unreadable, Newer, Unwritable };

    bool open();
    Opened openFile();
    Opened readsAsOurs(QSqlQuery &query);
    static bool inWal(QSqlQuery &query);
    static Opened fault(const QSqlQuery &query);
    bool openMemory(const QString &reason);
    bool setAside(const QString &why);
    void closeConnection();
    bool migrate(int from);
    bool loadMarkedNames();
    qint64 dataVersion();
    // Runs change inside BEGIN IMMEDIATE ... COMMIT; rolls back when it fails.
    template<typename Change>
    bool inTransaction(Change change);
    void failed(const QString &what);

    QString m_path;
    QString m_connection;
    QString m_setAside;
    Keeping m_keeping = Keeping::NotOpenYet;
    QSet<QString> m_marked;
    qint64 m_dataVersion = -1;
};
