#pragma once

// Timing a user's action in the window benchmarks: from the action until
// the widgets it changes have painted and the display has them.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>

#include <functional>

inline constexpr qint64 noPaintAfterMs = 1000;

// Counts the paints of the widgets that pass a test, anywhere in the program.
class Paints : public QObject
{
public:
    explicit Paints(std::function<bool(QObject *)> counts)
        : m_counts(std::move(counts))
    {
        qApp->installEventFilter(this);
    }
    ~Paints() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_counts(watched))
            ++count;
        return false;
    }

private:
    std::function<bool(QObject *)> m_counts;
};

// An action that changes nothing shown (a filter that every row still
// matches) paints nothing: then the time is that of the events it caused.
inline double msUntilPainted(const std::function<bool(QObject *)> &painted, const std::function<void()> &action)
{
    Paints paints(painted);
    QElapsedTimer timer;
    timer.start();
    action();
    QCoreApplication::processEvents();
    double ms = double(timer.nsecsElapsed()) / 1e6;
    while (paints.count == 0 && timer.elapsed() < noPaintAfterMs)
        QCoreApplication::processEvents();
    if (paints.count > 0) {
        QGuiApplication::sync();
        ms = double(timer.nsecsElapsed()) / 1e6;
    }
    return ms;
}

inline void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

