#pragma once
// Page 4 of the custom builder: the special abilities. Add turns every
// checked box into a card entry and sets its bits; Custom adds an ability of
// the player's own wording; Clear undoes what this showing added. The card
// beside shows the text as it will be saved.
#include "custom/CustomBuilderPage.h"

#include <QList>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTabWidget;

class TCustomBuilderWizard4 : public TCustomCardPage {
    Q_OBJECT
public:
    explicit TCustomBuilderWizard4(QWidget* owner);
    int Execute(TMiniatureData& record, const QString& uniqueness, QString& specialAbilities,
                const QString& forceHeading, const QString& forcePowers,
                const QString& commanderHeading, const QString& commanderEffect);

    void AddButtonClick();
    void ClearButtonClick();
    void CustomButtonClick();
    void NextButtonClick();
    void BackButtonClick();
    void CancelBtnClick();
    void ResetCheckBoxes();

    uint64_t m_Mask1 = 0;
    uint64_t m_Mask2 = 0;
    uint64_t m_SavedMask1 = 0;
    uint64_t m_SavedMask2 = 0;

    QGroupBox* SAGroupBox = nullptr;
    QTabWidget* SAPageControl = nullptr;
    QList<QCheckBox*> CheckBoxes;     // in the order of SpecialAbilityTable
    QPushButton* CustomButton = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* BackButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    // Hands the working fragment and masks to the launcher and the record.
    void store();
    QString* m_AbilitiesOut = nullptr;
};
