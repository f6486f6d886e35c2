// The main list must feel instant: a fill of 1,000 catalogue records with
// every column shown, and a fill with a text phrase. Goal: under 20 ms each.
// Run from build/bin (QT_QPA_PLATFORM=offscreen works too).
#include "bench/BenchSupport.h"
#include "catalogue/CatalogueStore.h"
#include "mainwin/mainform.h"
#include "model/CodeTables.h"
#include "platform/Dialogs.h"
#include "platform/TListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using bench::medianMs;

namespace {

void fillCatalogue(TMiniatureList* list, int n)
{
    static const char* factions[] = {"Orrinth", "Dravik", "Veskaran", "Kholvaris", "Ruskarel",
                                     "Aldrevin", "Sarnethi", "Kastovel", "Morrak", "Vorkellan"};
    static const char* sets[] = {"Calderune", "Pellaric", "Tolvaran", "Myrkessel", "Wistraven",
                                 "Gorvantis", "Sethmire", "Ixenvale", "Urvessin", "Drummoral"};
    static const int setBits[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x80, 0x100, 0x200, 0x400};
    for (int i = 0; i < n; ++i) {
        auto* r = new TMiniatureData;
        r->Number = i % 60 + 1;
        r->Set = r->SetDisplay = QString::fromLatin1(sets[(i / 60) % 10]);
        r->SetID = setBits[(i / 60) % 10];
        r->Faction = QString::fromLatin1(factions[i % 10]);
        r->FactionID = 1 << (i % 10);
        r->Name = QStringLiteral("%1 Veteran of the Long Watch %2").arg(r->Faction).arg(i);
        r->Type = 1 << (i % 4);
        r->Base = i % 9 == 0 ? 4 : 2;
        r->PlayCost = 5 + i % 50;
        r->HitPoints = 10 + (i * 7) % 150;
        r->Defense = 12 + i % 10;
        r->Attack = 3 + i % 12;
        r->Damage = 10 + (i % 4) * 10;
        r->ForcePoints = i % 6;
        // Set-data records without a picture file: the card shows no picture
        // and no resource lookup fails.
        r->IsDynamic = true;
        r->TotalInSet = 60;
        r->AbilitiesMask1 = 0x10 | (uint64_t(1) << (i % 60));
        r->SpecialAbilities = QStringLiteral("<b>Double Attack</b> (On its turn, this character can make 1 extra attack instead of moving)<br>"
                                             "<b>Commander Effect</b>: Followers within 6 squares get +%1 Attack.<br><i>Stealth</i>")
                                  .arg(i % 5);
        list->Add(r);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Any box is recorded, never shown: the run must not wait for a click.
    qv::setDialogScript({});
    TForm1 form;
    form.resize(1400, 800);
    form.show();   // the start-up loads what the program directory holds
    QCoreApplication::processEvents();
    // The store's catalogue replaced by 1,000 made-up records.
    form.TheListView->ClearRows();
    form.Store().Clear();
    fillCatalogue(&form.Store().Miniatures(), 1000);

    int rows = 0;
    const double all = medianMs([&] {
        form.FillTheListView(-1, -1, QString(), false, -1, -1, -1, ~0ull, ~0ull, ~0ull);
        rows = form.TheListView->RowCount();
        QCoreApplication::processEvents();
    }, 21);
    std::printf("fill, 1000 records, all 14 columns: %d rows, median %.2f ms (goal < 20 ms) %s\n",
                rows, all, all < 20 ? "OK" : "OVER");

    const double phrase = medianMs([&] {
        form.FillTheListView(-1, -1, QStringLiteral("+3 attack"), false, -1, -1, -1, ~0ull, ~0ull, ~0ull);
        rows = form.TheListView->RowCount();
        QCoreApplication::processEvents();
    }, 21);
    std::printf("fill with a text phrase: %d rows, median %.2f ms (goal < 20 ms) %s\n", rows, phrase,
                phrase < 20 ? "OK" : "OVER");

    const double miss = medianMs([&] {
        form.FillTheListView(-1, -1, QStringLiteral("no such phrase"), false, -1, -1, -1, ~0ull, ~0ull, ~0ull);
        rows = form.TheListView->RowCount();
    }, 21);
    std::printf("fill with a phrase that matches nothing: %d rows, median %.2f ms\n", rows, miss);
    const double splash = medianMs([&] {
        form.ShowSplash();
        form.CloseSplash();
        QCoreApplication::processEvents();
    }, 21);
    std::printf("of which the please-wait box shown and closed: median %.2f ms\n", splash);
    return 0;
}
