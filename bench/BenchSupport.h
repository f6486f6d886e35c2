#pragma once
// What several benchmark programs share.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace bench {

// The run's own registry store and player's data folder, in a scratch folder
// removed at the end: a bench never reads or writes the player's (the
// store the environment names, or the one in the home folder). Made first
// thing in main, before the application object and any store; the program's
// folder stays the bench's own, with the resource library beside it.
class ScratchWorld {
public:
    ScratchWorld()
    {
        if (!m_dir.isValid()) {
            std::fprintf(stderr, "no temporary folder\n");
            std::exit(1);
        }
        // The data folder is the store's folder while no program folder is
        // forced on it.
        qputenv("QUORVEX_REGISTRY", QFile::encodeName(m_dir.filePath(QStringLiteral("registry.db"))));
        qunsetenv("QUORVEX_APPDIR");
    }
    ScratchWorld(const ScratchWorld&) = delete;
    ScratchWorld& operator=(const ScratchWorld&) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The median time of `rounds` runs, in milliseconds.
inline double medianMs(const std::function<void()>& run, int rounds)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A field of /proc/self/status in kilobytes: "VmRSS:" the memory resident
// now, "VmHWM:" its peak; 0 when it cannot be read.
inline long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Starts the peak (VmHWM) anew from the memory resident now: the start of a
// program peaks well above what it keeps, and a case is measured by its own
// peak above what was resident before it.
inline long resetPeakKb()
{
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    return statusKb("VmRSS:");
}

// A .reg file's bytes as the registry editor writes them: UTF-16LE behind a
// byte-order mark.
inline QByteArray utf16File(const QString& text)
{
    QByteArray out("\xff\xfe", 2);
    out.reserve(2 + text.size() * 2);
    for (const QChar c : text) {
        out.append(char(c.unicode() & 0xff));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// Opens a window through `open` (which runs its modal loop) and runs
// `measure` once that loop runs, then closes the window. The poll waits for
// the window's own loop: a window that is closed while it is still being
// shown (a please-wait box paints while the first fill runs, and paints
// through the event queue) would leave its loop running with nobody left to
// end it.
template <typename Box, typename Open> void whileOpen(Box& box, Open open, const std::function<void()>& measure)
{
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &box, [&] {
        if (!box.isVisible() || QThread::currentThread()->loopLevel() == 0)
            return;
        poll.stop();
        measure();
        box.close();
    });
    poll.start();
    open();
}

} // namespace bench
