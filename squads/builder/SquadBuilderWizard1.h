#pragma once
// Page 1 of the squad builder: a new squad or a saved one, and all
// miniatures or only those in the inventory.
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

class TSquadBuilderWizard1 : public QDialog {
    Q_OBJECT
public:
    explicit TSquadBuilderWizard1(QWidget* owner);

    // Shows the page modally; whatever the result, writes both choices from
    // the buttons. A PageResult: 3 after Next, else 1.
    int Execute(bool inventoryEmpty, bool& newSquad, bool& allMiniatures);

    void FormShow();
    void NextButtonClick();
    void CancelBtnClick();

    QRadioButton* NewSquadRadio = nullptr;
    QRadioButton* SavedSquadRadio = nullptr;
    QRadioButton* AllMinisRadio = nullptr;
    QRadioButton* OwnedMinisRadio = nullptr;
    // Shown only while the saved squads cannot be read: why, and that Next
    // tries them again.
    QLabel* SquadsUnreadLabel = nullptr;
    QPushButton* BackButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Offers "Modify an existing squad" as the store stands: greyed out when
    // it holds no squad, offered with the reason beside it when it cannot
    // be read. The number of squads, or -1 when they could not be read.
    int offerSavedSquads();
    int m_Result = 1;
    bool m_InventoryEmpty = false;
};
