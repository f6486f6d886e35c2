#pragma once
// What the squad builder's last page shares between its units: the page and
// its named handlers (SquadBuilderWizard4.cpp), its menus and tool bars built
// from the command tables (SquadBuilderMenus.cpp) and the random squad
// (SquadBuilderRandomSquad.cpp).
#include "squads/builder/SquadBuilderWizard4.h"
#include "ui/WindowUtilities.h"

#include <QString>
#include <span>

class QTreeWidgetItem;
struct ColumnMaskEntry;
struct TMiniatureData;

namespace squadbuilder {

// One faction command: its Factions item, caption, tool button, faction
// bit and picture.
struct FactionCommand {
    const char* MenuItem;
    const char* Caption;
    const char* Button;
    int Bit;
    int Id;   // picture
};
// One card view: its mode, Options item, pop-up item, caption and key.
struct ViewCommand {
    int Mode;
    const char* MenuItem;
    const char* PopupItem;
    const char* Caption;
    const char* Key;
    void (TSquadBuilderWizard4::*Handler)();
};

// The faction commands in menu order; FormShow enables those the squad may
// draw from.
std::span<const FactionCommand> FactionCommands();
// The four card views, in menu order.
std::span<const ViewCommand> ViewCommands();

// The column-mask row of a Columns item, matched by object name; null for
// an item that has none.
const ColumnMaskEntry* maskEntryOf(const QString& menuItem);

// The number a box or cell shows, or the fallback when it shows none.
int numberOf(const QString& text, int fallback);

} // namespace squadbuilder
