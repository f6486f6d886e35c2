// The main window's list: its columns, its fills (a query, a saved squad),
// sorting, the column choice kept in "Columns", and the set and faction
// commands that fill it.
#include "mainwin/mainform.h"

#include "catalogue/CatalogueStore.h"
#include "model/CodeTables.h"
#include "model/MiniatureList.h"
#include "model/RegistryFunctions.h"
#include "model/Settings.h"
#include "model/Utilities.h"
#include "platform/store/Registry.h"
#include "platform/widgets/TListView.h"
#include "squads/SquadStorage.h"
#include "ui/MiniatureRows.h"
#include "ui/WindowUtilities.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTimer>

namespace {
// The widest the list may get; both setMaximumWidth and fitListToColumns hold to it.
constexpr int kMaxMainListWidth = 834;

// The main list's rows read their texts from their records: the list holds
// the whole catalogue, and a stored list of texts per row would cost more
// than the row itself.
QString recordText(const void* data, int column)
{
    // A row without a record shows empty text in every column.
    return data ? MiniatureRowText(*static_cast<const TMiniatureData*>(data), column) : QString();
}
} // namespace

void TForm1::buildList()
{
    TheListView = new TListView(this);
    TheListView->setObjectName(QStringLiteral("TheListView"));
    // A compact list font (8 points), so that the fixed column widths hold
    // their texts.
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
    SizeNumberColumn(TheListView);
    TheListView->setMaximumWidth(kMaxMainListWidth);
    TheListView->setMinimumWidth(120);
    // Rows are ordered by OnListCompare, and data is the direction tag that OnListColumnClick
    // passes to SortByColumn.
    TheListView->SetCompare([this](QTreeWidgetItem* a, QTreeWidgetItem* b, int data) {
        return OnListCompare(a, b, data);
    });
    connect(TheListView, &TListView::ColumnClick, this, &TForm1::OnListColumnClick);
    connect(TheListView, &TListView::FocusedRowChanged, this, &TForm1::TheListViewChange);
    TheListView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TheListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The menu is set up again before each showing, then opened at the click point mapped to
        // screen coordinates.
        InitializeTheListViewPopup();
        TheListViewPopup->popup(TheListView->viewport()->mapToGlobal(pos));
    });
}

TMiniatureData* TForm1::RowRecord(QTreeWidgetItem* item)
{
    return TListView::RowRecord<TMiniatureData>(item);
}

void TForm1::followStore()
{
    // Whoever reloads, changes or removes a record, no row keeps a record
    // that is gone and every row shows its record's owned count.
    connect(m_Store, &CatalogueStore::aboutToReload, this, [this] {
        TheMainTimer->stop();
        TheListView->ClearRows();
    });
    connect(m_Store, &CatalogueStore::miniatureAboutToBeRemoved, this, [this](TMiniatureData* record) {
        // Walks from the last row down, so deleting a row does not shift the rows still to be
        // checked; every row showing the record is deleted.
        for (int i = TheListView->RowCount() - 1; i >= 0; --i)
            if (RowRecord(TheListView->Row(i)) == record)
                delete TheListView->Row(i);
        // With no row left the card would still show the removed record, so it is cleared.
        if (TheListView->RowCount() == 0)
            ClearCard();
    });
    connect(m_Store, &CatalogueStore::miniatureChanged, this, [this](TMiniatureData* record) {
        // Only the Have column is rewritten; the other columns of a changed record keep their
        // texts.
        for (int i = 0; i < TheListView->RowCount(); ++i)
            if (RowRecord(TheListView->Row(i)) == record)
                TheListView->Row(i)->setText(MiniatureColumn::Have, QString::number(record->InventoryCount));
    });
}

void TForm1::fitListToColumns()
{
    // Room for the scroll bar from 30 rows on.
    const int w = std::min(GetVisibleColumnsWidth(TheListView) + (TheListView->RowCount() >= 30 ? 22 : 5),
                           kMaxMainListWidth);
    // A splitter that is not yet laid out has width 0, so the window's width is used instead.
    const int total = TheSplitter->width() > 0 ? TheSplitter->width() : this->width();
    // The second pane gets the rest minus the handle, and at least 1: with a total of 1100, w of
    // 622 and a 5-pixel handle it gets 473.
    TheSplitter->setSizes({w, std::max(1, total - w - TheSplitter->handleWidth())});
}

void TForm1::fillList(const std::function<void(QList<TMiniatureData*>&)>& collect)
{
    ShowSplash();
    // The splash and the wait cursor cover the whole fill, and both are undone at the end, since
    // the function has no early return.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TheListView->BeginUpdate();
    TheListView->ClearRows();
    // The note of a squad shown before goes with its rows.
    showSquadNote(QString());
    QList<TMiniatureData*> records;
    collect(records);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(records.size());
    int longestFaction = 0, longestSet = 0;
    QStringList setTexts;
    for (TMiniatureData* record : records) {
        rows.append(TListView::MakeRow(recordText, MiniatureColumn::Count, record, FactionToId(record->Faction),
                                       &ListViewImageList));
        longestFaction = std::max(longestFaction, int(record->Faction.size()));
        longestSet = std::max(longestSet, int(record->SetDisplay.size()));
        // A set text is added only when it differs from the previous record's, which keeps the
        // list short when records come grouped by set.
        if (setTexts.isEmpty() || setTexts.last() != record->SetDisplay)
            setTexts << record->SetDisplay;
    }
    // A set that appears again after another set would still repeat; this removes such repeats.
    setTexts.removeDuplicates();
    TheListView->AddRows(rows);
    if (!rows.isEmpty()) {
        TheListView->setFocus();
        TheListView->SelectAndFocus(0);
        // The faction column is resized only while the first item in ColumnItems is checked;
        // value(0) yields null when there are no items.
        if (ColumnItems.value(0) && ColumnItems[0]->isChecked())
            TheListView->SetColumnWidth(MiniatureColumn::Faction, GetFactionColumnWidth(longestFaction));
        // The set column is sized from the distinct set texts and the longest of them.
        SizeSetColumn(TheListView, MiniatureColumn::Set, setTexts, longestSet);
        fitListToColumns();
    } else {
        // An empty fill leaves nothing selected, so the card is cleared.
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
    // The separate arguments are gathered into one query for the other overload.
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
    // Without a loaded list the call does nothing and the rows stay as they were.
    if (!m_DataList)
        return;
    fillList(
        [&](QList<TMiniatureData*>& records) {
            const MiniatureMatcher matches(query);
            // Null entries are skipped, and matches are listed in the data list's order.
            for (const auto& record : *m_DataList)
                if (record && matches(*record))
                    records.append(record.get());
        });
}

void TForm1::DisplaySquad(const QString& squadName)
{
    if (!m_DataList)
        return;
    // Members of sets that are not loaded cannot be listed: the status bar
    // says how many, in the words of the squad viewer.
    std::vector<int> notLoaded;
    fillList([&](QList<TMiniatureData*>& records) {
        // notLoaded is filled inside the collect call, which fillList runs before it returns.
        for (TMiniatureData* record : ResolveSquadMembers(ReadSquadMemberIds(squadName), *m_DataList, &notLoaded))
            records.append(record);
    });
    // This must come after fillList, which clears the note at its start.
    showSquadNote(MembersNotShownText(int(notLoaded.size())));
}

void TForm1::showSquadNote(const QString& note)
{
    m_SquadNote->setText(note);
    m_SquadNote->setToolTip(note);
    m_SquadNote->setVisible(!note.isEmpty());
}

void TForm1::SortByCost(TListView* list)
{
    // A missing list, or one without rows, is left alone.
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
    const TMiniatureData* record = FindMiniatureById(*m_DataList, identifier);
    // Returns -1 when no list is loaded or no record has that identifier; otherwise returns the
    // record's index in the data list, not a row of the view.
    return record ? m_DataList->IndexOf(record) : -1;
}

void TForm1::OnListColumnClick(int column)
{
    m_SortColumn = column;
    // A tag of 0 becomes 1 and any other value becomes 0, so each click on the same column flips
    // the direction.
    const int tag = TheListView->ColumnTag(column) ? 0 : 1;
    TheListView->SetColumnTag(column, tag);
    // A text column orders by a key made once per row, not by lowering and
    // collating two texts at every comparison of the sort.
    m_TextOrder.Clear();
    if (IsTextColumn(column))
        for (int i = 0; i < TheListView->RowCount(); ++i)
            m_TextOrder.Add(TheListView->Row(i), TheListView->Row(i)->text(column));
    TheListView->SortByColumn(column, tag);
    // The keys are cleared after the sort, so the key table holds no row pointers once rows are
    // deleted or refilled.
    m_TextOrder.Clear();
    // The sorted column widens for its arrow: the list follows its columns.
    fitListToColumns();
}

int TForm1::OnListCompare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int data) const
{
    // The keys are used only for a text column, and only when both rows have a key and a record;
    // otherwise the shared row comparison decides.
    if (IsTextColumn(m_SortColumn) && m_TextOrder.Contains(item1) && m_TextOrder.Contains(item2)
        && RowRecord(item1) && RowRecord(item2)) {
        const int result = m_TextOrder.Compare(item1, item2);
        // A nonzero data reverses the order.
        return data != 0 ? -result : result;
    }
    return CompareMiniatureRows(item1, item2, m_SortColumn, data);
}

void TForm1::LoadColumnSettings()
{
    // With nothing stored, the columns keep the widths they were built with.
    if (const std::optional<unsigned> stored = m_ColumnChoice.Load())
        applyColumnMask(*stored);
}

void TForm1::applyColumnMask(unsigned mask)
{
    // ColumnItems and ColumnMaskTable run in the same order, one menu item per entry, and both
    // need ColumnMaskEntryCount entries.
    for (int i = 0; i < ColumnMaskEntryCount; ++i) {
        const ColumnMaskEntry& e = ColumnMaskTable(i);
        const bool shown = (mask & unsigned(e.Bit)) != 0;
        ColumnItems[i]->setChecked(shown);
        showColumn(e, shown);
    }
    fitListToColumns();
}

unsigned TForm1::columnMaskShown() const
{
    unsigned mask = 0;
    for (int i = 0; i < ColumnMaskEntryCount; ++i)
        if (ColumnItems[i]->isChecked())
            mask |= unsigned(ColumnMaskTable(i).Bit);
    return mask;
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

// Returns whatever the stored choice's Save returns for the checked columns.
bool TForm1::SaveColumnSettings() { return m_ColumnChoice.Save(columnMaskShown()); }

void TForm1::RefreshColumnList(QAction* sender)
{
    // The item's check has already flipped (a checkable item).
    const int i = ColumnItems.indexOf(sender);
    // A sender that is not a column item is ignored.
    if (i < 0)
        return;
    showColumn(ColumnMaskTable(i), sender->isChecked());
    // Where the stored choice could not be read at the start but can be
    // now, the list takes it, with the columns the player set as set.
    if (const std::optional<unsigned> merged
        = m_ColumnChoice.Changed(unsigned(ColumnMaskTable(i).Bit), columnMaskShown())) {
        // applyColumnMask fits the list itself, hence the early return.
        applyColumnMask(*merged);
        return;
    }
    fitListToColumns();
}

// ---- Set and faction choices ------------------------------------------------

void TForm1::OnAllSetsClick() { FillTheListView(MiniatureQuery::ForSets(SetIDBits::All)); }
// Each set command refills the list with one set's records through fillList, dropping the rows and
// squad note shown before.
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

// The faction commands work the same way with a faction mask.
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
