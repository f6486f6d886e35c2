// Two programs writing to one registry store at once, as the program and the
// registry editor do during an import: every write must wait for the other's
// lock instead of failing at once.
//
// Goal: no failed write while the writers run (default 2 writers, 20 s).
// Usage: bench_store_writers [writers] [seconds]
#include "bench/BenchSupport.h"
#include "platform/store/Registry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace qv;

namespace {

// One writer: the kinds of writes the windows make, in turn, until the time
// is up. Prints "writes failures" and then one line per distinct failure.
int runWriter(const QString& path, int id, int seconds)
{
    RegistryStore store(path);
    if (!store.isOpen()) {
        std::printf("0 1\n%s\n", qPrintable(store.lastError()));
        return 0;
    }
    const QString base = QStringLiteral("Software\\Quorvex\\Bench\\W%1").arg(id);
    int writes = 0, failures = 0;
    QMap<QString, int> why;
    int kind = 0;
    QElapsedTimer call;
    static const char* const kinds[] = {"new key", "existing key", "five values", "copy", "delete tree"};
    const auto note = [&](bool ok) {
        ++writes;
        if (!ok) {
            ++failures;
            ++why[QStringLiteral("%1 (after %2 ms): %3")
                      .arg(QString::fromLatin1(kinds[kind]), QString::number(call.elapsed()), store.lastError())];
        }
    };
    QDeadlineTimer deadline(seconds * 1000);
    for (int n = 0; !deadline.hasExpired(); ++n) {
        const QString key = base + QStringLiteral("\\K%1").arg(n % 50);
        kind = n % 5;
        call.start();
        switch (kind) {
        case 0:     // a value of a key that may not exist yet
            note(store.writeValue(key + QStringLiteral("\\New%1").arg(n), QStringLiteral("V"), RegDword,
                                  regDwordData(uint32_t(n))));
            break;
        case 1:     // a value of an existing key
            note(store.writeValue(base, QStringLiteral("Count"), RegDword, regDwordData(uint32_t(n))));
            break;
        case 2: {   // several values as one transaction
            bool ok = store.beginTransaction();
            for (int v = 0; ok && v < 5; ++v)
                ok = store.writeValue(key, QStringLiteral("T%1").arg(v), RegDword, regDwordData(uint32_t(v)));
            if (ok)
                ok = store.commitTransaction();
            else
                store.rollbackTransaction();
            note(ok);
            break;
        }
        case 3:     // a copy of a tree, as a squad rename makes
            note(store.copyTree(base + QStringLiteral("\\K%1").arg((n - 1) % 50), base + QStringLiteral("\\Copy")));
            break;
        default:    // a whole tree deleted
            note(store.deleteTree(base + QStringLiteral("\\Copy")));
            break;
        }
    }
    std::printf("%d %d\n", writes, failures);
    for (auto it = why.cbegin(); it != why.cend(); ++it)
        std::printf("%dx %s\n", it.value(), qPrintable(it.key()));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // A store and data folder of its own, never the player's.
    const bench::ScratchWorld world;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("--writer"))
        return runWriter(args.at(2), args.at(3).toInt(), args.at(4).toInt());

    const int writers = args.size() > 1 ? qMax(2, args.at(1).toInt()) : 2;
    const int seconds = args.size() > 2 ? qMax(1, args.at(2).toInt()) : 20;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString path = dir.filePath(QStringLiteral("writers.db"));
    {
        RegistryStore store(path);
        if (!store.isOpen()) {
            std::fprintf(stderr, "%s\n", qPrintable(store.lastError()));
            return 1;
        }
    }
    QList<QProcess*> running;
    for (int i = 0; i < writers; ++i) {
        auto* p = new QProcess(&app);
        p->start(app.applicationFilePath(), {QStringLiteral("--writer"), path, QString::number(i),
                                             QString::number(seconds)});
        running.append(p);
    }
    int writes = 0, failures = 0;
    QString reasons;
    for (QProcess* p : running) {
        p->waitForFinished(seconds * 1000 + 60000);
        const QStringList lines = QString::fromLocal8Bit(p->readAllStandardOutput()).split(QLatin1Char('\n'));
        const QStringList counts = lines.value(0).split(QLatin1Char(' '));
        writes += counts.value(0).toInt();
        failures += counts.value(1).toInt();
        for (int i = 1; i < lines.size(); ++i)
            if (!lines.at(i).isEmpty())
                reasons += QStringLiteral("  ") + lines.at(i) + QLatin1Char('\n');
    }
    const double perMinute = failures * 60.0 / seconds;
    std::printf("%d writers for %d s: %d writes, %d failed (%.1f a minute; goal 0: %s)\n%s", writers,
                seconds, writes, failures, perMinute, failures == 0 ? "met" : "MISSED", qPrintable(reasons));
    return failures == 0 ? 0 : 2;
}
