// Catalogue load figures: the program's catalogue load building its records
// through the shared routine, with the card texts fetched by language and
// every owned count read from the registry.
//
// Two loads are measured. The first load of a process, as a start pays it:
// the string tables and the registry store opened, the carried sets decoded,
// with everything on (promotions, the Tavrelline collection and 200 custom
// miniatures in the player's folder); each run is a process of its own
// (this program with --first), the median of them taken. Then a reload
// within a process, once the decoded sets are cached: with everything on,
// and as the program's reload without the player's folder, promotions or the
// later collection, best of five.
//
// Goal: the full catalogue load under 50 ms for 1,000 records. While fewer
// sets are carried, a reload runs again until 1,000 records are built.
//
// Run from build/bin: bench_catalogue_load [first-load runs, default 9].
#include "BenchCustoms.h"
#include "catalogue/CatalogueStore.h"
#include "model/CustomFiles.h"
#include "model/LocalizedText.h"
#include "model/MiniatureData.h"
#include "model/RegistryFunctions.h"
#include "platform/files/Resources.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kCustoms = 200;
const QString kMachine = QStringLiteral("\\\\LocalMachine");

// The main window's French shift: every id + 10000.
class FrenchTexts : public TLocalizedTextSource {
public:
    QString GetLocalizedString(int id) override
    {
        const QString text = qv::stringTableText(id + 10000);
        return text.isEmpty() ? QStringLiteral("Resource Error") : text;
    }
};

CatalogueOptions everythingOn(TLocalizedTextSource* texts, const QString& dataDir)
{
    CatalogueOptions options;
    options.Language = 2;
    options.MachineName = kMachine;
    options.Texts = texts;
    options.ExcludeCustoms = false;
    options.ExcludePromos = false;
    options.ExcludeTavrelline = false;
    options.DataDir = dataDir;
    return options;
}

// One process's first load, everything on; prints "first MS records N".
int firstLoadChild(const QString& dataDir)
{
    FrenchTexts texts;
    TMiniatureList list;
    TStarshipList ships;
    TMediaList media;
    QElapsedTimer timer;
    timer.start();
    LoadCatalogue(everythingOn(&texts, dataDir), list, ships, media);
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("first %.3f records %d customs %d\n", ms, int(list.Count() + ships.Count() + media.Count()),
                int(std::count_if(list.begin(), list.end(), [](const auto& r) { return r && r->IsCustom; })));
    return 0;
}

// The best of five rounds of reloads, in ms per 1,000 records; each round
// loads until at least 1,000 records are built.
double bestReload(const CatalogueOptions& options, int* records)
{
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        TMiniatureList list;
        TStarshipList ships;
        TMediaList media;
        QElapsedTimer timer;
        timer.start();
        while (list.Count() + ships.Count() + media.Count() < 1000)
            LoadCatalogue(options, list, ships, media);
        const double ms = timer.nsecsElapsed() / 1e6;
        *records = list.Count() + ships.Count() + media.Count();
        best = std::min(best, ms * 1000.0 / *records);
    }
    return best;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc >= 3 && std::strcmp(argv[1], "--first") == 0) {
        QCoreApplication app(argc, argv);
        return firstLoadChild(QString::fromLocal8Bit(argv[2]));
    }
    const int runs = argc >= 2 ? std::max(3, std::atoi(argv[1])) : 9;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // A store and a player's folder of its own, never the machine's; some
    // owned counts so that the reads find values as well as misses.
    qputenv("QUORVEX_REGISTRY", dir.filePath(QStringLiteral("registry.db")).toLocal8Bit());
    qputenv("QUORVEX_APPDIR", dir.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    for (int n = 1; n <= 60; n += 3)
        WriteInventoryCount(kMachine, QStringLiteral("Calderune"), n, n % 4 + 1);
    for (int i = 1; i <= kCustoms; ++i) {
        TMiniatureData r = bench::typicalCustom(dir.path(), QStringLiteral("Ferrywarden %1").arg(i), i);
        if (!WriteCustomMiniature(&r)) {
            std::fprintf(stderr, "cannot write the custom file\n");
            return 1;
        }
    }

    // The first loads, each in a process of its own.
    std::vector<double> firsts;
    int firstRecords = 0, firstCustoms = 0;
    for (int run = 0; run < runs + 1; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first"), dir.path()});
        child.waitForFinished(120000);
        double ms = 0;
        if (child.exitCode() != 0
            || std::sscanf(child.readAllStandardOutput().constData(), "first %lf records %d customs %d", &ms,
                           &firstRecords, &firstCustoms) != 3) {
            std::fprintf(stderr, "a first load failed\n");
            return 1;
        }
        if (run > 0)   // the first run only warms the file cache
            firsts.push_back(ms);
    }
    const double first = median(firsts);

    FrenchTexts texts;
    CatalogueOptions plain;
    plain.Language = 2;
    plain.MachineName = kMachine;
    plain.Texts = &texts;
    TStarshipList ships;
    TMediaList media;
    {   // Warm-up: the string tables and the store open once per run.
        TMiniatureList list;
        LoadCatalogue(plain, list, ships, media);
    }
    int fullRecords = 0, plainRecords = 0;
    const double full = bestReload(everythingOn(&texts, dir.path()), &fullRecords);
    const double best = bestReload(plain, &plainRecords);

    // A thousandth of the per-1,000 figure in ms is the figure per record in µs.
    const double firstPer1000 = first * 1000.0 / std::max(1, firstRecords);
    const bool met = firstPer1000 < 50.0 && full < 50.0 && best < 50.0 && best < 10.0;
    std::printf("%-52s %9.2f ms  (%d records, %d custom; median of %d processes)\n",
                "first load of a process, everything on", first, firstRecords, firstCustoms, runs);
    std::printf("%-52s %9.2f ms  (goal 50 ms: %s)\n", "  per 1,000 records", firstPer1000,
                firstPer1000 < 50.0 ? "met" : "MISSED");
    std::printf("%-52s %9.2f ms  (goal 50 ms: %s; %d records per round)\n",
                "reload, everything on, per 1,000 records", full, full < 50.0 ? "met" : "MISSED", fullRecords);
    std::printf("%-52s %9.2f ms  (goal 50 ms: %s; %d records per round)\n",
                "reload, carried sets only, per 1,000 records", best, best < 50.0 ? "met" : "MISSED", plainRecords);
    std::printf("%-52s %9.2f µs  (goal 10 µs: %s)\n", "reload, carried sets only, per record", best,
                best < 10.0 ? "met" : "MISSED");
    return met ? 0 : 1;
}
