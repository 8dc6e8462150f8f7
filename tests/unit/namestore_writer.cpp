// Marks names into the store at argv[1] until it is killed, printing each
// name once its mark is committed. argv[2] keeps one run's names apart from
// another's.
#include "NameStore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc < 3)
        return 2;
    NameStore store(QString::fromLocal8Bit(argv[1]));
    const QString run = QString::fromLocal8Bit(argv[2]);
    for (int i = 0;; ++i) {
        const QString name = QStringLiteral("名%1-%2").arg(run).arg(i);
        if (!store.mark(name, name.left(1), name.mid(1)))
            return 1;
        std::fputs(name.toUtf8().append('\n').constData(), stdout);
        std::fflush(stdout);
    }
}
