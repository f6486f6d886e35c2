#pragma once
// What one start of the start-up bench does once its window is up, shared by
// the program's start and the floor's, so that both are measured alike. Qt
// Widgets only: the floor links nothing else.
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QSize>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace benchchild {

// Notes the first paint of a list's rows.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// Runs the event loop until the list has painted and the queue has drained
// behind it: two passes of zero-time timers find nothing left waiting.
inline void runUntilUsable(QAbstractItemView* list)
{
    PaintWatch watch;
    list->viewport()->installEventFilter(&watch);
    std::function<void()> check;
    check = [&] {
        if (!watch.painted) {
            QTimer::singleShot(1, check);
            return;
        }
        QTimer::singleShot(0, [] { QTimer::singleShot(0, [] { QCoreApplication::quit(); }); });
    };
    QTimer::singleShot(0, check);
    QCoreApplication::exec();
    list->viewport()->removeEventFilter(&watch);
}

// The process's peak resident memory so far in KiB (VmHWM), 0 where the
// system does not say.
inline long peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines)
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The program's code as it stands, in KiB: resident and in all (the
// executable mappings of the program file). A start that keeps much more
// code than the functions laid out for it runs code the start's order
// (cmake/startup-order.ld) does not name.
inline QPair<long, long> programCodeKb()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {0, 0};
    const QByteArray exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toLocal8Bit();
    long resident = 0, size = 0;
    bool code = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 5 && f.at(0).contains('-') && !line.endsWith(':'))
            code = f.size() >= 6 && f.at(1).contains('x') && f.at(5) == exe;
        else if (code && line.startsWith("Size:"))
            size += f.value(1).toLong();
        else if (code && line.startsWith("Rss:"))
            resident += f.value(1).toLong();
    }
    return {resident, size};
}

// The lines the bench reads from a start: the time from main(), what the
// list shows, the window's size, the peak memory and the code resident.
inline void reportUsable(const QElapsedTimer& sinceMain, int rows, int columns, int boxes, QSize window,
                         bool maximised)
{
    const double ms = sinceMain.nsecsElapsed() / 1e6;
    const long peak = peakMemoryKb();
    // For a breakdown by hand: QUORVEX_BENCH_SMAPS=FILE copies the process's
    // mappings as they stand at the usable moment into FILE.
    const QByteArray smapsCopy = qgetenv("QUORVEX_BENCH_SMAPS");
    if (!smapsCopy.isEmpty()) {
        QFile in(QStringLiteral("/proc/self/smaps"));
        QFile out(QString::fromLocal8Bit(smapsCopy));
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
            out.write(in.readAll());
    }
    std::printf("ready %.3f rows %d columns %d boxes %d\n", ms, rows, columns, boxes);
    std::printf("window %d %d maximised %d peak %ld\n", window.width(), window.height(), maximised ? 1 : 0, peak);
    const QPair<long, long> code = programCodeKb();
    std::printf("code %ld of %ld\n", code.first, code.second);
    std::fflush(stdout);
}

// Ends the start where it became usable: what tearing the window down costs
// is no part of a start, and under an instruction counter it would count.
[[noreturn]] inline void endNow()
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

// Keeps the offscreen platform's notes about what it cannot do out of the
// figures' way; every other message passes.
inline QtMessageHandler& defaultHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (defaultHandler())
        defaultHandler()(type, context, text);
}

inline void quietOffscreenNotes()
{
    defaultHandler() = qInstallMessageHandler(quietHandler);
}

} // namespace benchchild
