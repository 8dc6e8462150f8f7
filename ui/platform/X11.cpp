#include "X11.h"

#include <QByteArray>
#include <QtGlobal>

namespace Platform {

namespace {

constexpr char noSharedMemory[] = "QT_XCB_NO_MITSHM";

} // namespace

X11ImageTransfer::X11ImageTransfer()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // At rest the window repaints one strip of a few kilobytes, the marquee,
    // ten times a second. Through X shared memory each repaint ends with a
    // completion event that wakes Qt's event thread and then the main
    // thread; through the socket it does not. Measured at rest with the
    // marquee running: 0.37 % of a core against 0.47 % with shared memory
    // (medians of five 10-second runs, bench_window). Whole-window repaints
    // (some hundred kilobytes) cost a copy more.
    if (!qEnvironmentVariableIsSet(noSharedMemory)) {
        qputenv(noSharedMemory, QByteArrayLiteral("1"));
        m_chosen = true;
    }
#endif
}

X11ImageTransfer::~X11ImageTransfer()
{
    restoreEnvironment();
}

void X11ImageTransfer::restoreEnvironment()
{
    if (m_chosen)
        qunsetenv(noSharedMemory);
    m_chosen = false;
}

} // namespace Platform
