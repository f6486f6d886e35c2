#pragma once
// Page 1 of the custom builder: the miniature's name and set. A name the
// custom-miniature file already holds is refused; on Next the page writes
// the name, the set and the values every custom miniature starts from.
#include "custom/CustomBuilderPage.h"

class QLineEdit;
class QPushButton;

class TCustomBuilderWizard1 : public TCustomBuilderPage {
    Q_OBJECT
public:
    explicit TCustomBuilderWizard1(QWidget* owner);
    // Shows the page; on Next the record gets its name and set.
    int Execute(TMiniatureData& record);

    bool IsInputValid() const;
    // True when no section of the custom-miniature file has the name
    // (without regard to case). An unreadable file has unknown names: false,
    // and `unreadable` says so.
    bool IsNameUnique(bool* unreadable = nullptr) const;

    void EditBoxChange();
    void NextButtonClick();

    QLineEdit* CustomNameBox = nullptr;
    QLineEdit* CustomSetBox = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TMiniatureData* m_Miniature = nullptr;
};
