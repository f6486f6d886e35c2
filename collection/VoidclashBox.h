#pragma once
// The starship set's window: the catalogue's starships by side, the player's
// owned count of each (add and remove), the card of the focused ship with its
// full-strength and reduced sides on two pages, the text report, the
// comparison of two ships and the two rule documents of the starship game.
//
// The window shows the store's starship list as it stands when it opens and
// closes when the catalogue is about to be reloaded.
#include "collection/CollectionListBox.h"
#include "model/StarshipData.h"

#include <QRect>

class CatalogueStore;
class QMenu;
class QTabWidget;
class QToolButton;
class THtmlLite;

class TVoidclashBox : public TCollectionListBox {
    Q_OBJECT
public:
    explicit TVoidclashBox(QWidget* owner);

    void Execute(const QString& machineName, CatalogueStore& store, const QRect& ownerBounds,
                 bool excludePromos);

    // Lists the ships whose set, side and rarity share a bit with the masks,
    // in list order.
    void FillTheListView(int setMask, int sideMask, int rarityMask);
    void ClearCard();
    // The starship set's report (never the promotional ships); false when the
    // file could not be written (the player has been told).
    bool WriteVoidclashReport(const QString& fileName);

    void FormShow() override;
    void OnPelloranClick();
    void OnGravundeClick();
    void OnAllFactionsClick();
    void OnSupplementalClick();
    // One more or one fewer owned of the uppermost selected ship; nothing
    // without one. A count the store did not keep is reported and undone.
    void AddItemToInventory();
    void RemoveItemFromInventory();
    void InitializeTheListViewPopup();
    void OnCompareShipsPMItemClick();
    void DisplayRules();
    void DisplayCommandSheet();
    void SaveToFileButtonClick();
    void Exit();
    void TheListViewChange(QTreeWidgetItem* item);
    // The side's statistics for the page shown, from the ship of the card's
    // (focused) row; nothing without one.
    void ThePageControlChange();

    static TStarshipData* RowRecord(QTreeWidgetItem* item);

    QLabel* TheClassBox = nullptr;
    QLabel* TheHullBox = nullptr;
    QLabel* ThePointDefenseBox = nullptr;
    QLabel* TheCommandBox = nullptr;
    QTabWidget* ThePageControl = nullptr;
    QWidget* FSTabSheet = nullptr;
    QWidget* RSTabSheet = nullptr;
    THtmlLite* TheFSText = nullptr;
    THtmlLite* TheRSText = nullptr;
    QToolButton* SupplementalButton = nullptr;
    QMenu* TheListViewPopup = nullptr;
    QAction* AddtoInventoryPMItem = nullptr;
    QAction* RemovefromInventoryPMItem = nullptr;
    QAction* CompareShipsPMItem = nullptr;

protected:
    void clearCard() override { ClearCard(); }

private:
    void changeOwnedCount(int delta);
    // The owned counts read again from the store, as the rows show them.
    void readCountsAgain();
    bool m_ExcludePromos = true;
};

// The ship card that the starship window and the ship comparison share: the
// page control with the full-strength and reduced texts, and the labels.
struct StarshipCardParts {
    QLabel* Image = nullptr;
    QLabel* Name = nullptr;
    QLabel* Cost = nullptr;
    QLabel* SetNumber = nullptr;
    QLabel* Class = nullptr;
    QLabel* Hull = nullptr;
    QLabel* PointDefense = nullptr;
    QLabel* Command = nullptr;
    QLabel* Side = nullptr;
    TRoundedShape* Shape = nullptr;
    QTabWidget* Pages = nullptr;
    THtmlLite* FullStrength = nullptr;
    THtmlLite* Reduced = nullptr;
};
// The page control of a ship card inside parent; names end in suffix ("",
// "1" or "2").
QTabWidget* MakeStarshipPages(QWidget* parent, const QString& suffix, THtmlLite** fullStrength,
                              THtmlLite** reduced);
// Fills steps one to five of a ship's card: texts, the full-strength page in
// front, name, cost, number and set size, picture, statistics, side image and
// colour. pictureHeight bounds the picture.
void FillStarshipCard(const StarshipCardParts& card, const TStarshipData& ship);
// The three statistics of the side whose page is shown.
void ShowStarshipSide(const StarshipCardParts& card, const TStarshipData& ship);
// The side images: 1 the Pelloran side, 2 the Gravunde side.
QPixmap StarshipSideImage(int index, int size);
