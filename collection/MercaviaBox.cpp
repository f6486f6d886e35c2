/*
 * Builds a list window of miniatures with their trade values on TCollectionListBox: menus, tool
 * buttons, a row pop-up and three card views. Each fill turns a MiniatureQuery into rows of
 * catalogue columns and five trade values read from the store per record. m_Query keeps the query
 * so readRowsAgain can repeat it. m_TradeValuesUnread tells whether a read went unanswered and
 * blocks reports until a refill reads every value. Editing trade data and comparing act on the
 * selected rows through their own dialogs, and the list is refreshed afterwards.
 */
#include "collection/MercaviaBox.h"

#include "collection/MiniCompareBox.h"
#include "collection/ModifyTradeDataBox.h"
#include "collection/QueryBuilderBox.h"
#include "collection/ReportSaving.h"
#include "collection/StoredCounts.h"
#include "catalogue/CatalogueStore.h"
#include "model/CodeTables.h"
#include "model/CollectionReports.h"
#include "model/LocalizedText.h"
#include "platform/widgets/Dialogs.h"
#include "ui/CardStyle.h"
#include "ui/MiniatureCard.h"
#include "platform/markup/THtmlLite.h"
#include "platform/widgets/TListView.h"

#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Caption, three widths and sort kind of each column. The order matches the row texts
// FillTheListView builds: six catalogue columns, then Bag, Want, To Trade, To Sell and Price,
// eleven in all.
const QList<CollectionColumn>& mercaviaColumns()
{
    static const QList<CollectionColumn> columns{
        {"#", 34, 34, 34, ColumnSort::Number},
        {"Set", 55, 50, 120, ColumnSort::Text},
        {"Name", 220, 220, 220, ColumnSort::Text},
        {"Faction", 40, 40, 150, ColumnSort::Text},
        {"Type", 36, 36, 36, ColumnSort::Rarity},
        {"Have", 38, 38, 38, ColumnSort::Number},
        {"Bag", 32, 32, 32, ColumnSort::Number},
        {"Want", 38, 38, 38, ColumnSort::Number},
        {"To Trade", 58, 58, 58, ColumnSort::Number},
        {"To Sell", 46, 46, 46, ColumnSort::Number},
        {"Price", 39, 39, 39, ColumnSort::Number},
    };
    return columns;
}

// The five trade texts of a row; empty ones for values the store did not
// give, which are not 0.
QStringList tradeTexts(const TradeValues& v, bool read)
{
    // Five empty texts when nothing was read, so the row still has all eleven cells.
    if (!read)
        return QStringList(5, QString());
    return {QString::number(v.Bagged), QString::number(v.Want), QString::number(v.ToTrade),
            QString::number(v.ToSell), QString::number(v.Price)};
}

// Writes the five trade values into Bag and the four columns after it, in the order tradeTexts
// gives them.
void setTradeTexts(QTreeWidgetItem* row, const TradeValues& v)
{
    const QStringList texts = tradeTexts(v, true);
    for (int i = 0; i < texts.size(); ++i)
        row->setText(MercaviaColumn::Bag + i, texts[i]);
}

} // namespace

TMercaviaBox::TMercaviaBox(QWidget* owner)
    : TCollectionListBox(owner, QStringLiteral("TMercaviaBox"), QStringLiteral("Astravel® Miniature Mercavia"),
                         mercaviaColumns(), MiniatureStatLabels(), true)
{
    // ---- Menus
    QMenu* commands = TheMainMenu->addMenu(QStringLiteral("&Commands"));
    commands->setObjectName(QStringLiteral("CommandsMMItem"));
    addMenuItem(commands, "SaveToFileMMItem", QStringLiteral("Save to File"), [this] { SaveToFileClick(); });
    addMenuItem(commands, "QueryBuilderMMItem", QStringLiteral("Query Builder"), [this] { LaunchQueryBuilder(); });
    commands->addSeparator();
    AbilityViewMMItem = addMenuItem(commands, "AbilityViewMMItem", QStringLiteral("Ability View"),
                                    [this] { OnAbilityViewClick(); }, QKeySequence(QStringLiteral("Ctrl+V")));
    DescriptionViewMMItem = addMenuItem(commands, "DescriptionViewMMItem", QStringLiteral("Description View"),
                                        [this] { OnDescriptionViewClick(); }, QKeySequence(QStringLiteral("Ctrl+D")));
    SuggestionViewMMItem = addMenuItem(commands, "SuggestionViewMMItem", QStringLiteral("Suggestion View"),
                                       [this] { OnSuggestionViewClick(); }, QKeySequence(QStringLiteral("Ctrl+S")));
    commands->addSeparator();
    addMenuItem(commands, "ExitMMItem", QStringLiteral("E&xit"), [this] { Exit(); });
    QMenu* sets = TheMainMenu->addMenu(QStringLiteral("&Sets"));
    sets->setObjectName(QStringLiteral("SetsMMItem"));
    QMenu* factions = TheMainMenu->addMenu(QStringLiteral("&Factions"));
    factions->setObjectName(QStringLiteral("FactionsMMItem"));
    // Each set or faction choice refills the list through chooseSetAndFaction.
    addSetAndFactionChoices(sets, factions, [this](int set, int faction) { chooseSetAndFaction(set, faction); });
    TheMainToolBar->addSeparator();
    addToolButton("SaveButton", MakeToolPicture(ToolPicture::Save, 32),
                  QStringLiteral("Save Mercavia Data|Save Mercavia data to a file."), [this] { SaveToFileClick(); });
    addToolButton("QueryBuilderButton", MakeToolPicture(ToolPicture::Query, 32),
                  QStringLiteral("Launch the Query Builder|Launch the  Query Builder to build a custom database query"),
                  [this] { LaunchQueryBuilder(); });

    // ---- The list's pop-up menu. Its shortcuts act while the list has the
    // focus; the view shortcuts are the main menu's.
    TheListViewPopup = new QMenu(TheMainPanel);
    TheListViewPopup->setObjectName(QStringLiteral("TheListViewPopup"));
    EditTradeDataPMItem = addMenuItem(TheListViewPopup, "EditTradeDataPMItem", QStringLiteral("Edit Trade Data"),
                                      [this] { ModifyTradeData(); }, QKeySequence(QStringLiteral("Ctrl+M")));
    TheListViewPopup->addSeparator();
    AbilityViewPMItem = addMenuItem(TheListViewPopup, "AbilityViewPMItem", QStringLiteral("Ability View"),
                                    [this] { OnAbilityViewClick(); }, QKeySequence(QStringLiteral("Ctrl+V")));
    DescriptionViewPMItem = addMenuItem(TheListViewPopup, "DescriptionViewPMItem", QStringLiteral("Description View"),
                                        [this] { OnDescriptionViewClick(); }, QKeySequence(QStringLiteral("Ctrl+D")));
    SuggestionViewPMItem = addMenuItem(TheListViewPopup, "SuggestionViewPMItem", QStringLiteral("Suggestion View"),
                                       [this] { OnSuggestionViewClick(); }, QKeySequence(QStringLiteral("Ctrl+S")));
    TheListViewPopup->addSeparator();
    CompareMinisPMItem = addMenuItem(TheListViewPopup, "CompareMinisPMItem", QStringLiteral("Compare Minis"),
                                     [this] { OnCompareMiniaturesPMClick(); }, QKeySequence(QStringLiteral("Ctrl+C")));
    // All six view items are checkable; setViewMode checks the menu and pop-up item of the same
    // mode together.
    for (QAction* a : {AbilityViewMMItem, DescriptionViewMMItem, SuggestionViewMMItem, AbilityViewPMItem,
                       DescriptionViewPMItem, SuggestionViewPMItem})
        a->setCheckable(true);
    // Ctrl+M and Ctrl+C get actions of their own on the list with a widget context, so they act
    // from the list without the pop-up being open.
    for (auto [key, handler] : {std::pair{"Ctrl+M", &TMercaviaBox::ModifyTradeData},
                                std::pair{"Ctrl+C", &TMercaviaBox::OnCompareMiniaturesPMClick}}) {
        auto* shortcut = new QAction(TheListView);
        shortcut->setShortcut(QKeySequence(QString::fromLatin1(key)));
        shortcut->setShortcutContext(Qt::WidgetShortcut);
        connect(shortcut, &QAction::triggered, this, handler);
        TheListView->addAction(shortcut);
    }
    TheListView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TheListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Enabled states are set for the current selection before each pop-up.
        InitializeTheListViewPopup();
        TheListViewPopup->popup(TheListView->viewport()->mapToGlobal(pos));
    });
    connect(TheListView, &TListView::FocusedRowChanged, this, &TMercaviaBox::TheListViewChange);
    // A double-click on a row opens the trade data editor for the selected row.
    connect(TheListView, &QTreeWidget::itemDoubleClicked, this, [this] { ModifyTradeData(); });
    // Windows open in Description view with an empty card.
    setViewMode(ViewMode::Description);
    ClearCard();
}

void TMercaviaBox::Execute(const QString& machineName, CatalogueStore& store, const QRect& ownerBounds)
{
    // A reload frees every record the rows point at: leave before it does.
    // A single border: the list keeps the size it opens with.
    runOnStore(machineName, store, ownerBounds, Border::Fixed);
}

// Opens on every set, ordered by the Type column's rarity sort.
void TMercaviaBox::FormShow()
{
    FillTheListView(MiniatureQuery::ForSets(SetIDBits::All));
    SortByRarity();
}

void TMercaviaBox::SortByRarity()
{
    sortByColumnTag(MercaviaColumn::Type);
}

TMiniatureData* TMercaviaBox::RowRecord(QTreeWidgetItem* item)
{
    return item ? TListView::RowRecord<TMiniatureData>(item) : nullptr;
}

// Packs the separate filters into a MiniatureQuery; fields not passed keep MiniatureQuery's
// defaults.
void TMercaviaBox::FillTheListView(int setMask, int factionMask, const QString& phrase, bool matchAll,
                                   int baseMask, int rarityMask, int ownership, uint64_t abilityFilter3,
                                   uint64_t abilityFilter2, uint64_t abilityFilter1)
{
    MiniatureQuery q;
    q.SetMask = setMask;
    q.FactionMask = factionMask;
    q.Phrase = phrase;
    q.MatchAll = matchAll;
    q.BaseMask = baseMask;
    q.RarityMask = rarityMask;
    q.Ownership = ownership;
    q.AbilityFilter3 = abilityFilter3;
    q.AbilityFilter2 = abilityFilter2;
    q.AbilityFilter1 = abilityFilter1;
    FillTheListView(q);
}

void TMercaviaBox::FillTheListView(const MiniatureQuery& query)
{
    if (!m_Store)
        return;
    // Kept so readRowsAgain can repeat the same fill.
    m_Query = query;
    // Cleared for each fill, so a store that answers again gets asked again.
    m_TradeValuesUnread = false;
    const MiniatureMatcher matches(query);
    const QList<QIcon>& images = TheListView->SmallImages();
    fillList(MercaviaColumn::Faction, MercaviaColumn::Set, [&](ListFill& fill) {
        for (const auto& owned : m_Store->Miniatures()) {
            TMiniatureData* r = owned.get();
            if (!r || !matches(*r))
                continue;
            // After one read the store did not answer, the others are not
            // tried: each would wait for the store as long again.
            bool read = false;
            // Once a read goes unanswered, the later records get default values and empty cells.
            // With records A, B and C and no answer for B, only A shows trade values, and the flag
            // is still set after the fill.
            const TradeValues v = m_TradeValuesUnread ? TradeValues()
                                                      : ReadTradeValues(m_MachineName, r->Set, r->Number, &read);
            m_TradeValuesUnread = !read;
            const QStringList texts = QStringList{
                QString::number(r->Number), r->SetDisplay, r->Name, r->Faction, RarityToText(r->Type),
                QString::number(r->InventoryCount),
            } + tradeTexts(v, read);
            fill.Add(TListView::MakeRow(texts, r, FactionToId(r->Faction), &images), r->Faction, r->SetDisplay);
        }
    });
}

void TMercaviaBox::ClearCard()
{
    clearMiniatureCard();
}

// The card text follows the view mode: squad suggestions, description, or otherwise special
// abilities.
void TMercaviaBox::TheListViewChange(QTreeWidgetItem* item)
{
    TMiniatureData* r = RowRecord(item);
    if (!r || !m_Store || item != TheListView->currentItem())
        return;
    fillMiniatureCard(*r, m_Store->Miniatures(),
                      m_ViewMode == ViewMode::Suggestion    ? r->SquadSuggestions
                      : m_ViewMode == ViewMode::Description ? r->Description
                                                            : r->SpecialAbilities);
}

void TMercaviaBox::setViewMode(int mode)
{
    m_ViewMode = mode;
    AbilityViewMMItem->setChecked(mode == ViewMode::Ability);
    AbilityViewPMItem->setChecked(mode == ViewMode::Ability);
    DescriptionViewMMItem->setChecked(mode == ViewMode::Description);
    DescriptionViewPMItem->setChecked(mode == ViewMode::Description);
    SuggestionViewMMItem->setChecked(mode == ViewMode::Suggestion);
    SuggestionViewPMItem->setChecked(mode == ViewMode::Suggestion);
    // The list is this window's focus widget (whether or not the window is
    // the active one at this moment).
    if (focusWidget() == TheListView)
        TheListViewChange(TheListView->currentItem());
}

void TMercaviaBox::OnAbilityViewClick() { setViewMode(ViewMode::Ability); }
void TMercaviaBox::OnDescriptionViewClick() { setViewMode(ViewMode::Description); }
void TMercaviaBox::OnSuggestionViewClick() { setViewMode(ViewMode::Suggestion); }

// A fresh query for the chosen sets and faction; phrase, ability and other filters of the earlier
// query are not kept.
void TMercaviaBox::chooseSetAndFaction(int setMask, int factionMask)
{
    MiniatureQuery q = MiniatureQuery::ForSets(setMask);
    q.FactionMask = factionMask;
    FillTheListView(q);
}

// Edit and the three views need exactly one selected row with a record; Compare needs exactly two
// selected rows.
void TMercaviaBox::InitializeTheListViewPopup()
{
    for (QAction* a : {EditTradeDataPMItem, AbilityViewPMItem, DescriptionViewPMItem, SuggestionViewPMItem,
                       CompareMinisPMItem})
        a->setEnabled(false);
    const int selected = TheListView->SelCount();
    if (selected == 1 && RowRecord(TheListView->Selected())) {
        for (QAction* a : {EditTradeDataPMItem, AbilityViewPMItem, DescriptionViewPMItem, SuggestionViewPMItem})
            a->setEnabled(true);
    } else if (selected == 2) {
        CompareMinisPMItem->setEnabled(true);
    }
}

void TMercaviaBox::ModifyTradeData()
{
    QTreeWidgetItem* row = TheListView->Selected();
    TMiniatureData* record = RowRecord(row);
    if (!record || !m_Store)
        return;
    bool saved = false;
    TradeValues written;
    {
        // The dialog lives in its own scope and is gone before the row is updated.
        TModifyMercaviaBox dialog(this);
        saved = dialog.Execute(m_Store->Miniatures(), m_MachineName, *record);
        written = dialog.EditedValues();
    }
    // The row is rewritten only when the dialog saved and the row still holds the same record.
    if (saved && RowRecord(row) == record) {
        // What the store holds now; the values just written when it cannot
        // be read at once.
        bool read = false;
        const TradeValues stored = ReadTradeValues(m_MachineName, record->Set, record->Number, &read);
        setTradeTexts(row, read ? stored : written);
    }
    update();
}

void TMercaviaBox::OnCompareMiniaturesPMClick()
{
    QTreeWidgetItem* first = TheListView->Selected();
    QTreeWidgetItem* second = first ? TheListView->NextSelected(first) : nullptr;
    if (!RowRecord(first) || !RowRecord(second) || !m_Store)
        return;
    {
        // The records of the two rows chosen, not the first records that
        // carry their identifiers.
        TMiniCompareBox box(this);
        box.Execute(&m_Store->Miniatures(), RowRecord(first), RowRecord(second));
    }
    update();
}

// True without a store or when no record has a nonzero count; empty entries are skipped.
bool TMercaviaBox::IsInventoryEmpty() const
{
    if (!m_Store)
        return true;
    for (const auto& r : m_Store->Miniatures())
        if (r && r->InventoryCount != 0)
            return false;
    return true;
}

void TMercaviaBox::LaunchQueryBuilder()
{
    // Each query starts afresh: nothing of an earlier one is kept.
    MiniatureQuery query;
    bool ok = false;
    {
        TQueryBuilderBox box(this);
        // The builder gets whether the inventory is empty, with ownership and factions set to all;
        // the list is refilled only when it returns true.
        ok = box.Execute(IsInventoryEmpty(), OwnershipFilter::All, FactionIDBits::All, query);
    }
    if (ok)
        FillTheListView(query);
    update();
}

void TMercaviaBox::SaveToFileClick()
{
    update();
    // Checked before asking for a file name, so the player is not asked for a name for a report
    // that would not be written.
    if (!reportReady())
        return;
    const QString path = AskReportFileName(this, QStringLiteral("Astravel® Mercavia Data"), QStringLiteral("txt"));
    // An empty path means no file was chosen, and nothing is written.
    if (!path.isEmpty())
        WriteMercaviaReport(path);
}

bool TMercaviaBox::reportReady()
{
    // A report of values the store did not give would put 0 on paper as
    // the player's own.
    const bool countsUnread = m_Store && m_Store->CountsReadWhileShut(CountedList::Miniatures);
    // Passes unread state when a trade value went unanswered in the last fill or the counts were
    // read while shut; readRowsAgain is given as the way to reload the rows.
    return StoredValuesReady(this, m_TradeValuesUnread || countsUnread,
                             QStringLiteral("the list now shows the stored trade values and counts"),
                             [this] { return readRowsAgain(); },
                             QStringLiteral("Save the report again if you still want it."));
}

// Rereads the counts if needed and repeats the last query; true only when the refill read every
// trade value and the counts are no longer marked as read while shut.
bool TMercaviaBox::readRowsAgain()
{
    if (!m_Store)
        return false;
    if (m_Store->CountsReadWhileShut(CountedList::Miniatures))
        m_Store->RereadCounts(CountedList::Miniatures);
    FillTheListView(m_Query);
    return !m_TradeValuesUnread && !m_Store->CountsReadWhileShut(CountedList::Miniatures);
}

// Checks again so a direct call cannot write unread values, then copies each row's eleven cells in
// the list's present order.
bool TMercaviaBox::WriteMercaviaReport(const QString& fileName)
{
    if (!reportReady())
        return false;
    QList<QStringList> rows;
    rows.reserve(TheListView->RowCount());
    for (int i = 0; i < TheListView->RowCount(); ++i) {
        QTreeWidgetItem* row = TheListView->Row(i);
        QStringList texts;
        for (int c = 0; c < MercaviaColumn::Count; ++c)
            texts << row->text(c);
        rows << texts;
    }
    return SaveReportLines(this, fileName, MercaviaReportLines(rows));
}

// Closes the window; unlike Execute's reload path, no rows are dropped here.
void TMercaviaBox::Exit() { close(); }

#include "moc_MercaviaBox.cpp"
