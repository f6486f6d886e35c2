#pragma once
// The last page of the squad builder, where the squad is built: the
// available list (every miniature that may still join under the filter, the
// squad's faction rules, its point budget and uniqueness), the squad list,
// the card of the focused miniature and the squad's totals; the random
// squad, clearing, saving and the column choice.
#include "model/MiniatureFilter.h"
#include "model/Settings.h"
#include "squads/SquadRules.h"
#include "squads/builder/SquadBuilderRules.h"

#include <QDialog>
#include <QList>
#include <QRect>
#include <functional>

class CatalogueStore;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeWidgetItem;
class TListView;
class TMiniatureCard;

class TSquadBuilderWizard4 : public QDialog {
    Q_OBJECT
public:
    explicit TSquadBuilderWizard4(QWidget* owner);
    ~TSquadBuilderWizard4() override;

    // The columns of both lists.
    enum Column { NumberColumn, SetColumn, NameColumn, FactionColumn, HaveColumn, TypeColumn, CostColumn,
                  HitPointsColumn, HPCColumn, ForceColumn, DefenseColumn, AttackColumn, DamageColumn,
                  ColumnCount };

    // Shows the page modally over the store's catalogue. A PageResult: 1
    // when closed by the title bar's close box (or a catalogue reload), 2
    // on Back, 4 on Close.
    int Execute(CatalogueStore& store, const QString& name, const QString& faction, int value,
                bool allMiniatures, bool existingSquad, bool excludeRuskarel, bool excludeTavrelline,
                const QRect& mainBounds);

    // The random squad's generator, made once per squad (ClockSeededDraw
    // unless replaced), and its pause between picks (5 ms and a repaint
    // unless replaced).
    void SetRandomSquadHooks(std::function<RandomDraw()> newDraw, std::function<void()> pause);

    // ---- The lists ---------------------------------------------------------
    void FormShow();
    // Shows the saved squad's members and keeps its description; false when
    // the store could not be read (the page then shows none, and nothing is
    // saved over the stored squad until a read succeeds).
    bool LoadSquad();
    void FillAvailableList(int setMask, int factionMask, uint64_t abilities1, uint64_t abilities2,
                           uint64_t abilities3, int rarityMask, int baseMask, bool matchAll,
                           const QString& phrase);
    void FillAvailableList(const MiniatureQuery& filter);
    bool AddMiniature(QTreeWidgetItem* row);
    void RemoveMiniature(QTreeWidgetItem* row);
    void AddToSquadClick();
    void RemoveFromSquadClick();
    void UpdateTotals();
    int CountActivations() const;
    bool IsOverLimit() const;
    int FindByIdentifier(int identifier) const;
    bool IsInventoryEmpty() const;
    void SortByCost(TListView* list);
    void OnListColumnClick(TListView* list, int column);
    int OnListCompare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int data) const;
    void FitListPanel();

    // ---- The card ----------------------------------------------------------
    void TheListViewChange(TListView* list, QTreeWidgetItem* item);
    void TheListViewEnter(TListView* list);
    void ClearCard();
    void AbilityViewClick();
    void DescriptionViewClick();
    void SuggestionViewClick();
    void CommanderViewClick();
    void InitializeTheListViewPopup();
    void OnCompareMiniaturesPMClick();

    // ---- Commands ----------------------------------------------------------
    void LaunchQueryBuilder();
    void LaunchHelp();
    void SelvarCounselingMMItemClick();
    void FAQMMItemClick();
    void GenerateRandomSquad();
    int PickRandomIndex() const;
    bool HasFactionAvailable(int factionMask) const;
    void ClearSquad();
    void RemoveZeroCostMinis();
    // Writes the squad under its name; false (after an error box) when the
    // store could not take it, which then keeps the squad as it was.
    bool SaveSquad();
    // True when the page shows what the store holds of an existing squad;
    // else reads it again (the player is told either way) and gives false.
    bool squadReady();
    void SaveButtonClick();
    void SaveAsButtonClick();
    void DescriptionButtonClick();
    void CloseButtonClick();
    void BackButtonClick();
    void CancelBtnClick();
    void RefreshColumnList(QAction* item);
    void LoadColumnSettings();
    void SaveColumnSettings();

    // Set and faction commands.
    void OnSetClick(int setMask);
    void OnFactionClick(int factionMask);
    void OnAllFactionsClick();

    // The records of the rows, in row order.
    SquadMemberList AvailableRecords() const;
    SquadMemberList MemberRecords() const;
    // The identifiers of the saved squad's members that match no loaded
    // record (their sets are not loaded): not on the page, but kept in the
    // squad by every save.
    // Those whose records the catalogue leaves out but the program can read
    // (promotions, the fan-made set or custom miniatures excluded) count in
    // the totals and in what may join; the others' costs are not known.
    const std::vector<int>& NotLoadedMemberIds() const { return m_NotLoadedIds; }

    TListView* TheAvailableListView = nullptr;
    TListView* TheSquadListView = nullptr;
    TMiniatureCard* TheDisplayPanel = nullptr;
    QWidget* TheListViewPanel = nullptr;
    // Under the squad list: how many members of the saved squad are not
    // shown because their sets are not loaded; hidden when none.
    QLabel* HiddenMembersLabel = nullptr;
    QSplitter* TheMainPanel = nullptr;
    QToolBar* TheMainToolBar = nullptr;
    QToolBar* TheSecondaryToolBar = nullptr;
    QMenu* TheListViewPopup = nullptr;
    QLineEdit* TotalPointsBox = nullptr;
    QLineEdit* RemainingPointsBox = nullptr;
    QLineEdit* HPPCBox = nullptr;
    QLineEdit* ActivationsBox = nullptr;
    QLineEdit* ForcePointsBox = nullptr;
    QLineEdit* HitPointsBox = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* SaveAsButton = nullptr;
    QPushButton* DescriptionButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* BackButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* CloseButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLists();
    void buildMenus();
    void buildToolBars();
    QWidget* buildBottom();
    // The totals beside the buttons where the page is wide enough for both
    // in one row, else above them: a short page gives the row it saves to
    // the card's text.
    void fitBottom();
    class QBoxLayout* m_BottomColumn = nullptr;
    class QHBoxLayout* m_TotalsRow = nullptr;
    class QHBoxLayout* m_ButtonsRow = nullptr;
    TListView* makeList(const char* name);
    QTreeWidgetItem* makeRow(const TMiniatureData& record, TListView* list) const;
    QAction* action(const char* name) const;
    void showCard(TListView* list, QTreeWidgetItem* item);
    void setViewMode(int mode);
    void deleteRows(TListView* list, const std::vector<int>& rows);
    void clearRows(TListView* list);
    void resetTotals();
    void showNotLoadedMembers();
    // The members shown, then the kept ones of known records.
    SquadMemberList wholeSquad() const;
    void enableSaving();
    void focusFirstRow(TListView* list);
    TListView* focusedList() const;
    void applyColumn(int column, bool shown);
    // Every changeable column shown or hidden by the mask, ticks and all.
    void applyColumnMask(unsigned mask);
    unsigned columnMaskShown() const;
    int columnWidthShown(int column, TListView* list) const;

    int m_Tolerance = DefaultPruneTolerance;
    bool m_Generating = false;      // a random squad is being drawn
    bool m_Shown = false;           // FormShow ran: the column ticks are the player's
    Settings::ColumnChoice m_ColumnChoice{Settings::ReadSquadColumns, Settings::SetSquadColumns};
    QTreeWidgetItem* m_CardItem = nullptr;
    TListView* m_CardList = nullptr;
    CatalogueStore* m_Store = nullptr;
    const TMiniatureList* m_DataList = nullptr;
    bool m_AllMinis = false;
    bool m_ExistingSquad = false;
    bool m_SquadRead = true;        // the existing squad's members and description were read
    std::vector<int> m_NotLoadedIds;    // stored members whose sets are not loaded, in stored order
    LeftOutMembers m_LeftOut;           // the miniatures the store's catalogue leaves out, read when needed
    KeptMembers m_Kept;                 // m_NotLoadedIds as m_LeftOut knows them
    int m_SortColumn = 0;
    int m_Result = PageCancel;
    QString m_SquadName;
    QString m_CaptionPrefix;
    int m_Budget = 0;
    int m_SquadValue = 0;
    QString m_Faction;
    bool m_ExcludeRuskarel = false;
    bool m_Modified = false;
    bool m_ExcludeTavrelline = false;
    SquadFactionMasks m_Masks;
    int m_ViewMode = 3;
    MiniatureQuery m_Filter;        // the last fill's filter, without its phrase
    QString m_Description;
    std::function<RandomDraw()> m_NewDraw;
    RandomDraw m_SquadDraw;     // the generator of the squad being drawn
    std::function<void()> m_Pause;
    QList<QAction*> m_ColumnItems;  // the ten changeable Columns items
};
