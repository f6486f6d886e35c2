// The squad rules and the squad viewer over 1,236 records: the commander
// view of every member of a 20-member squad (goal under 20 ms each), the
// pruning of the available list after an add (goal under 10 ms), the
// repricing of the squad, and the viewer showing a saved squad of 20
// (goal under 20 ms). Run from build/bin (QT_QPA_PLATFORM=offscreen works).
#include "catalogue/CatalogueStore.h"
#include "model/RegistryFunctions.h"
#include "platform/widgets/Dialogs.h"
#include "platform/store/Registry.h"
#include "platform/widgets/TListView.h"
#include "squads/CommanderRules.h"
#include "squads/CostModifiers.h"
#include "squads/SquadRules.h"
#include "squads/SquadStorage.h"
#include "squads/SquadViewerBox.h"

#include "bench/BenchCatalogue.h"
#include "bench/BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using bench::medianMs;

namespace {

constexpr int kRecords = 1236;

// The carried catalogue, then copies of its records (each with an identifier
// of its own) up to 1,236 records.
void fillCatalogue(CatalogueStore& store)
{
    bench::loadCarried(store);
    TMiniatureList& list = store.Miniatures();
    const int carried = list.Count();
    for (int i = 0; list.Count() < kRecords; ++i) {
        auto* copy = new TMiniatureData(*list.Items(i % carried));
        copy->MiniID = 0x60000000 + i;
        copy->Name += QStringLiteral(" (%1)").arg(i / carried + 2);
        list.Add(copy);
    }
}

const char* verdict(double ms, double goal) { return ms < goal ? "OK" : "OVER"; }

} // namespace

int main(int argc, char** argv)
{
    // A store and data folder of its own, never the player's.
    const bench::ScratchWorld world;
    QApplication app(argc, argv);
    qv::setDialogScript({});
    QTemporaryDir dir;
    qv::RegistryStore::instance().reopen(dir.filePath(QStringLiteral("registry.db")));

    CatalogueStore store;
    fillCatalogue(store);
    const TMiniatureList& list = store.Miniatures();
    SquadMemberList available;
    for (int i = 0; i < list.Count(); ++i)
        available.push_back(list.Items(i));

    // A 20-member Veskaran squad: the commanders first, then others.
    SquadMemberList squad;
    for (const TMiniatureData* r : available)
        if (squad.size() < 8 && (r->AbilitiesMask1 & 0x10) && (r->FactionID & 0x94))
            squad.push_back(r);
    for (const TMiniatureData* r : available)
        if (squad.size() < 20 && (r->FactionID & 0x94) && std::find(squad.begin(), squad.end(), r) == squad.end())
            squad.push_back(r);

    std::printf("records: %d, squad: %zu members\n", list.Count(), squad.size());

    int eligible = 0;
    const double view = medianMs([&] {
        for (const TMiniatureData* commander : squad)
            eligible += BuildCommanderView(*commander, available).size() > 0;
    }, 11) / double(squad.size());
    std::printf("BuildCommanderView over %zu available rows, each member of the squad: median %.3f ms per view "
                "(goal < 20 ms) %s\n",
                available.size(), view, verdict(view, 20));

    const SquadFactionMasks masks = ComputeFactionMasks(QStringLiteral("Veskaran"), false);
    std::vector<int> removed;
    const double prune = medianMs([&] {
        SquadMemberList rows = available;
        PruneAvailableList(rows, squad, 40, DefaultPruneTolerance, &removed);
    }, 41);
    std::printf("PruneAvailableList of %zu rows after an add (squad of 20, 40 points left): %zu removed, "
                "median %.3f ms (goal < 10 ms) %s\n",
                available.size(), removed.size(), prune, verdict(prune, 10));

    const double price = medianMs([&] { ApplyCostModifiers(squad, CostRounding::Up); }, 101);
    std::printf("ApplyCostModifiers for 20 members: median %.3f ms\n", price);
    int joining = 0;
    const double join = medianMs([&] {
        joining = 0;
        for (const TMiniatureData* r : available)
            joining += CanJoinSquad(masks, squad, *r)
                && IsFactionEligible(masks, masks.AllowedFactions, r->Name, r->AbilitiesMask1, r->FactionID);
    }, 21);
    std::printf("CanJoinSquad and IsFactionEligible for every record: %d pass, median %.3f ms\n", joining, join);

    // The viewer showing a saved squad of 20 members.
    SavedSquad saved;
    saved.Name = QStringLiteral("Twenty");
    saved.Faction = QStringLiteral("Veskaran");
    saved.Value = 500;
    saved.Description = QStringLiteral("Twenty figures to time the viewer.");
    for (const TMiniatureData* r : squad)
        saved.MemberIds.push_back(r->MiniID);
    WriteSavedSquad(saved);
    double fill = 0;
    {
        TSquadViewerBox viewer(nullptr);
        QString name;
        QTimer::singleShot(0, [&] {
            QTreeWidgetItem* row = viewer.TheSavedSquadsListView->Row(0);
            fill = medianMs([&] { viewer.TheSavedSquadsListViewChange(row); }, 41);
            std::printf("squad viewer shows a squad of %d members: median %.3f ms (goal < 20 ms) %s\n",
                        viewer.TheSquadListView->RowCount(), fill, verdict(fill, 20));
            viewer.reject();
        });
        viewer.Execute(store, name, QRect(0, 0, 1200, 800));
    }
    return 0;
}
