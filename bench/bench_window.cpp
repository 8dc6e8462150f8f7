// The benchmarks that need a display, run on the X server that DISPLAY names:
// make bench gives them one of their own, with openbox managing it as every
// user's desktop has a window manager (tests/support/with-xvfb.sh
// --window-manager). Every process started here is ended by its id:
//
// - start-up: from the exec of a process to its window's first paint, for
//   the program's own main(), the least Qt Widgets window of the same size,
//   and that window showing one line of 13-pixel 宋体 (the least a program
//   that shows Chinese text can do), in turn, with fontconfig's cache warm
//   and then cold (an empty cache directory for each run); medians;
// - idle: CPU use over ten seconds with the marquee running, and private
//   memory (the pages no other process shares), against both yardsticks,
//   each program alone on the display, three runs each; medians;
// - bench_memo's cases: the worst and the typical result in the memo, and
//   what the idle window repaints;
// - bench_boxes: the click with nine full boxes of every script and of
//   random text, and the boxes' repaint against plain QLineEdits.
//
// Besides its tables it prints one line per figure: "ratio <name> <value>"
// or "figure <name> <value> <unit>".

#include "Median.h"
#include "ResidentMemory.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int warmUpRuns = 2;
constexpr int warmRuns = 21;
constexpr int coldRuns = 5;
constexpr auto idleSettle = 2s;
constexpr auto idleSpan = 10s;
constexpr int idleRuns = 3;
constexpr int firstPaintTimeoutMs = 60000;

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

using Environment = std::vector<std::string>;

// A process started here, whose standard output comes to readLine(); it is
// ended and reaped when this goes.
class Child
{
public:
    Child(const std::vector<std::string> &arguments, const Environment &extra)
    {
        Environment environment;
        for (char **entry = environ; *entry; ++entry) {
            const std::string variable = *entry;
            const std::string name = variable.substr(0, variable.find('='));
            const bool overridden = std::any_of(extra.begin(), extra.end(), [&](const std::string &e) {
                return e.substr(0, e.find('=')) == name;
            });
            if (!overridden)
                environment.push_back(variable);
        }
        environment.insert(environment.end(), extra.begin(), extra.end());

        int pipeFds[2] = {-1, -1};
        if (pipe2(pipeFds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        std::vector<char *> argv;
        for (const std::string &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char *> envp;
        for (const std::string &variable : environment)
            envp.push_back(const_cast<char *>(variable.c_str()));
        envp.push_back(nullptr);
        if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (pipeFds[1] >= 0)
            close(pipeFds[1]);
        m_out = pipeFds[0];
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    ~Child()
    {
        stop();
        if (m_out >= 0)
            close(m_out);
    }

    pid_t pid() const { return m_pid; }

    // The next line of its output, or nothing once timeoutMs have passed.
    std::optional<std::string> readLine(int timeoutMs)
    {
        const qint64 deadline = monotonicNs() + qint64(timeoutMs) * 1000000;
        while (true) {
            const size_t end = m_buffer.find('\n');
            if (end != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return line;
            }
            const qint64 left = (deadline - monotonicNs()) / 1000000;
            pollfd fd{m_out, POLLIN, 0};
            if (m_out < 0 || left <= 0 || poll(&fd, 1, int(left)) <= 0)
                return std::nullopt;
            char chunk[4096];
            const ssize_t got = read(m_out, chunk, sizeof chunk);
            if (got <= 0)
                return std::nullopt;
            m_buffer.append(chunk, size_t(got));
        }
    }

    // Waits up to timeoutMs for it to end by itself, then ends it.
    int wait(int timeoutMs)
    {
        const qint64 deadline = monotonicNs() + qint64(timeoutMs) * 1000000;
        while (m_pid > 0) {
            int status = 0;
            const pid_t done = waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (monotonicNs() > deadline) {
                stop();
                return -1;
            }
            std::this_thread::sleep_for(5ms);
        }
        return -1;
    }

    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return;
            }
            std::this_thread::sleep_for(10ms);
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_buffer;
};

// The time of the first paint that a program with the probe reports.
std::optional<qint64> firstPaint(Child &child)
{
    while (const std::optional<std::string> line = child.readLine(firstPaintTimeoutMs)) {
        if (line->rfind("first-paint ", 0) == 0)
            return std::stoll(line->substr(12));
    }
    return std::nullopt;
}

// Milliseconds from the exec of program to its first paint.
std::optional<double> startupOnce(const std::string &program, Environment environment)
{
    environment.push_back("FIRST_PAINT_PROBE=quit");
    const qint64 started = monotonicNs();
    Child child({program}, environment);
    const std::optional<qint64> painted = firstPaint(child);
    child.wait(10000);
    if (!painted)
        return std::nullopt;
    return double(*painted - started) / 1e6;
}

// A fontconfig set-up like the system's, but with its cache in an empty
// directory: the first program to start there finds no cache.
Environment coldFontCache(const QTemporaryDir &root, int run)
{
    const QString dir = root.filePath(u"cold-%1"_s.arg(run));
    QDir().mkpath(dir + u"/xdg"_s);
    QFile system(u"/etc/fonts/fonts.conf"_s);
    QString config;
    if (system.open(QIODevice::ReadOnly))
        config = QString::fromUtf8(system.readAll());
    config.remove(QRegularExpression(u"<cachedir[^>]*>[^<]*</cachedir>"_s));
    config.replace(u">conf.d</include>"_s, u">/etc/fonts/conf.d</include>"_s);
    config.replace(u"</fontconfig>"_s, u"<cachedir>%1/fontconfig</cachedir>\n</fontconfig>"_s.arg(dir));
    QFile file(dir + u"/fonts.conf"_s);
    if (file.open(QIODevice::WriteOnly))
        file.write(config.toUtf8());
    return {"FONTCONFIG_FILE=" + (dir + u"/fonts.conf"_s).toStdString(),
            "XDG_CACHE_HOME=" + (dir + u"/xdg"_s).toStdString()};
}

// The programs timed at start-up, in the order of the table.
enum Program { LumivexProgram, BareWindow, TextWindow, programCount };
const std::string programs[programCount] = {BENCH_STARTUP_LUMIVEX, BENCH_BARE_WINDOW, BENCH_TEXT_WINDOW};

struct Startup
{
    double median[programCount] = {};
    bool ok = false;
};

Startup startup(const QTemporaryDir *cold, int runs)
{
    std::vector<double> times[programCount];
    if (!cold) {
        for (int run = 0; run < warmUpRuns; ++run) {
            for (const std::string &program : programs)
                startupOnce(program, {});
        }
    }
    for (int run = 0; run < runs; ++run) {
        // Each run starts with the next program, so that none always goes first.
        for (int step = 0; step < programCount; ++step) {
            const int which = (run + step) % programCount;
            const Environment environment =
                cold ? coldFontCache(*cold, programCount * run + step) : Environment();
            const std::optional<double> time = startupOnce(programs[which], environment);
            if (!time)
                return {};
            times[which].push_back(*time);
        }
    }
    Startup result;
    for (int which = 0; which < programCount; ++which)
        result.median[which] = median(times[which]);
    result.ok = true;
    return result;
}

double ratio(double value, double yardstick)
{
    return yardstick > 0 ? value / yardstick : 0;
}


// Nanoseconds on a CPU, all of the process's threads together.
qint64 cpuNs(pid_t pid)
{
    qint64 total = 0;
    const QString tasks = u"/proc/%1/task"_s.arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks + u'/' + task + u"/schedstat"_s);
        if (schedstat.open(QIODevice::ReadOnly))
            total += schedstat.readAll().split(' ').value(0).toLongLong();
    }
    return total;
}

struct Idle
{
    double cpuPercent = 0;
    qint64 privateMemory = 0; // KiB
    qint64 rss = 0;           // KiB
};

// A program alone on the display, at rest after its first paint. Alone, so
// that the program and its yardsticks share no library pages with each other:
// a page that two processes map counts as private to neither.
std::optional<Idle> idle(const std::string &program)
{
    Child child({program}, {});
    if (!firstPaint(child))
        return std::nullopt;
    std::this_thread::sleep_for(idleSettle);
    const qint64 before = cpuNs(child.pid());
    const qint64 started = monotonicNs();
    std::this_thread::sleep_for(idleSpan);
    const double span = double(monotonicNs() - started);
    Idle figures;
    figures.cpuPercent = 100.0 * double(cpuNs(child.pid()) - before) / span;
    const QString pid = QString::number(child.pid());
    figures.privateMemory = privateKiB(pid);
    figures.rss = residentKiB(pid);
    if (figures.privateMemory <= 0)
        return std::nullopt;
    return figures;
}

// The medians of each program's figures at rest, over idleRuns runs that
// alternate between them; clears *ok when a run fails. (Other programs on the
// machine that map the same libraries make a run's private memory smaller:
// medians damp that.)
std::vector<Idle> idleMedians(const std::vector<std::string> &programs, bool *ok)
{
    std::vector<std::vector<Idle>> runs(programs.size());
    for (int run = 0; run < idleRuns; ++run) {
        for (size_t step = 0; step < programs.size(); ++step) {
            const size_t which = (size_t(run) + step) % programs.size();
            if (const std::optional<Idle> figures = idle(programs[which]))
                runs[which].push_back(*figures);
            else
                *ok = false;
        }
    }
    std::vector<Idle> medians;
    for (const std::vector<Idle> &mine : runs) {
        const auto medianOf = [&mine](auto field) {
            std::vector<double> values;
            for (const Idle &figures : mine)
                values.push_back(double(figures.*field));
            return median(values);
        };
        medians.push_back({medianOf(&Idle::cpuPercent), qint64(medianOf(&Idle::privateMemory)),
                           qint64(medianOf(&Idle::rss))});
    }
    return medians;
}

// Runs one of bench_memo's cases and passes its output on.
bool memoCase(const std::vector<std::string> &arguments)
{
    Child child(arguments, {});
    while (const std::optional<std::string> line = child.readLine(600000))
        std::printf("%s\n", line->c_str());
    std::fflush(stdout);
    return child.wait(600000) == 0;
}

} // namespace

int main()
{
    const QTemporaryDir temporary;
    if (!temporary.isValid()) {
        std::fprintf(stderr, "bench_window: no temporary directory\n");
        return 1;
    }
    // What the programs measured here mark or name is kept there, never in
    // the user's own data folder; every program started here inherits it.
    const QString data = temporary.filePath(QStringLiteral("data"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));

    const char *display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "bench_window: no DISPLAY; run it as make bench does, under "
                             "tests/support/with-xvfb.sh --window-manager\n");
        return 1;
    }
    const std::string runtimeDir = temporary.filePath(u"runtime"_s).toStdString();
    QDir().mkpath(QString::fromStdString(runtimeDir));
    QFile::setPermissions(QString::fromStdString(runtimeDir), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                 | QFileDevice::ExeOwner);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    std::printf("X server %s; %u cores\n", display, std::thread::hardware_concurrency());

    bool ok = true;
    const Startup warm = startup(nullptr, warmRuns);
    const Startup cold = startup(&temporary, coldRuns);
    ok = ok && warm.ok && cold.ok;
    std::printf("\nStart-up, exec → first paint (median of %d warm, %d cold runs each)\n", warmRuns, coldRuns);
    std::printf("%-28s %12s %12s\n", "", "warm ms", "cold ms");
    const char *const names[programCount] = {"Lumivex", "bare Qt window", "bare window with one line"};
    for (int which = 0; which < programCount; ++which)
        std::printf("%-28s %12.1f %12.1f\n", names[which], warm.median[which], cold.median[which]);
    const char *const figureNames[programCount] = {"lumivex", "bare-qt", "text-window"};
    for (int which = 0; which < programCount; ++which)
        std::printf("figure startup-%s %.1f ms\n", figureNames[which], warm.median[which]);
    std::printf("ratio startup-vs-text-window %.2f\n", ratio(warm.median[LumivexProgram], warm.median[TextWindow]));
    std::printf("ratio startup-vs-bare-qt %.2f\n", ratio(warm.median[LumivexProgram], warm.median[BareWindow]));
    for (int which = 0; which < programCount; ++which)
        std::printf("figure startup-cold-%s %.1f ms\n", figureNames[which], cold.median[which]);
    std::printf("ratio startup-cold-vs-text-window %.2f\n",
                ratio(cold.median[LumivexProgram], cold.median[TextWindow]));
    std::fflush(stdout);

    const std::vector<Idle> idleFigures =
        idleMedians({programs, programs + programCount}, &ok);
    const Idle &lumivexFigures = idleFigures[LumivexProgram];
    const Idle &bareFigures = idleFigures[BareWindow];
    const Idle &textFigures = idleFigures[TextWindow];
    std::printf("\nIdle after start-up, %lld s with the marquee running, each program alone "
                "(medians of %d runs each, alternating)\n",
                qlonglong(idleSpan.count()), idleRuns);
    std::printf("%-28s %12s %12s %12s\n", "", "CPU %", "private KiB", "RSS KiB");
    for (int which = 0; which < programCount; ++which)
        std::printf("%-28s %12.3f %12lld %12lld\n", names[which], idleFigures[which].cpuPercent,
                    qlonglong(idleFigures[which].privateMemory), qlonglong(idleFigures[which].rss));
    std::printf("figure idle-cpu %.3f %%\n", lumivexFigures.cpuPercent);
    std::printf("figure idle-private-lumivex %lld KiB\nfigure idle-private-bare-qt %lld KiB\n",
                qlonglong(lumivexFigures.privateMemory), qlonglong(bareFigures.privateMemory));
    std::printf("figure idle-private-text-window %lld KiB\n", qlonglong(textFigures.privateMemory));
    std::printf("ratio idle-private-vs-bare-qt %.2f\n",
                ratio(double(lumivexFigures.privateMemory), double(bareFigures.privateMemory)));
    std::printf("ratio idle-private-vs-text-window %.2f\n",
                ratio(double(lumivexFigures.privateMemory), double(textFigures.privateMemory)));
    std::printf("figure idle-rss-lumivex %lld KiB\nfigure idle-rss-bare-qt %lld KiB\n",
                qlonglong(lumivexFigures.rss), qlonglong(bareFigures.rss));
    std::fflush(stdout);

    std::vector<std::vector<std::string>> memoCases = {{BENCH_MEMO, "idle"}, {BENCH_MEMO, "typical"}};
    for (const char *script : {"cjk", "latin", "mixed", "han-punct", "ext-b", "kana", "hangul", "cyrillic", "greek",
                               "arabic", "hebrew", "thai", "devanagari", "emoji", "marks",
                               "latin-words", "thai-words", "random-1", "random-2", "random-3", "random-4",
                               "random-5", "words"})
        memoCases.push_back({BENCH_MEMO, "worst", script});
    // The same without a bound on one request, for the inputs it changes.
    for (const char *script : {"thai-words", "words"})
        memoCases.push_back({BENCH_MEMO, "worst", script, "--exact"});
    // The random texts once more with the memo's bold font having met every
    // character before the click: what their events cost once Qt's fallback
    // engines for that font exist.
    for (const char *script : {"random-1", "random-2", "random-3", "random-4", "random-5"})
        memoCases.push_back({BENCH_MEMO, "worst", script, "--warm-faces"});
    memoCases.push_back({BENCH_MEMO, "reference", "cjk"});
    memoCases.push_back({BENCH_MEMO, "reference", "latin"});
    memoCases.push_back({BENCH_DETAILS});
    memoCases.push_back({BENCH_SHORTLIST});
    memoCases.push_back({BENCH_BOXES});
    for (const std::vector<std::string> &arguments : memoCases)
        ok = memoCase(arguments) && ok;

    // What the Unihan table adds to the program (Release, not stripped).
    const qint64 withTable = QFileInfo(QStringLiteral(BENCH_PROGRAM)).size();
    const qint64 withoutTable = QFileInfo(QStringLiteral(BENCH_PROGRAM_WITHOUT_UNIHAN)).size();
    std::printf("figure program-size %lld KiB\nfigure program-size-without-unihan %lld KiB\n",
                qlonglong(withTable / 1024), qlonglong(withoutTable / 1024));

    if (!ok)
        std::fprintf(stderr, "bench_window: some benchmarks did not finish\n");
    return ok ? 0 : 1;
}
