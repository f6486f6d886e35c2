#pragma once
// The inventory overview: the catalogue miniatures of a set, the
// Supplemental group, all sets or one faction, narrowed to owned ones,
// missing ones or both; the card of the focused row; a pie of owned against
// not owned records of the chosen set or faction that turns slowly while the
// window is open; and the text and CSV reports of the chosen sets.
//
// The window only reads the records. It drops its rows and closes when the
// catalogue is about to be reloaded.
#include "collection/CollectionListBox.h"
#include "model/MiniatureData.h"
#include "model/MiniatureFilter.h"

#include <QRect>

class CatalogueStore;
class QLabel;
class QTimer;
class TPieChart;

class TInventoryOverviewBox : public TCollectionListBox {
    Q_OBJECT
public:
    explicit TInventoryOverviewBox(QWidget* owner);
    ~TInventoryOverviewBox() override;

    // Keeps the machine name and the store, resets the ownership filter and
    // the set mask to -1, places the window and shows it modally.
    void Execute(const QString& machineName, CatalogueStore& store, const QRect& ownerBounds);

    void FillTheListView(const MiniatureQuery& query);
    void ClearCard();
    void SortByType();
    // Redraws the pie and its foot for the set and faction masks.
    void UpdateChart(int setMask, int factionMask);
    // One tick of the chart timer: the pie turns 3 degrees.
    void OnTheChartTimer();
    // The reports of the records of the last fill's set mask; false when the
    // file could not be written (the player has been told).
    bool WriteInventoryReport(const QString& fileName);
    bool WriteInventoryCsvReport(const QString& fileName);

    void FormShow() override;
    void TheListViewChange(QTreeWidgetItem* item);
    void OnShowMissingOnlyClick();
    void OnShowHaveOnlyClick();
    void OnShowBothClick();
    void SaveToTextFileClick();
    void SaveToCSVFileClick();
    void Exit();

    int OwnershipFilterValue() const { return m_OwnershipFilter; }
    int SetMask() const { return m_SetMask; }
    int RotationAngle() const { return m_Angle; }
    QString FootText() const;

    TPieChart* TheChart = nullptr;
    QLabel* TheChartFoot = nullptr;
    QTimer* TheChartTimer = nullptr;
    QAction* ShowMissingMMItem = nullptr;
    QAction* ShowHaveMMItem = nullptr;
    QAction* ShowBothMMItem = nullptr;

protected:
    void clearCard() override { ClearCard(); }
    void dropRows() override;

private:
    void chooseSetAndFaction(int setMask, int factionMask);
    void chooseOwnership(int filter, QAction* item);
    void fillAll();
    void applyAngle();
    int m_OwnershipFilter = OwnershipFilter::All;
    int m_SetMask = -1;
    int m_Angle = 0;
};
