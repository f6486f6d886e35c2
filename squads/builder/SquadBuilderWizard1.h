#pragma once
// Page 1 of the squad builder: a new squad or a saved one, and all
// miniatures or only those in the inventory.
#include <QDialog>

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
    QPushButton* BackButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_Result = 1;
    bool m_InventoryEmpty = false;
};
