// The query builder must open at once. Goal: the dialog's first show (151
// ability boxes made from the bit table) under 100 ms. The fills of the main
// list from its queries are measured in bench_mainlist.
// Run from build/bin (QT_QPA_PLATFORM=offscreen works too).
#include "bench/BenchSupport.h"
#include "collection/QueryBuilderBox.h"
#include "platform/widgets/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

using bench::medianMs;

int main(int argc, char** argv)
{
    // A store and data folder of its own, never the player's.
    const bench::ScratchWorld world;
    QApplication app(argc, argv);
    qv::setDialogScript({});

    // The dialog's first show: built, filled from the caller's values,
    // shown and painted once.
    auto showOnce = [] {
        TQueryBuilderBox box(nullptr);
        box.show();
        QCoreApplication::processEvents();
        box.grab();   // one full paint
        box.hide();
    };
    QElapsedTimer first;
    first.start();
    showOnce();
    const double veryFirst = double(first.nsecsElapsed()) / 1e6;
    const double later = medianMs(showOnce, 11);
    std::printf("query builder first show in this process: %.2f ms (goal < 100 ms) %s\n", veryFirst,
                veryFirst < 100 ? "OK" : "OVER");
    std::printf("query builder show, median of 11 later ones: %.2f ms (goal < 100 ms) %s\n", later,
                later < 100 ? "OK" : "OVER");

    return 0;
}
