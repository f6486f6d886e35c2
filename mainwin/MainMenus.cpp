// The main window's menus and tool bars, built from tables: one row per set,
// faction and command, each naming the item, its caption, picture and the
// handler it triggers.
#include "mainwin/mainform.h"
#include "ui/WindowUtilities.h"

#include "ui/CardStyle.h"
#include "model/MiniatureList.h"
#include "platform/widgets/TListView.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// One set of the Sets menu and the tool bar.
struct SetChoice {
    // Object name of the item in the Sets menu.
    const char* menuItem;
    const char* caption;
    const char* button;     // nullptr: no tool button
    // Connected both to the menu item and to the tool button of the same set, so the two always do
    // the same thing.
    void (TForm1::*handler)();
};

// The order here is both the order of the Sets menu (after "All Sets" and its separator) and of
// the set buttons on the main tool bar. Supplemental and Customs are added by hand after it:
// Supplemental gets a button, Customs only a menu item.
const SetChoice kSets[] = {
    {"CalderuneMMItem", "Calderune", "CalderuneButton", &TForm1::OnCalderuneClick},
    {"PellaricMMItem", "Pellaric", "PellaricButton", &TForm1::OnPellaricClick},
    {"TolvaranMMItem", "Tolvaran", "TolvaranButton", &TForm1::OnTolvaranClick},
    {"MyrkesselMMItem", "Myrkessel", "MyrkesselToolButton", &TForm1::OnMyrkesselClick},
    {"WistravenMMItem", "Wistraven", "WistravenToolButton", &TForm1::OnWistravenClick},
    {"GorvantisMMItem", "Gorvantis", "GorvantisToolButton", &TForm1::OnGorvantisClick},
    {"VoidclashMMItem", "Voidclash", "VoidclashToolButton", &TForm1::OnVoidclashClick},
    {"SethmireMMItem", "Sethmire", "SethmireToolButton", &TForm1::OnSethmireClick},
    {"IxenvaleMMItem", "Ixenvale", "IxenvaleToolButton", &TForm1::OnIxenvaleClick},
    {"UrvessinMMItem", "Urvessin", "UrvessinToolButton", &TForm1::OnUrvessinClick},
    {"DRUMOMMItem", "Drummoral", "DRUMOToolButton", &TForm1::OnDRUMOClick},
    {"NethrisseMMItem", "Nethrisse", "NethrisseButton", &TForm1::OnNethrisseClick},
    {"ObrastynMMItem", "Obrastyn", "ObrastynButton", &TForm1::OnObrastynClick},
    {"LirrenholdMMItem", "Lirrenhold", "LirrenholdButton", &TForm1::OnLirrenholdClick},
    {"CaltherynMMItem", "Caltheryn", "CaltherynButton", &TForm1::OnCaltherynClick},
    {"YarlondeMMItem", "Yarlonde", "YarlondeButton", &TForm1::OnYarlondeClick},
    {"VelkarroMMItem", "Velkarro", "VelkarroButton", &TForm1::OnVelkarroClick},
};

struct FactionChoice {
    const char* menuItem;
    const char* caption;
    const char* button;
    int id;                 // faction id: image index
    void (TForm1::*handler)();
};

// In the order of the Factions menu and the tool bar.
const FactionChoice kFactions[] = {
    {"OrrinthFactionMMItem", "Orrinth", "OrrinthButton", 1, &TForm1::OnOrrinthClick},
    {"VeskaranFactionMMItem", "Veskaran", "VeskaranButton", 3, &TForm1::OnVeskaranClick},
    {"KastovelFactionMMItem", "Kastovel", "KastovelButton", 8, &TForm1::OnKastovelClick},
    {"AldrevinFactionMMItem", "Aldrevin", "AldrevinButton", 6, &TForm1::OnAldrevinClick},
    {"DravikFactionMMItem", "Dravik", "DravikButton", 2, &TForm1::OnDravikClick},
    {"MorrakFactionMMItem", "Morrak", "MorrakButton", 9, &TForm1::OnMorrakClick},
    {"KholvarisFactionMMItem", "Kholvaris", "KholvarisButton", 4, &TForm1::OnKholvarisClick},
    {"VorkellanFactionMMItem", "Vorkellan", "VorkellanButton", 10, &TForm1::OnVorkellanClick},
    {"SarnethiFactionMMItem", "Sarnethi", "SarnethiButton", 7, &TForm1::OnSarnethiClick},
    {"RuskarelFactionMMItem", "Ruskarel", "RuskarelButton", 5, &TForm1::OnRuskarelClick},
};

} // namespace

// Each action is parented to the form, not the menu, and gets its object name so it can be found
// by name. An empty key sequence leaves it without a shortcut. A null handler connects nothing,
// which the column items use to connect their own lambda instead. The action is returned so
// callers can keep it in a field.
QAction* TForm1::addMenuItem(QMenu* menu, const char* name, const QString& caption,
                             void (TForm1::*handler)(), const QKeySequence& shortcut)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (handler)
        connect(action, &QAction::triggered, this, handler);
    menu->addAction(action);
    return action;
}

// Unlike addMenuItem, the handler is connected without a check, so every caller passes one.
QToolButton* TForm1::addToolButton(QToolBar* bar, const char* name, const QPixmap& picture,
                                   const QString& hint, void (TForm1::*handler)())
{
    QToolButton* button = AddToolBarButton(bar, name, picture, hint);
    connect(button, &QToolButton::clicked, this, handler);
    return button;
}

// It needs TheListView (for AddPopupKeys) and ListViewImageList (for the faction icons), so the
// constructor calls buildList and fills the image lists before it. The language and view items
// made here are the fields LoadSettings and setViewMode later update.
void TForm1::buildMenus()
{
    TheMainMenu = new QMenuBar(this);
    TheMainMenu->setObjectName(QStringLiteral("TheMainMenu"));
    setMenuBar(TheMainMenu);

    QMenu* commands = TheMainMenu->addMenu(QStringLiteral("&Commands"));
    commands->setObjectName(QStringLiteral("CommandsMMItem"));
    addMenuItem(commands, "InventoryOverviewMMItem", QStringLiteral("Inventory Overview"), &TForm1::LaunchInventoryOverview);
    addMenuItem(commands, "MercaviaMMItem", QStringLiteral("Mercavia"), &TForm1::LaunchMercavia);
    addMenuItem(commands, "QueryBuilderMMItem", QStringLiteral("Query Builder"), &TForm1::LaunchQueryBuilder);
    addMenuItem(commands, "MediaViewerMMItem", QStringLiteral("Media Viewer"), &TForm1::LaunchMediaViewer);
    commands->addSeparator();
    addMenuItem(commands, "ClearInventoryMMItem", QStringLiteral("Clear Inventory"), &TForm1::ClearInventoryMMItemClick,
                QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
    addMenuItem(commands, "ImportDataMMItem", QStringLiteral("Import Data"), &TForm1::ImportDataClick);
    addMenuItem(commands, "ExportDataMMItem", QStringLiteral("Export Data"), &TForm1::ExportDataClick);
    commands->addSeparator();
    addMenuItem(commands, "SquadBuilderMMItem", QStringLiteral("Squad Builder"), &TForm1::LaunchSquadBuilder);
    addMenuItem(commands, "SquadViewerMMItem", QStringLiteral("Squad Viewer"), &TForm1::SquadViewerClick);
    addMenuItem(commands, "OpenBoosterMMItem", QStringLiteral("Open Booster"), &TForm1::OpenBoosterClick);
    addMenuItem(commands, "CustomWizardMMItem", QStringLiteral("Custom Wizard"), &TForm1::LaunchCustomBuilder);
    commands->addSeparator();
    addMenuItem(commands, "ExitMMItem", QStringLiteral("E&xit"), &TForm1::Exit);

    QMenu* sets = TheMainMenu->addMenu(QStringLiteral("&Sets"));
    sets->setObjectName(QStringLiteral("SetsMMItem"));
    addMenuItem(sets, "AllSetsMMItem", QStringLiteral("All Sets"), &TForm1::OnAllSetsClick);
    sets->addSeparator();
    // Menu order follows kSets exactly.
    for (const SetChoice& s : kSets)
        addMenuItem(sets, s.menuItem, QString::fromLatin1(s.caption), s.handler);
    addMenuItem(sets, "SupplementalMMItem", QStringLiteral("Supplemental"), &TForm1::OnSupplementalClick);
    addMenuItem(sets, "CustomsMMitem", QStringLiteral("Customs"), &TForm1::OnCustomsClick);

    QMenu* factions = TheMainMenu->addMenu(QStringLiteral("&Factions"));
    factions->setObjectName(QStringLiteral("FactionsMMItem"));
    addMenuItem(factions, "AllFactionsMMItem", QStringLiteral("All Factions"), &TForm1::OnAllFactionsClick);
    factions->addSeparator();
    // Each faction item shows the 14-pixel icon at the faction's id; the tool bar uses the
    // 32-pixel image with the same id.
    for (const FactionChoice& f : kFactions) {
        QAction* a = addMenuItem(factions, f.menuItem, QString::fromLatin1(f.caption), f.handler);
        a->setIcon(ListViewImageList.value(f.id));
    }

    QMenu* options = TheMainMenu->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("OptionsMMItem"));
    // The three view items are checkable but in no action group: setViewMode checks exactly one of
    // them, together with its twin in the pop-up menu.
    AbilityViewMMItem = addMenuItem(options, "AbilityViewMMItem", QStringLiteral("Ability View"),
                                    &TForm1::OnAbilityViewClick, QKeySequence(Qt::CTRL | Qt::Key_V));
    DescriptionViewMMItem = addMenuItem(options, "DescriptionViewMMItem", QStringLiteral("Description View"),
                                        &TForm1::OnDescriptionViewClick, QKeySequence(Qt::CTRL | Qt::Key_D));
    SuggestionViewMMItem = addMenuItem(options, "SuggestionViewMMItem", QStringLiteral("Suggestion View"),
                                       &TForm1::OnSuggestionViewClick, QKeySequence(Qt::CTRL | Qt::Key_S));
    for (QAction* a : {AbilityViewMMItem, DescriptionViewMMItem, SuggestionViewMMItem})
        a->setCheckable(true);
    // The start state is Ability view, matching the pop-up's checked item further down.
    AbilityViewMMItem->setChecked(true);
    options->addSeparator();
    QMenu* language = options->addMenu(QStringLiteral("Language"));
    language->setObjectName(QStringLiteral("LanguageMMSubItem"));
    auto* languageGroup = new QActionGroup(this);
    // ExclusiveOptional lets a click on the checked language uncheck it; each language handler
    // sets its own item checked again. It also lets LoadSettings leave all three unchecked when
    // the stored language is none of them.
    languageGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    EnglishMMItem = addMenuItem(language, "EnglishMMItem", QStringLiteral("English"), &TForm1::EnglishMMItemClick);
    FrenchMMItem = addMenuItem(language, "FrenchMMItem", QStringLiteral("French"), &TForm1::FrenchMMItemClick);
    SpanishMMItem = addMenuItem(language, "SpanishMMItem", QStringLiteral("Spanish"), &TForm1::SpanishMMItemClick);
    for (QAction* a : {EnglishMMItem, FrenchMMItem, SpanishMMItem}) {
        a->setCheckable(true);
        languageGroup->addAction(a);
    }
    // Only a start value: LoadSettings replaces it with the stored language.
    EnglishMMItem->setChecked(true);
    options->addSeparator();
    QMenu* columns = options->addMenu(QStringLiteral("Columns"));
    columns->setObjectName(QStringLiteral("ColumnsMMSubMenu"));
    // "#", "Set" and "Name" are always shown.
    for (const auto& [name, caption] : {std::pair{"SetColumnMMItem", "Set"}, std::pair{"NameColumnMMItem", "Name"}}) {
        // No handler: these two items can be neither changed nor clicked, as they are disabled.
        QAction* a = addMenuItem(columns, name, QString::fromLatin1(caption), nullptr);
        a->setCheckable(true);
        a->setChecked(true);
        a->setEnabled(false);
    }
    // The list has 14 columns; "#", "Set" and "Name" are fixed, which leaves the 11 entries of
    // ColumnMaskTable.
    for (int i = 0; i < ColumnMaskEntryCount; ++i) {
        const ColumnMaskEntry& e = ColumnMaskTable(i);
        QAction* a = addMenuItem(columns, e.MenuItem, QString::fromLatin1(e.Caption), nullptr);
        a->setCheckable(true);
        a->setChecked(true);
        // A member pointer cannot carry the item, so the lambda passes the action to
        // RefreshColumnList so it knows which column was toggled.
        connect(a, &QAction::triggered, this, [this, a] { RefreshColumnList(a); });
        // Appended in table order, so ColumnItems[i] belongs to ColumnMaskTable(i).
        ColumnItems.append(a);
    }

    QMenu* help = TheMainMenu->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMMItem"));
    // "F1" is only caption text, not a shortcut: F1, F2 and F3 are caught by OnKeyDownHandler
    // through the application event filter.
    addMenuItem(help, "HelpTopicsMMItem", QStringLiteral("Glossary of Terms   F1"), &TForm1::DisplayGlossaryOfTerms);
    addMenuItem(help, "SelvarCounselingMMItem", QStringLiteral("Selvar Counseling   F2"), &TForm1::DisplaySelvarCounseling);
    addMenuItem(help, "FAQMMItem", QStringLiteral("Frequently Asked Questions   F3"), &TForm1::DisplayFrequentlyAskedQuestions);
    addMenuItem(help, "QuickStartMMItem", QStringLiteral("Quick Start Guide"), &TForm1::LaunchQuickStart);
    addMenuItem(help, "HotKeysMMItem", QStringLiteral("Hot Keys"), &TForm1::DisplayHotKeys);
    help->addSeparator();
    addMenuItem(help, "AboutMMItem", QStringLiteral("About ..."), &TForm1::DisplayAboutBox);

    // The list's pop-up menu. Its add and remove short cuts act only while
    // the list has the keyboard focus and the item is enabled; the view
    // short cuts belong to the main menu's items.
    TheListViewPopup = new QMenu(this);
    TheListViewPopup->setObjectName(QStringLiteral("TheListViewPopup"));
    AddtoInventoryPMItem = addMenuItem(TheListViewPopup, "AddtoInventoryPMItem", QStringLiteral("Add to Inventory"),
                                       &TForm1::AddItemToInventory, QKeySequence(Qt::CTRL | Qt::Key_A));
    RemovefromInventoryPMItem = addMenuItem(TheListViewPopup, "RemovefromInventoryPMItem", QStringLiteral("Remove from Inventory"),
                                            &TForm1::RemoveItemFromInventory, QKeySequence(Qt::CTRL | Qt::Key_R));
    AddPopupKeys(TheListView, Qt::WidgetShortcut, {AddtoInventoryPMItem, RemovefromInventoryPMItem}, TheListView);
    // InitializeTheListViewPopup enables this only for a single selected custom record.
    DeleteCustomPMItem = addMenuItem(TheListViewPopup, "DeleteCustomPMItem", QStringLiteral("Delete Custom"), &TForm1::DeleteCustom);
    TheListViewPopup->addSeparator();
    // The "\tCtrl+V" text shows the key beside the caption without giving this action a shortcut,
    // so only the Options menu item owns Ctrl+V and the key is not ambiguous.
    AbilityViewPMItem = addMenuItem(TheListViewPopup, "AbilityViewPMItem", QStringLiteral("Ability View\tCtrl+V"), &TForm1::OnAbilityViewClick);
    DescriptionViewPMItem = addMenuItem(TheListViewPopup, "DescriptionViewPMItem", QStringLiteral("Description View\tCtrl+D"), &TForm1::OnDescriptionViewClick);
    SuggestionViewPMItem = addMenuItem(TheListViewPopup, "SuggestionViewPMItem", QStringLiteral("Suggestion View\tCtrl+S"), &TForm1::OnSuggestionViewClick);
    for (QAction* a : {AbilityViewPMItem, DescriptionViewPMItem, SuggestionViewPMItem})
        a->setCheckable(true);
    AbilityViewPMItem->setChecked(true);
    TheListViewPopup->addSeparator();
    // Enabled only when exactly two rows are selected.
    CompareMinisPMItem = addMenuItem(TheListViewPopup, "CompareMinisPMItem", QStringLiteral("Compare Minis"), &TForm1::OnCompareMiniaturesPMClick);
}

// Runs after buildMenus. It makes two rows of fixed bars: 32-pixel set, faction and help buttons
// on top, and a line of 16-pixel command buttons with captions below.
void TForm1::buildToolBars()
{
    // Fixed bars along the top, without the menu that would hide them.
    auto makeBar = [this](const QString& title, const char* name, int iconSize) {
        auto* bar = new QToolBar(title, this);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setIconSize(QSize(iconSize, iconSize));
        bar->setContextMenuPolicy(Qt::PreventContextMenu);
        addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    TheMainToolBar = makeBar(QStringLiteral("Sets and factions"), "TheMainToolBar", 32);

    for (const SetChoice& s : kSets) {
        const QString name = QString::fromLatin1(s.caption);
        // For Calderune the hint becomes "Display Calderune set|Display the Calderune set
        // miniatures".
        addToolButton(TheMainToolBar, s.button, MakeSetIcon(name, 32),
                      QStringLiteral("Display %1 set|Display the %1 set miniatures").arg(name), s.handler);
    }
    // Supplemental and All Sets follow the table's sets; Customs has no button.
    addToolButton(TheMainToolBar, "SupplementalToolButton", MakeSetIcon(QStringLiteral("Supplemental"), 32),
                  QStringLiteral("Display Supplemental set|Display the Supplemental set miniatures"),
                  &TForm1::OnSupplementalClick);
    addToolButton(TheMainToolBar, "AllSetsButton", MakeSetIcon(QStringLiteral("All Sets"), 32),
                  QStringLiteral("Display All Sets|Display the miniatures of all sets"), &TForm1::OnAllSetsClick);
    TheMainToolBar->addSeparator();
    // The 10 is the number of rows in kFactions.
    for (int i = 0; i < 10; ++i) {
        // Index 7 is Vorkellan, so the separator sets Vorkellan, Sarnethi and Ruskarel apart from
        // the first seven factions. The Factions menu has no such separator.
        if (i == 7)
            TheMainToolBar->addSeparator();
        const FactionChoice& f = kFactions[i];
        const QString name = QString::fromLatin1(f.caption);
        addToolButton(TheMainToolBar, f.button, FactionImageList.value(f.id),
                      QStringLiteral("Display %1 minis|Display the %1 faction miniatures").arg(name), f.handler);
    }
    // Kept in a field; it opens the glossary, as F1 does.
    HelpButton = addToolButton(TheMainToolBar, "HelpButton",
                               MakeToolPicture(ToolPicture::Help, 32),
                               QStringLiteral("Display Help|Display the Astravel Miniatures help file."),
                               &TForm1::DisplayGlossaryOfTerms);

    // Moves the next bar onto its own row below the first.
    addToolBarBreak(Qt::TopToolBarArea);
    TheSecondaryToolBar = makeBar(QStringLiteral("Commands"), "TheSecondaryToolBar", 16);

    struct Command {
        const char* name;
        const char* caption;
        const char* hint;
        ToolPicture picture;
        void (TForm1::*handler)();
    };
    // Ten commands, in a different order from the Commands menu: Query Builder follows Export Data
    // here. Clear Inventory and Exit have no button.
    const Command commands[] = {
        {"InventoryOverviewButton", "Inventory Overview", "Display Inventory Overview|Display an overview of the current inventory.", ToolPicture::InventoryOverview, &TForm1::LaunchInventoryOverview},
        {"MercaviaButton", "Mercavia", "Launch Mercavia|Launch the Astravel Miniatures Mercavia", ToolPicture::Trade, &TForm1::LaunchMercavia},
        {"MediaViewerButton", "Media Viewer", "Launch the Media Viewer|Launch the Media Viewer.", ToolPicture::Media, &TForm1::LaunchMediaViewer},
        {"ImportDataButton", "Import Data", "Launch Import Data box|Launch the Astravel Miniatures Import Data functionality.", ToolPicture::Import, &TForm1::ImportDataClick},
        {"ExportDataButton", "Export Data", "Launch Export Data box|Launch the Astravel Miniatures Export Data functionality.", ToolPicture::Export, &TForm1::ExportDataClick},
        {"QueryBuilderButton", "Query Builder", "Launch the Query Builder|Launch the Query Builder to build a custom database query", ToolPicture::Query, &TForm1::LaunchQueryBuilder},
        {"SquadBuilderButton", "Squad Builder", "Launch Squad Builder|Launch the Astravel Miniatures Squad Builder", ToolPicture::SquadBuilder, &TForm1::LaunchSquadBuilder},
        {"SquadViewerButton", "Squad Viewer", "Launch Squad Viewer|Launch the Astravel Miniatures Squad Viewer", ToolPicture::SquadViewer, &TForm1::SquadViewerClick},
        {"OpenBoosterButton", "Open Booster", "Open Set Booster|Open a Astravel Miniatures set booster", ToolPicture::Booster, &TForm1::OpenBoosterClick},
        {"CustomWizardButton", "Custom Wizard", "Launch Custom Wizard|Launch the Custom miniature wizard.", ToolPicture::CustomWizard, &TForm1::LaunchCustomBuilder},
    };
    for (const Command& c : commands) {
        // Made directly rather than through addToolButton, because these buttons show their
        // caption beside a 16-pixel icon.
        auto* button = new QToolButton(TheSecondaryToolBar);
        button->setObjectName(QString::fromLatin1(c.name));
        button->setText(QString::fromLatin1(c.caption));
        button->setIcon(QIcon(MakeToolPicture(c.picture, 16)));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setFixedHeight(21);
        const QString hint = QString::fromUtf8(c.hint);
        SetToolHint(button, hint);
        connect(button, &QToolButton::clicked, this, c.handler);
        TheSecondaryToolBar->addWidget(button);
    }
}
