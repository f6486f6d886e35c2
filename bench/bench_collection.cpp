// The trade list, the inventory overview and the starship window over 1,236
// records (the carried catalogue plus 200 custom miniatures, topped up with
// copies), each with its five trade values in the registry store.
// Goals: trade-list fill under 50 ms; overview fill with its chart under
// 25 ms; each report under 50 ms; the media viewer's fill of the 123 carried
// maps and tiles under 10 ms.
// Run from build/bin (QT_QPA_PLATFORM=offscreen works too).
#include "bench/BenchCatalogue.h"
#include "bench/BenchSupport.h"
#include "catalogue/CatalogueStore.h"
#include "collection/InventoryOverviewBox.h"
#include "collection/MediaBox.h"
#include "collection/MercaviaBox.h"
#include "collection/VoidclashBox.h"
#include "model/CodeTables.h"
#include "model/CollectionRules.h"
#include "platform/widgets/Dialogs.h"
#include "platform/store/Registry.h"
#include "platform/widgets/TListView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using bench::medianMs;
using bench::whileOpen;

namespace {

// The trade list is topped up with copies until it holds this many records.
constexpr int kRecords = 1236;
constexpr int kCustoms = 200;
const QString kMachine = QStringLiteral("\\\\LocalMachine");

// Loads the carried catalogue, then appends copies of carried records until the list reaches
// kRecords. The first kCustoms copies become customs in "My Figures" with no picture. The rest go
// to "Copies". With 1,000 carried records, 236 copies are made: 200 customs and 36 plain copies.
void fillCatalogue(CatalogueStore& store)
{
    bench::loadCarried(store);
    TMiniatureList& list = store.Miniatures();
    const int carried = list.Count();
    // `carried` is fixed before the loop, so `i % carried` only ever picks an original record,
    // never a copy just added.
    for (int i = 0; list.Count() < kRecords; ++i) {
        auto* copy = new TMiniatureData(*list.Items(i % carried));
        if (i < kCustoms) {
            copy->IsCustom = true;
            copy->SetID = SetIDBits::Custom;
            copy->Set = copy->SetDisplay = QStringLiteral("My Figures");
            copy->CharacterJPGImage.clear();
        } else {
            copy->Set = copy->SetDisplay = QStringLiteral("Copies");
        }
        // Numbers copies 1, 2, 3… within their new set, and cycles their owned count through 0, 1
        // and 2.
        copy->Number = i + 1;
        copy->InventoryCount = i % 3;
        list.Add(copy);
    }
    // Ships of both sides for the starship report.
    TStarshipList& ships = store.Starships();
    // Adds ships until there are 67. Starting from none, n 1–60 become Voidclash ships 1–60 and n
    // 61–67 become promo ships 1–7. Odd n are Pelloran and even n are Gravunde. Type is one of 1,
    // 2, 4 or 8, and Class runs 1 to 4.
    for (int n = 1; ships.Count() < 67; ++n) {
        auto* s = new TStarshipData;
        s->SetID = n <= 60 ? SetIDBits::Voidclash : SetIDBits::Promo;
        s->Set = n <= 60 ? QStringLiteral("Voidclash") : QStringLiteral("VC Promo");
        s->Number = n <= 60 ? n : n - 60;
        s->Name = QStringLiteral("Picket of the Outer Ring %1").arg(n);
        s->Faction = n % 2 ? QStringLiteral("Pelloran") : QStringLiteral("Gravunde");
        s->FactionID = n % 2 ? FactionIDBits::Pelloran : FactionIDBits::Gravunde;
        s->Type = 1 << (n % 4);
        s->Class = 1 + n % 4;
        s->PlayCost = 10 + n;
        ships.Add(s);
    }
}

// A figure exactly at its goal counts as OVER.
const char* verdict(double ms, double goal) { return ms < goal ? "OK" : "OVER"; }

} // namespace

int main(int argc, char** argv)
{
    // A store and data folder of its own, never the player's.
    const bench::ScratchWorld world;
    QApplication app(argc, argv);
    // Line buffering, so each figure appears as soon as it is printed, even when the output is
    // piped.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qv::setDialogScript({});
    QTemporaryDir dir;
    qv::RegistryStore::instance().reopen(dir.filePath(QStringLiteral("registry.db")));

    CatalogueStore store;
    fillCatalogue(store);
    // One transaction for the set-up, so that it does not wait for a disk
    // flush per value.
    qv::RegistryStore::instance().beginTransaction();
    for (const auto& r : store.Miniatures())
        WriteTradeValues(kMachine, r->Set, r->Number, {r->Number % 3, r->Number % 4, 1, 2, r->Number});
    qv::RegistryStore::instance().commitTransaction();
    std::printf("records: %d, each with five trade values\n", store.Miniatures().Count());
    const QRect bounds(0, 0, 1400, 900);

    {
        TMercaviaBox box(nullptr);
        // Execute runs the box's modal loop, and the measuring lambda runs inside that loop once
        // the box is shown.
        whileOpen(box, [&] { box.Execute(kMachine, store, bounds); }, [&] {
            int rows = 0;
            // The event pass is inside the timed lambda, so the repaint and queued work after a
            // fill count toward the median of 15.
            const double fill = medianMs([&] {
                box.FillTheListView(MiniatureQuery::ForSets(SetIDBits::All));
                rows = box.TheListView->RowCount();
                QCoreApplication::processEvents();
            }, 15);
            std::printf("trade-list fill: %d rows, median %.2f ms (goal < 50 ms) %s\n", rows, fill,
                        verdict(fill, 50));
            const QString path = dir.filePath(QStringLiteral("trade.txt"));
            // Each round overwrites the same file with the rows of the last fill.
            const double report = medianMs([&] { box.WriteMercaviaReport(path); }, 15);
            std::printf("trade report of %d rows: median %.2f ms (goal < 50 ms) %s\n", rows, report,
                        verdict(report, 50));
        });
    }
    {
        TInventoryOverviewBox box(nullptr);
        whileOpen(box, [&] { box.Execute(kMachine, store, bounds); }, [&] {
            int rows = 0;
            const double fill = medianMs([&] {
                box.FillTheListView(MiniatureQuery::ForSets(SetIDBits::All));
                // The chart update is timed together with the fill, because the 25 ms goal covers
                // both.
                box.UpdateChart(-1, -1);
                rows = box.TheListView->RowCount();
                QCoreApplication::processEvents();
            }, 15);
            std::printf("overview fill with its chart: %d rows, median %.2f ms (goal < 25 ms) %s\n", rows,
                        fill, verdict(fill, 25));
            const QString text = dir.filePath(QStringLiteral("inventory.txt"));
            const QString csv = dir.filePath(QStringLiteral("inventory.csv"));
            const double report = medianMs([&] { box.WriteInventoryReport(text); }, 15);
            std::printf("inventory text report: median %.2f ms (goal < 50 ms) %s\n", report, verdict(report, 50));
            const double csvMs = medianMs([&] { box.WriteInventoryCsvReport(csv); }, 15);
            std::printf("inventory CSV report: median %.2f ms (goal < 50 ms) %s\n", csvMs, verdict(csvMs, 50));
        });
    }
    {
        TVoidclashBox box(nullptr);
        whileOpen(box, [&] { box.Execute(kMachine, store, bounds, false); }, [&] {
            const QString path = dir.filePath(QStringLiteral("ships.txt"));
            const double report = medianMs([&] { box.WriteVoidclashReport(path); }, 15);
            std::printf("starship report: median %.2f ms (goal < 50 ms) %s\n", report, verdict(report, 50));
        });
    }
    {
        TMediaBox box(nullptr);
        whileOpen(box, [&] { box.Execute(kMachine, store); }, [&] {
            // Fills with the media set alone; there is no query object here, unlike the other
            // boxes.
            const double fill = medianMs([&] { box.FillTheListView(SetIDBits::Media, -1); }, 15);
            std::printf("media viewer fill: %d rows, median %.2f ms (goal < 10 ms) %s\n",
                        box.TheListView->RowCount(), fill, verdict(fill, 10));
        });
    }
    // The exit status is 0 whatever the verdicts; only the printed OK and OVER lines carry them.
    return 0;
}
