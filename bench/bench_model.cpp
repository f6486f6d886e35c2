// Catalogue model figures: building a catalogue-sized batch of miniature
// records with their owned counts (what every catalogue load does), and
// reading a large custom-miniature file.
//
// Goals: 1,100 records with their counts under 50 ms; 200 custom miniatures
// read under 200 ms.
#include "model/CustomFiles.h"
#include "model/MiniatureData.h"
#include "model/RegistryFunctions.h"
#include "platform/store/Registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Prints one aligned line; a time equal to the goal counts as missed.
bool report(const char* what, double ms, double goalMs)
{
    const bool met = ms < goalMs;
    std::printf("%-44s %9.2f ms  (goal %.0f ms: %s)\n", what, ms, goalMs, met ? "met" : "MISSED");
    return met;
}

} // namespace

int main(int argc, char* argv[])
{
    // Everything written below goes into this folder, which is removed when dir goes out of scope.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // A store of its own, never the machine's.
    qputenv("QUORVEX_REGISTRY", dir.filePath(QStringLiteral("registry.db")).toLocal8Bit());
    // The variable is set before the first registry call below, so every count is read from and
    // written to the temporary file.
    QCoreApplication app(argc, argv);
    const QString machine = QStringLiteral("\\\\LocalMachine");
    const QStringList sets{"Calderune", "Pellaric", "Tolvaran", "Myrkessel", "Wistraven",
                           "Gorvantis", "Sethmire", "Ixenvale", "Urvessin", "Drummoral",
                           "Nethrisse", "Obrastyn", "Promo", "Kelvathar", "Eskarune",
                           "Tavrelline", "Vashterin", "Pyralune"};
    // A few dozen owned figures in every set.
    for (const QString& set : sets)
        for (int n = 1; n <= 60; n += 2)
            WriteInventoryCount(machine, set, n, 1 + n % 3);

    bool allMet = true;
    {
        QElapsedTimer timer;
        timer.start();
        TMiniatureList list;
        int owned = 0;
        // Cycles through the 18 sets with i % 18 and numbers 1 to 60. The timer covers allocation,
        // the count read and Add.
        for (int i = 0; i < 1100; ++i) {
            auto* record = new TMiniatureData;
            record->Set = sets.at(i % sets.size());
            record->Number = 1 + i % 60;
            record->InventoryCount = ReadInventoryCount(machine, record->Set, record->Number);
            owned += record->InventoryCount;
            list.Add(record);
        }
        allMet &= report("1,100 records with their owned counts", timer.nsecsElapsed() / 1e6, 50);
        // A total of 0 means none of the written counts was read back.
        if (owned == 0)
            std::printf("(no owned figures found)\n");
    }
    {
        // The 200 writes come before the timer starts, so only the read is timed.
        for (int i = 0; i < 200; ++i) {
            TMiniatureData record;
            record.ApplicationDirectory = dir.path() + QLatin1Char('/');
            record.Name = QStringLiteral("Custom %1").arg(i);
            record.Set = QStringLiteral("My Heroes");
            record.SpecialAbilities = QString(600, QLatin1Char('s'));
            record.Description = QStringLiteral("line one\nline two");
            WriteCustomMiniature(&record);
        }
        QElapsedTimer timer;
        timer.start();
        TMiniatureList list;
        ReadCustomMiniatureFile(nullptr, machine, dir.path(), &list);
        allMet &= report("200 custom miniatures read", timer.nsecsElapsed() / 1e6, 200);
        // A wrong count is printed but does not change the exit code.
        if (list.Count() != 200)
            std::printf("(read %d custom miniatures)\n", list.Count());
    }
    // Exits with 1 if either goal was missed.
    return allMet ? 0 : 1;
}
