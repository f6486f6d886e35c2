// Custom builder figures: building a miniature from the pages' values and
// saving it beside 200 custom miniatures already in the file, then the
// catalogue reload that lists it.
//
// Goal: build-and-save plus the reload under 150 ms.
#include "BenchCustoms.h"
#include "BenchSupport.h"
#include "catalogue/CatalogueStore.h"
#include "model/CustomFiles.h"
#include "model/MiniatureData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int g_serial = 0;

TMiniatureData buildMiniature(const QString& dir, const QString& name)
{
    return bench::typicalCustom(dir, name, g_serial);
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    qputenv("QUORVEX_REGISTRY", dir.filePath(QStringLiteral("registry.db")).toLocal8Bit());
    qputenv("QUORVEX_APPDIR", dir.path().toLocal8Bit());
    QApplication app(argc, argv);

    for (int i = 0; i < 200; ++i) {
        TMiniatureData r = buildMiniature(dir.path(), QStringLiteral("Ferrywarden %1").arg(++g_serial));
        if (!WriteCustomMiniature(&r)) {
            std::fprintf(stderr, "cannot write the custom file\n");
            return 1;
        }
    }

    CatalogueStore store;
    CatalogueOptions options;
    options.MachineName = QStringLiteral("\\\\LocalMachine");
    options.DataDir = dir.path() + QLatin1Char('/');
    store.Reload(options);   // warm-up: string tables and pictures open once

    double saveMs = 0;
    const double total = bench::medianMs(
        [&] {
            QElapsedTimer t;
            t.start();
            const QString name = QStringLiteral("Ferrywarden %1").arg(++g_serial);
            QStringList names;
            ReadCustomMiniatureNames(dir.path(), &names);   // page 1's name check
            TMiniatureData r = buildMiniature(dir.path(), name);
            WriteCustomMiniature(&r);
            saveMs = t.nsecsElapsed() / 1e6;
            store.Reload(options);
        },
        9);
    int customs = 0;
    for (int i = 0; i < store.Miniatures().Count(); ++i)
        customs += store.Miniatures()[i]->IsCustom ? 1 : 0;
    std::printf("%-48s %9.2f ms\n", "build and save (last round)", saveMs);
    std::printf("%-48s %9.2f ms  (goal 150 ms: %s)\n", "build, save and reload, median of 9", total,
                total < 150.0 ? "met" : "MISSED");
    std::printf("%-48s %9d\n", "custom miniatures listed after the last reload", customs);
    return total < 150.0 ? 0 : 1;
}
