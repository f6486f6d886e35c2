// How closely a write that waits for another program's lock follows the
// release of that lock: the registry editor's writes leave only short gaps
// between them, and a wait that slept in long steps would miss them all.
// Another connection holds the write lock for a while (a different hold
// each round, so that no sleep schedule lines up with them all), a write
// of the store waits for it, and the time from the release to the end of
// the write is taken.
//
// Goal: the median under 5 ms and the slowest under 50 ms, on a quiet
// machine (default 24 rounds).
// Usage: bench_lockwait [rounds]
#include "bench/BenchSupport.h"
#include "platform/store/Registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <thread>
#include <vector>

using namespace qv;

int main(int argc, char* argv[])
{
    bench::ScratchWorld world;
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 24;
    const QString path = world.filePath(QStringLiteral("lockwait.db"));
    RegistryStore store(path);
    if (!store.writeValue(QStringLiteral("K"), QStringLiteral("v"), RegDword, regDwordData(0))) {
        std::fprintf(stderr, "%s\n", qPrintable(store.lastError()));
        return 1;
    }
    std::vector<double> late;
    for (int round = 0; round < rounds; ++round) {
        sqlite3* other = nullptr;
        if (sqlite3_open(QFile::encodeName(path).constData(), &other) != SQLITE_OK
            || sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "the other connection could not take the lock\n");
            return 1;
        }
        const int holdMs = 300 + (round * 17) % 100;
        QElapsedTimer clock;
        clock.start();
        std::atomic<qint64> releasedAt{0};
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            releasedAt = clock.nsecsElapsed();
        });
        const bool written =
            store.writeValue(QStringLiteral("K"), QStringLiteral("v"), RegDword, regDwordData(uint32_t(round)));
        const qint64 doneAt = clock.nsecsElapsed();
        releaser.join();
        sqlite3_close(other);
        if (!written) {
            std::fprintf(stderr, "round %d: %s\n", round, qPrintable(store.lastError()));
            return 1;
        }
        late.push_back(double(std::max<qint64>(0, doneAt - releasedAt.load())) / 1e6);
    }
    std::sort(late.begin(), late.end());
    const double median = late[late.size() / 2];
    const double slowest = late.back();
    std::printf("write after the release, %d rounds: median %.2f ms (goal under 5: %s), slowest %.2f ms "
                "(goal under 50: %s)\n",
                rounds, median, median < 5 ? "met" : "MISSED", slowest, slowest < 50 ? "met" : "MISSED");
    return 0;
}
