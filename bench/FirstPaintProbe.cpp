// Linked into a program, reports the moment its first window has been
// exposed and painted: it prints "first-paint <ns>" on standard output, in
// nanoseconds of the monotonic clock, which the process that started the
// program reads as well. The program's own main() stays as it is.
//
// FIRST_PAINT_PROBE=quit ends the program right after that first paint.

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace {

class FirstPaintProbe : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose || !watched->isWindowType()
            || !static_cast<QWindow *>(watched)->isExposed())
            return false;
        qApp->removeEventFilter(this);
        // The window paints itself while it handles the expose event; the
        // round trip makes sure that the X server has drawn what it got.
        static_cast<QObject *>(watched)->event(event);
        QGuiApplication::sync();
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("first-paint %lld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        if (qgetenv("FIRST_PAINT_PROBE") == "quit")
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        deleteLater();
        return true;
    }
};

void installProbe()
{
    qApp->installEventFilter(new FirstPaintProbe(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
