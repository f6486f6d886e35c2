/*
 * Implements the starship collection window on TCollectionListBox, along with the card helpers it
 * shares with TShipCompareBox. MakeStarshipPages builds the full-strength and reduced tabs.
 * FillStarshipCard loads one ship into a StarshipCardParts bundle, and ShowStarshipSide rewrites
 * the three side-dependent statistics from the current tab. The window fills its list from the
 * store's starships through a set, side and rarity filter, and moving to a row fills the card. The
 * pop-up menu adds or removes owned copies or compares two selected ships. Owned counts pass
 * StoredCountsReady first and change in memory only after the store has kept them.
 */
#include "collection/VoidclashBox.h"
#include "ui/WindowUtilities.h"

#include "catalogue/CatalogueStore.h"
#include "collection/ReportSaving.h"
#include "collection/ShipCompareBox.h"
#include "collection/StoredCounts.h"
#include "collection/VoidclashCommandSheet.h"
#include "collection/VoidclashRules.h"
#include "model/CodeTables.h"
#include "model/CollectionRules.h"
#include "model/CollectionReports.h"
#include "model/RegistryFunctions.h"
#include "model/Utilities.h"
#include "platform/widgets/Dialogs.h"
#include "platform/app/QvApplication.h"
#include "platform/markup/THtmlLite.h"
#include "platform/widgets/TListView.h"
#include "ui/CardStyle.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

namespace Column {
// Column indexes in the order of starshipColumns(). The row texts in FillTheListView and the Have
// cell writes depend on this order.
enum : int { Number, Set, Name, Faction, Have, Type, Cost, Class };
}

// The list is static: it is built on the first call, and every later call returns the same one.
const QList<CollectionColumn>& starshipColumns()
{
    static const QList<CollectionColumn> columns{
        {"#", 34, 34, 34, ColumnSort::Number},
        {"Set", 55, 50, 120, ColumnSort::Text},
        {"Name", 220, 220, 220, ColumnSort::Text},
        {"Faction", 40, 40, 150, ColumnSort::Text},
        {"Have", 38, 38, 38, ColumnSort::Number},
        {"Type", 36, 36, 36, ColumnSort::Rarity},
        {"Cost", 33, 33, 33, ColumnSort::Number},
        {"Class", 38, 38, 38, ColumnSort::Number},
    };
    return columns;
}

// Fills a tab page with a borderless THtmlLite that takes no focus and no selection, sets its
// background, and returns it so the caller can keep the pointer.
THtmlLite* makeSideText(QWidget* page, const QString& name, const QColor& background)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new THtmlLite(page);
    text->setObjectName(name);
    text->setFrameShape(QFrame::NoFrame);
    text->SetDefFontName(QStringLiteral("Times New Roman"));
    text->SetDefPreFontName(QStringLiteral("Courier New"));
    text->SetDefFontSize(10);
    text->SetDefBackground(background);
    text->SetNoSelect(true);
    text->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(text);
    return text;
}

} // namespace

// Index 1 gives the lighter grey badge; any other index gives the darker one. FillStarshipCard
// tints the card with these same two greys.
QPixmap StarshipSideImage(int index, int size)
{
    return index == 1 ? MakeSetBadge(QStringLiteral("PE"), QColor(134, 134, 134), size)
                      : MakeSetBadge(QStringLiteral("GR"), QColor(72, 72, 72), size);
}

// Builds the two-tab page control and hands its text viewers back through the out-pointers. Tab 0
// is full strength and tab 1 is reduced, the order ShowStarshipSide depends on. The pages are
// created without a parent, and addTab gives them one.
QTabWidget* MakeStarshipPages(QWidget* parent, const QString& suffix, THtmlLite** fullStrength,
                              THtmlLite** reduced)
{
    auto* pages = new QTabWidget(parent);
    pages->setObjectName(QStringLiteral("ThePageControl") + suffix);
    // The tabs: captions centred in bold on the panel's grey.
    pages->tabBar()->setExpanding(false);
    pages->setStyleSheet(QStringLiteral(
        "QTabBar::tab { background: rgb(223,223,223); font-weight: bold; padding: 3px 14px; "
        "border: 1px solid rgb(160,160,160); border-bottom: none; margin-right: 2px; }"
        "QTabBar::tab:selected { background: rgb(236,236,236); }"));
    auto* full = new QWidget;
    full->setObjectName(QStringLiteral("FSTabSheet") + suffix);
    *fullStrength = makeSideText(full, QStringLiteral("TheFSText") + suffix, QColor(123, 178, 74));
    auto* red = new QWidget;
    red->setObjectName(QStringLiteral("RSTabSheet") + suffix);
    *reduced = makeSideText(red, QStringLiteral("TheRSText") + suffix, QColor(206, 123, 57));
    pages->addTab(full, QStringLiteral("Full-Strength"));
    pages->addTab(red, QStringLiteral("Reduced"));
    return pages;
}

void ShowStarshipSide(const StarshipCardParts& card, const TStarshipData& ship)
{
    // Any current index other than 1 counts as the full-strength side.
    const bool reducedSide = card.Pages->currentIndex() == 1;
    // Hull is converted from a number; point defense and command are appended as they are stored.
    // The leading spaces line up the colons in these left-aligned labels.
    card.Hull->setText(QStringLiteral("                Hull:  ")
                       + QString::number(reducedSide ? ship.ReducedHull : ship.Hull));
    card.PointDefense->setText(QStringLiteral("Point Defense:  ")
                               + (reducedSide ? ship.ReducedPointDefense : ship.PointDefense));
    card.Command->setText(QStringLiteral("      Command:  ") + (reducedSide ? ship.ReducedCommand : ship.Command));
}

void FillStarshipCard(const StarshipCardParts& card, const TStarshipData& ship)
{
    card.FullStrength->LoadFromString(ship.FullStrengthText);
    card.Reduced->LoadFromString(ship.ReducedText);
    {
        // The reset to tab 0 runs with signals blocked, so the page-change handler does not fire
        // on a half-filled card; ShowStarshipSide below sets the statistics instead.
        const QSignalBlocker quiet(card.Pages);
        card.Pages->setCurrentIndex(0);
    }
    card.Pages->raise();
    card.Name->setText(ship.Name);
    ShowCardCost(card.Cost, ship.PlayCost);
    card.SetNumber->setText(QString::number(ship.Number) + QLatin1Char('/')
                            + QString::number(StarshipSetSize(ship.SetID)));
    card.Side->clear();
    QPixmap picture;
    // A failed picture load shows the exception and leaves the picture empty, so the rest of the
    // card is still filled.
    try {
        LoadJpegFromResource(ship.ImageName, &picture);
    } catch (const std::exception& e) {
        qv::showExceptionBox(QString::fromUtf8(e.what()));
        picture = QPixmap();
    }
    // Before layout the label may report a size of zero, so height 168 and the picture's own width
    // are used instead. Pictures are only ever scaled down, keeping their aspect ratio. For
    // example, a 400x300 picture in a 352x168 label becomes 224x168, and a 200x150 picture is
    // shown as it is.
    const int h = card.Image->height() > 0 ? card.Image->height() : 168;
    const int w = card.Image->width() > 0 ? card.Image->width() : picture.width();
    card.Image->setPixmap(picture.isNull() || (picture.height() <= h && picture.width() <= w)
                              ? picture
                              : picture.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    card.Class->setText(QStringLiteral("              Class:  ") + QString::number(ship.Class));
    ShowStarshipSide(card, ship);
    // The faction name is compared without regard to case. Every faction other than Pelloran gets
    // the darker badge and colour.
    const bool pelloran = ship.Faction.compare(QLatin1String("pelloran"), Qt::CaseInsensitive) == 0;
    card.Side->setPixmap(StarshipSideImage(pelloran ? 1 : 2, 32));
    const QColor colour = pelloran ? QColor(134, 134, 134) : QColor(72, 72, 72);
    card.Shape->SetBrushColor(colour);
    // Each stat label takes the shape's colour as its window colour, so the text sits on the same
    // tint.
    for (QLabel* l : {card.Class, card.PointDefense, card.Command, card.Hull, card.Name, card.Cost, card.SetNumber}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, colour);
        l->setPalette(pal);
    }
}

// ---------------------------------------------------------------------------

TVoidclashBox::TVoidclashBox(QWidget* owner)
    : TCollectionListBox(owner, QStringLiteral("TVoidclashBox"), QStringLiteral("Astravel® Voidclash® set"),
                         starshipColumns(),
                         {QStringLiteral("TheClassBox"), QStringLiteral("TheHullBox"),
                          QStringLiteral("ThePointDefenseBox"), QStringLiteral("TheCommandBox")})
{
    // The base built the four stat labels from the names passed above, and statLabel returns them
    // in that order.
    TheClassBox = statLabel(0);
    TheHullBox = statLabel(1);
    ThePointDefenseBox = statLabel(2);
    TheCommandBox = statLabel(3);
    // Icon 0 is empty; 1 and 2 are the two faction badges. FillTheListView gives each row icon 1
    // or 2.
    TheListView->SetSmallImages({QIcon(), QIcon(StarshipSideImage(1, 16)), QIcon(StarshipSideImage(2, 16))});

    auto* panel = new QVBoxLayout(TheAbilitiesPanel);
    panel->setContentsMargins(4, 4, 4, 4);
    // With an empty suffix the objects are named ThePageControl, TheFSText and TheRSText.
    ThePageControl = MakeStarshipPages(TheAbilitiesPanel, QString(), &TheFSText, &TheRSText);
    FSTabSheet = ThePageControl->widget(0);
    RSTabSheet = ThePageControl->widget(1);
    panel->addWidget(ThePageControl);
    connect(ThePageControl, &QTabWidget::currentChanged, this, [this] { ThePageControlChange(); });

    // ---- Tool bar
    SupplementalButton = nullptr;
    addToolButton("PelloranButton", StarshipSideImage(1, 32),
                  QStringLiteral("Display Pelloran minis|Display the Pelloran faction miniatures"),
                  [this] { OnPelloranClick(); });
    addToolButton("GravundeButton", StarshipSideImage(2, 32),
                  QStringLiteral("Display Gravunde minis|Display the Gravunde faction miniatures"),
                  [this] { OnGravundeClick(); });
    // The button pointer is kept so that FormShow can find the button's action and hide it.
    SupplementalButton = addToolButton("SupplementalButton", MakeSetBadge(QStringLiteral("SUP"), QColor(0x705838), 32),
                                       QStringLiteral("Display Supplemental miniatures|Display the Supplemental miniatures"),
                                       [this] { OnSupplementalClick(); });
    addToolButton("AllFactionsToolButton", MakeSetBadge(QStringLiteral("ALL"), QColor(0x303840), 32),
                  QStringLiteral("Display All Faction minis|Display the miniatures for all factions"),
                  [this] { OnAllFactionsClick(); });
    TheMainToolBar->addSeparator();
    addToolButton("CommandToolButton", MakeToolPicture(ToolPicture::CommandSheet, 32),
                  QStringLiteral("Show Voidclash command sheets|Display the Voidclash command sheets."),
                  [this] { DisplayCommandSheet(); });
    addToolButton("RulesToolButton", MakeToolPicture(ToolPicture::Rules, 32),
                  QStringLiteral("Show Voidclash rules|Display the Voidclash rules."), [this] { DisplayRules(); });
    TheMainToolBar->addSeparator();
    addToolButton("SaveToolButton", MakeToolPicture(ToolPicture::Save, 32),
                  QStringLiteral("Save Voidclash data|Save Voidclash data to a file."),
                  [this] { SaveToFileButtonClick(); });
    TheMainToolBar->addSeparator();
    addToolButton("ExitButton", MakeToolPicture(ToolPicture::Close, 32),
                  QStringLiteral("Close Voidclash box|Close the Voidclash boxs"), [this] { Exit(); });

    // ---- Menus
    QMenu* commands = TheMainMenu->addMenu(QStringLiteral("&Commands"));
    commands->setObjectName(QStringLiteral("CommandsMMItem"));
    addMenuItem(commands, "SaveToFileMMItem", QStringLiteral("Save to File"), [this] { SaveToFileButtonClick(); });
    commands->addSeparator();
    addMenuItem(commands, "ExitMMItem", QStringLiteral("E&xit"), [this] { Exit(); });
    QMenu* factions = TheMainMenu->addMenu(QStringLiteral("&Factions"));
    factions->setObjectName(QStringLiteral("FactionsMMItem"));
    addMenuItem(factions, "AllFactionsMMItem", QStringLiteral("All Factions"), [this] { OnAllFactionsClick(); });
    factions->addSeparator();
    addMenuItem(factions, "PelloranFactionMMItem", QStringLiteral("Pelloran"), [this] { OnPelloranClick(); });
    addMenuItem(factions, "GravundeFactionMMItem", QStringLiteral("Gravunde"), [this] { OnGravundeClick(); });
    QMenu* help = TheMainMenu->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("HelpMMItem"));
    addMenuItem(help, "RulesMMItem", QStringLiteral("Display Rules"), [this] { DisplayRules(); });
    addMenuItem(help, "CommandMMItem", QStringLiteral("Display Command Sheet"), [this] { DisplayCommandSheet(); });

    // ---- The list's pop-up menu; its shortcuts act while the list has the focus.
    TheListViewPopup = new QMenu(TheMainPanel);
    TheListViewPopup->setObjectName(QStringLiteral("TheListViewPopup"));
    AddtoInventoryPMItem = addMenuItem(TheListViewPopup, "AddtoInventoryPMItem", QStringLiteral("Add to Inventory"),
                                       [this] { AddItemToInventory(); }, QKeySequence(QStringLiteral("Ctrl+A")));
    RemovefromInventoryPMItem = addMenuItem(TheListViewPopup, "RemovefromInventoryPMItem",
                                            QStringLiteral("Remove from Inventory"),
                                            [this] { RemoveItemFromInventory(); }, QKeySequence(QStringLiteral("Ctrl+R")));
    TheListViewPopup->addSeparator();
    CompareShipsPMItem = addMenuItem(TheListViewPopup, "CompareShipsPMItem", QStringLiteral("Compare Ships"),
                                     [this] { OnCompareShipsPMItemClick(); }, QKeySequence(QStringLiteral("Ctrl+O")));
    AddPopupKeys(TheListView, Qt::WidgetShortcut, {AddtoInventoryPMItem, RemovefromInventoryPMItem, CompareShipsPMItem},
                 TheListView);
    TheListView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The enabled state of each item is worked out again just before the menu appears at the click
    // position.
    connect(TheListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        InitializeTheListViewPopup();
        TheListViewPopup->popup(TheListView->viewport()->mapToGlobal(pos));
    });
    connect(TheListView, &TListView::FocusedRowChanged, this, &TVoidclashBox::TheListViewChange);
    // The card starts empty until a row gets the focus.
    ClearCard();
}

// The promotions flag is stored before the call to runOnStore, because FormShow reads it.
void TVoidclashBox::Execute(const QString& machineName, CatalogueStore& store, const QRect& ownerBounds,
                            bool excludePromos)
{
    m_ExcludePromos = excludePromos;
    runOnStore(machineName, store, ownerBounds);
}

// Hides the supplemental button when promotions are excluded, then lists the starships of every
// set and faction.
void TVoidclashBox::FormShow()
{
    // A tool bar shows or hides its buttons through their actions.
    for (QAction* a : TheMainToolBar->actions())
        if (TheMainToolBar->widgetForAction(a) == SupplementalButton)
            a->setVisible(!m_ExcludePromos);
    // These are the same masks that the All Factions command passes.
    FillTheListView(-1, -1, -1);
}

// Each of these commands refills the list from the store with fixed masks, so a filter never
// combines with the one before it.
void TVoidclashBox::OnPelloranClick() { FillTheListView(-1, FactionIDBits::Pelloran, -1); }
void TVoidclashBox::OnGravundeClick() { FillTheListView(-1, FactionIDBits::Gravunde, -1); }
void TVoidclashBox::OnAllFactionsClick() { FillTheListView(-1, -1, -1); }
void TVoidclashBox::OnSupplementalClick() { FillTheListView(SupplementalSets, -1, -1); }

// Null when there is no row; otherwise the record pointer that MakeRow stored in the row.
TStarshipData* TVoidclashBox::RowRecord(QTreeWidgetItem* item)
{
    return item ? TListView::RowRecord<TStarshipData>(item) : nullptr;
}

// Does nothing until a store is set. Null records and ships that StarshipMatches rejects are
// skipped. Each row is added together with its faction and set texts, the data for the Faction and
// Set columns that fillList is given.
void TVoidclashBox::FillTheListView(int setMask, int sideMask, int rarityMask)
{
    if (!m_Store)
        return;
    const QList<QIcon>& images = TheListView->SmallImages();
    fillList(Column::Faction, Column::Set, [&](ListFill& fill) {
        for (const auto& owned : m_Store->Starships()) {
            TStarshipData* s = owned.get();
            if (!s || !StarshipMatches(*s, setMask, sideMask, rarityMask))
                continue;
            // There is one text for each column, in Column order. The Have cell shows
            // InventoryCount, which changeOwnedCount and readCountsAgain later rewrite in place.
            const QStringList texts{
                QString::number(s->Number), s->SetDisplay, s->Name, s->Faction,
                QString::number(s->InventoryCount), RarityToText(s->Type), QString::number(s->PlayCost),
                QString::number(s->Class),
            };
            // Pelloran ships get icon 1; any other faction gets icon 2.
            fill.Add(TListView::MakeRow(texts, s, s->FactionID == FactionIDBits::Pelloran ? 1 : 2, &images),
                     s->Faction, s->SetDisplay);
        }
    });
}

// Empties the card but leaves each stat label with its caption; point defense also keeps its "+".
void TVoidclashBox::ClearCard()
{
    TheNameBox->clear();
    TheCostBox->clear();
    TheSetNumberBox->clear();
    TheFactionImage->clear();
    showCardPicture(QPixmap());
    TheClassBox->setText(QStringLiteral("              Class:  "));
    TheHullBox->setText(QStringLiteral("                Hull:  "));
    ThePointDefenseBox->setText(QStringLiteral("Point Defense:  +"));
    TheCommandBox->setText(QStringLiteral("      Command:  "));
    // No ship, no weapons of the last one.
    TheFSText->Clear();
    TheRSText->Clear();
}

// Rows that are not the current item, or that carry no record, leave the card as it was, so the
// card shows only the ship of the current item.
void TVoidclashBox::TheListViewChange(QTreeWidgetItem* item)
{
    TStarshipData* ship = RowRecord(item);
    if (!ship || item != TheListView->currentItem())
        return;
    // StarshipCardParts is filled by position, so this list must follow the order of its members.
    StarshipCardParts card{TheCharacterImage, TheNameBox, TheCostBox, TheSetNumberBox, TheClassBox, TheHullBox,
                           ThePointDefenseBox, TheCommandBox, TheFactionImage, TheStatsShape, ThePageControl,
                           TheFSText, TheRSText};
    FillStarshipCard(card, *ship);
    // The status bar shows the ship's flavour text while the row stays focused.
    TheStatusBar->showMessage(ship->FlavorText);
}

void TVoidclashBox::ThePageControlChange()
{
    // The card shows the focused row's ship; its statistics follow it.
    TStarshipData* ship = RowRecord(TheListView->currentItem());
    if (!ship)
        return;
    StarshipCardParts card{TheCharacterImage, TheNameBox, TheCostBox, TheSetNumberBox, TheClassBox, TheHullBox,
                           ThePointDefenseBox, TheCommandBox, TheFactionImage, TheStatsShape, ThePageControl,
                           TheFSText, TheRSText};
    ShowStarshipSide(card, *ship);
}

// Acts on the selected row that Selected() returns. StoredCountsReady may read every count again
// and refuse this change; the player then makes it again. The record, its Have cell and the
// store's change notice are updated only after WriteInventoryCount succeeds. On failure the
// message names the count as it was before.
void TVoidclashBox::changeOwnedCount(int delta)
{
    QTreeWidgetItem* row = TheListView->Selected();
    TStarshipData* ship = RowRecord(row);
    if (!ship || !m_Store || !StoredCountsReady(this, *m_Store, CountedList::Starships, [this] { readCountsAgain(); }))
        return;
    const int before = ship->InventoryCount;
    const int after = OwnedCountAfter(before, delta);
    if (!WriteInventoryCount(m_MachineName, ship->Set, ship->Number, after)) {
        // The store did not keep it: the ship and its row show what is stored.
        ShowCountNotSaved(this, ship->Name, before);
        return;
    }
    ship->InventoryCount = after;
    row->setText(Column::Have, QString::number(after));
    m_Store->NotifyStarshipChanged(ship);
}

// Reads the starship counts from the store again, then rewrites only the Have cell of each row
// from its record; the rows and their order stay as they were.
void TVoidclashBox::readCountsAgain()
{
    m_Store->RereadCounts(CountedList::Starships);
    for (int i = 0; i < TheListView->RowCount(); ++i)
        if (const TStarshipData* ship = RowRecord(TheListView->Row(i)))
            TheListView->Row(i)->setText(Column::Have, QString::number(ship->InventoryCount));
}

void TVoidclashBox::AddItemToInventory() { changeOwnedCount(1); }
void TVoidclashBox::RemoveItemFromInventory() { changeOwnedCount(-1); }

// All three items start disabled. One selected row with a record enables Add, and Remove too
// unless that ship's count is 0. Exactly two selected rows enable Compare. Any other selection
// leaves all three disabled.
void TVoidclashBox::InitializeTheListViewPopup()
{
    for (QAction* a : {AddtoInventoryPMItem, RemovefromInventoryPMItem, CompareShipsPMItem})
        a->setEnabled(false);
    const int selected = TheListView->SelCount();
    TStarshipData* ship = RowRecord(TheListView->Selected());
    if (selected == 1 && ship) {
        AddtoInventoryPMItem->setEnabled(true);
        RemovefromInventoryPMItem->setEnabled(ship->InventoryCount != 0);
    } else if (selected == 2) {
        CompareShipsPMItem->setEnabled(true);
    }
}

// Compares the row from Selected() with the next selected row after it. The dialog finds both
// ships again by MiniID in the store's list, so two ships that share an identifier both resolve to
// the first of them.
void TVoidclashBox::OnCompareShipsPMItemClick()
{
    QTreeWidgetItem* first = TheListView->Selected();
    QTreeWidgetItem* second = first ? TheListView->NextSelected(first) : nullptr;
    TStarshipData* left = RowRecord(first);
    TStarshipData* right = RowRecord(second);
    if (!left || !right || !m_Store)
        return;
    {
        // The dialog is scoped so that it is destroyed before update() repaints this window.
        TShipCompareBox box(this);
        box.Execute(&m_Store->Starships(), left->MiniID, right->MiniID);
    }
    update();
}

// Each rule window lives on the stack for one modal run and takes its size from this window's
// geometry.
void TVoidclashBox::DisplayRules()
{
    {
        TVoidclashRulesBox box(this);
        box.Execute(geometry());
    }
    update();
}

void TVoidclashBox::DisplayCommandSheet()
{
    {
        TVoidclashCommandBox box(this);
        box.Execute(geometry());
    }
    update();
}

void TVoidclashBox::SaveToFileButtonClick()
{
    update();
    // The save dialog adds a .txt suffix to a name given without one and asks before replacing an
    // existing file.
    const QString path = AskReportFileName(this, QStringLiteral("Astravel® Starship"), QStringLiteral("txt"));
    // An empty path means the player cancelled, and nothing is written.
    if (!path.isEmpty())
        WriteVoidclashReport(path);
}

// Returns false when there is no store. Otherwise SaveReportLines writes the report lines and
// shows its own error box when the write fails.
bool TVoidclashBox::WriteVoidclashReport(const QString& fileName)
{
    if (!m_Store)
        return false;
    return SaveReportLines(this, fileName, VoidclashReportLines(m_Store->Starships()));
}

void TVoidclashBox::Exit() { close(); }

#include "moc_VoidclashBox.cpp"
