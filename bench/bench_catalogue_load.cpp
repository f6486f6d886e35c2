// Catalogue load figures: the program's catalogue load building its records
// through the shared routine, with the card texts fetched by language and
// every owned count read from the registry.
//
// Goal: the full catalogue load under 50 ms for 1,000 records. While fewer
// sets are carried, the load runs again until 1,000 records are built.
#include "catalogue/CatalogueStore.h"
#include "model/LocalizedText.h"
#include "model/MiniatureData.h"
#include "model/RegistryFunctions.h"
#include "platform/Resources.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// The main window's French shift: every id + 10000.
class FrenchTexts : public TLocalizedTextSource {
public:
    QString GetLocalizedString(int id) override
    {
        const QString text = qv::stringTableText(id + 10000);
        return text.isEmpty() ? QStringLiteral("Resource Error") : text;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // A store of its own, never the machine's; some owned counts so that the
    // reads find values as well as misses.
    qputenv("QUORVEX_REGISTRY", dir.filePath(QStringLiteral("registry.db")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    const QString machine = QStringLiteral("\\\\LocalMachine");
    for (int n = 1; n <= 60; n += 3)
        WriteInventoryCount(machine, QStringLiteral("Calderune"), n, n % 4 + 1);

    FrenchTexts texts;
    CatalogueOptions options;
    options.Language = 2;
    options.MachineName = machine;
    options.Texts = &texts;
    TStarshipList ships;
    TMediaList media;
    {   // Warm-up: the string tables and the store open once per run.
        TMiniatureList list;
        LoadCatalogue(options, list, ships, media);
    }

    // Every record a load builds counts: miniatures, starships and the maps
    // and tiles.
    double best = 1e9;
    int records = 0;
    for (int round = 0; round < 5; ++round) {
        TMiniatureList list;
        TStarshipList roundShips;
        TMediaList roundMedia;
        QElapsedTimer timer;
        timer.start();
        while (list.Count() + roundShips.Count() + roundMedia.Count() < 1000)
            LoadCatalogue(options, list, roundShips, roundMedia);
        const double ms = timer.nsecsElapsed() / 1e6;
        records = list.Count() + roundShips.Count() + roundMedia.Count();
        best = std::min(best, ms * 1000.0 / records);
    }
    // A thousandth of the per-1,000 figure in ms is the figure per record in µs.
    const bool met = best < 50.0 && best < 10.0;
    std::printf("%-44s %9.2f ms  (goal 50 ms: %s)\n", "catalogue load, per 1,000 records", best,
                best < 50.0 ? "met" : "MISSED");
    std::printf("%-44s %9.2f µs  (goal 10 µs: %s)\n", "catalogue load, per record", best,
                best < 10.0 ? "met" : "MISSED");
    std::printf("%-44s %9d\n", "records built per round", records);
    return met ? 0 : 1;
}
