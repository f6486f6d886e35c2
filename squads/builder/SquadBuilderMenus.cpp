// The squad builder page's menus and tool bars, built from tables: one row
// per set, faction, card view and column, each naming the item, its caption,
// its tool button and what it passes to the page's handler.
#include "squads/builder/SquadBuilderCommands.h"

#include "model/CodeTables.h"
#include "model/LocalizedText.h"
#include "model/MiniatureList.h"
#include "platform/files/Resources.h"
#include "platform/widgets/TListView.h"
#include "ui/CardStyle.h"
#include "ui/MiniatureCard.h"
#include "ui/WindowUtilities.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace squadbuilder {
namespace {

// The changeable Columns items in menu order.
const char* const kColumnItems[] = {
    "FactionColumnMMItem", "HaveColumnMMItem",    "TypeColumnMMItem",   "CostColumnMMItem",
    "HitPointsColumnMMItem", "HPCColumnMMItem",   "ForceColumnMMItem",  "DefenseColumnMMItem",
    "AttackColumnMMItem",  "DamageColumnMMItem",
};

// One set command: its Sets item, caption, tool button and set mask.
struct SetCommand {
    // The object name of the Sets menu action. buildToolBars passes it to action() to find the
    // item that the row's tool button triggers.
    const char* MenuItem;
    const char* Caption;
    // The object name of the set's button on the main tool bar. The button's tooltip is Caption.
    const char* Button;
    // The value handed to OnSetClick. The row whose Mask is SetIDBits::All also gets a separator
    // after it in the Sets menu.
    int Mask;
};
// The row order is the order of both the Sets menu and the main tool bar. The separator follows
// whichever row has SetIDBits::All, so that row must stay first to head the menu by itself.
const SetCommand kSets[] = {
    {"AllSetsMMItem", "All Sets", "AllSetsButton", SetIDBits::All},
    {"CalderuneMMItem", "Calderune", "CalderuneButton", SetIDBits::Calderune},
    {"PellaricMMItem", "Pellaric", "PellaricButton", SetIDBits::Pellaric},
    {"TolvaranMMItem", "Tolvaran", "TolvaranButton", SetIDBits::Tolvaran},
    {"MyrkesselMMItem", "Myrkessel", "MyrkesselToolButton", SetIDBits::Myrkessel},
    {"WistravenMMItem", "Wistraven", "WistravenToolButton", SetIDBits::Wistraven},
    {"GorvantisMMItem", "Gorvantis", "GorvantisToolButton", SetIDBits::Gorvantis},
    {"SethmireMMItem", "Sethmire", "SethmireToolButton", SetIDBits::Sethmire},
    {"IxenvaleMMItem", "Ixenvale", "IxenvaleToolButton", SetIDBits::Ixenvale},
    {"UrvessinMMItem", "Urvessin", "UrvessinToolButton", SetIDBits::Urvessin},
    {"DrummoralMMItem", "Drummoral", "DRUMOToolButton", SetIDBits::Drummoral},
    {"NethrisseMMItem", "Nethrisse", "NethrisseToolButton", SetIDBits::Nethrisse},
    {"ObrastynMMItem", "Obrastyn", "ObrastynToolButton", SetIDBits::Obrastyn},
    {"LirrenholdMMItem", "Lirrenhold", "LirrenholdToolButton", SetIDBits::Lirrenhold},
    {"CaltherynMMItem", "Caltheryn", "CaltherynToolButton", SetIDBits::Caltheryn},
    {"YarlondeMMItem", "Yarlonde", "YarlondeToolButton", SetIDBits::Yarlonde},
    {"VelkarroMMItem", "Velkarro", "VelkarroToolButton", SetIDBits::Velkarro},
    {"SupplementalMMItem", "Supplemental", "SupplementalToolButton", SupplementalSets},
};

// Each row holds the Factions item name, its caption, the tool button name, the Bit handed to
// OnFactionClick and the Id used to index the MakeFactionIcons list. Index 0 of that list is taken
// by the All Factions button.
const FactionCommand kFactionCommands[] = {
    {"OrrinthFactionMMItem", "Orrinth", "OrrinthButton", FactionIDBits::Orrinth, FactionIndex::Orrinth},
    {"DravikFactionMMItem", "Dravik", "DravikButton", FactionIDBits::Dravik, FactionIndex::Dravik},
    {"VeskaranFactionMMItem", "Veskaran", "VeskaranButton", FactionIDBits::Veskaran, FactionIndex::Veskaran},
    {"KholvarisFactionMMItem", "Kholvaris", "KholvarisButton", FactionIDBits::Kholvaris, FactionIndex::Kholvaris},
    {"RuskarelFactionMMItem", "Ruskarel", "RuskarelButton", FactionIDBits::Ruskarel, FactionIndex::Ruskarel},
    {"AldrevinFactionMMItem", "Aldrevin", "AldrevinButton", FactionIDBits::Aldrevin, FactionIndex::Aldrevin},
    {"SarnethiFactionMMItem", "Sarnethi", "SarnethiButton", FactionIDBits::Sarnethi, FactionIndex::Sarnethi},
    {"KastovelFactionMMItem", "Kastovel", "KastovelButton", FactionIDBits::Kastovel, FactionIndex::Kastovel},
    {"MorrakFactionMMItem", "Morrak", "MorrakButton", FactionIDBits::Morrak, FactionIndex::Morrak},
    {"VorkellanFactionMMItem", "Vorkellan", "VorkellanButton", FactionIDBits::Vorkellan, FactionIndex::Vorkellan},
};

// Each row holds the mode compared with m_ViewMode for the initial tick, the Options item name,
// the pop-up item name, the caption, the key text and the member handler. The Options item and the
// pop-up item share that handler.
const ViewCommand kViews[] = {
    {ViewMode::Ability, "AbilityViewMMItem", "AbilityViewPMItem", "Ability View", "Ctrl+V",
     &TSquadBuilderWizard4::AbilityViewClick},
    {ViewMode::Commander, "CommanderViewMMItem", "CommanderViewPMItem", "Commander View", "Ctrl+C",
     &TSquadBuilderWizard4::CommanderViewClick},
    {ViewMode::Description, "DescriptionViewMMItem", "DescriptionViewPMItem", "Description View", "Ctrl+D",
     &TSquadBuilderWizard4::DescriptionViewClick},
    {ViewMode::Suggestion, "SuggestionViewMMItem", "SuggestionViewPMItem", "Suggestion View", "Ctrl+S",
     &TSquadBuilderWizard4::SuggestionViewClick},
};

} // namespace

// Spans over the static tables. They stay valid for the whole run, so callers may keep them.
std::span<const FactionCommand> FactionCommands() { return kFactionCommands; }
std::span<const ViewCommand> ViewCommands() { return kViews; }

// A linear search of ColumnMaskTable that ignores case, so "typecolumnmmitem" finds the same entry
// as "TypeColumnMMItem". It returns nullptr when no entry has that menu item.
const ColumnMaskEntry* maskEntryOf(const QString& menuItem)
{
    for (int i = 0; i < ColumnMaskEntryCount; ++i)
        if (menuItem.compare(QLatin1String(ColumnMaskTable(i).MenuItem), Qt::CaseInsensitive) == 0)
            return &ColumnMaskTable(i);
    return nullptr;
}

// The text is trimmed before parsing. For example, " 85 " gives 85, while "" or "85 pts" make
// toInt report failure and the result is fallback.
int numberOf(const QString& text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

} // namespace squadbuilder

using namespace squadbuilder;

// Builds the menu bar with the Commands, Sets, Factions, Options and Help menus, plus the list
// pop-up. Each action gets an object name so that buildToolBars can find it again with action().
// The item helper creates an action, names it, sets its key if one is given and connects triggered
// to the handler. The handler may be a lambda or a member function pointer, which is why it is
// taken as auto.
void TSquadBuilderWizard4::buildMenus()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("TheMainMenu"));
    auto item = [this](QMenu* menu, const char* name, const QString& caption, auto handler,
                       const QKeySequence& key = QKeySequence()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        // An empty sequence sets no shortcut. Items built without a key get none, and any key text
        // in their caption is only a label.
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };

    QMenu* commands = bar->addMenu(QStringLiteral("&Commands"));
    commands->setObjectName(QStringLiteral("CommandsMMItem"));
    item(commands, "QueryBuilderMMItem", QStringLiteral("Query Builder"), [this] { LaunchQueryBuilder(); });
    item(commands, "RandomSquadMMItem", QStringLiteral("Random Squad"), [this] { GenerateRandomSquad(); });
    item(commands, "ClearSquadMMItem", QStringLiteral("Clear Squad"), [this] { ClearSquad(); });
    commands->addSeparator();
    item(commands, "ExitMMItem", QStringLiteral("E&xit"), [this] { CloseButtonClick(); });

    QMenu* sets = bar->addMenu(QStringLiteral("&Sets"));
    sets->setObjectName(QStringLiteral("SetsMMItem"));
    for (const SetCommand& s : kSets) {
        const int mask = s.Mask;
        // The mask is copied into a local first, so the lambda captures a plain int rather than a
        // reference into the loop's row.
        item(sets, s.MenuItem, QString::fromLatin1(s.Caption), [this, mask] { OnSetClick(mask); });
        if (s.Mask == SetIDBits::All)
            sets->addSeparator();
    }

    QMenu* factions = bar->addMenu(QStringLiteral("&Factions"));
    factions->setObjectName(QStringLiteral("FactionsMMItem"));
    item(factions, "AllFactionsMMItem", QStringLiteral("All Factions"), [this] { OnAllFactionsClick(); });
    factions->addSeparator();
    for (const FactionCommand& f : kFactionCommands) {
        const int bit = f.Bit;
        item(factions, f.MenuItem, QString::fromLatin1(f.Caption), [this, bit] { OnFactionClick(bit); });
    }

    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("OptionsMMItem"));
    // The list pop-up has the page as its parent and is kept in TheListViewPopup. The Add and
    // Remove items, the view items and Compare Minis are added to it in that order.
    TheListViewPopup = new QMenu(this);
    TheListViewPopup->setObjectName(QStringLiteral("TheListViewPopup"));
    QAction* add = item(TheListViewPopup, "AddToSquadPMItem", QStringLiteral("Add to Squad"),
                        [this] { AddToSquadClick(); }, QKeySequence(QStringLiteral("Ctrl+A")));
    QAction* remove = item(TheListViewPopup, "RemoveFromSquadPMItem", QStringLiteral("Remove from Squad"),
                           [this] { RemoveFromSquadClick(); }, QKeySequence(QStringLiteral("Ctrl+R")));
    // The keys work in the whole page whatever the pop-up last enabled;
    // the commands themselves do nothing without a selected row.
    for (QAction* shown : {add, remove}) {
        // A twin action added to the page holds the same key. Triggering it re-emits the pop-up
        // item's triggered signal, which runs that item's handler.
        auto* key = new QAction(this);
        key->setObjectName(shown->objectName() + QStringLiteral("Key"));
        key->setShortcut(shown->shortcut());
        connect(key, &QAction::triggered, shown, &QAction::triggered);
        addAction(key);
        // The pop-up item's own key is narrowed to its widget. Otherwise it would clash with the
        // twin's identical page-wide key, and Qt fires neither action when two active actions
        // share a shortcut.
        shown->setShortcutContext(Qt::WidgetShortcut);
    }
    TheListViewPopup->addSeparator();
    // Each view gets an Options item whose key works across the window, and a pop-up item. Both
    // are checkable and are ticked only when their mode equals m_ViewMode at build time.
    for (const ViewCommand& v : kViews) {
        QAction* menuItem = item(options, v.MenuItem, QString::fromLatin1(v.Caption), v.Handler,
                                 QKeySequence(QString::fromLatin1(v.Key)));
        menuItem->setCheckable(true);
        menuItem->setChecked(v.Mode == m_ViewMode);
        QAction* popupItem = item(TheListViewPopup, v.PopupItem, QString::fromLatin1(v.Caption), v.Handler);
        popupItem->setCheckable(true);
        popupItem->setChecked(v.Mode == m_ViewMode);
        // Shown beside the item; the Options item carries the key itself.
        popupItem->setShortcut(QKeySequence(QString::fromLatin1(v.Key)));
        // Narrowed for the same reason as Add and Remove: the Options item already holds this key
        // in the wider context.
        popupItem->setShortcutContext(Qt::WidgetShortcut);
    }
    TheListViewPopup->addSeparator();
    item(TheListViewPopup, "CompareMinisPMItem", QStringLiteral("Compare Minis"),
         [this] { OnCompareMiniaturesPMClick(); });

    options->addSeparator();
    QMenu* columns = options->addMenu(QStringLiteral("Columns"));
    columns->setObjectName(QStringLiteral("ColumnsMMItem"));
    // The Set and Name columns cannot be hidden, so their items are ticked and disabled. Their
    // caption is the object name minus its 12-character "ColumnMMItem" tail: "SetColumnMMItem"
    // becomes "Set".
    for (const char* name : {"SetColumnMMItem", "NameColumnMMItem"}) {
        QAction* fixed = columns->addAction(QString::fromLatin1(name).chopped(12));
        fixed->setObjectName(QString::fromLatin1(name));
        fixed->setCheckable(true);
        fixed->setChecked(true);
        fixed->setEnabled(false);
    }
    // Each optional column takes its caption and bit from the column mask table entry that matches
    // its item name, in kColumnItems order.
    for (const char* name : kColumnItems) {
        const ColumnMaskEntry* entry = maskEntryOf(QString::fromLatin1(name));
        QAction* a = columns->addAction(QString::fromLatin1(entry->Caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        // Every optional column shows at first; only "Type" is unticked.
        a->setChecked(entry->Bit != 0x20);
        connect(a, &QAction::triggered, this, [this, a] {
            // The item's tick flips by the handler, not by the click.
            a->setChecked(!a->isChecked());
            // When triggered fires, Qt has already toggled the checkable action. The previous line
            // undoes that, so RefreshColumnList receives the action with its tick as it was before
            // the click.
            RefreshColumnList(a);
        });
        // m_ColumnItems holds only the optional columns, in menu order. The two fixed items are
        // never added to it.
        m_ColumnItems << a;
    }

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMMItem"));
    // The F1 to F3 text is part of the caption only, because no key sequence is passed to item.
    item(help, "GlossaryMMItem", QStringLiteral("Glossary of Terms   F1"), [this] { LaunchHelp(); });
    item(help, "SelvarCounselingMMItem", QStringLiteral("Selvar Counseling   F2"),
         [this] { SelvarCounselingMMItemClick(); });
    item(help, "FAQMMItem", QStringLiteral("Frequently Asked Questions   F3"), [this] { FAQMMItemClick(); });
}

// Must run after buildMenus. Each button finds its menu action by object name through action() and
// connects its click to that action's trigger, so the button runs the same handler as the menu
// item.
void TSquadBuilderWizard4::buildToolBars()
{
    TheMainToolBar = new QToolBar(this);
    TheMainToolBar->setObjectName(QStringLiteral("TheMainToolBar"));
    // 24 px matches the size passed to MakeSetIcon and MakeFactionIcons below.
    TheMainToolBar->setIconSize(QSize(24, 24));
    auto button = [this](QToolBar* bar, const char* name, const QString& hint, const QIcon& icon,
                         const char* menuItem) {
        QAction* twin = action(menuItem);
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setIcon(icon);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, twin, &QAction::trigger);
        // Listed in the bar's "»" menu when the bar has no room for it.
        AddToolBarWidgetButton(bar, b);
        return b;
    };
    // One button per set, in Sets menu order. The caption serves both as the tooltip and as the
    // input MakeSetIcon draws from.
    for (const SetCommand& s : kSets)
        button(TheMainToolBar, s.Button, QString::fromLatin1(s.Caption),
               QIcon(MakeSetIcon(QString::fromLatin1(s.Caption), 24)), s.MenuItem);
    TheMainToolBar->addSeparator();
    const QList<QIcon> icons = MakeFactionIcons(24);
    // QList::value returns an empty icon for an index out of range, so a faction Id beyond the
    // list gives a blank button rather than a crash.
    button(TheMainToolBar, "AllFactionsButton", QStringLiteral("All Factions"), icons.value(0), "AllFactionsMMItem");
    for (const FactionCommand& f : kFactionCommands)
        button(TheMainToolBar, f.Button, QString::fromLatin1(f.Caption), icons.value(f.Id), f.MenuItem);

    TheSecondaryToolBar = new QToolBar(this);
    TheSecondaryToolBar->setObjectName(QStringLiteral("TheSecondaryToolBar"));
    // The secondary bar shows captions only. Its helper sets text and no icon.
    TheSecondaryToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto textButton = [this](const char* name, const QString& caption, const char* menuItem) {
        auto* b = new QToolButton(TheSecondaryToolBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, action(menuItem), &QAction::trigger);
        AddToolBarWidgetButton(TheSecondaryToolBar, b);
    };
    textButton("QueryBuilderButton", QStringLiteral("Query Builder"), "QueryBuilderMMItem");
    TheSecondaryToolBar->addSeparator();
    // Description View has no button here. It is reached only through its Options item, its pop-up
    // item and Ctrl+D.
    textButton("AbilityViewButton", QStringLiteral("Ability View"), "AbilityViewMMItem");
    textButton("SuggestionViewButton", QStringLiteral("Suggestion View"), "SuggestionViewMMItem");
    textButton("CommanderViewButton", QStringLiteral("Commander View"), "CommanderViewMMItem");
    TheSecondaryToolBar->addSeparator();
    textButton("RandomSquadButton", QStringLiteral("Random Squad"), "RandomSquadMMItem");
    textButton("ClearSquadButton", QStringLiteral("Clear Squad"), "ClearSquadMMItem");
}
