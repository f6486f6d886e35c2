#pragma once
// The squad builder's run: page 1 chooses a new or a saved squad and the
// miniature range, page 2 names a new squad, page 3 picks a saved one, page
// 4 builds it. The run's state is one draft squad handed from page to page.
#include "squads/SquadStorage.h"

#include <QRect>
#include <functional>

class CatalogueStore;
class QWidget;

struct SquadBuilderRun {
    bool NewSquad = true;
    bool AllMiniatures = false;
    bool ExistingSquad = false;
    // The squad as pages 2 and 3 last handed it on.
    SavedSquad Draft = [] {
        SavedSquad s;
        s.Name = QStringLiteral("Default Squad Name");
        s.Faction = QStringLiteral("Veskaran");
        s.Value = 100;
        return s;
    }();
};

// Runs the builder over the store with the owner's bounds. inventoryEmpty
// is asked each time page 1 shows. The run's state at its end.
SquadBuilderRun RunSquadBuilder(QWidget* owner, CatalogueStore& store, const std::function<bool()>& inventoryEmpty,
                                bool excludeTavrelline, const QRect& mainBounds);
