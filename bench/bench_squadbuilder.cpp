// The squad builder's page must answer at once over 1,236 records (the
// carried catalogue topped up with generated records): a fill of the
// available list under 30 ms, an add with its pruning under 10 ms, a removal
// with its refill under 50 ms, and a random squad of 500 points, without
// pauses, under 200 ms with a bounded number of picks.
// Run from build/bin (QT_QPA_PLATFORM=offscreen works too).
#include "bench/BenchCatalogue.h"
#include "bench/BenchSupport.h"
#include "catalogue/CatalogueStore.h"
#include "model/CodeTables.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TListView.h"
#include "squads/builder/SquadBuilderWizard4.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// topUp adds generated records only until the list holds this many, so the generated count is
// kTotal minus the carried count, and none are added if the carried catalogue already reaches it.
constexpr int kTotal = 1236;

void topUp(TMiniatureList& list)
{
    static const char* factions[] = {"Orrinth", "Dravik", "Veskaran", "Kholvaris", "Ruskarel",
                                     "Aldrevin", "Sarnethi", "Kastovel", "Morrak", "Vorkellan"};
    // The loop ends on the list's Count, not on i. With 1,000 carried records, i runs from 0 to
    // 235. Faction name and FactionID are both picked by i % 10, so each record's bit matches its
    // name.
    for (int i = 0; list.Count() < kTotal; ++i) {
        auto* r = new TMiniatureData;
        r->MiniID = 0x7D0000 + i;
        r->Number = i % 60 + 1;
        r->Set = r->SetDisplay = QStringLiteral("Lirrenhold");
        r->SetID = SetIDBits::Lirrenhold;
        r->Faction = QString::fromLatin1(factions[i % 10]);
        r->FactionID = 1 << (i % 10);
        r->Name = QStringLiteral("%1 Warden of the Outer Quays %2").arg(r->Faction).arg(i);
        r->Type = 1 << (i % 4);
        r->PlayCost = 5 + i % 50;
        r->HitPoints = 10 + (i * 7) % 150;
        r->IsDynamic = true;
        // Bit 2 is always set, plus one bit from 8 to 57 picked by i % 50. For example, i = 3
        // gives 0x4 | 1 << 11.
        r->AbilitiesMask1 = 0x4 | (uint64_t(1) << (8 + i % 50));
        list.Add(r);
    }
}

// Each vector gets one timing per round of its step; picks holds the number of draws each random
// squad made.
struct Figures {
    std::vector<double> fill, add, remove, random;
    std::vector<int> picks;
};

double since(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Returns the upper middle value for even sizes, and 0 for an empty vector.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void measure(TSquadBuilderWizard4& page, Figures& f)
{
    constexpr int rounds = 15;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        page.ClearSquad();   // refill of every allowed faction, zero costs taken out
        f.fill.push_back(since(t));
    }
    // Each round clears the squad first, so row 0 of the available list is the add target. The add
    // and the removal of squad row 0 are timed apart.
    for (int i = 0; i < rounds; ++i) {
        page.ClearSquad();
        page.TheAvailableListView->SelectAndFocus(0);
        QElapsedTimer t;
        t.start();
        page.AddToSquadClick();
        f.add.push_back(since(t));
        page.TheSquadListView->SelectAndFocus(0);
        t.restart();
        page.RemoveFromSquadClick();
        f.remove.push_back(since(t));
    }
    for (int i = 0; i < rounds; ++i) {
        // The counter and seed are shared pointers, so the copies captured by the inner lambda
        // update the same values read back after GenerateRandomSquad.
        auto draws = std::make_shared<int>(0);
        auto seed = std::make_shared<unsigned>(12345u + unsigned(i));
        page.SetRandomSquadHooks(
            [draws, seed] {
                return RandomDraw([draws, seed](int bound) {
                    ++*draws;
                    *seed = *seed * 1103515245u + 12345u;
                    return int((*seed >> 8) % unsigned(bound));
                });
            },
            [] {});
        QElapsedTimer t;
        t.start();
        page.GenerateRandomSquad();
        f.random.push_back(since(t));
        f.picks.push_back(*draws);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A store and data folder of its own, never the player's.
    const bench::ScratchWorld world;
    QApplication app(argc, argv);
    qv::setDialogScript({});
    CatalogueStore store;
    bench::loadCarried(store);
    const int carried = store.Miniatures().Count();
    topUp(store.Miniatures());
    std::printf("records: %d (%d carried, %d generated)\n", store.Miniatures().Count(), carried,
                store.Miniatures().Count() - carried);

    Figures f;
    int listed = 0;
    TSquadBuilderWizard4 page(nullptr);
    // A zero-delay timer fires only when events are processed, so measure runs once Execute has
    // shown the page. close then lets Execute return.
    QTimer::singleShot(0, [&] {
        listed = page.TheAvailableListView->RowCount();
        measure(page, f);
        page.close();
    });
    page.Execute(store, QStringLiteral("Bench Squad"), QStringLiteral("All Factions"), 500, true, false, false,
                 true, QRect(0, 0, 1280, 900));

    // picks is filled only by measure, and max_element on an empty vector must not be
    // dereferenced.
    const int maxPicks = *std::max_element(f.picks.begin(), f.picks.end());
    std::printf("available rows at 500 points: %d\n", listed);
    std::printf("FillAvailableList (clear and refill): median %.2f ms (goal < 30)\n", median(f.fill));
    std::printf("add with pruning:                      median %.2f ms (goal < 10)\n", median(f.add));
    std::printf("remove with refill:                    median %.2f ms (goal < 50)\n", median(f.remove));
    std::printf("random squad of 500, no pauses:        median %.2f ms (goal < 200), draws at most %d\n",
                median(f.random), maxPicks);
    return 0;
}
