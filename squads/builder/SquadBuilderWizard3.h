#pragma once
// Page 3 of the squad builder: picks a saved squad and previews its members
// at their catalogue costs.
#include "catalogue/CatalogueStore.h"
#include "model/MiniatureData.h"
#include "squads/builder/SquadBuilderRules.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;
class TListView;

class TSquadBuilderWizard3 : public QDialog {
    Q_OBJECT
public:
    explicit TSquadBuilderWizard3(QWidget* owner);

    // Shows the page modally over the catalogue list. Only after Next (3)
    // writes the selected squad's name, faction, value and exclusion. Next
    // with no squad selected does nothing. A PageResult: 1, 2 or 3. The
    // options are the catalogue's: members of sets they leave out are not
    // shown, but those whose records the program can read are counted in
    // the total, as page 4 counts them.
    int Execute(const TMiniatureList* list, QString& name, QString& faction, int& value, bool& excludeRuskarel,
                const CatalogueOptions* options = nullptr);

    void FormShow();
    void NextButtonClick();
    void CancelBtnClick();
    void BackButtonClick();
    void OnListColumnClick(int column);
    int OnListCompare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int data) const;
    void TheSavedSquadsListViewChange(QTreeWidgetItem* item);
    void TheSavedSquadsListViewDblClick();

    void LoadSavedSquads();
    void UpdateTotalCost();
    // The index of the first record with that identifier; -1 when none.
    int FindByIdentifier(int identifier) const;

    TListView* TheSavedSquadsListView = nullptr;
    TListView* TheSquadListView = nullptr;
    QLineEdit* TotalPointsBox = nullptr;
    // Beside the total: how many of the squad's members are not shown
    // because their sets are not loaded, and whether the total counts them;
    // hidden when none.
    QLabel* HiddenMembersLabel = nullptr;
    QPushButton* BackButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_Result = 1;
    int m_SortColumn = 0;
    const TMiniatureList* m_List = nullptr;
    const CatalogueOptions* m_Options = nullptr;
    LeftOutMembers m_LeftOut;
    int m_KeptCost = 0;         // the catalogue costs of the members not shown, where known
};
