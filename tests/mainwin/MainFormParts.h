/*
 * Collects pointers to the main window's widgets, menu actions and catalogue store by looking each
 * one up by object name under the given form, so a test drives and checks the window the way a
 * player sees it. The constructor does every lookup once, when it runs. The struct then only holds
 * plain pointers and owns none of them. `ui` builds it from a form held in a `std::unique_ptr`, so
 * any pointer is good only while that form lives.
 */
#pragma once
// The main window's parts as a test reaches them: by their object names, the
// way a player's eye finds them, not through the window's members.
#include "catalogue/CatalogueStore.h"
#include "ui/CardStyle.h"
#include "model/MiniatureList.h"
#include "platform/markup/THtmlLite.h"
#include "platform/widgets/TListView.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <memory>

// Every pointer starts as nullptr, so a part the constructor never assigns, or whose lookup finds
// nothing, reads as null rather than as garbage.
struct MainFormParts {
    // All lookups happen here, once; parts added to the form later are not seen, and a test that
    // rebuilds the window needs a new MainFormParts.
    explicit MainFormParts(QWidget* form)
    {
        using qvtest::item;
        using qvtest::part;
        TheListView = part<TListView*>(form, "TheListView");
        TheListViewPopup = part<QMenu*>(form, "TheListViewPopup");
        TheMainTimer = part<QTimer*>(form, "TheMainTimer");
        TheStatusBar = part<QStatusBar*>(form, "TheStatusBar");
        TheDisplayPanel = part<QFrame*>(form, "TheDisplayPanel");
        TheCharacterImage = part<QLabel*>(form, "TheCharacterImage");
        TheStatsShape = part<TRoundedShape*>(form, "TheStatsShape");
        TheNameBox = part<QLabel*>(form, "TheNameBox");
        TheFactionImage = part<QLabel*>(form, "TheFactionImage");
        TheHitPointsBox = part<QLabel*>(form, "TheHitPointsBox");
        TheDefenseBox = part<QLabel*>(form, "TheDefenseBox");
        TheAttackBox = part<QLabel*>(form, "TheAttackBox");
        TheDamageBox = part<QLabel*>(form, "TheDamageBox");
        TheCostBox = part<QLabel*>(form, "TheCostBox");
        TheSetNumberBox = part<QLabel*>(form, "TheSetNumberBox");
        TheAbilityText = part<THtmlLite*>(form, "TheAbilityText");
        AbilityViewMMItem = item(form, "AbilityViewMMItem");
        EnglishMMItem = item(form, "EnglishMMItem");
        FrenchMMItem = item(form, "FrenchMMItem");
        SpanishMMItem = item(form, "SpanishMMItem");
        AddtoInventoryPMItem = item(form, "AddtoInventoryPMItem");
        RemovefromInventoryPMItem = item(form, "RemovefromInventoryPMItem");
        DeleteCustomPMItem = item(form, "DeleteCustomPMItem");
        DescriptionViewPMItem = item(form, "DescriptionViewPMItem");
        // Walks the column table from index 0 up to ColumnMaskEntryCount, so ColumnItems[i] is the
        // menu item of table entry i.
        for (int i = 0; i < ColumnMaskEntryCount; ++i)
            ColumnItems.append(item(form, ColumnMaskTable(i).MenuItem));
        // Looked up by object name, through all descendants as findChild does by default; stays
        // nullptr when the form has no child of that type and name.
        Store = form->findChild<CatalogueStore*>(QStringLiteral("CatalogueStore"));
    }

    TListView* TheListView = nullptr;
    QMenu* TheListViewPopup = nullptr;
    QTimer* TheMainTimer = nullptr;
    QStatusBar* TheStatusBar = nullptr;
    QFrame* TheDisplayPanel = nullptr;
    QLabel* TheCharacterImage = nullptr;
    TRoundedShape* TheStatsShape = nullptr;
    QLabel* TheNameBox = nullptr;
    QLabel* TheFactionImage = nullptr;
    QLabel* TheHitPointsBox = nullptr;
    QLabel* TheDefenseBox = nullptr;
    QLabel* TheAttackBox = nullptr;
    QLabel* TheDamageBox = nullptr;
    QLabel* TheCostBox = nullptr;
    QLabel* TheSetNumberBox = nullptr;
    THtmlLite* TheAbilityText = nullptr;
    QAction* AbilityViewMMItem = nullptr;
    QAction* EnglishMMItem = nullptr;
    QAction* FrenchMMItem = nullptr;
    QAction* SpanishMMItem = nullptr;
    QAction* AddtoInventoryPMItem = nullptr;
    QAction* RemovefromInventoryPMItem = nullptr;
    QAction* DeleteCustomPMItem = nullptr;
    QAction* DescriptionViewPMItem = nullptr;
    QList<QAction*> ColumnItems;   // the optional columns' items, table order
    // The catalogue the window shows and the options of its last load.
    CatalogueStore* Store = nullptr;
};

// Takes the form by const reference, so ownership stays with the caller's pointer; the returned
// parts dangle once that pointer resets.
template <typename Form> MainFormParts ui(const std::unique_ptr<Form>& form)
{
    return MainFormParts(form.get());
}
