/*
 * Runs the squad builder's editing page as a modal dialog: an available list filtered from the
 * catalogue, the squad's list below it, a card for the focused record, running totals, and the
 * save, rename and description commands. Execute records the store, budget and faction masks and
 * then runs the dialog; the first non-spontaneous show loads the stored squad, fills the available
 * list and applies the stored column choice. Adding and removing move records between the lists,
 * after which UpdateTotals rewrites the cost cells and the total boxes, and later steps read those
 * texts back as the remaining points and the over-limit test. Members of sets that are not loaded
 * stay in m_NotLoadedIds and m_Kept: they are counted but never shown, and every save writes them
 * back. A catalogue reload clears every row and closes the page, and the column choice is written
 * when a page that was shown is destroyed.
 */
#include "squads/builder/SquadBuilderWizard4.h"

#include "catalogue/CatalogueStore.h"
#include "collection/FrequentlyAskedQuestionsBox.h"
#include "collection/GlossaryOfTermsBox.h"
#include "collection/MiniCompareBox.h"
#include "collection/QueryBuilderBox.h"
#include "collection/SelvarCounselingBox.h"
#include "collection/StoredCounts.h"
#include "model/CodeTables.h"
#include "model/LocalizedText.h"
#include "model/MiniatureList.h"
#include "model/ReportWriter.h"
#include "model/Settings.h"
#include "model/Utilities.h"
#include "platform/widgets/Dialogs.h"
#include "platform/store/Registry.h"
#include "platform/files/Resources.h"
#include "platform/widgets/TListView.h"
#include "squads/CommanderRules.h"
#include "squads/CostModifiers.h"
#include "squads/RenameSquadBox.h"
#include "squads/SquadDescriptionBox.h"
#include "model/RegistryFunctions.h"
#include "squads/SquadStorage.h"
#include "squads/builder/SquadBuilderCommands.h"
#include "squads/builder/WizardPicture.h"
#include "ui/CardStyle.h"
#include "ui/MiniatureCard.h"
#include "ui/WindowUtilities.h"

#include <QApplication>
#include <QCursor>
#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace {

// One page column: its caption and the default, minimum and maximum widths in pixels handed to
// AddColumn; when all three are equal the column is fixed.
struct PageColumn {
    const char* Caption;
    int Width;
    int MinWidth;
    int MaxWidth;
};
// The main list's columns without "Base".
const PageColumn kColumns[TSquadBuilderWizard4::ColumnCount] = {
    {"#", 34, 34, 34},     {"Set", 100, 50, 120},  {"Name", 220, 150, 220}, {"Faction", 85, 40, 150},
    {"Have", 38, 38, 38},  {"Type", 36, 36, 36},   {"Cost", 33, 33, 33},    {"Hit Pts", 43, 43, 43},
    {"HP/C", 40, 40, 40},  {"Force", 39, 39, 39},  {"Def", 32, 32, 32},     {"Att", 32, 32, 32},
    {"Dam", 34, 34, 34},
};

// A page column's column in the main list, whose rules give its texts and
// its order.
int mainColumnOf(int column) { return column < MiniatureColumn::Base ? column : column + 1; }
// Reverses mainColumnOf, which skips Base: main columns before Base keep their index, later ones
// move down by one, and Base itself maps to -1 because the page has no such column. If Base were
// 5, page 5 would be main 6 and main 6 would be page 5, while main 5 would give -1.
int pageColumnOf(int mainColumn)
{
    return mainColumn < MiniatureColumn::Base ? mainColumn : (mainColumn == MiniatureColumn::Base ? -1 : mainColumn - 1);
}

// The total boxes are for display only: read-only, outside the tab order and right-aligned. Their
// texts still hold state, because IsOverLimit and FillAvailableList parse TotalPointsBox and
// RemainingPointsBox back into numbers.
QLineEdit* totalBox(QWidget* parent, const char* name, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(width);
    return box;
}

} // namespace

using namespace squadbuilder;

// ============================================================================
// Construction
// ============================================================================

TSquadBuilderWizard4::TSquadBuilderWizard4(QWidget* owner)
    : QDialog(owner)
    , m_CaptionPrefix(QString::fromUtf16(SquadBuilderCaption) + QStringLiteral(" -  "))
{
    setObjectName(QStringLiteral("SquadBuilderWizard4"));
    setWindowTitle(QString::fromUtf16(SquadBuilderCaption));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setMinimumSize(800, 600);
    // buildLists must run first because it creates TheListViewPanel, the lists' parent, which the
    // column layout below fills.
    buildLists();
    buildMenus();
    buildToolBars();

    auto* listColumn = new QVBoxLayout(TheListViewPanel);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(3);
    // A stretch of 3 against the squad list's 2 gives the available list three fifths of the spare
    // height.
    listColumn->addWidget(TheAvailableListView, 3);
    auto* hint = new QLabel(QStringLiteral("Double-click a character to add or remove from the squad"), TheListViewPanel);
    hint->setObjectName(QStringLiteral("TheListHintLabel"));
    hint->setAlignment(Qt::AlignCenter);
    QFont hintFont = hint->font();
    hintFont.setBold(true);
    hint->setFont(hintFont);
    listColumn->addWidget(hint);
    listColumn->addWidget(TheSquadListView, 2);
    HiddenMembersLabel = new QLabel(TheListViewPanel);
    HiddenMembersLabel->setObjectName(QStringLiteral("HiddenMembersLabel"));
    HiddenMembersLabel->setWordWrap(true);
    // The label stays hidden until showNotLoadedMembers gives it text.
    HiddenMembersLabel->hide();
    listColumn->addWidget(HiddenMembersLabel);

    TheDisplayPanel = new TMiniatureCard(this);
    TheDisplayPanel->setObjectName(QStringLiteral("TheDisplayPanel"));
    TheMainPanel = new QSplitter(Qt::Horizontal, this);
    TheMainPanel->setObjectName(QStringLiteral("TheMainPanel"));
    TheMainPanel->addWidget(TheListViewPanel);
    TheMainPanel->addWidget(TheDisplayPanel);
    // The list panel has stretch 0 and the card 1, so when the window grows the card takes the
    // extra width, and FitListPanel alone sets the list panel's width.
    TheMainPanel->setStretchFactor(0, 0);
    TheMainPanel->setStretchFactor(1, 1);
    // Neither pane can collapse to nothing when the splitter handle is dragged.
    TheMainPanel->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 6);
    layout->setSpacing(4);
    // The menu bar is looked up by the object name it was given when the menus were built, and it
    // is placed above the tool bars.
    layout->setMenuBar(findChild<QMenuBar*>(QStringLiteral("TheMainMenu")));
    auto* bars = new QHBoxLayout;
    bars->setSpacing(0);
    bars->addWidget(TheMainToolBar);
    bars->addStretch(1);
    layout->addLayout(bars);
    auto* bars2 = new QHBoxLayout;
    bars2->addWidget(TheSecondaryToolBar);
    bars2->addStretch(1);
    layout->addLayout(bars2);
    layout->addWidget(TheMainPanel, 1);
    layout->addWidget(buildBottom());
    resize(1020, 630);
    // The card starts empty until a row is focused.
    ClearCard();
    // Forces both lists to paint at once and then waits 5 milliseconds, so each change made
    // between calls is drawn before the next one.
    m_Pause = [this] {
        TheAvailableListView->repaint();
        TheSquadListView->repaint();
        QThread::msleep(5);
    };
}

TSquadBuilderWizard4::~TSquadBuilderWizard4()
{
    // clearRows blocks each list's signals while it empties the list, so no focus-change handler
    // runs against rows that are being destroyed.
    clearRows(TheAvailableListView);
    clearRows(TheSquadListView);
    // A page never shown holds only the default ticks: writing them would
    // overwrite the player's stored choice. So does one that could not read
    // the stored ones, of which only the columns the player ticked or
    // unticked are written.
    if (m_Shown)
        SaveColumnSettings();
}

// Builds one of the two identical lists with every page column and the faction icons; its handlers
// capture the list, so the shared slots know which list fired.
TListView* TSquadBuilderWizard4::makeList(const char* name)
{
    auto* list = new TListView(TheListViewPanel);
    list->setObjectName(QString::fromLatin1(name));
    for (const PageColumn& c : kColumns)
        list->AddColumn(QString::fromLatin1(c.Caption), c.Width, c.MinWidth, c.MaxWidth);
    list->SetSmallImages(MakeFactionIcons(16));
    list->setIconSize(QSize(14, 14));
    SizeNumberColumn(list);
    // Both lists sort through OnListCompare, which reads the shared m_SortColumn, so every sort
    // must set that column first, as OnListColumnClick does.
    list->SetCompare([this](QTreeWidgetItem* a, QTreeWidgetItem* b, int data) { return OnListCompare(a, b, data); });
    connect(list, &TListView::ColumnClick, this, [this, list](int column) { OnListColumnClick(list, column); });
    connect(list, &TListView::FocusedRowChanged, this,
            [this, list](QTreeWidgetItem* item) { TheListViewChange(list, item); });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& pos) {
        // Focus moves to the clicked list first, because InitializeTheListViewPopup enables items
        // according to whichever list has focus.
        list->setFocus();
        InitializeTheListViewPopup();
        TheListViewPopup->popup(list->viewport()->mapToGlobal(pos));
    });
    // The event filter lets eventFilter keep Ctrl+A away from the list and show the card when the
    // list gains focus.
    list->installEventFilter(this);
    return list;
}

void TSquadBuilderWizard4::buildLists()
{
    TheListViewPanel = new QWidget(this);
    TheListViewPanel->setObjectName(QStringLiteral("TheListViewPanel"));
    TheAvailableListView = makeList("TheAvailableListView");
    // Several available rows can be selected at once, which the compare command needs (it takes
    // exactly two); the squad list allows only one.
    TheAvailableListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TheSquadListView = makeList("TheSquadListView");
    TheSquadListView->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(TheAvailableListView, &QTreeWidget::itemDoubleClicked, this, [this] { AddToSquadClick(); });
    connect(TheSquadListView, &QTreeWidget::itemDoubleClicked, this, [this] { RemoveFromSquadClick(); });
}

// Finds an action by its object name, or returns null if no child has that name; callers use the
// result directly, so every name they pass must belong to an action built for this page.
QAction* TSquadBuilderWizard4::action(const char* name) const
{
    return findChild<QAction*>(QString::fromLatin1(name));
}

QWidget* TSquadBuilderWizard4::buildBottom()
{
    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("TheBottomPanel"));
    auto button = [bottom](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, bottom);
        b->setObjectName(QString::fromLatin1(name));
        // With auto-default off, pressing Enter in a list does not press a button.
        b->setAutoDefault(false);
        b->setMinimumWidth(72);
        return b;
    };
    SaveButton = button("SaveButton", QStringLiteral("Save"));
    SaveAsButton = button("SaveAsButton", QStringLiteral("Save As"));
    DescriptionButton = button("DescriptionButton", QStringLiteral("Description"));
    HelpButton = button("HelpButton", QStringLiteral("Help"));
    BackButton = button("BackButton", QStringLiteral("Back"));
    NextButton = button("NextButton", QStringLiteral("Next"));
    CloseButton = button("CloseButton", QStringLiteral("Close"));
    // Save starts disabled; FormShow and enableSaving turn it on once the squad may be written.
    SaveButton->setEnabled(false);
    NextButton->setEnabled(false);
    connect(SaveButton, &QPushButton::clicked, this, &TSquadBuilderWizard4::SaveButtonClick);
    connect(SaveAsButton, &QPushButton::clicked, this, &TSquadBuilderWizard4::SaveAsButtonClick);
    connect(DescriptionButton, &QPushButton::clicked, this, &TSquadBuilderWizard4::DescriptionButtonClick);
    connect(HelpButton, &QPushButton::clicked, this, &TSquadBuilderWizard4::LaunchHelp);
    connect(BackButton, &QPushButton::clicked, this, &TSquadBuilderWizard4::BackButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &TSquadBuilderWizard4::CloseButtonClick);

    TotalPointsBox = totalBox(bottom, "TotalPointsBox", 52);
    RemainingPointsBox = totalBox(bottom, "RemainingPointsBox", 52);
    HPPCBox = totalBox(bottom, "HPPCBox", 52);
    ActivationsBox = totalBox(bottom, "ActivationsBox", 52);
    ForcePointsBox = totalBox(bottom, "ForcePointsBox", 44);
    HitPointsBox = totalBox(bottom, "HitPointsBox", 52);
    ForcePointsBox->setToolTip(QStringLiteral("Force points of the squad"));
    HitPointsBox->setToolTip(QStringLiteral("Hit points of the squad"));

    auto* totals = new QGridLayout;
    totals->setHorizontalSpacing(6);
    totals->setVerticalSpacing(3);
    auto label = [bottom](const QString& text) {
        auto* l = new QLabel(text, bottom);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    totals->addWidget(label(QStringLiteral("Used")), 0, 0);
    totals->addWidget(TotalPointsBox, 0, 1);
    totals->addWidget(label(QStringLiteral("Remaining")), 1, 0);
    totals->addWidget(RemainingPointsBox, 1, 1);
    totals->addWidget(label(QStringLiteral("HP/Cost")), 0, 2);
    totals->addWidget(HPPCBox, 0, 3);
    totals->addWidget(label(QStringLiteral("Activations")), 1, 2);
    totals->addWidget(ActivationsBox, 1, 3);
    totals->addWidget(HitPointsBox, 0, 4);
    totals->addWidget(ForcePointsBox, 1, 4);

    // The totals above the buttons, so the page keeps both readable down to
    // its smallest width.
    auto* totalsRow = new QHBoxLayout;
    totalsRow->addLayout(totals);
    totalsRow->addStretch(1);
    auto* buttonsRow = new QHBoxLayout;
    for (QPushButton* b : {SaveButton, SaveAsButton, DescriptionButton})
        buttonsRow->addWidget(b);
    buttonsRow->addStretch(1);
    for (QPushButton* b : {HelpButton, BackButton, NextButton, CloseButton})
        buttonsRow->addWidget(b);
    // A QBoxLayout whose direction fitBottom can switch between stacked and side by side; the
    // three layouts are kept in members so fitBottom can measure them.
    auto* column = new QBoxLayout(QBoxLayout::TopToBottom, bottom);
    column->setContentsMargins(0, 2, 0, 0);
    column->setSpacing(6);
    column->addLayout(totalsRow);
    column->addLayout(buttonsRow);
    m_BottomColumn = column;
    m_TotalsRow = totalsRow;
    m_ButtonsRow = buttonsRow;
    return bottom;
}

void TSquadBuilderWizard4::fitBottom()
{
    // Resize events can arrive before buildBottom has stored its layouts.
    if (!m_BottomColumn)
        return;
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    const int oneRow = m_TotalsRow->sizeHint().width() + m_BottomColumn->spacing() + m_ButtonsRow->sizeHint().width()
                       + margins.left() + margins.right();
    // The rows sit side by side only when the window holds both of them plus the spacing and outer
    // margins. With rows of 400 and 560, spacing of 6 and margins of 6 on each side, that needs
    // 978 pixels, so a width of 1020 gives one row and 900 stacks them.
    const auto direction = width() >= oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_BottomColumn->direction() != direction)
        m_BottomColumn->setDirection(direction);
}

void TSquadBuilderWizard4::resizeEvent(QResizeEvent* event)
{
    fitBottom();
    QDialog::resizeEvent(event);
}

// ============================================================================
// Running the page
// ============================================================================

int TSquadBuilderWizard4::Execute(CatalogueStore& store, const QString& name, const QString& faction, int value,
                                  bool allMiniatures, bool existingSquad, bool excludeRuskarel,
                                  bool excludeTavrelline, const QRect& mainBounds)
{
    // The rows and the card point into the store's records, so the page holds the store and its
    // miniature list for its whole run.
    m_Store = &store;
    m_DataList = &store.Miniatures();
    m_Kept = {};
    // Anything an earlier run kept for another squad is dropped before this squad is read.
    m_LeftOut.Forget();
    m_Faction = faction;
    // m_Budget starts at the squad's value and moves as reinforcements join or leave; m_SquadValue
    // keeps the original value so ClearSquad can restore it.
    m_Budget = value;
    m_SquadValue = value;
    m_AllMinis = allMiniatures;
    m_ExcludeTavrelline = excludeTavrelline;
    m_SquadName = name;
    m_ExcludeRuskarel = excludeRuskarel;
    m_ExistingSquad = existingSquad;
    setWindowTitle(m_CaptionPrefix + m_SquadName);
    m_Modified = false;
    // The faction masks decide which factions the squad may draw from, and so which menu items,
    // buttons and records the page offers.
    m_Masks = ComputeFactionMasks(m_Faction, m_ExcludeRuskarel);
    // Any way of closing the page that sets no other result reports cancel.
    m_Result = PageCancel;

    // The main window's size, a little smaller, centred on the desktop, as
    // the other windows that follow the main window.
    CentreWithOwnerSize(this, mainBounds);

    // The rows point at catalogue records: a reload ends the page.
    connect(&store, &CatalogueStore::aboutToReload, this, [this] {
        clearRows(TheAvailableListView);
        clearRows(TheSquadListView);
        ClearCard();
        // With m_DataList null, FindByIdentifier, IsInventoryEmpty, LoadSquad and
        // FillAvailableList stop at their checks instead of reaching the old records.
        m_DataList = nullptr;
        m_Kept = {};
        m_LeftOut.Forget();
        m_Result = PageCancel;
        reject();
    });
    exec();
    // Once exec returns, every connection from the store to this page is dropped, so a reload
    // after the page has closed does not reach it.
    disconnect(&store, nullptr, this, nullptr);
    return m_Result;
}

void TSquadBuilderWizard4::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the show that exec starts loads the squad. A spontaneous show, such as restoring the
    // window from minimized, would otherwise reload the squad and throw away the player's changes.
    if (!event->spontaneous())
        FormShow();
}

void TSquadBuilderWizard4::resetTotals()
{
    TotalPointsBox->setText(QStringLiteral("0"));
    ForcePointsBox->setText(QStringLiteral("0"));
    HitPointsBox->setText(QStringLiteral("0"));
    // Remaining shows the whole budget until UpdateTotals computes it.
    RemainingPointsBox->setText(QString::number(m_Budget));
    HPPCBox->setText(QStringLiteral("0.0"));
    ActivationsBox->setText(QStringLiteral("0"));
}

void TSquadBuilderWizard4::FormShow()
{
    // Marks the page as shown, which lets the destructor write the column choice.
    m_Shown = true;
    clearRows(TheSquadListView);
    // What an earlier showing kept belongs to its squad, not to this one.
    m_NotLoadedIds.clear();
    m_Kept = {};
    resetTotals();
    // A new squad counts as read. For an existing squad, LoadSquad sets this flag from the store's
    // answer, and squadReady reads the squad again while the flag is false.
    m_SquadRead = true;
    if (m_ExistingSquad)
        LoadSquad();
    else
        m_Description.clear();
    showNotLoadedMembers();
    // A squad stored over its value (its kept members counted) is not saved
    // as it stands.
    SaveButton->setEnabled(m_ExistingSquad && !IsOverLimit());
    SaveAsButton->setEnabled(m_ExistingSquad && !IsOverLimit());

    const int allowed = m_Masks.AllowedFactions;
    for (const FactionCommand& f : FactionCommands()) {
        // Each faction command is enabled when its bit is in the allowed mask; a mask of 0
        // disables every command and the all-factions item as well.
        const bool on = (allowed & f.Bit) != 0;
        action(f.MenuItem)->setEnabled(on);
        QWidget* b = findChild<QToolButton*>(QString::fromLatin1(f.Button));
        b->setEnabled(on);
        // A button in a tool bar shows and hides through its action there.
        auto* bar = f.Bit == FactionIDBits::Ruskarel ? qobject_cast<QToolBar*>(b->parentWidget()) : nullptr;
        for (QAction* a : bar ? bar->actions() : QList<QAction*>())
            if (bar->widgetForAction(a) == b)
                a->setVisible(on);
    }
    action("AllFactionsMMItem")->setEnabled(allowed != 0);

    // Fills the list with no set, rarity, base or ability limit, across every allowed faction and
    // with no search phrase.
    FillAvailableList(-1, allowed, AllAbilities, AllAbilities, AllAbilities, -1, -1, false, QString());
    // Both lists are put in cost order, and then focus goes to the squad's first member if there
    // is one, otherwise to the first available row.
    SortByCost(TheAvailableListView);
    SortByCost(TheSquadListView);
    if (TheSquadListView->RowCount() > 0)
        focusFirstRow(TheSquadListView);
    else if (TheAvailableListView->RowCount() > 0)
        focusFirstRow(TheAvailableListView);
    else
        ClearCard();
    // The stored column choice is applied last, after the rows exist, so the faction column can be
    // sized to the text now in the rows and the panel fitted to the columns that end up shown.
    LoadColumnSettings();
}

void TSquadBuilderWizard4::focusFirstRow(TListView* list)
{
    list->setFocus();
    list->clearSelection();
    // TheListViewChange is called directly so the card shows row 0 even when selecting that row
    // raises no focus-change signal.
    list->SelectAndFocus(0);
    TheListViewChange(list, list->Row(0));
}

bool TSquadBuilderWizard4::LoadSquad()
{
    TheSquadListView->BeginUpdate();
    clearRows(TheSquadListView);
    SavedSquad squad;
    // The store's answer goes into m_SquadRead, which is also this method's result.
    ReadSavedSquad(m_SquadName, &squad, &m_SquadRead);
    m_Description = squad.Description;
    m_NotLoadedIds.clear();
    m_Kept = {};
    if (m_DataList) {
        // Members of sets that are not loaded cannot be shown, but they are
        // the player's all the same: every save keeps them, and those whose
        // records the program can read count against the squad's value.
        const std::vector<TMiniatureData*> shown = ResolveSquadMembers(squad.MemberIds, *m_DataList, &m_NotLoadedIds);
        // The not-loaded ids are split into Known, whose records can be read and are costed, and
        // Unknown, which the label reports; when there is no store, no catalogue options are
        // passed.
        m_Kept = m_LeftOut.Resolve(m_Store ? &m_Store->Options() : nullptr, m_NotLoadedIds);
        // Totals are recomputed after each row goes in, so the cost cells carry the modified costs
        // of the squad so far; when the squad has only kept members the loop adds nothing, and the
        // check after it is what counts their costs.
        for (TMiniatureData* record : shown) {
            TheSquadListView->AddRows({makeRow(*record, TheSquadListView)});
            UpdateTotals();
        }
        if (!m_Kept.Known.empty())
            UpdateTotals();
    }
    TheSquadListView->EndUpdate();
    showNotLoadedMembers();
    return m_SquadRead;
}

void TSquadBuilderWizard4::showNotLoadedMembers()
{
    // The label text is empty when nothing is kept, and an empty text hides the label.
    const QString text = KeptMembersText(int(m_NotLoadedIds.size()), m_Kept.Unknown);
    HiddenMembersLabel->setText(text);
    HiddenMembersLabel->setVisible(!text.isEmpty());
}

bool TSquadBuilderWizard4::squadReady()
{
    // An existing squad whose members or description the store did not give
    // would be saved as none: read it again, and let the player look.
    return StoredValuesReady(this, !m_SquadRead,
                             QStringLiteral("the page now shows the squad's stored members and description"), [this] {
                                 // The player's rows stay while the store stays unreadable.
                                 SavedSquad probe;
                                 // The store is probed first: if it still cannot be read,
                                 // returning false leaves the player's rows and totals as they
                                 // are.
                                 bool read = false;
                                 ReadSavedSquad(m_SquadName, &probe, &read);
                                 if (!read)
                                     return false;
                                 // A readable store replaces the rows with the stored members, so
                                 // the totals start again from zero and the page counts as
                                 // unmodified.
                                 resetTotals();
                                 const bool again = LoadSquad();
                                 SortByCost(TheSquadListView);
                                 m_Modified = false;
                                 return again;
                             });
}

QTreeWidgetItem* TSquadBuilderWizard4::makeRow(const TMiniatureData& record, TListView* list) const
{
    QStringList texts = MiniatureRowTexts(record);
    // Removing Base lines the texts up with this page's columns; pageColumnOf and mainColumnOf map
    // between the two column sets.
    texts.removeAt(MiniatureColumn::Base);
    // The row carries a pointer to the catalogue record and the faction's icon; the record is not
    // changed through that pointer here.
    return TListView::MakeRow(texts, const_cast<TMiniatureData*>(&record), FactionToId(record.Faction),
                              &list->SmallImages());
}

// The records of a list's rows, in row order (null for a row without one).
static SquadMemberList recordsOf(const TListView* list)
{
    // UpdateTotals pairs row i with cost i, and RemoveMiniature treats indices below the row count
    // as shown rows, so this row order is the order those indices follow.
    SquadMemberList out;
    out.reserve(size_t(list->RowCount()));
    for (int i = 0; i < list->RowCount(); ++i)
        out.push_back(TListView::RowRecord<TMiniatureData>(list->Row(i)));
    return out;
}

SquadMemberList TSquadBuilderWizard4::AvailableRecords() const { return recordsOf(TheAvailableListView); }
SquadMemberList TSquadBuilderWizard4::MemberRecords() const { return recordsOf(TheSquadListView); }
SquadMemberList TSquadBuilderWizard4::wholeSquad() const { return WholeSquad(MemberRecords(), m_Kept.Known); }

void TSquadBuilderWizard4::clearRows(TListView* list)
{
    // The card forgets its remembered row before that row's list empties, so setViewMode never
    // redraws a deleted row.
    if (m_CardList == list)
        m_CardItem = nullptr;
    // Signals are blocked so that clearing the list raises no focus change.
    const QSignalBlocker quiet(list);
    list->ClearRows();
}

// Deletes the rows of these indices (ascending); the card forgets a row
// that goes.
void TSquadBuilderWizard4::deleteRows(TListView* list, const std::vector<int>& rows)
{
    // Rows are deleted from the last index down, so each deletion leaves the lower indices
    // pointing at their rows. For rows 1 and 4, row 4 goes first; deleting row 1 first would shift
    // the old row 5 into index 4.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        QTreeWidgetItem* row = list->Row(*it);
        // An index with no row is skipped.
        if (!row)
            continue;
        if (row == m_CardItem)
            m_CardItem = nullptr;
        list->DeleteRow(row);
    }
}

void TSquadBuilderWizard4::FillAvailableList(int setMask, int factionMask, uint64_t abilities1,
                                             uint64_t abilities2, uint64_t abilities3, int rarityMask,
                                             int baseMask, bool matchAll, const QString& phrase)
{
    MiniatureQuery q;
    q.SetMask = setMask;
    q.FactionMask = factionMask;
    q.AbilityFilter1 = abilities1;
    q.AbilityFilter2 = abilities2;
    q.AbilityFilter3 = abilities3;
    q.RarityMask = rarityMask;
    q.BaseMask = baseMask;
    q.MatchAll = matchAll;
    q.Phrase = phrase;
    FillAvailableList(q);
}

void TSquadBuilderWizard4::FillAvailableList(const MiniatureQuery& filter)
{
    // The remaining points are read back from the box, or taken as 100 if its text is not a
    // number.
    const int remaining = numberOf(RemainingPointsBox->text(), 100);
    if (!m_DataList)
        return;
    WaitCursor wait;
    TheAvailableListView->BeginUpdate();
    clearRows(TheAvailableListView);
    // The filter is kept without its phrase, so RemoveFromSquadClick repeats the last narrowing
    // without the text search.
    m_Filter = filter;
    m_Filter.Phrase.clear();
    const SquadMemberList records =
        ::AvailableRecords(*m_DataList, filter, m_AllMinis, m_Masks, wholeSquad(), remaining);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(qsizetype(records.size()));
    for (const TMiniatureData* r : records)
        rows.append(makeRow(*r, TheAvailableListView));
    {
        // Rows go in with signals blocked; focusFirstRow then shows the card once, for the first
        // row.
        const QSignalBlocker quiet(TheAvailableListView);
        TheAvailableListView->AddRows(rows);
    }
    if (TheAvailableListView->RowCount() > 0)
        focusFirstRow(TheAvailableListView);
    FitListPanel();
    TheAvailableListView->EndUpdate();
}

void TSquadBuilderWizard4::enableSaving()
{
    // Saving needs at least one shown member and a total within the budget.
    const bool on = !IsOverLimit() && TheSquadListView->RowCount() > 0;
    SaveButton->setEnabled(on);
    SaveAsButton->setEnabled(on);
}

void TSquadBuilderWizard4::AddToSquadClick()
{
    // A row without a record, or one the squad may not take, changes nothing and shows no message.
    if (!AddMiniature(TheAvailableListView->Selected()))
        return;
    enableSaving();
    // The member stays in the squad even when it goes over the limit; only saving is blocked, and
    // the player is told.
    if (IsOverLimit())
        DisplayErrorMessage(MessageId::SquadPointsExceeded, this);

    SquadMemberList available = AvailableRecords();
    std::vector<int> removed;
    // Records that no longer fit beside the whole squad and the remaining points, within
    // m_Tolerance, are removed, and their indices come back in removed.
    const bool pruned = PruneAvailableList(available, wholeSquad(), numberOf(RemainingPointsBox->text(), 100),
                                           m_Tolerance, &removed);
    deleteRows(TheAvailableListView, removed);

    TListView* avail = TheAvailableListView;
    // Focus moves to the first available row only when rows were pruned, some remain, and that
    // list has neither focus nor a selection. Otherwise focus stays where it is, except that an
    // emptied available list hands focus to the squad's first row if the squad has one.
    if (!pruned || avail->RowCount() == 0 || avail->hasFocus() || avail->Selected()) {
        if (avail->RowCount() == 0 && TheSquadListView->RowCount() > 0)
            focusFirstRow(TheSquadListView);
    } else {
        focusFirstRow(avail);
    }
}

bool TSquadBuilderWizard4::AddMiniature(QTreeWidgetItem* row)
{
    // CanJoinSquad judges the record against the whole squad, kept members included.
    const TMiniatureData* record = TListView::RowRecord<TMiniatureData>(row);
    if (!record || !CanJoinSquad(m_Masks, wholeSquad(), *record))
        return false;
    QTreeWidgetItem* member = makeRow(*record, TheSquadListView);
    // The new member keeps the number cell of the row it came from.
    member->setText(NumberColumn, row->text(NumberColumn));
    TheSquadListView->AddRows({member});
    // The budget moves by the member's ReinforcementsAvailable before the totals are computed
    // against it.
    m_Budget = AddToBudget(m_Budget, record->ReinforcementsAvailable);
    UpdateTotals();
    m_Modified = true;
    return true;
}

void TSquadBuilderWizard4::RemoveFromSquadClick()
{
    RemoveMiniature(TheSquadListView->Selected());
    enableSaving();
    // Removing a member frees points, so the available list is rebuilt with the last filter, minus
    // its phrase, to offer what now fits.
    MiniatureQuery last = m_Filter;
    last.Phrase.clear();
    FillAvailableList(last);
    SortByCost(TheAvailableListView);
    SortByCost(TheSquadListView);
    if (TheSquadListView->RowCount() > 0)
        focusFirstRow(TheSquadListView);
    else if (TheAvailableListView->RowCount() > 0)
        focusFirstRow(TheAvailableListView);
}

void TSquadBuilderWizard4::RemoveMiniature(QTreeWidgetItem* row)
{
    const TMiniatureData* record = TListView::RowRecord<TMiniatureData>(row);
    if (!record)
        return;
    deleteRows(TheSquadListView, {TheSquadListView->IndexOf(row)});
    // The member's reinforcements leave the budget with it.
    m_Budget = AddToBudget(m_Budget, -record->ReinforcementsAvailable);
    // The kept members are judged last, and only the shown ones can go.
    const int shown = TheSquadListView->RowCount();
    SquadMemberList members = wholeSquad();
    std::vector<int> dropped;
    RevalidateSquad(m_Masks, members, &dropped);
    // RevalidateSquad's indices run over the whole squad, with shown rows first. With 3 rows and 2
    // kept members, dropped indices 1 and 4 delete row 1 only, because index 4 is a kept member.
    dropped.erase(std::remove_if(dropped.begin(), dropped.end(), [shown](int row) { return row >= shown; }),
                  dropped.end());
    deleteRows(TheSquadListView, dropped);
    UpdateTotals();
    m_Modified = true;
}

void TSquadBuilderWizard4::UpdateTotals()
{
    const SquadMemberList members = wholeSquad();
    // Modifiers are applied across the whole squad, with each cost rounded up; a member for which
    // no cost comes back keeps the text already in its cell.
    const std::vector<std::optional<int>> costs = ApplyCostModifiers(members, CostRounding::Up);
    // The kept members first: what they cost, the shown rows add to.
    const KeptTotals kept = KeptMembersTotals(m_Kept.Known, costs);
    // For example, kept members costing 12 and rows showing 20 and 15 give a total of 47.
    int cost = kept.Cost, hitPoints = kept.HitPoints, force = kept.ForcePoints;
    for (int i = 0; i < TheSquadListView->RowCount(); ++i) {
        QTreeWidgetItem* row = TheSquadListView->Row(i);
        if (size_t(i) < costs.size() && costs[size_t(i)])
            row->setText(CostColumn, QString::number(*costs[size_t(i)]));
        // Cells that are not numbers count as 0.
        cost += numberOf(row->text(CostColumn), 0);
        hitPoints += numberOf(row->text(HitPointsColumn), 0);
        force += numberOf(row->text(ForceColumn), 0);
    }
    ForcePointsBox->setText(QString::number(force));
    HitPointsBox->setText(QString::number(hitPoints));
    TotalPointsBox->setText(QString::number(cost));
    // Remaining follows from the budget, which reinforcements may have moved, and the new total.
    RemainingPointsBox->setText(QString::number(RemainingPoints(m_Budget, cost)));
    HPPCBox->setText(HitPointsPerCostText(hitPoints, cost));
    ActivationsBox->setText(QString::number(CountActivations()));
}

int TSquadBuilderWizard4::CountActivations() const
{
    return ::CountActivations(wholeSquad());
}

bool TSquadBuilderWizard4::IsOverLimit() const
{
    // Reads the total box rather than summing again, so the result is current only after
    // UpdateTotals or resetTotals: a total of 105 against a budget of 100 is over, and a total of
    // 100 is not.
    return numberOf(TotalPointsBox->text(), 0) > m_Budget;
}

int TSquadBuilderWizard4::FindByIdentifier(int identifier) const
{
    if (!m_DataList)
        return -1;
    // A linear scan: when identifiers repeat the first match wins, and after a reload has cleared
    // the list the result is -1.
    for (int i = 0; i < m_DataList->Count(); ++i)
        if (m_DataList->Items(i)->MiniID == identifier)
            return i;
    return -1;
}

bool TSquadBuilderWizard4::IsInventoryEmpty() const
{
    // With no list, the inventory counts as empty.
    if (!m_DataList)
        return true;
    for (int i = 0; i < m_DataList->Count(); ++i)
        if (m_DataList->Items(i)->InventoryCount != 0)
            return false;
    return true;
}

// ============================================================================
// Sorting and the list panel
// ============================================================================

void TSquadBuilderWizard4::OnListColumnClick(TListView* list, int column)
{
    // The column is stored before sorting because OnListCompare reads it for every pair. The tag
    // read here is the direction used and its opposite is stored, so the next click on the same
    // column reverses the order: tag 0 sorts with 0 and stores 1.
    m_SortColumn = column;
    const int tag = list->ColumnTag(column);
    list->SetColumnTag(column, tag == 0 ? 1 : 0);
    list->SortByColumn(column, tag);
    // The sorted column widens for its arrow: the lists follow their columns.
    FitListPanel();
}

int TSquadBuilderWizard4::OnListCompare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int data) const
{
    const TMiniatureData* r1 = TListView::RowRecord<TMiniatureData>(item1);
    const TMiniatureData* r2 = TListView::RowRecord<TMiniatureData>(item2);
    // Rows without records, and columns out of range, compare as equal.
    if (!r1 || !r2 || m_SortColumn < 0 || m_SortColumn >= ColumnCount)
        return 0;
    const int result = CompareMiniatureCells(*r1, item1->text(m_SortColumn), *r2, item2->text(m_SortColumn),
                                             mainColumnOf(m_SortColumn));
    // A nonzero tag reverses the comparison.
    return data != 0 ? -result : result;
}

void TSquadBuilderWizard4::SortByCost(TListView* list)
{
    if (list->RowCount() == 0)
        return;
    // Flips the stored tag before OnListColumnClick flips it back, so the list sorts with the
    // opposite of the stored tag and the stored tag ends unchanged: with tag 0 the sort uses 1 and
    // the tag stays 0. Every call therefore gives the same order, and a later header click still
    // finds the tag the player left.
    list->SetColumnTag(CostColumn, list->ColumnTag(CostColumn) == 0 ? 1 : 0);
    OnListColumnClick(list, CostColumn);
}

void TSquadBuilderWizard4::FitListPanel()
{
    // Both lists show every column whole, a sorted column's arrow included:
    // beside the wider of them, room for a list's frame and, once a list
    // scrolls, for the vertical scroll bar as the style draws it (never less
    // than the design's 6 and 23 pixels).
    const bool scrolled = TheAvailableListView->RowCount() >= 20 || TheSquadListView->RowCount() > 5;
    // A list counts as scrolling from 20 available rows or 6 squad rows.
    const int frame = 2 * TheAvailableListView->frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, TheAvailableListView)
                    + style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, TheAvailableListView);
    const int columns = std::max(GetVisibleColumnsWidth(TheAvailableListView), GetVisibleColumnsWidth(TheSquadListView));
    // For example, with columns of 700, a frame of 1 on each side and a 16-pixel bar, a scrolling
    // list gives 700 plus the larger of 23 and 18, which is 723; otherwise 700 plus the larger of
    // 6 and 2, which is 706.
    const int width = columns + (scrolled ? std::max(23, frame + bar) : std::max(6, frame));
    const QList<int> sizes = TheMainPanel->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // When the splitter has room, the list pane gets exactly that width and the card the rest;
    // otherwise the panel itself is widened.
    if (total > width)
        TheMainPanel->setSizes({width, total - width});
    else
        TheListViewPanel->resize(width, TheListViewPanel->height());
}

// ============================================================================
// The card
// ============================================================================

void TSquadBuilderWizard4::TheListViewChange(TListView* list, QTreeWidgetItem* item)
{
    // A random squad moves the focus at every pick; the card shows where
    // it ends.
    if (m_Generating)
        return;
    // The card follows only a row that has a record and is the focused row of its list.
    if (item && TListView::RowRecord<TMiniatureData>(item) && list->ItemFocused() == item)
        showCard(list, item);
}

void TSquadBuilderWizard4::TheListViewEnter(TListView* list)
{
    // When focus enters a list, the card shows its selected row if that row is also the focused
    // one.
    QTreeWidgetItem* selected = list->Selected();
    if (selected && TListView::RowRecord<TMiniatureData>(selected) && list->ItemFocused() == selected)
        showCard(list, selected);
}

void TSquadBuilderWizard4::showCard(TListView* list, QTreeWidgetItem* item)
{
    const TMiniatureData* record = TListView::RowRecord<TMiniatureData>(item);
    if (!record)
        return;
    // The row and its list are remembered so setViewMode can redraw the card in the new mode.
    m_CardItem = item;
    m_CardList = list;
    QString html;
    switch (m_ViewMode) {
    case ViewMode::Suggestion: html = record->SquadSuggestions; break;
    case ViewMode::Description: html = record->Description; break;
    // The commander view is built from the available rows' records as they stand now.
    case ViewMode::Commander: html = BuildCommanderView(*record, AvailableRecords()); break;
    default: html = record->SpecialAbilities; break;
    }
    TheDisplayPanel->ShowRecord(*record, m_DataList, html);
}

void TSquadBuilderWizard4::ClearCard()
{
    TheDisplayPanel->Clear();
}

void TSquadBuilderWizard4::setViewMode(int mode)
{
    m_ViewMode = mode;
    for (const ViewCommand& v : ViewCommands()) {
        action(v.MenuItem)->setChecked(v.Mode == mode);
        action(v.PopupItem)->setChecked(v.Mode == mode);
    }
    // The card is redrawn only if its row is still in its list and still has focus.
    if (m_CardItem && m_CardList && m_CardList->IndexOf(m_CardItem) >= 0 && m_CardList->ItemFocused() == m_CardItem)
        showCard(m_CardList, m_CardItem);
}

void TSquadBuilderWizard4::AbilityViewClick() { setViewMode(ViewMode::Ability); }
void TSquadBuilderWizard4::DescriptionViewClick() { setViewMode(ViewMode::Description); }
void TSquadBuilderWizard4::SuggestionViewClick() { setViewMode(ViewMode::Suggestion); }
void TSquadBuilderWizard4::CommanderViewClick() { setViewMode(ViewMode::Commander); }

TListView* TSquadBuilderWizard4::focusedList() const
{
    // Returns null when focus is elsewhere, which leaves every popup item disabled.
    QWidget* focus = focusWidget();
    if (focus == TheAvailableListView)
        return TheAvailableListView;
    if (focus == TheSquadListView)
        return TheSquadListView;
    return nullptr;
}

void TSquadBuilderWizard4::InitializeTheListViewPopup()
{
    QAction* add = action("AddToSquadPMItem");
    QAction* remove = action("RemoveFromSquadPMItem");
    QAction* compare = action("CompareMinisPMItem");
    QList<QAction*> views;
    for (const ViewCommand& v : ViewCommands())
        views << action(v.PopupItem);
    // Every item starts disabled, so each showing enables only what the current selection allows.
    for (QAction* a : QList<QAction*>{add, remove, compare} + views)
        a->setEnabled(false);
    TListView* list = focusedList();
    if (list == TheAvailableListView) {
        const int selected = list->SelCount();
        // One selected row with a record allows adding and the views; exactly two selected rows
        // allow comparing.
        if (selected == 1 && TListView::RowRecord<TMiniatureData>(list->Selected())) {
            add->setEnabled(true);
            for (QAction* v : views)
                v->setEnabled(true);
        } else if (selected == 2) {
            compare->setEnabled(true);
        }
    } else if (list == TheSquadListView && list->SelCount() == 1) {
        remove->setEnabled(true);
        for (QAction* v : views)
            v->setEnabled(true);
    }
}

// The two selected rows' own records: identifiers may be shared, the rows'
// records never are.
void TSquadBuilderWizard4::OnCompareMiniaturesPMClick()
{
    QTreeWidgetItem* first = TheAvailableListView->Selected();
    QTreeWidgetItem* second = first ? TheAvailableListView->NextSelected(first) : nullptr;
    if (!first || !second)
        return;
    {
        // The box lives in its own scope so it is gone before the page repaints.
        TMiniCompareBox box(this);
        box.Execute(m_DataList, TListView::RowRecord<TMiniatureData>(first), TListView::RowRecord<TMiniatureData>(second));
    }
    update();
}

bool TSquadBuilderWizard4::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+A adds to the squad: the lists must not claim it to select all.
    if (event->type() == QEvent::ShortcutOverride
        && (watched == TheAvailableListView || watched == TheSquadListView)
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll))
        return true;
    // When a list gains focus, the card shows that list's selected row.
    if (event->type() == QEvent::FocusIn) {
        if (watched == TheAvailableListView)
            TheListViewEnter(TheAvailableListView);
        else if (watched == TheSquadListView)
            TheListViewEnter(TheSquadListView);
    }
    return QDialog::eventFilter(watched, event);
}

void TSquadBuilderWizard4::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1: LaunchHelp(); return;
    case Qt::Key_F2: SelvarCounselingMMItemClick(); return;
    case Qt::Key_F3: FAQMMItemClick(); return;
    // Escape goes through CloseButtonClick rather than the dialog's own reject, so a modified
    // squad is offered for saving.
    case Qt::Key_Escape: CloseButtonClick(); return;
    default: QDialog::keyPressEvent(event);
    }
}

// ============================================================================
// Commands
// ============================================================================

void TSquadBuilderWizard4::OnSetClick(int setMask)
{
    // A set filter stays within the factions the squad may draw from.
    FillAvailableList(setMask, m_Masks.AllowedFactions, AllAbilities, AllAbilities, AllAbilities, -1, -1, false,
                      QString());
}

void TSquadBuilderWizard4::OnFactionClick(int factionMask)
{
    FillAvailableList(-1, factionMask, AllAbilities, AllAbilities, AllAbilities, -1, -1, false, QString());
}

void TSquadBuilderWizard4::OnAllFactionsClick()
{
    OnFactionClick(m_Masks.AllowedFactions);
}

void TSquadBuilderWizard4::LaunchQueryBuilder()
{
    MiniatureQuery query;
    bool ok = false;
    {
        TQueryBuilderBox box(this);
        // The builder is told whether the inventory is empty and whether the page offers every
        // miniature or only owned ones.
        ok = box.Execute(IsInventoryEmpty(), m_AllMinis ? OwnershipFilter::All : OwnershipFilter::Owned,
                         m_Masks.AllowedFactions, query);
    }
    if (ok) {
        // The query narrows the list; it never reaches factions the squad
        // may not draw from.
        query.FactionMask &= m_Masks.AllowedFactions;
        FillAvailableList(query);
    }
    update();
}

void TSquadBuilderWizard4::LaunchHelp()
{
    TGlossaryOfTermsBox box(this);
    box.Execute();
    update();
}

void TSquadBuilderWizard4::SelvarCounselingMMItemClick()
{
    TSelvarCounselingBox box(this);
    box.Execute();
    update();
}

void TSquadBuilderWizard4::FAQMMItemClick()
{
    TFrequentlyAskedQuestionsBox box(this);
    box.Execute();
    update();
}

void TSquadBuilderWizard4::ClearSquad()
{
    // The budget returns to the squad's value, which undoes every change the reinforcements made.
    m_Budget = m_SquadValue;
    clearRows(TheSquadListView);
    resetTotals();
    // The members kept without being shown stay in the squad, and the
    // available list offers only what fits beside them.
    if (!m_Kept.Known.empty())
        UpdateTotals();
    FillAvailableList(-1, m_Masks.AllowedFactions, AllAbilities, AllAbilities, AllAbilities, -1, -1, false,
                      QString());
    // Members that cost 0 are left out of the refilled list.
    RemoveZeroCostMinis();
    SortByCost(TheAvailableListView);
    if (TheAvailableListView->RowCount() > 0)
        focusFirstRow(TheAvailableListView);
    else
        TheAvailableListView->setFocus();
}

void TSquadBuilderWizard4::RemoveZeroCostMinis()
{
    TheAvailableListView->BeginUpdate();
    // Indices are collected in ascending order, as deleteRows expects.
    std::vector<int> zero;
    for (int i = 0; i < TheAvailableListView->RowCount(); ++i) {
        const TMiniatureData* r = TListView::RowRecord<TMiniatureData>(TheAvailableListView->Row(i));
        if (!r)
            break;
        if (r->PlayCost == 0)
            zero.push_back(i);
    }
    deleteRows(TheAvailableListView, zero);
    FitListPanel();
    TheAvailableListView->EndUpdate();
}

bool TSquadBuilderWizard4::SaveSquad()
{
    if (!squadReady())
        return false;
    SavedSquad squad;
    squad.Name = m_SquadName;
    squad.Faction = m_Faction;
    // The value saved is the budget as the reinforcements have moved it.
    squad.Value = m_Budget;
    squad.ExcludeRuskarel = m_ExcludeRuskarel;
    squad.Description = m_Description;
    // Rows without a record are skipped.
    for (const TMiniatureData* m : MemberRecords())
        if (m)
            squad.MemberIds.push_back(m->MiniID);
    // The members the page cannot show were never removed by the player.
    squad.MemberIds.insert(squad.MemberIds.end(), m_NotLoadedIds.begin(), m_NotLoadedIds.end());
    // On failure the player sees the store's error, m_Modified stays set, and the false result
    // lets CloseButtonClick keep the page open.
    if (!WriteSavedSquad(squad)) {
        qv::messageBox(this,
                       QStringLiteral("The squad \"%1\" could not be saved; the saved squad is unchanged.\n\n%2")
                           .arg(m_SquadName, RegLastError()),
                       qv::applicationTitle(), qv::MbOk | qv::MbIconError);
        return false;
    }
    m_Modified = false;
    return true;
}

void TSquadBuilderWizard4::SaveButtonClick()
{
    SaveSquad();
}

void TSquadBuilderWizard4::SaveAsButtonClick()
{
    // Read under the old name, before the name changes.
    if (!squadReady())
        return;
    QString name = m_SquadName;
    int result = 2;
    {
        TRenameSquadBox box(this);
        // Result 1 counts as acceptance; any other result, or an empty name, leaves the name
        // unchanged and writes nothing.
        result = box.Execute(name);
    }
    if (result == 1 && !name.isEmpty()) {
        m_SquadName = name;
        setWindowTitle(m_CaptionPrefix + m_SquadName);
        SaveSquad();
    }
    update();
}

void TSquadBuilderWizard4::DescriptionButtonClick()
{
    if (!squadReady())
        return;
    // squadReady runs first, so when the store was unreadable at first, the text being edited is
    // the stored description.
    QString description = m_Description;
    bool ok = false;
    {
        TSquadDescriptionBox box(this);
        ok = box.Execute(description);
    }
    if (ok)
        m_Description = description;
    update();
}

void TSquadBuilderWizard4::CloseButtonClick()
{
    // The question is asked only for a modified squad that has at least one member and is within
    // budget; any other squad closes without it, and answering No closes without saving.
    if (m_Modified && !IsOverLimit() && TheSquadListView->RowCount() > 0) {
        const int answer = qv::messageBox(this, qv::stringTableText(MessageId::SaveSquadQuestion),
                                          qv::applicationTitle(),
                                          qv::MbYesNo | qv::MbIconWarning | qv::MbDefButton2);
        // A squad that could not be written keeps the page open, so nothing
        // the player asked to keep is lost.
        if (answer == qv::IdYes && !SaveSquad())
            return;
    }
    m_Result = PageFinish;
    // reject closes the dialog, and m_Result tells the caller the page was finished.
    reject();
}

void TSquadBuilderWizard4::BackButtonClick()
{
    m_Result = PageBack;
    reject();
}

void TSquadBuilderWizard4::CancelBtnClick()
{
    // Sets the result only; it does not close the page.
    m_Result = PageCancel;
}

// ============================================================================
// Columns
// ============================================================================

int TSquadBuilderWizard4::columnWidthShown(int column, TListView* list) const
{
    // Only the faction column's width depends on its text; every other column takes its fixed
    // width.
    if (column == FactionColumn)
        return GetFactionColumnWidth(GetColumnTextLength(list, FactionColumn));
    return kColumns[column].Width;
}

void TSquadBuilderWizard4::applyColumn(int column, bool shown)
{
    for (TListView* list : {TheAvailableListView, TheSquadListView}) {
        // A hidden column has width 0 in both lists; a shown faction column is kept between 40 and
        // 150 pixels.
        if (!shown)
            list->SetColumnWidths(column, 0, 0, 0);
        else if (column == FactionColumn)
            list->SetColumnWidths(column, columnWidthShown(column, list), 40, 150);
        else
            list->SetColumnWidths(column, kColumns[column].Width, kColumns[column].Width, kColumns[column].Width);
    }
}

void TSquadBuilderWizard4::RefreshColumnList(QAction* item)
{
    if (!item)
        return;
    // The menu item's check is flipped here, and the columns follow its new state.
    item->setChecked(!item->isChecked());
    const ColumnMaskEntry* entry = maskEntryOf(item->objectName());
    if (!entry)
        return;
    // Base has no page column, so its bit changes while neither list does.
    const int column = pageColumnOf(entry->Column);
    if (column >= 0)
        applyColumn(column, item->isChecked());
    // Where the stored choice could not be read when the page opened but
    // can be now, the lists take it, with the columns the player set as set.
    if (const std::optional<unsigned> merged = m_ColumnChoice.Changed(unsigned(entry->Bit), columnMaskShown())) {
        applyColumnMask(*merged);
        return;
    }
    FitListPanel();
}

void TSquadBuilderWizard4::LoadColumnSettings()
{
    // Without a stored choice, the columns stay as they were built.
    if (const std::optional<unsigned> stored = m_ColumnChoice.Load())
        applyColumnMask(*stored);
}

void TSquadBuilderWizard4::applyColumnMask(unsigned mask)
{
    for (QAction* item : m_ColumnItems) {
        const ColumnMaskEntry* entry = maskEntryOf(item->objectName());
        // Each item is ticked when its bit is set in the mask, and both lists show or hide that
        // column to match.
        const bool shown = (mask & unsigned(entry->Bit)) != 0;
        item->setChecked(shown);
        applyColumn(pageColumnOf(entry->Column), shown);
    }
    FitListPanel();
}

unsigned TSquadBuilderWizard4::columnMaskShown() const
{
    // The mask is made of the bits of the ticked column items; the destructor saves it.
    unsigned mask = 0;
    for (QAction* item : m_ColumnItems)
        if (item->isChecked())
            mask |= unsigned(maskEntryOf(item->objectName())->Bit);
    return mask;
}

void TSquadBuilderWizard4::SaveColumnSettings() { m_ColumnChoice.Save(columnMaskShown()); }

#include "moc_SquadBuilderWizard4.cpp"
