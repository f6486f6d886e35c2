/*
 * Implements the base of the list-and-card windows. The constructor builds the menu bar, tool bar,
 * status bar and a splitter holding a TListView on the left and a TMiniatureCard on the right.
 * Derived windows add menu items and buttons through the helpers, fill the list through fillList,
 * and supply FormShow and clearCard. A header click stores the column in m_SortColumn and flips
 * that column's tag, which OnListCompare then reads while the list sorts. runOnStore shows the
 * window modally and ties its life to the CatalogueStore's reload and removal signals.
 */
#include "collection/CollectionListBox.h"

#include "catalogue/CatalogueStore.h"

#include "ui/CardStyle.h"
#include "ui/MiniatureCard.h"
#include "ui/SplashDialog.h"
#include "model/CodeTables.h"
#include "model/Utilities.h"
#include "platform/app/QvApplication.h"
#include "ui/WindowUtilities.h"
#include "platform/widgets/TListView.h"

#include <QApplication>
#include <QShowEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Upper bound in pixels for the list's width. fitListToColumns never exceeds it, and the list's
// hard maximum sits 6 pixels above it.
constexpr int kMaxCollectionListWidth = 850;


} // namespace

const QList<CollectionSetChoice>& CollectionSetChoices()
{
    // A function-local static, built once on the first call. The order of entries is the order of
    // the menu items and tool buttons. Each entry holds the menu item's object name, the caption,
    // the button's object name and the set's bit mask.
    static const QList<CollectionSetChoice> sets{
        {"CalderuneMMItem", "Calderune", "CalderuneButton", SetIDBits::Calderune},
        {"PellaricMMItem", "Pellaric", "PellaricButton", SetIDBits::Pellaric},
        {"TolvaranMMItem", "Tolvaran", "TolvaranButton", SetIDBits::Tolvaran},
        {"MyrkesselMMItem", "Myrkessel", "MyrkesselButton", SetIDBits::Myrkessel},
        {"WistravenMMItem", "Wistraven", "WistravenButton", SetIDBits::Wistraven},
        {"GorvantisMMItem", "Gorvantis", "GorvantisButton", SetIDBits::Gorvantis},
        {"SethmireMMItem", "Sethmire", "SethmireButton", SetIDBits::Sethmire},
        {"IxenvaleMMItem", "Ixenvale", "IxenvaleButton", SetIDBits::Ixenvale},
        {"UrvessinMMItem", "Urvessin", "UrvessinButton", SetIDBits::Urvessin},
        {"DRUMO1MMItem", "Drummoral", "DRUMO1Button", SetIDBits::Drummoral},
        {"NethrisseMMItem", "Nethrisse", "NethrisseButton", SetIDBits::Nethrisse},
        {"ObrastynMMItem", "Obrastyn", "ObrastynButton", SetIDBits::Obrastyn},
        {"LirrenholdMMItem", "Lirrenhold", "LirrenholdButton", SetIDBits::Lirrenhold},
        {"CaltherynMMItem", "Caltheryn", "CaltherynButton", SetIDBits::Caltheryn},
        {"YarlondeMMItem", "Yarlonde", "YarlondeButton", SetIDBits::Yarlonde},
        {"VelkarroMMItem", "Velkarro", "VelkarroButton", SetIDBits::Velkarro},
    };
    return sets;
}

const QList<CollectionFactionChoice>& CollectionFactionChoices()
{
    // Same layout as the sets, plus the faction's image index, which addSetAndFactionChoices
    // passes to FactionImage for the button picture.
    static const QList<CollectionFactionChoice> factions{
        {"OrrinthMMItem", "Orrinth", "OrrinthButton", FactionIndex::Orrinth, FactionIDBits::Orrinth},
        {"VeskaranMMItem", "Veskaran", "VeskaranButton", FactionIndex::Veskaran, FactionIDBits::Veskaran},
        {"KastovelMMItem", "Kastovel", "KastovelButton", FactionIndex::Kastovel, FactionIDBits::Kastovel},
        {"AldrevinMMItem", "Aldrevin", "AldrevinButton", FactionIndex::Aldrevin, FactionIDBits::Aldrevin},
        {"DravikMMItem", "Dravik", "DravikButton", FactionIndex::Dravik, FactionIDBits::Dravik},
        {"MorrakMMItem", "Morrak", "MorrakButton", FactionIndex::Morrak, FactionIDBits::Morrak},
        {"KholvarisMMItem", "Kholvaris", "KholvarisButton", FactionIndex::Kholvaris, FactionIDBits::Kholvaris},
        {"VorkellanMMItem", "Vorkellan", "VorkellanButton", FactionIndex::Vorkellan, FactionIDBits::Vorkellan},
        {"SarnethiMMItem", "Sarnethi", "SarnethiButton", FactionIndex::Sarnethi, FactionIDBits::Sarnethi},
        {"RuskarelMMItem", "Ruskarel", "RuskarelButton", FactionIndex::Ruskarel, FactionIDBits::Ruskarel},
    };
    return factions;
}

TCollectionListBox::TCollectionListBox(QWidget* owner, const QString& objectName,
                                       const QString& caption, const QList<CollectionColumn>& columns,
                                       const QStringList& statLabels, bool abilityText)
    : QDialog(owner), m_columns(columns)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // A top-level window with title, system menu, minimize and close; no maximize hint is among
    // the flags.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(800, 600);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    TheMainMenu = new QMenuBar(this);
    TheMainMenu->setObjectName(QStringLiteral("TheMainMenu"));
    // setMenuBar places the bar at the top of the outer layout rather than as an ordinary item.
    outer->setMenuBar(TheMainMenu);

    TheMainToolBar = new QToolBar(this);
    TheMainToolBar->setObjectName(QStringLiteral("TheMainToolBar"));
    TheMainToolBar->setIconSize(QSize(32, 32));
    TheMainToolBar->setMovable(false);
    outer->addWidget(TheMainToolBar);

    TheMainPanel = new QWidget(this);
    TheMainPanel->setObjectName(QStringLiteral("TheMainPanel"));
    auto* mainLayout = new QHBoxLayout(TheMainPanel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the main panel all the height the tool bar and status bar leave.
    outer->addWidget(TheMainPanel, 1);

    TheStatusBar = new QStatusBar(this);
    TheStatusBar->setObjectName(QStringLiteral("TheStatusBar"));
    TheStatusBar->setSizeGripEnabled(false);
    outer->addWidget(TheStatusBar);

    Splitter1 = new QSplitter(Qt::Horizontal, TheMainPanel);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Neither the list nor the card can be dragged down to zero width.
    Splitter1->setChildrenCollapsible(false);
    mainLayout->addWidget(Splitter1);

    // ---- The list
    TheListView = new TListView(Splitter1);
    TheListView->setObjectName(QStringLiteral("TheListView"));
    QFont listFont = TheListView->font();
    listFont.setPointSize(8);
    TheListView->setFont(listFont);
    TheListView->header()->setFont(listFont);
    // Small row images, so the number column shows its digits beside them.
    TheListView->setIconSize(QSize(12, 12));
    TheListView->SetSmallImages(MakeFactionIcons(16));
    // Columns are added in m_columns order, so list column i is m_columns[i]. OnListCompare relies
    // on this when it picks the sort rule.
    for (const CollectionColumn& c : m_columns)
        TheListView->AddColumn(QString::fromLatin1(c.Caption), c.Width, c.MinWidth, c.MaxWidth);
    SizeNumberColumn(TheListView);
    TheListView->setMaximumWidth(kMaxCollectionListWidth + 6);
    TheListView->setMinimumWidth(200);
    // The comparison captures this; the list passes along the data value given to SortByColumn.
    TheListView->SetCompare([this](QTreeWidgetItem* a, QTreeWidgetItem* b, int data) {
        return OnListCompare(a, b, data);
    });
    connect(TheListView, &TListView::ColumnClick, this, &TCollectionListBox::OnListColumnClick);

    // ---- The card
    MiniatureCardParts parts;
    parts.Credit = QStringLiteral("Pictures are the property of Astravel Games");
    parts.AbilityText = abilityText;
    parts.AbilitiesOval = false;
    parts.StatLabels = statLabels;
    parts.SetNumberWidth = 70;
    parts.FactionImageSize = 32;
    parts.SignedNumber = true;
    parts.EndFillOnBadPicture = false;
    TheDisplayPanel = new TMiniatureCard(Splitter1, parts);
    TheDisplayPanel->setObjectName(QStringLiteral("TheDisplayPanel"));
    TheDisplayPanel->TheCardPanel->setMinimumHeight(260);
    // Only the card pane (index 1) stretches, so when the window grows the extra width goes to the
    // card while the list keeps its width.
    Splitter1->setStretchFactor(1, 1);
    // The card's parts are copied into the base's fields so derived windows can use the design
    // names. The pointers still point into TheDisplayPanel.
    TheCharacterImage = TheDisplayPanel->TheCharacterImage;
    TheCardPanel = TheDisplayPanel->TheCardPanel;
    TheStatsShape = TheDisplayPanel->TheStatsShape;
    TheNameBox = TheDisplayPanel->TheNameBox;
    TheCostBox = TheDisplayPanel->TheCostBox;
    TheSetNumberBox = TheDisplayPanel->TheSetNumberBox;
    TheFactionImage = TheDisplayPanel->TheFactionImage;
    TheAbilitiesPanel = TheDisplayPanel->TheAbilitiesPanel;
    TheAbilityText = TheDisplayPanel->TheAbilityText;

    // Starting sizes only; after each fill with rows, fitListToColumns replaces them.
    Splitter1->setSizes({600, 420});
}

QAction* TCollectionListBox::addMenuItem(QMenu* menu, const char* name, const QString& caption,
                                         std::function<void()> handler, const QKeySequence& shortcut)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    // An empty key sequence leaves the action without a shortcut.
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // With an empty handler nothing is connected, so the action does nothing when triggered.
    if (handler)
        connect(action, &QAction::triggered, this, [handler] { handler(); });
    menu->addAction(action);
    return action;
}

QToolButton* TCollectionListBox::addToolButton(const char* name, const QPixmap& picture,
                                               const QString& hint, std::function<void()> handler)
{
    QToolButton* button = AddToolBarButton(TheMainToolBar, name, picture, hint);
    connect(button, &QToolButton::clicked, this, [handler] { handler(); });
    return button;
}

void TCollectionListBox::addSetAndFactionChoices(QMenu* sets, QMenu* factions,
                                                 const std::function<void(int, int)>& choose)
{
    // "All Sets" and "All Factions" both call choose(-1, -1). Each set choice passes -1 as the
    // faction mask and each faction choice -1 as the set mask; what -1 means is up to choose.
    addMenuItem(sets, "AllSetsMMItem", QStringLiteral("All Sets"), [choose] { choose(-1, -1); });
    sets->addSeparator();
    for (const CollectionSetChoice& s : CollectionSetChoices()) {
        const int mask = s.SetMask;
        const QString caption = QString::fromLatin1(s.Caption);
        // The mask is captured by value, so each item keeps its own mask after the loop moves on.
        addMenuItem(sets, s.MenuItem, caption, [choose, mask] { choose(mask, -1); });
        // Each set gets both a menu item and a tool button calling choose with the same mask. The
        // hint's text after '|' is the long part the status bar shows.
        addToolButton(s.Button, MakeSetIcon(caption, 32),
                      QStringLiteral("Display %1 set|Display the %1 set miniatures").arg(caption),
                      [choose, mask] { choose(mask, -1); });
    }
    addMenuItem(sets, "SupplementalMMItem", QStringLiteral("Supplemental"),
                [choose] { choose(SupplementalSets, -1); });
    addToolButton("SupplementalButton", MakeSetIcon(QStringLiteral("Supplemental"), 32),
                  QStringLiteral("Display Supplemental miniatures|Display the Supplemental miniatures"),
                  [choose] { choose(SupplementalSets, -1); });
    // On the tool bar the sets come first, then Supplemental and All Sets, then a separator before
    // the faction buttons. In the menu, All Sets comes first.
    addToolButton("AllSetsButton", MakeSetIcon(QStringLiteral("All Sets"), 32),
                  QStringLiteral("Display all sets|Display the miniatures from all sets"),
                  [choose] { choose(-1, -1); });
    TheMainToolBar->addSeparator();

    addMenuItem(factions, "AllFactionsMMItem", QStringLiteral("All Factions"), [choose] { choose(-1, -1); });
    factions->addSeparator();
    for (const CollectionFactionChoice& f : CollectionFactionChoices()) {
        const int mask = f.FactionMask;
        const QString caption = QString::fromLatin1(f.Caption);
        addMenuItem(factions, f.MenuItem, caption, [choose, mask] { choose(-1, mask); });
        // Faction buttons use the card's faction picture for that index instead of a drawn set
        // icon.
        addToolButton(f.Button, TheDisplayPanel->FactionImage(f.FactionId),
                      QStringLiteral("Display %1 minis|Display the %1 faction miniatures").arg(caption),
                      [choose, mask] { choose(-1, mask); });
    }
}

void TCollectionListBox::ShowPleaseWait()
{
    // Only one splash box is created; a second call while it is up pushes another wait cursor
    // without another box. Override cursors stack, so each ShowPleaseWait needs its own
    // HidePleaseWait.
    if (!m_Splash) {
        m_Splash = new TSplashDialogBox(this);
        m_Splash->ShowPleaseWait();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TCollectionListBox::HidePleaseWait()
{
    // Pops one wait cursor, then deletes the splash box and clears the pointer so the next
    // ShowPleaseWait makes a new one.
    QApplication::restoreOverrideCursor();
    if (m_Splash) {
        m_Splash->HidePleaseWait();
        delete m_Splash;
        m_Splash = nullptr;
    }
}

// Rows keep the order they were added in. The longest lengths are counted in characters, and
// SetTexts keeps each distinct set once, in first-seen order.
void TCollectionListBox::ListFill::Add(QTreeWidgetItem* row, const QString& faction, const QString& set)
{
    Rows << row;
    LongestFaction = std::max(LongestFaction, int(faction.size()));
    LongestSet = std::max(LongestSet, int(set.size()));
    if (!SetTexts.contains(set))
        SetTexts << set;
}

void TCollectionListBox::fillList(int factionColumn, int setColumn, const std::function<void(ListFill&)>& addRows)
{
    ShowPleaseWait();
    TheListView->BeginUpdate();
    TheListView->ClearRows();
    ListFill fill;
    addRows(fill);
    // The rows built by addRows are added in one batch after it returns.
    TheListView->AddRows(fill.Rows);
    const int rows = TheListView->RowCount();
    if (rows > 0) {
        TheListView->setFocus();
        TheListView->SelectAndFocus(0);
        // The widths come from the longest texts ListFill gathered. fitListToColumns runs
        // afterwards so the list's width includes them.
        TheListView->SetColumnWidth(factionColumn, GetFactionColumnWidth(fill.LongestFaction));
        SizeSetColumn(TheListView, setColumn, fill.SetTexts, fill.LongestSet);
        fitListToColumns();
    } else {
        // Nothing listed: no card, and no word of the last one below.
        clearCard();
        TheStatusBar->clearMessage();
    }
    TheListView->EndUpdate();
    HidePleaseWait();
}

void TCollectionListBox::sortByColumnTag(int column)
{
    // With no rows nothing changes, not even the tags.
    if (TheListView->RowCount() == 0)
        return;
    // The click flips the tag back.
    TheListView->SetColumnTag(column, TheListView->ColumnTag(column) == 0 ? 1 : 0);
    OnListColumnClick(column);
    TheListView->setFocus();
    TheListView->clearSelection();
    TheListView->SelectAndFocus(0);
}

int TCollectionListBox::OnListCompare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int data) const
{
    // A null row, or a sort column outside m_columns, counts as equal.
    if (!item1 || !item2 || m_SortColumn < 0 || m_SortColumn >= m_columns.size())
        return 0;
    // The texts of the sort column are compared under that column's ColumnSort, with the tag
    // passed through as data.
    return CompareListCells(m_columns[m_SortColumn].Sort, item1->text(m_SortColumn),
                            item2->text(m_SortColumn), data);
}

void TCollectionListBox::OnListColumnClick(int column)
{
    m_SortColumn = column;
    // The flip turns 0 into 1 and any other value into 0, so a tag of 2 becomes 0.
    const int flag = TheListView->ColumnTag(column) == 0 ? 1 : 0;
    TheListView->SetColumnTag(column, flag);
    TheListView->SortByColumn(column, flag);
    // The sorted column widens for its arrow: the list follows its columns.
    if (TheListView->RowCount() > 0)
        fitListToColumns();
}

void TCollectionListBox::fitListToColumns()
{
    // Room for the scroll bar from 30 rows on.
    const int width = std::min(kMaxCollectionListWidth,
                               GetVisibleColumnsWidth(TheListView) + (TheListView->RowCount() >= 30 ? 18 : 0));
    // The chosen width is kept on the list as its dynamic property designedWidth.
    TheListView->setProperty("designedWidth", width);
    // Before the splitter has been laid out its width can be 0, so the dialog's width stands in.
    const int total = Splitter1->width() > 0 ? Splitter1->width() : this->width();
    // Worked example: a total of 1000, a list width of 600 and a 5-pixel handle give sizes 604 and
    // 391. The card is never given less than 1.
    Splitter1->setSizes({width + 4, std::max(1, total - width - 4 - Splitter1->handleWidth())});
}

QLabel* TCollectionListBox::statLabel(int index) const
{
    return TheDisplayPanel->StatLabel(index);
}

void TCollectionListBox::showCardPicture(const QPixmap& picture)
{
    TheDisplayPanel->ShowPicture(picture);
}

void TCollectionListBox::fillMiniatureCard(const TMiniatureData& record, const TMiniatureList& list,
                                           const QString& html)
{
    TheDisplayPanel->ShowRecord(record, &list, html);
    // The record's flavour text goes to the status bar as its message.
    TheStatusBar->showMessage(record.FlavorText);
}

void TCollectionListBox::clearMiniatureCard()
{
    TheDisplayPanel->ClearFields();
}

void TCollectionListBox::runOnStore(const QString& machineName, CatalogueStore& store,
                                    const QRect& ownerBounds, Border border)
{
    // The store pointer is held while the window runs; dropRows sets it to null.
    m_MachineName = machineName;
    m_Store = &store;
    // Both a reload and a record's removal run dropRows, which empties the rows and closes the
    // window.
    connect(&store, &CatalogueStore::aboutToReload, this, &TCollectionListBox::dropRows);
    connect(&store, &CatalogueStore::miniatureAboutToBeRemoved, this, &TCollectionListBox::dropRows);
    if (border == Border::Fixed)
        CentreFixedWithOwnerSize(this, ownerBounds);
    else
        CentreWithOwnerSize(this, ownerBounds);
    // exec blocks until the window closes, whether by the player or by dropRows' reject.
    exec();
    // Removes every connection from the store to this window, so later store signals no longer
    // reach it. m_Store itself is not cleared here.
    disconnect(&store, nullptr, this, nullptr);
}

void TCollectionListBox::dropRows()
{
    // The rows and the card are cleared before the store is forgotten and the window closes.
    TheListView->ClearRows();
    clearCard();
    m_Store = nullptr;
    reject();
}

void TCollectionListBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimizing. Only the
    // first non-spontaneous show calls FormShow, and since m_shown is never reset, each window
    // object fills once this way.
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

#include "moc_CollectionListBox.cpp"
