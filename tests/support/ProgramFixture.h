#pragma once

#include "Startup.h"
#include "text/MemoLayout.h"
#include "widgets/TMemo.h"

#include <QApplication>
#include <QString>
#include <QTest>

// What the program does before it builds its window: the application title,
// the fonts and Qt's own Chinese texts. Call once, from initTestCase().
inline void startLikeTheProgram()
{
    Startup::prepare(*qApp);
    // LUMIVEX_TEST_FAR_AHEAD=N measures the memo's lines from the nearest
    // place where a line must start once a place lies N units below the
    // lines measured, so that short texts take the path of long ones.
    if (const QByteArray farAhead = qgetenv("LUMIVEX_TEST_FAR_AHEAD"); !farAhead.isEmpty()) {
        // Each memo gets the reach before it is first shown.
        struct Reach : QObject
        {
            MemoLayout::Reach reach;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Polish) {
                    if (auto *memo = qobject_cast<TMemo *>(watched))
                        memo->setLayoutReach(reach);
                }
                return false;
            }
        };
        auto *filter = new Reach;
        filter->setParent(qApp);
        filter->reach = {.farAhead = farAhead.toLongLong()};
        qApp->installEventFilter(filter);
    }
}

// Shows a window and waits until it is active.
inline bool showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Where two texts part, without printing texts that can be megabytes long.
inline QString difference(const QString &actual, const QString &expected)
{
    using namespace Qt::StringLiterals;
    if (actual == expected)
        return QString();
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual.at(at) == expected.at(at))
        ++at;
    auto unit = [](const QString &text, qsizetype i) {
        return i < text.size() ? u"U+%1"_s.arg(text.at(i).unicode(), 4, 16, QChar(u'0')) : u"the end"_s;
    };
    return u"length %1, expected %2; first difference at %3: %4 where %5 was expected"_s
        .arg(actual.size())
        .arg(expected.size())
        .arg(at)
        .arg(unit(actual, at), unit(expected, at));
}
