#pragma once
// Page 2 of the custom builder: faction, rarity, base, number in the set and
// the statistics. On Next the page writes them, the miniature identifier,
// the Force-user bit and the Force heading of the card text.
#include "custom/CustomBuilderPage.h"

#include <QList>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TUpDown;

class TCustomBuilderWizard2 : public TCustomBuilderPage {
    Q_OBJECT
public:
    explicit TCustomBuilderWizard2(QWidget* owner);
    int Execute(TMiniatureData& record, QString& forceHeading);

    bool IsInputValid() const;
    // The plain values of the controls.
    StatisticsInput Input() const;
    bool ApplyToMiniature();

    void OnFactionRadioClick();
    void NumericEditBoxOnChange();
    void NextButtonClick();

    QLineEdit* CustomNameBox = nullptr;
    QLineEdit* CustomSetBox = nullptr;
    QGroupBox* FactionGroup = nullptr;
    QRadioButton* CustomFactionRadio = nullptr;
    QLineEdit* CustomFactionName = nullptr;
    QGroupBox* TypeGroup = nullptr;
    QGroupBox* SizeGroup = nullptr;
    QLineEdit* NumberBox = nullptr;
    QLineEdit* PlayCostBox = nullptr;
    QLineEdit* HitPointsBox = nullptr;
    QLineEdit* DefenseBox = nullptr;
    QLineEdit* AttackBox = nullptr;
    QLineEdit* DamageBox = nullptr;
    QLineEdit* ForceBox = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TMiniatureData* m_Miniature = nullptr;
    QString* m_ForceHeading = nullptr;
    QList<QRadioButton*> m_factions;
    QList<QRadioButton*> m_rarities;
    QList<QRadioButton*> m_bases;
};
