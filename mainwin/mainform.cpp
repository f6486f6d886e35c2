#include "mainwin/mainform.h"

#include "catalogue/CatalogueStore.h"
#include "mainwin/CardStyle.h"
#include "ui/MiniatureRows.h"
#include "model/MiniatureList.h"
#include "mainwin/SplashDialog.h"
#include "model/CodeTables.h"
#include "model/CustomFiles.h"
#include "model/RegistryFunctions.h"
#include "model/Settings.h"
#include "model/Utilities.h"
#include "ui/WindowUtilities.h"
#include "platform/Dialogs.h"
#include "platform/QvApplication.h"
#include "platform/Resources.h"
#include "platform/SystemInfo.h"
#include "platform/THtmlLite.h"
#include "platform/TListView.h"
#include "squads/SampleSquads.h"
#include "collection/AVAboutBox.h"
#include "collection/ExportInfoBox.h"
#include "collection/OpenBoosterBox.h"
#include "model/BoosterDraw.h"
#include "mainwin/RegistryTransfer.h"
#include "platform/IniFile.h"
#include "collection/FrequentlyAskedQuestionsBox.h"
#include "collection/GlossaryOfTermsBox.h"
#include "collection/HotKeysHelpBox.h"
#include "collection/QuickStartBox.h"
#include "collection/SelvarCounselingBox.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <memory>

namespace {

constexpr int kMaxListWidth = 834;
constexpr int kDesignWidth = 1123;
constexpr int kDesignHeight = 568;
constexpr int kCardColourDefault = 7756644;
const QColor kAbilitiesBackground(223, 223, 223);

// One set of the Sets menu and the tool bar.
struct SetChoice {
    const char* menuItem;
    const char* caption;
    const char* button;     // nullptr: no tool button
    const char* code;       // the badge's text
    QRgb colour;
    void (TForm1::*handler)();
};

const SetChoice kSets[] = {
    {"CalderuneMMItem", "Calderune", "CalderuneButton", "CU", 0x8c2f1b, &TForm1::OnCalderuneClick},
    {"PellaricMMItem", "Pellaric", "PellaricButton", "PL", 0x1b5e8c, &TForm1::OnPellaricClick},
    {"TolvaranMMItem", "Tolvaran", "TolvaranButton", "TL", 0x3b7a2a, &TForm1::OnTolvaranClick},
    {"MyrkesselMMItem", "Myrkessel", "MyrkesselToolButton", "MK", 0x6a3b8c, &TForm1::OnMyrkesselClick},
    {"WistravenMMItem", "Wistraven", "WistravenToolButton", "WV", 0x2a7a74, &TForm1::OnWistravenClick},
    {"GorvantisMMItem", "Gorvantis", "GorvantisToolButton", "GV", 0x8c6a1b, &TForm1::OnGorvantisClick},
    {"VoidclashMMItem", "Voidclash", "VoidclashToolButton", "VC", 0x22305a, &TForm1::OnVoidclashClick},
    {"SethmireMMItem", "Sethmire", "SethmireToolButton", "SH", 0x5a5a22, &TForm1::OnSethmireClick},
    {"IxenvaleMMItem", "Ixenvale", "IxenvaleToolButton", "IX", 0x8c1b5e, &TForm1::OnIxenvaleClick},
    {"UrvessinMMItem", "Urvessin", "UrvessinToolButton", "UV", 0x1b8c6a, &TForm1::OnUrvessinClick},
    {"DRUMOMMItem", "Drummoral", "DRUMOToolButton", "D1", 0x7a3b2a, &TForm1::OnDRUMOClick},
    {"NethrisseMMItem", "Nethrisse", "NethrisseButton", "NH", 0x2a3b7a, &TForm1::OnNethrisseClick},
    {"ObrastynMMItem", "Obrastyn", "ObrastynButton", "OB", 0x4a4a4a, &TForm1::OnObrastynClick},
    {"LirrenholdMMItem", "Lirrenhold", "LirrenholdButton", "LH", 0x6b8e23, &TForm1::OnLirrenholdClick},
    {"CaltherynMMItem", "Caltheryn", "CaltherynButton", "CT", 0xb8860b, &TForm1::OnCaltherynClick},
    {"YarlondeMMItem", "Yarlonde", "YarlondeButton", "YL", 0x4682b4, &TForm1::OnYarlondeClick},
    {"VelkarroMMItem", "Velkarro", "VelkarroButton", "VK", 0xa0522d, &TForm1::OnVelkarroClick},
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

QString shortHint(const QString& hint) { return hint.section(QLatin1Char('|'), 0, 0); }
QString longHint(const QString& hint)
{
    return hint.contains(QLatin1Char('|')) ? hint.section(QLatin1Char('|'), 1) : hint;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QFont& font, Qt::Alignment align)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->setAlignment(align);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    return label;
}

QFont pixelFont(const QString& family, int pixels, bool bold, bool italic = false)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace

// ============================================================================
// Construction
// ============================================================================

TForm1::TForm1(QWidget* owner)
    : QMainWindow(owner)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(QIcon(SplashPicture()));
    setFont(QFont(QStringLiteral("MS Sans Serif")));
    setMinimumSize(798, 568);
    resize(kDesignWidth, kDesignHeight);

    m_ExePath = qv::applicationDirectory();
    if (!m_ExePath.endsWith(QLatin1Char('/')))
        m_ExePath += QLatin1Char('/');
    m_MachineName = GetMachineName();
    m_Store = new CatalogueStore(this);
    m_DataList = &m_Store->Miniatures();
    m_StarshipList = &m_Store->Starships();
    m_MediaList = &m_Store->Media();

    ListViewImageList = MakeFactionIcons(14);
    FactionImageList = MakeFactionImages(32);

    TheMainTimer = new QTimer(this);
    TheMainTimer->setObjectName(QStringLiteral("TheMainTimer"));
    TheMainTimer->setInterval(750);
    connect(TheMainTimer, &QTimer::timeout, this, &TForm1::OnMainTimer);

    buildList();
    buildCard();
    buildMenus();
    buildToolBars();

    TheSplitter = new QSplitter(Qt::Horizontal, this);
    TheSplitter->setObjectName(QStringLiteral("TheSplitter"));
    TheSplitter->setChildrenCollapsible(false);
    TheSplitter->addWidget(TheListView);
    TheSplitter->addWidget(TheDisplayPanel);
    TheSplitter->setStretchFactor(0, 0);
    TheSplitter->setStretchFactor(1, 1);
    setCentralWidget(TheSplitter);

    TheStatusBar = new QStatusBar(this);
    TheStatusBar->setObjectName(QStringLiteral("TheStatusBar"));
    setStatusBar(TheStatusBar);

    // Hot keys are seen before the focused control.
    qApp->installEventFilter(this);
    ClearCard();
    setCardColour(kCardColourDefault);
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
    FormDestroy();
}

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

QToolButton* TForm1::addToolButton(QToolBar* bar, const char* name, const QPixmap& picture,
                                   const QString& hint, void (TForm1::*handler)())
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(39, 38);
    button->setAutoRaise(true);
    button->setToolTip(shortHint(hint));
    button->setStatusTip(longHint(hint));
    button->setProperty("hint", hint);
    connect(button, &QToolButton::clicked, this, handler);
    bar->addWidget(button);
    return button;
}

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
    for (const SetChoice& s : kSets)
        addMenuItem(sets, s.menuItem, QString::fromLatin1(s.caption), s.handler);
    addMenuItem(sets, "SupplementalMMItem", QStringLiteral("Supplemental"), &TForm1::OnSupplementalClick);
    addMenuItem(sets, "CustomsMMitem", QStringLiteral("Customs"), &TForm1::OnCustomsClick);

    QMenu* factions = TheMainMenu->addMenu(QStringLiteral("&Factions"));
    factions->setObjectName(QStringLiteral("FactionsMMItem"));
    addMenuItem(factions, "AllFactionsMMItem", QStringLiteral("All Factions"), &TForm1::OnAllFactionsClick);
    factions->addSeparator();
    for (const FactionChoice& f : kFactions) {
        QAction* a = addMenuItem(factions, f.menuItem, QString::fromLatin1(f.caption), f.handler);
        a->setIcon(ListViewImageList.value(f.id));
    }

    QMenu* options = TheMainMenu->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("OptionsMMItem"));
    AbilityViewMMItem = addMenuItem(options, "AbilityViewMMItem", QStringLiteral("Ability View"),
                                    &TForm1::OnAbilityViewClick, QKeySequence(Qt::CTRL | Qt::Key_V));
    DescriptionViewMMItem = addMenuItem(options, "DescriptionViewMMItem", QStringLiteral("Description View"),
                                        &TForm1::OnDescriptionViewClick, QKeySequence(Qt::CTRL | Qt::Key_D));
    SuggestionViewMMItem = addMenuItem(options, "SuggestionViewMMItem", QStringLiteral("Suggestion View"),
                                       &TForm1::OnSuggestionViewClick, QKeySequence(Qt::CTRL | Qt::Key_S));
    for (QAction* a : {AbilityViewMMItem, DescriptionViewMMItem, SuggestionViewMMItem})
        a->setCheckable(true);
    AbilityViewMMItem->setChecked(true);
    options->addSeparator();
    QMenu* language = options->addMenu(QStringLiteral("Language"));
    language->setObjectName(QStringLiteral("LanguageMMSubItem"));
    auto* languageGroup = new QActionGroup(this);
    languageGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    EnglishMMItem = addMenuItem(language, "EnglishMMItem", QStringLiteral("English"), &TForm1::EnglishMMItemClick);
    FrenchMMItem = addMenuItem(language, "FrenchMMItem", QStringLiteral("French"), &TForm1::FrenchMMItemClick);
    SpanishMMItem = addMenuItem(language, "SpanishMMItem", QStringLiteral("Spanish"), &TForm1::SpanishMMItemClick);
    for (QAction* a : {EnglishMMItem, FrenchMMItem, SpanishMMItem}) {
        a->setCheckable(true);
        languageGroup->addAction(a);
    }
    EnglishMMItem->setChecked(true);
    options->addSeparator();
    QMenu* columns = options->addMenu(QStringLiteral("Columns"));
    columns->setObjectName(QStringLiteral("ColumnsMMSubMenu"));
    // "#", "Set" and "Name" are always shown.
    for (const auto& [name, caption] : {std::pair{"SetColumnMMItem", "Set"}, std::pair{"NameColumnMMItem", "Name"}}) {
        QAction* a = addMenuItem(columns, name, QString::fromLatin1(caption), nullptr);
        a->setCheckable(true);
        a->setChecked(true);
        a->setEnabled(false);
    }
    for (int i = 0; i < ColumnMaskEntryCount; ++i) {
        const ColumnMaskEntry& e = ColumnMaskTable(i);
        QAction* a = addMenuItem(columns, e.MenuItem, QString::fromLatin1(e.Caption), nullptr);
        a->setCheckable(true);
        a->setChecked(true);
        connect(a, &QAction::triggered, this, [this, a] { RefreshColumnList(a); });
        ColumnItems.append(a);
    }

    QMenu* help = TheMainMenu->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMMItem"));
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
    for (QAction* a : {AddtoInventoryPMItem, RemovefromInventoryPMItem}) {
        a->setShortcutContext(Qt::WidgetShortcut);
        TheListView->addAction(a);
    }
    DeleteCustomPMItem = addMenuItem(TheListViewPopup, "DeleteCustomPMItem", QStringLiteral("Delete Custom"), &TForm1::DeleteCustom);
    TheListViewPopup->addSeparator();
    AbilityViewPMItem = addMenuItem(TheListViewPopup, "AbilityViewPMItem", QStringLiteral("Ability View\tCtrl+V"), &TForm1::OnAbilityViewClick);
    DescriptionViewPMItem = addMenuItem(TheListViewPopup, "DescriptionViewPMItem", QStringLiteral("Description View\tCtrl+D"), &TForm1::OnDescriptionViewClick);
    SuggestionViewPMItem = addMenuItem(TheListViewPopup, "SuggestionViewPMItem", QStringLiteral("Suggestion View\tCtrl+S"), &TForm1::OnSuggestionViewClick);
    for (QAction* a : {AbilityViewPMItem, DescriptionViewPMItem, SuggestionViewPMItem})
        a->setCheckable(true);
    AbilityViewPMItem->setChecked(true);
    TheListViewPopup->addSeparator();
    CompareMinisPMItem = addMenuItem(TheListViewPopup, "CompareMinisPMItem", QStringLiteral("Compare Minis"), &TForm1::OnCompareMiniaturesPMClick);
}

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
        addToolButton(TheMainToolBar, s.button, MakeSetBadge(QString::fromLatin1(s.code), QColor(s.colour), 32),
                      QStringLiteral("Display %1 set|Display the %1 set miniatures").arg(name), s.handler);
    }
    addToolButton(TheMainToolBar, "SupplementalToolButton", MakeSetBadge(QStringLiteral("SUP"), QColor(0x705838), 32),
                  QStringLiteral("Display Supplemental set|Display the Supplemental set miniatures"),
                  &TForm1::OnSupplementalClick);
    addToolButton(TheMainToolBar, "AllSetsButton", MakeSetBadge(QStringLiteral("ALL"), QColor(0x303840), 32),
                  QStringLiteral("Display All Sets|Display the miniatures of all sets"), &TForm1::OnAllSetsClick);
    TheMainToolBar->addSeparator();
    for (int i = 0; i < 10; ++i) {
        if (i == 7)
            TheMainToolBar->addSeparator();
        const FactionChoice& f = kFactions[i];
        const QString name = QString::fromLatin1(f.caption);
        addToolButton(TheMainToolBar, f.button, FactionImageList.value(f.id),
                      QStringLiteral("Display %1 minis|Display the %1 faction miniatures").arg(name), f.handler);
    }
    HelpButton = addToolButton(TheMainToolBar, "HelpButton",
                               style()->standardIcon(QStyle::SP_DialogHelpButton).pixmap(32, 32),
                               QStringLiteral("Display Help|Display the Astravel Miniatures help file."),
                               &TForm1::DisplayGlossaryOfTerms);

    addToolBarBreak(Qt::TopToolBarArea);
    TheSecondaryToolBar = makeBar(QStringLiteral("Commands"), "TheSecondaryToolBar", 16);

    struct Command {
        const char* name;
        const char* caption;
        const char* hint;
        QStyle::StandardPixmap glyph;
        void (TForm1::*handler)();
    };
    const Command commands[] = {
        {"InventoryOverviewButton", "Inventory Overview", "Display Inventory Overview|Display an overview of the current inventory.", QStyle::SP_FileDialogInfoView, &TForm1::LaunchInventoryOverview},
        {"MercaviaButton", "Mercavia", "Launch Mercavia|Launch the Astravel Miniatures Mercavia", QStyle::SP_FileDialogListView, &TForm1::LaunchMercavia},
        {"MediaViewerButton", "Media Viewer", "Launch the Media Viewer|Launch the Media Viewer.", QStyle::SP_DesktopIcon, &TForm1::LaunchMediaViewer},
        {"ImportDataButton", "Import Data", "Launch Import Data box|Launch the Astravel Miniatures Import Data functionality.", QStyle::SP_ArrowDown, &TForm1::ImportDataClick},
        {"ExportDataButton", "Export Data", "Launch Export Data box|Launch the Astravel Miniatures Export Data functionality.", QStyle::SP_ArrowUp, &TForm1::ExportDataClick},
        {"QueryBuilderButton", "Query Builder", "Launch the Query Builder|Launch the Query Builder to build a custom database query", QStyle::SP_FileDialogContentsView, &TForm1::LaunchQueryBuilder},
        {"SquadBuilderButton", "Squad Builder", "Launch Squad Builder|Launch the Astravel Miniatures Squad Builder", QStyle::SP_FileDialogNewFolder, &TForm1::LaunchSquadBuilder},
        {"SquadViewerButton", "Squad Viewer", "Launch Squad Viewer|Launch the Astravel Miniatures Squad Viewer", QStyle::SP_DirOpenIcon, &TForm1::SquadViewerClick},
        {"OpenBoosterButton", "Open Booster", "Open Set Booster|Open a Astravel Miniatures set booster", QStyle::SP_DialogOpenButton, &TForm1::OpenBoosterClick},
        {"CustomWizardButton", "Custom Wizard", "Launch Custom Wizard|Launch the Custom miniature wizard.", QStyle::SP_FileDialogStart, &TForm1::LaunchCustomBuilder},
    };
    for (const Command& c : commands) {
        auto* button = new QToolButton(TheSecondaryToolBar);
        button->setObjectName(QString::fromLatin1(c.name));
        button->setText(QString::fromLatin1(c.caption));
        button->setIcon(style()->standardIcon(c.glyph));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setFixedHeight(21);
        const QString hint = QString::fromUtf8(c.hint);
        button->setToolTip(shortHint(hint));
        button->setStatusTip(longHint(hint));
        button->setProperty("hint", hint);
        connect(button, &QToolButton::clicked, this, c.handler);
        TheSecondaryToolBar->addWidget(button);
    }
}

void TForm1::buildList()
{
    TheListView = new TListView(this);
    TheListView->setObjectName(QStringLiteral("TheListView"));
    // The compact list font of the original layout, so that the fixed column
    // widths hold their texts.
    QFont listFont = TheListView->font();
    listFont.setPointSize(8);
    TheListView->setFont(listFont);
    TheListView->header()->setFont(listFont);
    TheListView->setIconSize(QSize(14, 14));
    TheListView->SetSmallImages(ListViewImageList);
    for (int i = 0; i < MiniatureColumn::Count; ++i) {
        const MiniatureListColumn& c = MiniatureListColumns(i);
        TheListView->AddColumn(QString::fromLatin1(c.Caption), c.Width, c.MinWidth, c.MaxWidth);
    }
    TheListView->setMaximumWidth(kMaxListWidth);
    TheListView->setMinimumWidth(120);
    TheListView->SetCompare([this](QTreeWidgetItem* a, QTreeWidgetItem* b, int data) {
        return OnListCompare(a, b, data);
    });
    connect(TheListView, &TListView::ColumnClick, this, &TForm1::OnListColumnClick);
    connect(TheListView, &TListView::FocusedRowChanged, this, &TForm1::TheListViewChange);
    TheListView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TheListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        InitializeTheListViewPopup();
        TheListViewPopup->popup(TheListView->viewport()->mapToGlobal(pos));
    });
}

void TForm1::buildCard()
{
    TheDisplayPanel = new QFrame(this);
    TheDisplayPanel->setObjectName(QStringLiteral("TheDisplayPanel"));
    TheDisplayPanel->setFrameShape(QFrame::Panel);
    TheDisplayPanel->setFrameShadow(QFrame::Sunken);
    TheDisplayPanel->setAutoFillBackground(true);
    QPalette pal = TheDisplayPanel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    TheDisplayPanel->setPalette(pal);
    TheDisplayPanel->setMinimumWidth(300);

    auto* layout = new QVBoxLayout(TheDisplayPanel);
    layout->setContentsMargins(2, 4, 2, 2);
    layout->setSpacing(0);

    TheCharacterImage = new QLabel(TheDisplayPanel);
    TheCharacterImage->setObjectName(QStringLiteral("TheCharacterImage"));
    TheCharacterImage->setFixedHeight(168);
    TheCharacterImage->setAlignment(Qt::AlignCenter);
    layout->addWidget(TheCharacterImage);

    const QFont creditFont = pixelFont(QStringLiteral("Verdana"), 10, false);
    TheCreditLabel1 = new QLabel(QStringLiteral("Miniature pictures are the property of Astravel Games"), TheDisplayPanel);
    TheCreditLabel1->setObjectName(QStringLiteral("TheCreditLabel1"));
    TheCreditLabel2 = new QLabel(QStringLiteral("and are shown here with their kind permission."), TheDisplayPanel);
    TheCreditLabel2->setObjectName(QStringLiteral("TheCreditLabel2"));
    for (QLabel* l : {TheCreditLabel1, TheCreditLabel2}) {
        l->setFont(creditFont);
        l->setAlignment(Qt::AlignCenter);
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, QColor(96, 96, 96));
        l->setPalette(lp);
        layout->addWidget(l);
    }
    layout->addSpacing(4);

    TheCardPanel = new QWidget(TheDisplayPanel);
    TheCardPanel->setObjectName(QStringLiteral("TheCardPanel"));
    TheCardPanel->setAutoFillBackground(true);
    TheCardPanel->setPalette(pal);
    TheCardPanel->setMinimumHeight(200);
    layout->addWidget(TheCardPanel, 1);

    TheStatsShape = new TRoundedShape(TheCardPanel);
    TheStatsShape->setObjectName(QStringLiteral("TheStatsShape"));

    TheNameBox = makeLabel(TheCardPanel, "TheNameBox", pixelFont(QStringLiteral("Arial"), 13, true), Qt::AlignCenter);
    TheFactionImage = new QLabel(TheCardPanel);
    TheFactionImage->setObjectName(QStringLiteral("TheFactionImage"));
    TheFactionImage->setScaledContents(true);
    QFont statFont = pixelFont(QStringLiteral("Arial"), 13, true);
    statFont.setStyleHint(QFont::TypeWriter);
    statFont.setFixedPitch(true);
    TheHitPointsBox = makeLabel(TheCardPanel, "TheHitPointsBox", statFont, Qt::AlignLeft | Qt::AlignVCenter);
    TheDefenseBox = makeLabel(TheCardPanel, "TheDefenseBox", statFont, Qt::AlignLeft | Qt::AlignVCenter);
    TheAttackBox = makeLabel(TheCardPanel, "TheAttackBox", statFont, Qt::AlignLeft | Qt::AlignVCenter);
    TheDamageBox = makeLabel(TheCardPanel, "TheDamageBox", statFont, Qt::AlignLeft | Qt::AlignVCenter);
    TheCostBox = makeLabel(TheCardPanel, "TheCostBox", pixelFont(QStringLiteral("Verdana"), 27, false, true), Qt::AlignCenter);
    TheSetNumberBox = makeLabel(TheCardPanel, "TheSetNumberBox", pixelFont(QStringLiteral("Verdana"), 16, true), Qt::AlignCenter);

    auto* oval = new TRoundedShape(TheCardPanel);
    oval->setObjectName(QStringLiteral("TheAbilitiesOval"));
    oval->SetBrushColor(QColor(176, 176, 176));
    oval->SetShaded(true);
    oval->SetRadius(14);
    TheAbilitiesOval = oval;

    TheAbilitiesPanel = new QFrame(TheCardPanel);
    TheAbilitiesPanel->setObjectName(QStringLiteral("TheAbilitiesPanel"));
    TheAbilitiesPanel->setAutoFillBackground(true);
    QPalette ap = TheAbilitiesPanel->palette();
    ap.setColor(QPalette::Window, kAbilitiesBackground);
    TheAbilitiesPanel->setPalette(ap);
    auto* abilitiesLayout = new QVBoxLayout(TheAbilitiesPanel);
    abilitiesLayout->setContentsMargins(4, 4, 0, 4);
    TheAbilityText = new THtmlLite(TheAbilitiesPanel);
    TheAbilityText->setObjectName(QStringLiteral("TheAbilityText"));
    TheAbilityText->setFrameShape(QFrame::NoFrame);
    TheAbilityText->SetDefFontName(QStringLiteral("Times New Roman"));
    TheAbilityText->SetDefPreFontName(QStringLiteral("Courier New"));
    TheAbilityText->SetDefFontSize(10);
    TheAbilityText->SetDefBackground(kAbilitiesBackground);
    TheAbilityText->SetNoSelect(true);
    TheAbilityText->setFocusPolicy(Qt::NoFocus);
    abilitiesLayout->addWidget(TheAbilityText);

    TheCardPanel->installEventFilter(this);
}

// ============================================================================
// Start-up, settings and language
// ============================================================================

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    event->accept();
}

void TForm1::FormShow()
{
    QDir::setCurrent(m_ExePath);
    LoadSettings();
    LocalizeColumnCaptions();
    if (!LoadMiniatureData()) {
        // A load that failed part-way has said so and is closing the window.
        if (!m_LoadFailed) {
            DisplayErrorMessage(MessageId::AllocationError, this);
            QTimer::singleShot(0, this, &QWidget::close);
        }
        return;
    }
    UpdateCaption();
    InstallSampleSquads();
    RestoreWindowPosition();
    LoadColumnSettings();
    raise();
    activateWindow();
}

void TForm1::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    TheMainTimer->stop();
    TheListView->ClearRows();
    m_Store->Clear();
    m_DataList = nullptr;
    m_StarshipList = nullptr;
    m_MediaList = nullptr;
    // A window never shown has no bounds or columns of the player's to keep.
    if (m_shown) {
        SaveWindowPosition();
        SaveColumnSettings();
    }
}

void TForm1::LoadSettings()
{
    m_Language = Settings::Language();
    EnglishMMItem->setChecked(m_Language == LanguageCodes::English);
    FrenchMMItem->setChecked(m_Language == LanguageCodes::French);
    SpanishMMItem->setChecked(m_Language == LanguageCodes::Spanish);
    m_ExcludeCustoms = Settings::ExcludeCustoms();
    m_ExcludePromos = Settings::ExcludePromos();
    m_ExcludeTavrelline = Settings::ExcludeTavrelline();
}

void TForm1::LocalizeColumnCaptions()
{
    const std::pair<int, int> captions[] = {
        {MiniatureColumn::Damage, 2100}, {MiniatureColumn::HitPoints, 2103},
        {MiniatureColumn::Defense, 2101}, {MiniatureColumn::Attack, 2102},
    };
    try {
        for (const auto& [column, id] : captions)
            TheListView->SetColumnCaption(column, GetLocalizedString(id));
    } catch (...) {
        // The captions not yet set keep their design texts.
    }
}

QString TForm1::GetLocalizedString(int id)
{
    QString text = qv::stringTableText(ShiftedStringId(id, m_Language));
    // The string load of the original platform reads at most 1023
    // characters; a text that fills the buffer is reported.
    constexpr int kBufferCharacters = 1023;
    if (text.size() > kBufferCharacters)
        text.truncate(kBufferCharacters);
    if (text.size() == kBufferCharacters)
        qv::messageBox(nullptr, text, QStringLiteral("Buffer Overrun"), qv::MbOk);
    if (text.isEmpty())
        text = QStringLiteral("Resource Error");
    return text;
}

void TForm1::EnglishMMItemClick()
{
    EnglishMMItem->setChecked(true);
    m_Language = LanguageCodes::English;
    Settings::SetLanguage(m_Language);
    LoadMiniatureData();
}

void TForm1::FrenchMMItemClick()
{
    FrenchMMItem->setChecked(true);
    m_Language = LanguageCodes::French;
    Settings::SetLanguage(m_Language);
    LoadMiniatureData();
}

void TForm1::SpanishMMItemClick()
{
    SpanishMMItem->setChecked(true);
    m_Language = LanguageCodes::Spanish;
    Settings::SetLanguage(m_Language);
    LoadMiniatureData();
}

void TForm1::ShowSplash()
{
    if (m_Splash)
        return;
    m_Splash = new TSplashDialogBox(this);
    m_Splash->ShowPleaseWait();
}

void TForm1::CloseSplash()
{
    if (!m_Splash)
        return;
    m_Splash->HidePleaseWait();
    delete m_Splash;
    m_Splash = nullptr;
    // Where the window system gave the box the activation, take it back.
    if (isVisible() && !QApplication::activeWindow())
        activateWindow();
}

CatalogueOptions TForm1::LoadOptions()
{
    CatalogueOptions options;
    options.Language = m_Language;
    options.ExcludeCustoms = m_ExcludeCustoms;
    options.ExcludePromos = m_ExcludePromos;
    options.ExcludeTavrelline = m_ExcludeTavrelline;
    options.MachineName = m_MachineName;
    options.DataDir = m_ExePath;
    options.Texts = this;
    return options;
}

bool TForm1::LoadMiniatureData()
{
    if (!m_DataList)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowSplash();
    // No row and no timer may refer to a record about to be freed.
    TheListView->ClearRows();
    TheMainTimer->stop();
    try {
        m_Store->Reload(LoadOptions());
    } catch (...) {
        // A loader that fails part-way (memory running out, say) leaves a
        // catalogue the program cannot trust: take down the wait box and the
        // cursor, say so and end, as at a failed start.
        CloseSplash();
        QApplication::restoreOverrideCursor();
        m_LoadFailed = true;
        DisplayErrorMessage(MessageId::AllocationError, this);
        QTimer::singleShot(0, this, &QWidget::close);
        return false;
    }
    FillTheListView(DefaultSetMask, FactionIDBits::All, QString(), false, BaseSizeBits::All,
                    RarityBits::All, OwnershipFilter::All, AllAbilities, AllAbilities, AllAbilities);
    CloseSplash();
    QApplication::restoreOverrideCursor();
    return true;
}

void TForm1::UpdateCaption()
{
    const QStringList version = qv::fileVersion().split(QLatin1Char('.'));
    bool okMajor = false, okMinor = false;
    const int major = version.value(0).toInt(&okMajor);
    const int minor = version.value(1).toInt(&okMinor);
    if (!okMajor || !okMinor)
        return;   // no version: the caption keeps its design text
    const QString date = QLocale::system().toString(qv::executableFileDate().date(), QLocale::ShortFormat);
    setWindowTitle(qv::applicationTitle()
                   + QString::asprintf(" %d.%d (%s) ---", major, minor, date.toUtf8().constData())
                   + QStringLiteral("  ") + m_MachineName);
}

void TForm1::RestoreWindowPosition()
{
    Settings::WindowBounds bounds;
    if (Settings::ReadWindowBounds(&bounds)) {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        move(bounds.Left, bounds.Top);
        resize(bounds.Width, bounds.Height);
    } else {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void TForm1::SaveWindowPosition()
{
    Settings::SetWindowBounds({x(), y(), width(), height()});
}

void TForm1::DumpDataList()
{
    if (!m_DataList)
        return;
    qv::debugOutput(QStringLiteral("\n"));
    for (int i = 0; i < m_DataList->Count(); ++i) {
        const TMiniatureData* r = m_DataList->Items(i);
        if (!r)
            continue;
        qv::debugOutput(QString::asprintf("m_DataList[%d].Name = %s\n", i, r->Name.toUtf8().constData()));
        // A record without cost has no ratio; it is written as 0.
        const QString ratio = r->PlayCost != 0
                                  ? QString::number(double(r->HitPoints) / r->PlayCost, 'g', 15).left(5)
                                  : QStringLiteral("0");
        qv::debugOutput(QString::asprintf("m_DataList[%d].HP_C = %s\n", i, ratio.toUtf8().constData()));
        qv::debugOutput(QStringLiteral("\n"));
    }
}

bool TForm1::IsInventoryEmpty() const
{
    if (!m_DataList)
        return true;
    for (const auto& r : *m_DataList)
        if (r && r->InventoryCount != 0)
            return false;
    return true;
}

void TForm1::InstallSampleSquads()
{
    ::InstallSampleSquads();
}

// ============================================================================
// The list
// ============================================================================

TMiniatureData* TForm1::RowRecord(QTreeWidgetItem* item)
{
    return TListView::RowRecord<TMiniatureData>(item);
}

void TForm1::setListWidth(int width)
{
    const int w = std::min(width, kMaxListWidth);
    const int total = TheSplitter->width() > 0 ? TheSplitter->width() : this->width();
    TheSplitter->setSizes({w, std::max(1, total - w - TheSplitter->handleWidth())});
}

void TForm1::fillList(const std::function<void(QList<TMiniatureData*>&)>& collect)
{
    ShowSplash();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TheListView->BeginUpdate();
    TheListView->ClearRows();
    QList<TMiniatureData*> records;
    collect(records);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(records.size());
    int longestFaction = 0, longestSet = 0;
    for (TMiniatureData* record : records) {
        rows.append(TListView::MakeRow(MiniatureRowTexts(*record), record, FactionToId(record->Faction),
                                       &ListViewImageList));
        longestFaction = std::max(longestFaction, int(record->Faction.size()));
        longestSet = std::max(longestSet, int(record->SetDisplay.size()));
    }
    TheListView->AddRows(rows);
    if (!rows.isEmpty()) {
        TheListView->setFocus();
        TheListView->SelectAndFocus(0);
        if (ColumnItems.value(0) && ColumnItems[0]->isChecked())
            TheListView->SetColumnWidth(MiniatureColumn::Faction, GetFactionColumnWidth(longestFaction));
        TheListView->SetColumnWidth(MiniatureColumn::Set, GetSetColumnWidth(longestSet));
        // Room for the scroll bar from 30 rows on.
        setListWidth(GetVisibleColumnsWidth(TheListView) + (rows.size() >= 30 ? 22 : 5));
    } else {
        ClearCard();
    }
    TheListView->EndUpdate();
    QApplication::restoreOverrideCursor();
    CloseSplash();
}

void TForm1::FillTheListView(int setMask, int factionMask, const QString& phrase, bool matchAll,
                             int baseMask, int rarityMask, int ownership, uint64_t abilityFilter1,
                             uint64_t abilityFilter2, uint64_t abilityFilter3)
{
    MiniatureQuery q;
    q.SetMask = setMask;
    q.FactionMask = factionMask;
    q.Phrase = phrase;
    q.MatchAll = matchAll;
    q.BaseMask = baseMask;
    q.RarityMask = rarityMask;
    q.Ownership = ownership;
    q.AbilityFilter1 = abilityFilter1;
    q.AbilityFilter2 = abilityFilter2;
    q.AbilityFilter3 = abilityFilter3;
    FillTheListView(q);
}

void TForm1::FillTheListView(const MiniatureQuery& query)
{
    if (!m_DataList)
        return;
    fillList(
        [&](QList<TMiniatureData*>& records) {
            const MiniatureMatcher matches(query);
            for (const auto& record : *m_DataList)
                if (record && matches(*record))
                    records.append(record.get());
        });
}

void TForm1::DisplaySquad(const QString& squadName)
{
    if (!m_DataList)
        return;
    fillList(
        [&](QList<TMiniatureData*>& records) {
            const QString squadKey = QString::fromLatin1(SquadsKeyPath) + QLatin1Char('\\') + squadName;
            const int count = RegCountSubKeys(HKEY_LOCAL_MACHINE, squadKey);
            for (int i = 0; i < count; ++i) {
                QString member;
                if (!RegSubKeyName(HKEY_LOCAL_MACHINE, squadKey, i, &member, 256))
                    continue;
                int identifier = 0;
                if (!RegReadDword(HKEY_LOCAL_MACHINE, squadKey + QLatin1Char('\\') + member,
                                  QStringLiteral("Identifier"), &identifier))
                    continue;
                const int index = FindByIdentifier(identifier);
                if (index >= 0)
                    records.append(m_DataList->Items(index));
            }
        });
}

void TForm1::SortByCost(TListView* list)
{
    if (!list || list->RowCount() == 0)
        return;
    // The click flips the flag back, so the sort keeps the last direction.
    list->SetColumnTag(MiniatureColumn::Cost, list->ColumnTag(MiniatureColumn::Cost) ? 0 : 1);
    OnListColumnClick(MiniatureColumn::Cost);
}

int TForm1::FindByIdentifier(int identifier) const
{
    if (!m_DataList)
        return -1;
    for (int i = 0; i < m_DataList->Count(); ++i) {
        const TMiniatureData* r = m_DataList->Items(i);
        if (r && r->MiniID == identifier)
            return i;
    }
    return -1;
}

void TForm1::OnListColumnClick(int column)
{
    m_SortColumn = column;
    const int tag = TheListView->ColumnTag(column) ? 0 : 1;
    TheListView->SetColumnTag(column, tag);
    TheListView->CustomSort(tag);
}

int TForm1::OnListCompare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int data) const
{
    return CompareMiniatureRows(item1, item2, m_SortColumn, data);
}

void TForm1::LoadColumnSettings()
{
    int stored = 0;
    if (!Settings::ReadColumns(&stored))
        return;
    const unsigned mask = EffectiveColumnMask(unsigned(stored));
    for (int i = 0; i < ColumnMaskEntryCount; ++i) {
        const ColumnMaskEntry& e = ColumnMaskTable(i);
        const bool shown = (mask & unsigned(e.Bit)) != 0;
        ColumnItems[i]->setChecked(shown);
        showColumn(e, shown);
    }
    setListWidth(GetVisibleColumnsWidth(TheListView) + (TheListView->RowCount() >= 30 ? 22 : 5));
}

void TForm1::showColumn(const ColumnMaskEntry& entry, bool shown)
{
    if (!shown)
        TheListView->SetColumnWidths(entry.Column, 0, 0, 0);
    else if (entry.Column == MiniatureColumn::Faction)
        TheListView->SetColumnWidths(entry.Column, GetFactionColumnWidth(GetColumnTextLength(TheListView, entry.Column)),
                                     40, 150);
    else
        TheListView->SetColumnWidths(entry.Column, entry.Width, entry.Width, entry.Width);
}

void TForm1::SaveColumnSettings()
{
    int mask = 0;
    for (int i = 0; i < ColumnMaskEntryCount; ++i)
        if (ColumnItems[i]->isChecked())
            mask |= ColumnMaskTable(i).Bit;
    Settings::SetColumns(mask);
}

void TForm1::RefreshColumnList(QAction* sender)
{
    // The item's check has already flipped (a checkable item).
    const int i = ColumnItems.indexOf(sender);
    if (i < 0)
        return;
    showColumn(ColumnMaskTable(i), sender->isChecked());
    setListWidth(GetVisibleColumnsWidth(TheListView) + (TheListView->RowCount() >= 30 ? 22 : 5));
}

// ---- Set and faction choices ------------------------------------------------

void TForm1::OnAllSetsClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::All)); }
void TForm1::OnCalderuneClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::Calderune)); }
void TForm1::OnPellaricClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::Pellaric)); }
void TForm1::OnTolvaranClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::Tolvaran)); }
void TForm1::OnMyrkesselClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::Myrkessel)); }
void TForm1::OnWistravenClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::Wistraven)); }
void TForm1::OnGorvantisClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::Gorvantis)); }
void TForm1::OnSethmireClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::Sethmire)); }
void TForm1::OnIxenvaleClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::Ixenvale)); }
void TForm1::OnUrvessinClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::Urvessin)); }
void TForm1::OnDRUMOClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::Drummoral)); }
void TForm1::OnNethrisseClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::Nethrisse)); }
void TForm1::OnObrastynClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::Obrastyn)); }
void TForm1::OnLirrenholdClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::Lirrenhold)); }
void TForm1::OnCaltherynClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::Caltheryn)); }
void TForm1::OnYarlondeClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::Yarlonde)); }
void TForm1::OnVelkarroClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::Velkarro)); }
void TForm1::OnCustomsClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::Custom)); }

void TForm1::OnSupplementalClick()
{
    MiniatureQuery q = MiniatureQuery::ForSets(SupplementalSets);
    q.AbilityFilter3 = 0x00000000FFFFFFFFull;
    FillTheListView(q);
}

void TForm1::OnAllFactionsClick() { FillTheListView(MiniatureQuery::ForFactions(FactionIDBits::All)); }
void TForm1::OnOrrinthClick() { FillTheListView(MiniatureQuery::ForFactions(FactionIDBits::Orrinth)); }
void TForm1::OnDravikClick() { FillTheListView(MiniatureQuery::ForFactions(FactionIDBits::Dravik)); }
void TForm1::OnVeskaranClick() { FillTheListView(MiniatureQuery::ForFactions(FactionIDBits::Veskaran)); }
void TForm1::OnKholvarisClick() { FillTheListView(MiniatureQuery::ForFactions(FactionIDBits::Kholvaris)); }
void TForm1::OnRuskarelClick() { FillTheListView(MiniatureQuery::ForFactions(FactionIDBits::Ruskarel)); }
void TForm1::OnAldrevinClick() { FillTheListView(MiniatureQuery::ForFactions(FactionIDBits::Aldrevin)); }
void TForm1::OnSarnethiClick() { FillTheListView(MiniatureQuery::ForFactions(FactionIDBits::Sarnethi)); }
void TForm1::OnKastovelClick() { FillTheListView(MiniatureQuery::ForFactions(FactionIDBits::Kastovel)); }
void TForm1::OnMorrakClick() { FillTheListView(MiniatureQuery::ForFactions(FactionIDBits::Morrak)); }
void TForm1::OnVorkellanClick() { FillTheListView(MiniatureQuery::ForFactions(FactionIDBits::Vorkellan)); }

// ============================================================================
// The card
// ============================================================================

QPixmap TForm1::loadRecordPicture(const TMiniatureData& record, const QString& resourceName)
{
    QPixmap picture;
    try {
        if (record.IsCustom || record.IsDynamic)
            LoadJpegFromFile(resourceName, &picture);
        else
            LoadJpegFromResource(resourceName, &picture);
    } catch (const std::exception& e) {
        // Reported, and the card goes on with an empty picture so that it
        // shows one record throughout.
        qv::showExceptionBox(QString::fromUtf8(e.what()));
        picture = QPixmap();
    }
    return picture;
}

void TForm1::showCardPicture(const QPixmap& picture)
{
    m_cardPicture = picture;
    if (picture.isNull()) {
        TheCharacterImage->clear();
        return;
    }
    const int h = TheCharacterImage->height() > 0 ? TheCharacterImage->height() : 168;
    const int w = TheCharacterImage->width() > 0 ? TheCharacterImage->width() : picture.width();
    if (picture.height() > h || picture.width() > w)
        TheCharacterImage->setPixmap(picture.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        TheCharacterImage->setPixmap(picture);
}

void TForm1::setCardColour(int bgr)
{
    const QColor colour = ColorFromBgr(bgr);
    TheStatsShape->SetBrushColor(colour);
    for (QLabel* l : {TheHitPointsBox, TheDamageBox, TheAttackBox, TheDefenseBox, TheNameBox, TheCostBox,
                      TheSetNumberBox}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, colour);
        l->setPalette(pal);
    }
}

void TForm1::TheListViewChange(QTreeWidgetItem* item)
{
    TMiniatureData* record = RowRecord(item);
    if (!record || item != TheListView->currentItem())
        return;
    TheMainTimer->stop();
    m_PictureIndex = 0;

    const QString& text = m_ViewMode == ViewMode::Description  ? record->Description
                          : m_ViewMode == ViewMode::Suggestion ? record->SquadSuggestions
                                                               : record->SpecialAbilities;
    TheAbilityText->LoadFromString(text);
    TheNameBox->setText(record->Name);
    TheCostBox->setText(QString::number(record->PlayCost));
    TheSetNumberBox->setText(QString::number(record->Number) + QLatin1Char('/')
                             + QString::number(CountSetMembers(m_DataList, record)));
    TheFactionImage->clear();

    QPixmap picture;
    if (record->IsAnimated) {
        picture = loadRecordPicture(*record, record->AnimationFrames[size_t(m_PictureIndex)]);
        ++m_PictureIndex;
    } else {
        picture = loadRecordPicture(*record, record->CharacterJPGImage);
    }
    // The error box may have let other events run; the card follows the row
    // that has the focus now.
    if (item != TheListView->currentItem() || RowRecord(item) != record)
        return;
    showCardPicture(picture);

    TheHitPointsBox->setText(CardHitPointsText(record->HitPoints));
    TheDamageBox->setText(CardDamageText(record->Damage));
    TheAttackBox->setText(CardAttackText(record->Attack));
    TheDefenseBox->setText(CardDefenseText(record->Defense));

    const FactionStyle style = FactionColorTable(record->Faction);
    TheFactionImage->setPixmap(FactionImageList.value(style.ImageIndex));
    setCardColour(style.Color);
    TheStatusBar->showMessage(record->FlavorText);
    if (record->IsAnimated)
        TheMainTimer->start();
    else
        TheMainTimer->stop();
}

void TForm1::ClearCard()
{
    TheAbilityText->Clear();
    TheNameBox->clear();
    TheCostBox->clear();
    TheSetNumberBox->clear();
    TheFactionImage->clear();
    showCardPicture(QPixmap());
    TheHitPointsBox->setText(EmptyHitPointsText());
    TheDamageBox->setText(EmptyDamageText());
    TheAttackBox->setText(EmptyAttackText());
    TheDefenseBox->setText(EmptyDefenseText());
}

void TForm1::setViewMode(int mode)
{
    m_ViewMode = mode;
    AbilityViewMMItem->setChecked(mode == ViewMode::Ability);
    AbilityViewPMItem->setChecked(mode == ViewMode::Ability);
    DescriptionViewMMItem->setChecked(mode == ViewMode::Description);
    DescriptionViewPMItem->setChecked(mode == ViewMode::Description);
    SuggestionViewMMItem->setChecked(mode == ViewMode::Suggestion);
    SuggestionViewPMItem->setChecked(mode == ViewMode::Suggestion);
    if (TheListView->hasFocus())
        TheListViewChange(TheListView->currentItem());
}

void TForm1::OnAbilityViewClick() { setViewMode(ViewMode::Ability); }
void TForm1::OnDescriptionViewClick() { setViewMode(ViewMode::Description); }
void TForm1::OnSuggestionViewClick() { setViewMode(ViewMode::Suggestion); }

void TForm1::OnMainTimer()
{
    TMiniatureData* record = RowRecord(TheListView->currentItem());
    if (!record || !record->IsAnimated) {
        TheMainTimer->stop();
        m_PictureIndex = 0;
        return;
    }
    const QString frame = record->AnimationFrames[size_t(qBound(0, m_PictureIndex, 11))];
    m_PictureIndex = m_PictureIndex > 10 ? 0 : m_PictureIndex + 1;
    QPixmap picture;
    try {
        LoadJpegFromResource(frame, &picture);
    } catch (const std::exception& e) {
        // One report, not one every tick.
        TheMainTimer->stop();
        qv::showExceptionBox(QString::fromUtf8(e.what()));
        return;
    }
    showCardPicture(picture);
}

void TForm1::InitializeTheListViewPopup()
{
    for (QAction* a : {AddtoInventoryPMItem, RemovefromInventoryPMItem, CompareMinisPMItem, AbilityViewPMItem,
                       DescriptionViewPMItem, SuggestionViewPMItem, DeleteCustomPMItem})
        a->setEnabled(false);
    const int selected = TheListView->SelCount();
    if (selected == 1) {
        const TMiniatureData* record = RowRecord(TheListView->Selected());
        if (record) {
            AddtoInventoryPMItem->setEnabled(true);
            AbilityViewPMItem->setEnabled(true);
            DescriptionViewPMItem->setEnabled(true);
            SuggestionViewPMItem->setEnabled(true);
            RemovefromInventoryPMItem->setEnabled(record->InventoryCount != 0);
            DeleteCustomPMItem->setEnabled(record->IsCustom);
        }
    } else if (selected == 2) {
        CompareMinisPMItem->setEnabled(true);
    }
}

// ============================================================================
// Layout of the card and hot keys
// ============================================================================

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TheCardPanel && event->type() == QEvent::Resize) {
        const int w = TheCardPanel->width();
        const int h = TheCardPanel->height();
        TheStatsShape->setGeometry(4, 0, w - 8, 108);
        TheNameBox->setGeometry(60, 6, w - 120, 20);
        TheFactionImage->setGeometry(19, 33, 36, 36);
        const int statWidth = std::max(120, w - 85 - 70);
        TheHitPointsBox->setGeometry(85, 31, statWidth, 17);
        TheDefenseBox->setGeometry(85, 49, statWidth, 17);
        TheAttackBox->setGeometry(85, 67, statWidth, 17);
        TheDamageBox->setGeometry(85, 85, statWidth, 17);
        TheCostBox->setGeometry(w - 58, 38, 50, 30);
        TheSetNumberBox->setGeometry(8, 72, 57, 30);
        TheAbilitiesOval->setGeometry(4, 114, w - 8, std::max(0, h - 118));
        TheAbilitiesPanel->setGeometry(14, 124, w - 28, std::max(0, h - 138));
    } else if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyRelease) {
        m_keyHandled = nullptr;
    } else if (event->type() == QEvent::KeyPress && watched->isWidgetType() && event != m_keyHandled) {
        // Seen once, at the control that has the focus, before it; keys of
        // the windows this one opens are theirs. A key that goes on to the
        // parents (also after a reload moved the focus) is not seen again.
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = static_cast<QWidget*>(watched);
        if (target->window() == this && (focus ? target == focus : target == this)) {
            m_keyHandled = event;
            OnKeyDownHandler(static_cast<QKeyEvent*>(event));
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::OnKeyDownHandler(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrlAlt = (mods & Qt::ControlModifier) && (mods & Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_F1:
        DisplayGlossaryOfTerms();
        return;
    case Qt::Key_F2:
        DisplaySelvarCounseling();
        return;
    case Qt::Key_F3:
        DisplayFrequentlyAskedQuestions();
        return;
    default:
        break;
    }
    if (!ctrlAlt)
        return;
    switch (event->key()) {
    case Qt::Key_P:
        m_ExcludePromos = !m_ExcludePromos;
        Settings::SetExcludePromos(m_ExcludePromos);
        LoadMiniatureData();
        break;
    case Qt::Key_C:
        m_ExcludeCustoms = !m_ExcludeCustoms;
        Settings::SetExcludeCustoms(m_ExcludeCustoms);
        LoadMiniatureData();
        break;
    case Qt::Key_T:
        m_ExcludeTavrelline = !m_ExcludeTavrelline;
        Settings::SetExcludeTavrelline(m_ExcludeTavrelline);
        LoadMiniatureData();
        break;
    case Qt::Key_D:
        SetDebugMode(!IsDebugMode());
        if (IsDebugMode())
            DumpDataList();
        break;
    case Qt::Key_M:
        ShowHiddenPicture(m_FirstHiddenPictureShown, QStringLiteral("TOBREN_JPEG"));
        break;
    case Qt::Key_Y:
        ShowHiddenPicture(m_SecondHiddenPictureShown, QStringLiteral("LISSEL_JPEG"));
        break;
    default:
        break;
    }
}

// ============================================================================
// Inventory edits, data transfer and the booster
// ============================================================================

void TForm1::changeOwnedCount(int delta)
{
    QTreeWidgetItem* row = TheListView->Selected();
    TMiniatureData* record = RowRecord(row);
    if (!record)
        return;
    record->InventoryCount = std::max(0, record->InventoryCount + delta);
    row->setText(MiniatureColumn::Have, QString::number(record->InventoryCount));
    WriteInventoryCount(m_MachineName, record->Set, record->Number, record->InventoryCount);
    m_Store->NotifyMiniatureChanged(record);
}

void TForm1::AddItemToInventory() { changeOwnedCount(1); }
void TForm1::RemoveItemFromInventory() { changeOwnedCount(-1); }

bool TForm1::askQuestion(int messageId)
{
    QString text;
    LoadResourceString(messageId, &text);
    return qv::messageBox(this, text, qv::applicationTitle(),
                          qv::MbYesNo | qv::MbIconWarning | qv::MbDefButton2) == qv::IdYes;
}

void TForm1::ClearInventoryMMItemClick()
{
    if (askQuestion(MessageId::ClearInventoryQuestion))
        ClearInventory();
}

void TForm1::ClearInventory()
{
    RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QString::fromLatin1(InventoryKeyPath));
    LoadMiniatureData();
}

void TForm1::DeleteCustom()
{
    QTreeWidgetItem* row = TheListView->Selected();
    TMiniatureData* record = RowRecord(row);
    if (!record || !askQuestion(MessageId::DeleteCustomQuestion))
        return;
    try {
        qv::IniFile file(CustomMiniatureFilePath(m_ExePath));
        if (!record->IsCustom)
            return;
        // The section the record came from, which its Name need not match;
        // a record made in this run and never read back is under its Name.
        file.eraseSection(record->SectionName.isEmpty() ? record->Name : record->SectionName);
        // A file that could not be written still holds the miniature, so
        // its row stays as well.
        if (!file.updateFile())
            return;
        delete row;
        m_Store->RemoveMiniature(record);
    } catch (...) {
        // What was done stays done.
    }
}

void TForm1::ExportDataClick()
{
    int kind = 0;
    {
        TExportInfoBox box(this);
        if (!box.Execute(kind))
            return;
    }
    if (!RegKeyExists(ExportKeyPath(kind))) {
        DisplayErrorMessage(MessageId::ExportNotAvailable, this);
        return;
    }
    repaint();
    qv::FileDialogOptions options;
    options.title = QStringLiteral("Astravel® Miniature Export Data File");
    options.filter = QStringLiteral("Astravel® Miniature Data Files |*.reg;*.txt|All Files|*.*");
    options.defaultSuffix = QStringLiteral("reg");
    options.confirmOverwrite = true;
    const QString fileName = qv::saveFileName(this, options);
    if (fileName.isEmpty())
        return;
    const RegistryTransferResult result = ExportRegistryFile(kind, fileName);
    if (!result.Succeeded())
        qv::messageBox(this, result.FailureText(QStringLiteral("Error exporting registry file")),
                       qv::applicationTitle(), qv::MbOk | qv::MbIconError);
}

void TForm1::ImportDataClick()
{
    qv::FileDialogOptions options;
    options.title = QStringLiteral("Astravel® Miniature Import Data File");
    options.filter = QStringLiteral("Astravel® Miniature Data Files |*.reg;*.txt|All Files|*.*");
    options.defaultSuffix = QStringLiteral("reg");
    options.multiSelect = true;
    options.fileMustExist = true;
    const QStringList files = qv::openFileNames(this, options);
    if (!files.isEmpty()) {
        // Only the first of several chosen files is imported.
        const RegistryTransferResult result = ImportRegistryFile(files.first());
        if (result.Succeeded())
            LoadMiniatureData();
        else
            qv::messageBox(this, result.FailureText(QStringLiteral("Error importing registry file")),
                           qv::applicationTitle(), qv::MbOk | qv::MbIconError);
    }
    repaint();
}

void TForm1::Exit() { close(); }

void TForm1::OpenBoosterClick()
{
    int setMask = 0;
    bool chosen = false;
    {
        TOpenBoosterBox box(this);
        chosen = box.Execute(setMask);
    }
    if (!chosen) {
        update();
        return;
    }
    FillTheListView(MiniatureQuery::ForSets(setMask));
    std::vector<TMiniatureData*> records;
    for (int i = 0; i < TheListView->RowCount(); ++i)
        records.push_back(RowRecord(TheListView->Row(i)));
    if (!records.empty()) {
        BoosterPack pack;
        try {
            TBoosterDraw draw;
            pack = draw.Open(setMask, records);
        } catch (...) {
            // No pack: the list shows the whole set again.
            FillTheListView(MiniatureQuery::ForSets(setMask));
            update();
            return;
        }
        std::vector<bool> keep(records.size(), false);
        for (int index : pack.Rows)
            if (index >= 0 && index < int(keep.size()))
                keep[size_t(index)] = true;
        TheListView->BeginUpdate();
        for (int i = TheListView->RowCount() - 1; i >= 0; --i)
            if (!keep[size_t(i)])
                delete TheListView->Row(i);
        TheListView->EndUpdate();
        if (TheListView->RowCount() > 0) {
            TheListView->setFocus();
            TheListView->SelectAndFocus(0);
        } else {
            ClearCard();
        }
    }
    update();
}

void TForm1::ShowHiddenPicture(bool& shownFlag, const QString& resourceName)
{
    if (!shownFlag) {
        shownFlag = true;
        QPixmap picture;
        try {
            LoadJpegFromResource(resourceName, &picture);
        } catch (const std::exception& e) {
            qv::showExceptionBox(QString::fromUtf8(e.what()));
            return;
        }
        showCardPicture(picture);
        return;
    }
    const TMiniatureData* record = RowRecord(TheListView->Selected());
    if (!record)
        return;
    shownFlag = false;
    showCardPicture(loadRecordPicture(*record, record->CharacterJPGImage));
}

// ============================================================================
// Windows of later work: bound to their items, not yet built
// ============================================================================

void TForm1::OnVoidclashClick() {}
void TForm1::LaunchInventoryOverview() {}
void TForm1::LaunchMercavia() {}
void TForm1::LaunchQueryBuilder() {}
void TForm1::SquadViewerClick() {}
void TForm1::OnCompareMiniaturesPMClick() {}
void TForm1::LaunchSquadBuilder() {}
void TForm1::LaunchCustomBuilder() {}

// The media clips live in the resource library; without it there is nothing
// to view. With it the viewer window opens once it exists.
void TForm1::LaunchMediaViewer()
{
    if (!ResourceDllExists()) {
        QString text;
        LoadResourceString(MessageId::ResourceDllMissing, &text);
        qv::messageBox(this, text, qv::applicationTitle(), qv::MbOk | qv::MbIconWarning);
    }
    update();
}

// ============================================================================
// Help and about windows
// ============================================================================

namespace {
template <typename Box> void runBox(TForm1* owner)
{
    auto box = std::make_unique<Box>(owner);
    box->Execute();
    box.reset();
    owner->update();
}
} // namespace

void TForm1::DisplayAboutBox() { runBox<TAVAboutBox>(this); }
void TForm1::DisplayGlossaryOfTerms() { runBox<TGlossaryOfTermsBox>(this); }
void TForm1::DisplaySelvarCounseling() { runBox<TSelvarCounselingBox>(this); }
void TForm1::DisplayFrequentlyAskedQuestions() { runBox<TFrequentlyAskedQuestionsBox>(this); }
void TForm1::DisplayHotKeys() { runBox<THotKeysHelpBox>(this); }
void TForm1::LaunchQuickStart() { runBox<TQuickStartBox>(this); }
