// The main list must feel instant: a fill of 1,000 catalogue records with
// every column shown, and a fill with a text phrase; fills from the query
// builder's queries over 1,236 records (the carried catalogue plus 200
// custom miniatures, topped up with generated records). Goal: under 20 ms
// each.
// Run from build/bin (QT_QPA_PLATFORM=offscreen works too).
#include "bench/BenchSupport.h"
#include "catalogue/CatalogueStore.h"
#include "mainwin/mainform.h"
#include "model/AbilityBitTable.h"
#include "model/CodeTables.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using bench::medianMs;

namespace {

// Appends n made-up records with values that cycle through fixed tables. Faction and its bit
// follow i % 10. Set and SetID follow blocks of 60, (i / 60) % 10, and Number runs 1 to 60 within
// each block. For example, i = 125 gives Number 6, set Tolvaran, faction Aldrevin and FactionID
// 32. After 600 records the sets start over.
void fillCatalogue(TMiniatureList* list, int n)
{
    static const char* factions[] = {"Orrinth", "Dravik", "Veskaran", "Kholvaris", "Ruskarel",
                                     "Aldrevin", "Sarnethi", "Kastovel", "Morrak", "Vorkellan"};
    static const char* sets[] = {"Calderune", "Pellaric", "Tolvaran", "Myrkessel", "Wistraven",
                                 "Gorvantis", "Sethmire", "Ixenvale", "Urvessin", "Drummoral"};
    // Each set name's SetID is the bit at the same index here, so the two tables must stay the
    // same length and order.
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
        // (i * 7) % 150 spreads HitPoints over 10 to 159; for example, i = 30 gives 210 % 150 =
        // 60, so 70.
        r->HitPoints = 10 + (i * 7) % 150;
        r->Defense = 12 + i % 10;
        r->Attack = 3 + i % 12;
        r->Damage = 10 + (i % 4) * 10;
        r->ForcePoints = i % 6;
        // Set-data records without a picture file: the card shows no picture
        // and no resource lookup fails.
        r->IsDynamic = true;
        r->TotalInSet = 60;
        // Bit 4 is set in every record, and one more bit follows i % 60; for example, i = 65 gives
        // bit 5, so 0x30.
        r->AbilitiesMask1 = 0x10 | (uint64_t(1) << (i % 60));
        // The number after "+" cycles 0 to 4 with i % 5, so one record in five carries "+3
        // Attack".
        r->SpecialAbilities = QStringLiteral("<b>Double Attack</b> (On its turn, this character can make 1 extra attack instead of moving)<br>"
                                             "<b>Commander Effect</b>: Followers within 6 squares get +%1 Attack.<br><i>Stealth</i>")
                                  .arg(i % 5);
        list->Add(r);
    }
}


// makeRecord tops the list up to kTotal records, after adding kCustoms custom ones.
constexpr int kTotal = 1236;
constexpr int kCustoms = 200;

// Builds one record like fillCatalogue. The custom flag chooses the set, SetID and IsCustom, and
// IsDynamic is always its opposite. Base is 1 << (i % 5), one of the five low bits.
TMiniatureData* makeRecord(int i, bool custom)
{
    static const char* factions[] = {"Orrinth", "Dravik", "Veskaran", "Kholvaris", "Ruskarel",
                                     "Aldrevin", "Sarnethi", "Kastovel", "Morrak", "Vorkellan"};
    auto* r = new TMiniatureData;
    r->Number = i % 60 + 1;
    r->Faction = QString::fromLatin1(factions[i % 10]);
    r->FactionID = 1 << (i % 10);
    r->Set = r->SetDisplay = custom ? QStringLiteral("My Figures") : QStringLiteral("Lirrenhold");
    r->SetID = custom ? SetIDBits::Custom : SetIDBits::Lirrenhold;
    r->IsCustom = custom;
    r->IsDynamic = !custom;
    r->TotalInSet = 60;
    r->Name = QStringLiteral("%1 Warden of the Salt Road %2").arg(r->Faction).arg(i);
    r->Type = 1 << (i % 4);
    r->Base = 1 << (i % 5);
    r->PlayCost = 5 + i % 50;
    r->HitPoints = 10 + (i * 7) % 150;
    r->Defense = 12 + i % 10;
    r->Attack = 3 + i % 12;
    r->Damage = 10 + (i % 4) * 10;
    // Spread the ability bits over the whole table.
    const AbilityBitRow& a = AbilityBitTable()[size_t(i % AbilityBitCount)];
    // Two table rows per record; when 6i is a multiple of AbilityBitCount (i = 0, for one), both
    // are the same row. That record then gets one bit and the same caption twice.
    const AbilityBitRow& b = AbilityBitTable()[size_t((i * 7) % AbilityBitCount)];
    for (const AbilityBitRow* row : {&a, &b}) {
        // A Word of 1 picks AbilitiesMask1, 2 picks AbilitiesMask2, and any other value picks
        // AbilitiesMask3.
        uint64_t& word = row->Word == 1 ? r->AbilitiesMask1 : row->Word == 2 ? r->AbilitiesMask2 : r->AbilitiesMask3;
        word |= row->Mask();
    }
    r->SpecialAbilities = QStringLiteral("<b>%1</b><br><b>%2</b>")
                              .arg(QString::fromLatin1(a.Caption), QString::fromLatin1(b.Caption));
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    // A store and data folder of its own, never the player's.
    const bench::ScratchWorld world;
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

    // Each timed run writes rows, so the printed count comes from the last of the 21 runs.
    int rows = 0;
    const double all = medianMs([&] {
        // The three ~0ull arguments pass every bit set in all three ability words.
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

    // No processEvents here, so this time leaves out any event handling the fill queues.
    const double miss = medianMs([&] {
        form.FillTheListView(-1, -1, QStringLiteral("no such phrase"), false, -1, -1, -1, ~0ull, ~0ull, ~0ull);
        rows = form.TheListView->RowCount();
    }, 21);
    std::printf("fill with a phrase that matches nothing: %d rows, median %.2f ms\n", rows, miss);
    // Timed alone because the printed line counts showing and closing this box as part of each
    // fill.
    const double splash = medianMs([&] {
        form.ShowSplash();
        form.CloseSplash();
        QCoreApplication::processEvents();
    }, 21);
    std::printf("of which the please-wait box shown and closed: median %.2f ms\n", splash);

    // The carried catalogue again, then customs and generated records.
    form.TheListView->ClearRows();
    // Reloads with the store's own options to bring back the carried catalogue. It is counted
    // before anything is added, so the printed split is right.
    form.Store().Reload(form.Store().Options());
    TMiniatureList& minis = form.Store().Miniatures();
    const int carried = minis.Count();
    for (int i = 0; i < kCustoms; ++i)
        minis.Add(makeRecord(i, true));
    // Adds generated records only while the count is under kTotal. If carried plus 200 already
    // reaches 1,236, none are added.
    for (int i = 0; minis.Count() < kTotal; ++i)
        minis.Add(makeRecord(i, false));
    std::printf("records: %d (%d carried, %d custom, %d generated)\n", minis.Count(), carried, kCustoms,
                minis.Count() - carried - kCustoms);

    struct Case {
        const char* what;
        MiniatureQuery query;
    };
    // The other queries copy this one and change only the fields set after the copy.
    MiniatureQuery everything;            // an immediate Execute
    everything.SetMask = 0x1FFFDFBF;
    everything.RarityMask = 15;
    everything.BaseMask = 31;
    MiniatureQuery abilities = everything;   // "Or" with Droid and Ambush
    abilities.AbilityFilter1 = uint64_t(1) << 5;
    abilities.AbilityFilter2 = 0;
    abilities.AbilityFilter3 = uint64_t(1) << 2;
    MiniatureQuery salt = everything;
    salt.Phrase = QStringLiteral("salt road");
    MiniatureQuery narrow = everything;
    // 1007 is binary 1111101111: the ten low bits with bit 4 clear.
    narrow.FactionMask = 1007;
    narrow.RarityMask = 12;
    narrow.Ownership = 2;
    const Case cases[] = {{"immediate Execute (every record)", everything},
                          {"Droid or Ambush", abilities},
                          {"phrase \"salt road\"", salt},
                          {"nine factions, rare and very rare, not owned", narrow}};
    for (const Case& c : cases) {
        // Shadows the outer rows; each case prints its own count.
        int rows = 0;
        const double ms = medianMs([&] {
            form.FillTheListView(c.query);
            rows = form.TheListView->RowCount();
            QCoreApplication::processEvents();
        }, 21);
        std::printf("fill from query, %s: %d rows, median %.2f ms (goal < 20 ms) %s\n", c.what, rows, ms,
                    ms < 20 ? "OK" : "OVER");
    }
    // Returns 0 even when a case prints OVER.
    return 0;
}
