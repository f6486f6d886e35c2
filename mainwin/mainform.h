#pragma once
// The main window: the catalogue list with its filters on the left, the card
// of the focused miniature on the right, the tool bars and menus of every
// command. It owns the catalogue store for the whole run; its list rows
// point at the store's records.
#include "catalogue/CatalogueStore.h"
#include "model/MiniatureFilter.h"
#include "model/MiniatureList.h"
#include "model/LocalizedText.h"
#include "model/MediaData.h"
#include "model/Settings.h"
#include "model/MiniatureData.h"
#include "model/StarshipData.h"

#include <QList>
#include <functional>
#include <QMainWindow>
#include <QPixmap>
#include <QRect>

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidgetItem;
class CatalogueStore;
class THtmlLite;
class TListView;
class TMiniatureCard;
class TSplashDialogBox;
class TRoundedShape;
struct ColumnMaskEntry;

class TForm1 : public QMainWindow, public TLocalizedTextSource {
    Q_OBJECT
public:
    explicit TForm1(QWidget* owner = nullptr);
    ~TForm1() override;

    // ---- Data members --------------------------------------------------------
    TSplashDialogBox* m_Splash = nullptr;
    bool m_LoadFailed = false;   // a catalogue load ended in an exception
    QString m_MachineName;
    QString m_ExePath;                       // ends with a separator
    QString m_UserDataPath;                  // the player's files; ends with a separator
    // The store's three lists, while the window lives.
    TMiniatureList* m_DataList = nullptr;
    TStarshipList* m_StarshipList = nullptr;
    TMediaList* m_MediaList = nullptr;
    int m_SortColumn = 0;
    // The rows' order by a text column while a sort runs: one key a row.
    MiniatureTextOrder m_TextOrder;
    bool m_SecondHiddenPictureShown = false;
    bool m_FirstHiddenPictureShown = false;
    int m_PictureIndex = 0;
    int m_ViewMode = ViewMode::Ability;
    bool m_ExcludePromos = true;
    bool m_ExcludeTavrelline = true;
    bool m_ExcludeCustoms = false;
    int m_Language = LanguageCodes::English;

    // ---- Start-up, settings, language, catalogue ---------------------------
    void FormShow();
    void FormDestroy();
    void LoadSettings();
    void LocalizeColumnCaptions();
    bool LoadMiniatureData();
    void UpdateCaption();
    void RestoreWindowPosition();
    // False when the bounds to keep could not be written.
    bool SaveWindowPosition();
    void DumpDataList();
    QString GetLocalizedString(int id) override;
    bool IsInventoryEmpty() const;
    void ShowSplash();
    void CloseSplash();
    // Opens the collection store at start. Another program holding it makes
    // the start wait as long as a write would, with the please-wait box
    // saying so from the first moment; then the start goes on with the store
    // shut, and the load says so.
    void openStoreAtStart();
    void InstallSampleSquads();

    // ---- List ------------------------------------------------------------------
    void FillTheListView(int setMask, int factionMask, const QString& phrase, bool matchAll,
                         int baseMask, int rarityMask, int ownership, uint64_t abilityFilter1,
                         uint64_t abilityFilter2, uint64_t abilityFilter3);
    void FillTheListView(const MiniatureQuery& query);
    void DisplaySquad(const QString& squadName);
    void SortByCost(TListView* list);
    int FindByIdentifier(int identifier) const;
    void OnListColumnClick(int column);
    int OnListCompare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int data) const;
    void LoadColumnSettings();
    // False when the column choice to keep could not be written.
    bool SaveColumnSettings();
    void RefreshColumnList(QAction* sender);

    // ---- Card ------------------------------------------------------------------
    void TheListViewChange(QTreeWidgetItem* item);
    void ClearCard();
    void OnAbilityViewClick();
    void OnDescriptionViewClick();
    void OnSuggestionViewClick();
    void OnMainTimer();
    void InitializeTheListViewPopup();

    // The catalogue the windows opened from here are handed.
    CatalogueStore& Store() const { return *m_Store; }
    // The options of the next catalogue load: language, exclusions, machine
    // and the application directory's own files.
    CatalogueOptions LoadOptions();
    // The record of a row, or none.
    static TMiniatureData* RowRecord(QTreeWidgetItem* item);
    // The main window's bounds (left, top, right, bottom) for the windows it
    // places beside itself.
    QRect Bounds() const { return frameGeometry(); }

public Q_SLOTS:
    // Sets and factions.
    void OnAllSetsClick();
    void OnCalderuneClick();
    void OnPellaricClick();
    void OnTolvaranClick();
    void OnMyrkesselClick();
    void OnWistravenClick();
    void OnGorvantisClick();
    void OnVoidclashClick();
    void OnSethmireClick();
    void OnIxenvaleClick();
    void OnUrvessinClick();
    void OnDRUMOClick();
    void OnNethrisseClick();
    void OnObrastynClick();
    void OnLirrenholdClick();
    void OnCaltherynClick();
    void OnYarlondeClick();
    void OnVelkarroClick();
    void OnSupplementalClick();
    void OnCustomsClick();
    void OnAllFactionsClick();
    void OnOrrinthClick();
    void OnDravikClick();
    void OnVeskaranClick();
    void OnKholvarisClick();
    void OnRuskarelClick();
    void OnAldrevinClick();
    void OnSarnethiClick();
    void OnKastovelClick();
    void OnMorrakClick();
    void OnVorkellanClick();

    void EnglishMMItemClick();
    void FrenchMMItemClick();
    void SpanishMMItemClick();

    // Inventory edits, data transfer, hot keys.
    void AddItemToInventory();
    void RemoveItemFromInventory();
    void DeleteCustom();
    void ExportDataClick();
    void ImportDataClick();
    void ClearInventoryMMItemClick();
    void Exit();
    // The custom builder's save and eligibility derivation (custom/).
    void SaveCustomMiniature(TMiniatureData* record);
    void DeriveKeywordFlags(TMiniatureData* record);
public:
    void ClearInventory();
public Q_SLOTS:

    // Windows opened from here.
    void LaunchInventoryOverview();
    void LaunchMercavia();
    void LaunchMediaViewer();
    void LaunchQueryBuilder();
    void SquadViewerClick();
    void OpenBoosterClick();
    void OnCompareMiniaturesPMClick();
    void DisplayAboutBox();
    void DisplayGlossaryOfTerms();
    void DisplaySelvarCounseling();
    void DisplayFrequentlyAskedQuestions();
    void DisplayHotKeys();
    void LaunchQuickStart();
    void LaunchSquadBuilder();
    void LaunchCustomBuilder();

public:
    // ---- Components ------------------------------------------------------------
    QMenuBar* TheMainMenu = nullptr;
    QToolBar* TheMainToolBar = nullptr;
    QToolBar* TheSecondaryToolBar = nullptr;
    QSplitter* TheSplitter = nullptr;
    TListView* TheListView = nullptr;
    QStatusBar* TheStatusBar = nullptr;
    QMenu* TheListViewPopup = nullptr;
    QTimer* TheMainTimer = nullptr;
    QToolButton* HelpButton = nullptr;

    QFrame* TheDisplayPanel = nullptr;
    QLabel* TheCharacterImage = nullptr;
    QLabel* TheCreditLabel1 = nullptr;
    QLabel* TheCreditLabel2 = nullptr;
    QWidget* TheCardPanel = nullptr;
    TRoundedShape* TheStatsShape = nullptr;
    QLabel* TheNameBox = nullptr;
    QLabel* TheFactionImage = nullptr;
    QLabel* TheHitPointsBox = nullptr;
    QLabel* TheDefenseBox = nullptr;
    QLabel* TheAttackBox = nullptr;
    QLabel* TheDamageBox = nullptr;
    QLabel* TheCostBox = nullptr;
    QLabel* TheSetNumberBox = nullptr;
    QWidget* TheAbilitiesOval = nullptr;
    QFrame* TheAbilitiesPanel = nullptr;
    THtmlLite* TheAbilityText = nullptr;

    // Image lists.
    QList<QIcon> ListViewImageList;       // small faction images of the rows
    QList<QPixmap> FactionImageList;      // 32-by-32 faction images of the card

    // Menu items the handlers touch.
    QAction* AbilityViewMMItem = nullptr;
    QAction* DescriptionViewMMItem = nullptr;
    QAction* SuggestionViewMMItem = nullptr;
    QAction* AbilityViewPMItem = nullptr;
    QAction* DescriptionViewPMItem = nullptr;
    QAction* SuggestionViewPMItem = nullptr;
    QAction* AddtoInventoryPMItem = nullptr;
    QAction* RemovefromInventoryPMItem = nullptr;
    QAction* DeleteCustomPMItem = nullptr;
    QAction* CompareMinisPMItem = nullptr;
    QAction* EnglishMMItem = nullptr;
    QAction* FrenchMMItem = nullptr;
    QAction* SpanishMMItem = nullptr;
    QList<QAction*> ColumnItems;          // the eleven optional column items, table order

Q_SIGNALS:
    // The player closes the window: the run ends once it has gone.
    void Closing();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBars();
    void buildList();
    void buildCard();
    // Keeps the list's rows to the store's records.
    void followStore();
    QAction* addMenuItem(QMenu* menu, const char* name, const QString& caption,
                         void (TForm1::*handler)(), const QKeySequence& shortcut = {});
    QToolButton* addToolButton(QToolBar* bar, const char* name, const QPixmap& picture,
                               const QString& hint, void (TForm1::*handler)());
    // Fills the list with the records `collect` gives, behind the please-wait
    // box; focuses the first row and sizes the list to its columns.
    void fillList(const std::function<void(QList<TMiniatureData*>&)>& collect);
    // The status bar's note on the squad listed, whole in its tip; none
    // hides it.
    void showSquadNote(const QString& note);
    // Gives the list the width of its shown columns (within the largest).
    void fitListToColumns();
    // A column of the mask table at its own widths, or hidden.
    void showColumn(const ColumnMaskEntry& entry, bool shown);
    // Every optional column shown or hidden by the mask, ticks and all.
    void applyColumnMask(unsigned mask);
    // The mask of the columns ticked now.
    unsigned columnMaskShown() const;
    void setViewMode(int mode);
    void setCardColour(int bgr);
    // Loads a record's picture; an error is reported and leaves an empty
    // picture, so the card never stays half filled.
    QPixmap loadRecordPicture(const TMiniatureData& record, const QString& resourceName);
    void showCardPicture(const QPixmap& picture);
    void OnKeyDownHandler(QKeyEvent* event);
    // Shift+F10 and the disabled add/remove short cuts on the list; true
    // when the key is used up.
    bool handleListKey(QKeyEvent* event);
    void changeOwnedCount(int delta);
    // Writes the bounds and the column choice as the window closes, while
    // it is still up: a wait for another program's lock is shown on it, and
    // what could not be written is told, with the choice to try again or to
    // close without it. Always ends with the window free to go.
    void saveSettingsAtClose();
    // Runs `call` with the please-wait box saying `what` from the moment it
    // starts to wait for another program's lock; `waited` tells the call
    // whether it has waited so far.
    void showingStoreWaits(const QString& what, const std::function<void(const bool& waited)>& call);
    // The store was shut at the last load: its warning was shown.
    bool m_StoreShutAtLoad = false;
    // The set's rows, then only the rows of one pack drawn from them.
    void showBoosterPack(int setMask);
    bool askQuestion(int messageId);
    // Ctrl+Alt+M and Ctrl+Alt+Y: the hidden picture, and back to the
    // selected record's own picture on the next press.
    void ShowHiddenPicture(bool& shownFlag, const QString& resourceName);

    CatalogueStore* m_Store = nullptr;
    const QEvent* m_keyHandled = nullptr;   // the key press the hot keys saw last
    bool m_shown = false;
    // The start (the first show) is running; a close asked for meanwhile
    // is held until it is over.
    bool m_starting = false;
    bool m_closeHeldAtStart = false;
    // The stored column choice, and what of it the end writes back.
    Settings::ColumnChoice m_ColumnChoice{Settings::ReadColumns, Settings::SetColumns};
    // The bounds were read at the start (or none were stored): the window's
    // state is the stored one, or the player's.
    bool m_BoundsKnown = false;
    bool m_destroyed = false;
    // The close wrote the bounds and columns, or the player chose to close
    // without them: the destruction does not write them again.
    bool m_settingsDoneAtClose = false;
    TMiniatureCard* m_Card = nullptr;    // the card the components above belong to
    // In the status bar while the list shows a saved squad: how many of its
    // members are not listed because their sets are not loaded.
    QLabel* m_SquadNote = nullptr;
};
