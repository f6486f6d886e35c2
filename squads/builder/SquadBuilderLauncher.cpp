/*
 * Runs the squad builder as a loop over four page steps that all fill one draft. The first page's
 * answer in run.NewSquad leads to the name page or the saved-squad page, and both lead on to the
 * build page. PageNext and PageBack move between steps, and any other result ends the loop. The
 * owner is repainted each time a page closes.
 */
#include "squads/builder/SquadBuilderLauncher.h"

#include "catalogue/CatalogueStore.h"
#include "model/CodeTables.h"
#include "squads/builder/SquadBuilderRules.h"
#include "squads/builder/SquadBuilderWizard1.h"
#include "squads/builder/SquadBuilderWizard2.h"
#include "squads/builder/SquadBuilderWizard3.h"
#include "squads/builder/SquadBuilderWizard4.h"
#include "ui/WindowUtilities.h"

#include <memory>
#include <new>

SquadBuilderRun RunSquadBuilder(QWidget* owner, CatalogueStore& store, const std::function<bool()>& inventoryEmpty,
                                bool excludeTavrelline, const QRect& mainBounds)
{
    SquadBuilderRun run;
    std::unique_ptr<TSquadBuilderWizard1> page1;
    std::unique_ptr<TSquadBuilderWizard2> page2;
    std::unique_ptr<TSquadBuilderWizard3> page3;
    std::unique_ptr<TSquadBuilderWizard4> page4;
    try {
        page1 = std::make_unique<TSquadBuilderWizard1>(owner);
        page2 = std::make_unique<TSquadBuilderWizard2>(owner);
        page3 = std::make_unique<TSquadBuilderWizard3>(owner);
        page4 = std::make_unique<TSquadBuilderWizard4>(owner);
    } catch (const std::bad_alloc&) {
        DisplayErrorMessage(MessageId::SquadBuilderLaunchError, owner);
        // If any page cannot be allocated, the pages already made are freed by their unique_ptrs
        // and the run is returned as it was first built.
        return run;
    }
    auto repaint = [owner] {
        if (owner)
            owner->update();
    };
    SavedSquad& draft = run.Draft;

    // Each of the first three pages opens centred on its owner, every time
    // it is shown; the last page takes the main window's size.
    auto showPage = [](QWidget* page, const std::function<int()>& execute) {
        CentreOnOwner(page);
        return execute();
    };

    enum Step { FirstPage, NamePage, SavedPage, BuildPage, Done };
    Step step = FirstPage;
    while (step != Done) {
        switch (step) {
        case FirstPage: {
            const int result = showPage(page1.get(), [&] {
                // With no inventoryEmpty callback, the first page is told the inventory is empty.
                return page1->Execute(inventoryEmpty ? inventoryEmpty() : true, run.NewSquad, run.AllMiniatures);
            });
            repaint();
            // Any result but PageNext, Back included, ends the run; on Next the NewSquad answer
            // just given picks the next page.
            step = result != PageNext ? Done : (run.NewSquad ? NamePage : SavedPage);
            break;
        }
        case NamePage: {
            // Cleared because a squad named on this page is new, even after an earlier pass
            // through the saved-squad page.
            run.ExistingSquad = false;
            const int result = showPage(page2.get(), [&] {
                return page2->Execute(draft.Name, draft.Faction, draft.Value, draft.ExcludeRuskarel);
            });
            repaint();
            step = result == PageNext ? BuildPage : (result == PageBack ? FirstPage : Done);
            break;
        }
        case SavedPage: {
            const int result = showPage(page3.get(), [&] {
                // Fills the draft from the chosen saved squad, read from the store's miniatures
                // and options.
                return page3->Execute(&store.Miniatures(), draft.Name, draft.Faction, draft.Value,
                                      draft.ExcludeRuskarel, &store.Options());
            });
            repaint();
            if (result == PageNext) {
                run.ExistingSquad = true;
                step = BuildPage;
            } else if (result == PageBack) {
                run.ExistingSquad = false;
                step = FirstPage;
            } else {
                step = Done;
            }
            break;
        }
        case BuildPage: {
            // Called directly rather than through showPage, so this page is not centred, and the
            // main window's bounds are passed instead.
            const int result = page4->Execute(store, draft.Name, draft.Faction, draft.Value, run.AllMiniatures,
                                              run.ExistingSquad, draft.ExcludeRuskarel, excludeTavrelline,
                                              mainBounds);
            repaint();
            // Back returns to whichever page filled the draft: the name page for a new squad, the
            // saved-squad page otherwise.
            step = result == PageBack ? (run.NewSquad ? NamePage : SavedPage) : Done;
            break;
        }
        case Done:
            break;
        }
    }
    // Freed in page order; the last page stores its columns as it goes.
    page1.reset();
    page2.reset();
    page3.reset();
    page4.reset();
    return run;
}
