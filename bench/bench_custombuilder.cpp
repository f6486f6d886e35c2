// Custom builder figures: building a miniature from the pages' values and
// saving it beside 200 custom miniatures already in the file, then the
// catalogue reload that lists it.
//
// Goal: build-and-save plus the reload under 150 ms.
#include "BenchSupport.h"
#include "catalogue/CatalogueStore.h"
#include "custom/CustomBuilderRules.h"
#include "custom/CustomBuilderTables.h"
#include "model/CustomFiles.h"
#include "model/MiniatureData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int g_serial = 0;

// One run of the builder's rules with the values a player typically picks.
TMiniatureData buildMiniature(const QString& dir, const QString& name)
{
    TMiniatureData r;
    r.ApplicationDirectory = dir + QLatin1Char('/');
    CustomFragments f;
    ApplyNameAndSet(r, name, QStringLiteral("Home Brew"));
    StatisticsInput stats;
    stats.FactionTag = 4;
    stats.Faction = QStringLiteral("Veskaran");
    stats.Number = QString::number(g_serial % 9999 + 1);
    stats.PlayCost = QStringLiteral("32");
    stats.HitPoints = QStringLiteral("90");
    stats.Defense = QStringLiteral("17");
    stats.Attack = QStringLiteral("9");
    stats.Damage = QStringLiteral("20");
    stats.Force = QStringLiteral("3");
    ApplyStatistics(r, stats, f.ForceHeading);
    TraitsInput traits;
    traits.Unique = Uniqueness::Single;
    traits.Commander = true;
    traits.Living = true;
    traits.FlavorText = QStringLiteral("Keeps the ferry lanes open through the storm months.");
    ApplyTraits(r, traits, f.Uniqueness, f.CommanderHeading, f.CommanderEffect);
    AddSpecialAbilities({2, 12, 19, 25, 30}, f.SpecialAbilities, r.AbilitiesMask1, r.AbilitiesMask2);
    AddForcePowers({0, 17, 30}, f.ForcePowers, r.AbilitiesMask1, r.AbilitiesMask2);
    f.CommanderEffect = CommanderEffectFragment(QStringLiteral("Veskaran followers within 6 squares gain +3 Attack."));
    r.CELeadership = AddCommanderGroups(0, 0x10800);
    r.CommanderEffect += f.CommanderEffect;
    FinishCustomMiniature(r, f);
    return r;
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
