#pragma once
// The trade list: every catalogue miniature with the player's five trade
// values (bagged, wanted, to trade, to sell, price), filtered by set, faction
// or a query, sorted by any column, with the card of the focused miniature,
// the edit dialog, the comparison of two rows and the text report.
//
// The window reads the store's miniature list and never changes a record;
// the trade values live in the registry store (model/CollectionRules.h).
// When the catalogue is about to be reloaded the window drops its rows and
// closes, so it never holds a record that is gone.
#include "collection/CollectionListBox.h"
#include "model/MiniatureData.h"
#include "model/MiniatureFilter.h"

#include <QRect>

class CatalogueStore;
class QMenu;
class THtmlLite;

class TMercaviaBox : public TCollectionListBox {
    Q_OBJECT
public:
    explicit TMercaviaBox(QWidget* owner);

    // Keeps the machine name and the store, places the window from the
    // owner's bounds and shows it modally.
    void Execute(const QString& machineName, CatalogueStore& store, const QRect& ownerBounds);

    // Fills the list with the records the query passes, in catalogue order.
    void FillTheListView(const MiniatureQuery& query);
    void FillTheListView(int setMask, int factionMask, const QString& phrase, bool matchAll,
                         int baseMask, int rarityMask, int ownership, uint64_t abilityFilter3,
                         uint64_t abilityFilter2, uint64_t abilityFilter1);
    void ClearCard();
    void SortByRarity();
    bool IsInventoryEmpty() const;
    // Writes the trade report of the rows as they stand; false when the file
    // could not be written (the player has been told). Rows whose values
    // were read while the store could not be read are read again first, and
    // nothing is written then.
    bool WriteMercaviaReport(const QString& fileName);
    // Whether some rows' trade values could not be read at the last fill:
    // those rows show no trade values.
    bool TradeValuesUnread() const { return m_TradeValuesUnread; }

    void FormShow() override;
    void TheListViewChange(QTreeWidgetItem* item);
    void InitializeTheListViewPopup();
    void ModifyTradeData();
    void OnCompareMiniaturesPMClick();
    void LaunchQueryBuilder();
    void SaveToFileClick();
    void OnAbilityViewClick();
    void OnDescriptionViewClick();
    void OnSuggestionViewClick();
    void Exit();

    int ViewMode() const { return m_ViewMode; }
    // The record a row carries, or none.
    static TMiniatureData* RowRecord(QTreeWidgetItem* item);

    QMenu* TheListViewPopup = nullptr;
    QAction* EditTradeDataPMItem = nullptr;
    QAction* AbilityViewPMItem = nullptr;
    QAction* DescriptionViewPMItem = nullptr;
    QAction* SuggestionViewPMItem = nullptr;
    QAction* CompareMinisPMItem = nullptr;
    QAction* AbilityViewMMItem = nullptr;
    QAction* DescriptionViewMMItem = nullptr;
    QAction* SuggestionViewMMItem = nullptr;

protected:
    void clearCard() override { ClearCard(); }

private:
    void setViewMode(int mode);
    void chooseSetAndFaction(int setMask, int factionMask);
    // True when every row shows what the store holds; else reads the rows
    // again (the player is told either way) and gives false.
    bool reportReady();
    bool readRowsAgain();
    int m_ViewMode = 2;
    MiniatureQuery m_Query;         // the last fill's
    bool m_TradeValuesUnread = false;
};
