// Registry store figures: reads of DWORD values five levels deep (what every
// catalogue load does for each record) and the import of a large .reg file.
//
// The reads are set beside a floor: the same lookups as one prepared SQLite
// query on the same table, on a second connection to the same file, with
// the names folded beforehand. Both run 10,000 reads a round, in turn, for
// several rounds; the medians are compared.
// Goals: the store's reads take at most 1.2 times the floor's time (what
// the store adds, folding the names and copying the value out, stays small
// beside SQLite's own work); a 5,000-value import under 1 s; a key as deep
// as a key may be, of names as long as a name may be, kept in less than six
// times its .reg file, and exported by the registry editor in less memory
// than twice the file it writes; a 1,000,000-value file (52 MB) imported in
// under 9 s, in less memory than twice the file.
#include "bench/BenchSupport.h"
#include "platform/store/RegFile.h"
#include "platform/store/Registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;

using bench::utf16File;

namespace {

constexpr double kReadRatioGoal = 1.2;
constexpr int kReadRounds = 9;

void report(const char* what, double ms, double goalMs, int count)
{
    std::printf("%-44s %9.2f ms  (%6.2f us each; goal %.0f ms: %s)\n", what, ms, ms * 1000.0 / count,
                goalMs, ms < goalMs ? "PASS" : "MISSED");
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

// --peak-of PROGRAM ARGS...: runs the program and prints its peak of
// memory in kilobytes; fails when the program does.
int peakOf(char* argv[])
{
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 1;
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}

int main(int argc, char* argv[])
{
    if (argc > 2 && qstrcmp(argv[1], "--peak-of") == 0)
        return peakOf(argv + 2);
    // A store and data folder of its own, never the player's.
    const bench::ScratchWorld world;
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    bool allMet = true;

    // --- reads -----------------------------------------------------------
    {
        RegistryStore store(dir.filePath(QStringLiteral("reads.db")));
        if (!store.isOpen()) {
            std::fprintf(stderr, "%s\n", qPrintable(store.lastError()));
            return 1;
        }
        // 40 sets of 60 owned items, as a well-used inventory holds.
        constexpr int kSets = 40, kItems = 60;
        QStringList keys;
        store.beginTransaction();
        for (int s = 0; s < kSets; ++s) {
            const QString key = QStringLiteral("Software\\Quorvex\\Inventory\\Set %1\\Box").arg(s);
            keys.append(key);
            for (int i = 1; i <= kItems; ++i)
                store.writeValue(key, QString::number(i), RegDword, regDwordData(uint32_t(i % 4 + 1)));
        }
        store.commitTransaction();

        // The callers' key texts differ in case from the stored ones.
        QStringList names;
        for (int i = 1; i <= kItems; ++i)
            names.append(QString::number(i));
        for (QString& k : keys)
            k = k.toLower();

        constexpr int kReads = 10000;
        const auto storeReads = [&](uint64_t* sum) {
            int failures = 0;
            for (int n = 0; n < kReads; ++n) {
                RegValue v;
                uint32_t dw = 0;
                if (store.readValue(keys.at(n % kSets), names.at((n / kSets) % kItems), &v)
                    && regDwordFromData(v.data, &dw))
                    *sum += dw;
                else
                    ++failures;
            }
            return failures;
        };

        // The floor: the store's own query on a second connection to the
        // file (one statement that walks the five names of the key's path
        // and reads the value), with the names already upper-cased and
        // split.
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(store.path()).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
                != SQLITE_OK
            || sqlite3_prepare_v2(db,
                                  "SELECT v.name, v.type, v.data FROM keys k1 "
                                  "JOIN keys k2 ON k2.parent = k1.id AND k2.leaf = ?2 "
                                  "JOIN keys k3 ON k3.parent = k2.id AND k3.leaf = ?3 "
                                  "JOIN keys k4 ON k4.parent = k3.id AND k4.leaf = ?4 "
                                  "JOIN keys k5 ON k5.parent = k4.id AND k5.leaf = ?5 "
                                  "JOIN vals v ON v.key = k5.id AND v.folded = ?6 "
                                  "WHERE k1.parent = 0 AND k1.leaf = ?1",
                                  -1, &st, nullptr)
                != SQLITE_OK) {
            std::printf("no SQLite floor: %s\n", db ? sqlite3_errmsg(db) : "cannot open");
            sqlite3_finalize(st);
            sqlite3_close_v2(db);
            return 1;
        }
        QList<QList<QByteArray>> foldedKeys;
        QList<QByteArray> foldedNames;
        for (const QString& k : keys)
            foldedKeys.append(k.toUpper().toUtf8().split('\\'));
        for (const QString& n : names)
            foldedNames.append(n.toUpper().toUtf8());
        const auto rawReads = [&](uint64_t* sum) {
            for (int n = 0; n < kReads; ++n) {
                const QList<QByteArray>& key = foldedKeys.at(n % kSets);
                const QByteArray& name = foldedNames.at((n / kSets) % kItems);
                for (int level = 0; level < 5; ++level)
                    sqlite3_bind_text(st, level + 1, key.at(level).constData(), int(key.at(level).size()),
                                      SQLITE_STATIC);
                sqlite3_bind_text(st, 6, name.constData(), int(name.size()), SQLITE_STATIC);
                if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_bytes(st, 2) == 4) {
                    const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(st, 2));
                    *sum += uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
                    // The store copies the value's name and data out as well.
                    (void)sqlite3_column_text(st, 0);
                }
                sqlite3_reset(st);
            }
        };

        std::vector<double> storeMs, rawMs;
        uint64_t sum = 0, rawSum = 0;
        int failures = 0;
        QElapsedTimer timer;
        for (int round = 0; round < kReadRounds; ++round) {
            sum = rawSum = 0;
            timer.start();
            failures = storeReads(&sum);
            storeMs.push_back(double(timer.nsecsElapsed()) / 1e6);
            timer.start();
            rawReads(&rawSum);
            rawMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        sqlite3_finalize(st);
        sqlite3_close_v2(db);

        const double ms = median(storeMs), floorMs = median(rawMs);
        const double ratio = floorMs > 0 ? ms / floorMs : 0;
        std::printf("%-44s %9.2f ms  (%6.2f us each; median of %d rounds)\n",
                    "10,000 DWORD reads, five levels deep", ms, ms * 1000.0 / kReads, kReadRounds);
        std::printf("%-44s %9.2f ms  (%6.2f us each)\n", "the same reads in raw SQLite", floorMs,
                    floorMs * 1000.0 / kReads);
        const bool readsMet = ratio > 0 && ratio <= kReadRatioGoal && failures == 0 && sum == rawSum;
        std::printf("%-44s %9.2f x   (goal %.1f x: %s)\n", "store / raw SQLite", ratio, kReadRatioGoal,
                    readsMet ? "PASS" : "MISSED");
        allMet = allMet && readsMet;
        if (failures)
            std::printf("  %d reads failed\n", failures);
        if (sum != rawSum)
            std::printf("  the floor read other values (checksums %llu and %llu)\n",
                        static_cast<unsigned long long>(sum), static_cast<unsigned long long>(rawSum));
    }

    // --- import ----------------------------------------------------------
    {
        constexpr int kKeys = 100, kPerKey = 50;
        QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n");
        for (int k = 0; k < kKeys; ++k) {
            text += QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Inventory\\Set %1]\r\n").arg(k);
            for (int i = 1; i <= kPerKey; ++i) {
                if (i % 10 == 0)
                    text += QStringLiteral("\"%1\"=\"Trade note %1 for set %2\"\r\n").arg(i).arg(k);
                else
                    text += QStringLiteral("\"%1\"=dword:%2\r\n").arg(i).arg(i % 7 + 1, 8, 16, QLatin1Char('0'));
            }
            text += QStringLiteral("\r\n");
        }
        const QString file = dir.filePath(QStringLiteral("import.reg"));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(utf16File(text)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        f.close();

        RegistryStore store(dir.filePath(QStringLiteral("import.db")));
        QString error;
        QElapsedTimer timer;
        timer.start();
        const RegFileStatus st = importRegFile(store, file, &error);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (st != RegFileOk) {
            std::printf("import failed: %s\n", qPrintable(error));
            return 1;
        }
        report("import of a .reg with 5,000 values", ms, 1000, kKeys * kPerKey);
        allMet = allMet && ms < 1000;

        const QString out = dir.filePath(QStringLiteral("export.reg"));
        timer.restart();
        exportRegFile(store, out, QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Quorvex"), &error);
        std::printf("%-44s %9.2f ms  (no goal)\n", "export of the same 5,000 values",
                    double(timer.nsecsElapsed()) / 1e6);
    }

    // --- the deepest key of the longest names ----------------------------
    // One key 509 levels below Software\Quorvex, each name 255 characters:
    // a 130 KB file. The store keeps it in a small multiple of that; the
    // editor's export, whose file holds each level's whole path (66 MB),
    // needs about that file's size in memory, not the tree's paths again
    // and again.
    {
        QByteArray text = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Quorvex";
        for (int level = 4; level <= 512; ++level)
            text += '\\' + QByteArray(255, char('A' + level % 26));
        text += "]\r\n\"Depth\"=dword:00000200\r\n";
        const QString file = dir.filePath(QStringLiteral("deep.reg"));
        const QString db = dir.filePath(QStringLiteral("deep.db"));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        f.close();
        {
            RegistryStore store(db);
            QString error;
            if (importRegFile(store, file, &error) != RegFileOk) {
                std::printf("deep import failed: %s\n", qPrintable(error));
                return 1;
            }
        }
        const double storeRatio = double(QFileInfo(db).size()) / double(text.size());
        std::printf("%-44s %9.2f x   (goal 6 x: %s)\n", "deep key's store / its .reg file", storeRatio,
                    storeRatio < 6 ? "PASS" : "MISSED");
        allMet = allMet && storeRatio < 6;

        QProcess editor;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORVEX_REGISTRY"), db);
        editor.setProcessEnvironment(env);
        const QString out = dir.filePath(QStringLiteral("deep-out.reg"));
        editor.start(QCoreApplication::applicationDirPath() + QStringLiteral("/regedit"),
                     {QStringLiteral("/e"), out, QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Quorvex")});
        if (!editor.waitForFinished(120000) || editor.exitCode() != 0) {
            std::printf("deep export failed: %s\n", editor.readAllStandardError().constData());
            return 1;
        }
        // The editor is the only child this program has reaped.
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        const double peakMb = double(usage.ru_maxrss) / 1024.0;
        const double fileMb = double(QFileInfo(out).size()) / (1024.0 * 1024.0);
        const bool memoryMet = peakMb < 2 * fileMb;
        std::printf("%-44s %9.1f MB  (file %.1f MB; goal under twice the file: %s)\n",
                    "deep key's editor export, peak memory", peakMb, fileMb, memoryMet ? "PASS" : "MISSED");
        allMet = allMet && memoryMet;
    }
    // --- a file of a million values --------------------------------------
    // 10,000 keys of 100 values each, in the Windows format (UTF-16): some
    // 52 MB. Read whole, and imported: the import holds the file's text and
    // one key of it at a time, so its memory stays within twice the file
    // (it peaked near eight times the file, some 390 MB, when it held every
    // line and every value at once), and it takes no longer than it did
    // then (9 s and more).
    {
        constexpr int kKeys = 10000, kPerKey = 100;
        QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n");
        text.reserve(27 * 1000 * 1000);
        for (int k = 0; k < kKeys; ++k) {
            text += QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Inventory\\Set %1]\r\n").arg(k);
            for (int i = 1; i <= kPerKey; ++i) {
                if (i % 10 == 0)
                    text += QStringLiteral("\"Item %1\"=\"Note %1\"\r\n").arg(i);
                else
                    text += QStringLiteral("\"Item %1\"=dword:%2\r\n").arg(i).arg(i % 7 + 1, 8, 16, QLatin1Char('0'));
            }
            text += QStringLiteral("\r\n");
        }
        const QString file = dir.filePath(QStringLiteral("million.reg"));
        {
            QFile f(file);
            if (!f.open(QIODevice::WriteOnly) || f.write(utf16File(text)) < 0) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
        text = QString();
        const double fileMb = double(QFileInfo(file).size()) / (1024.0 * 1024.0);

        QElapsedTimer timer;
        {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            const QByteArray bytes = f.readAll();
            QList<RegFileKey> keys;
            QString error;
            timer.start();
            const bool parsed = parseRegFile(bytes, &keys, &error);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            if (!parsed || keys.size() != kKeys) {
                std::printf("the million-value file did not read: %s\n", qPrintable(error));
                return 1;
            }
            std::printf("%-44s %9.2f ms  (%.1f MB; no goal)\n", "reading a .reg of 1,000,000 values", ms, fileMb);
        }

        // The registry editor imports it into a new store, started by a
        // fresh copy of this program that reports the editor's peak of
        // memory alone: a program started straight from this one would be
        // charged with what this one held.
        const QString db = dir.filePath(QStringLiteral("million.db"));
        QProcess peak;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORVEX_REGISTRY"), db);
        peak.setProcessEnvironment(env);
        timer.start();
        peak.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--peak-of"), QCoreApplication::applicationDirPath() + QStringLiteral("/regedit"),
                    QStringLiteral("/s"), file});
        bool ok = false;
        const double peakKb = peak.waitForFinished(-1) ? peak.readAllStandardOutput().trimmed().toDouble(&ok) : 0;
        if (!ok || peak.exitCode() != 0) {
            std::printf("the million-value import failed: %s\n", peak.readAllStandardError().constData());
            return 1;
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        report("editor's import of 1,000,000 values", ms, 9000, kKeys * kPerKey);
        allMet = allMet && ms < 9000;
        const double peakMb = peakKb / 1024.0;
        const bool memoryMet = peakMb < 2 * fileMb;
        std::printf("%-44s %9.1f MB  (file %.1f MB; goal under twice the file: %s)\n",
                    "its peak memory", peakMb, fileMb, memoryMet ? "PASS" : "MISSED");
        allMet = allMet && memoryMet;
    }
    return allMet ? 0 : 1;
}
