// Marks names into the store at argv[1] until it is killed, printing each
// name once its mark is committed. argv[2] keeps one run's names apart from
// another's; argv[3], if given, is a pause in milliseconds after each mark
// (a copy of the program marks at a person's pace, and SQLite lets a waiting
// writer in only between two others' writes). A problem the store reports
// ends it with 3.
#include "NameStore.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc < 3)
        return 2;
    NameStore store(QString::fromLocal8Bit(argv[1]));
    QObject::connect(&store, &NameStore::problem, [](const QString &message) {
        std::fputs(message.toUtf8().append('\n').constData(), stderr);
        std::exit(3);
    });
    const QString run = QString::fromLocal8Bit(argv[2]);
    const unsigned long pause = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 0;
    for (int i = 0;; ++i) {
        const QString name = QStringLiteral("名%1-%2").arg(run).arg(i);
        if (!store.mark(name, name.left(1), name.mid(1)))
            return 1;
        std::fputs(name.toUtf8().append('\n').constData(), stdout);
        std::fflush(stdout);
        if (pause > 0)
            QThread::msleep(pause);
    }
}
