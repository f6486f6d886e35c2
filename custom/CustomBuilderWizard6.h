#pragma once
// Page 6 of the custom builder: the commander effect, typed freely, and the
// groups of miniatures it reaches. Add takes the text and the checked groups
// (Allies when none is chosen yet); Build It ends the builder.
#include "custom/CustomBuilderPage.h"

#include <QList>

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

class TCustomBuilderWizard6 : public TCustomCardPage {
    Q_OBJECT
public:
    explicit TCustomBuilderWizard6(QWidget* owner);
    int Execute(TMiniatureData& record, const QString& uniqueness, const QString& specialAbilities,
                const QString& forceHeading, const QString& forcePowers, const QString& commanderHeading,
                QString& commanderEffect);

    void AddButtonClick();
    void ClearButtonClick();
    void BuildItButtonClick();
    void BackButtonClick();
    void CancelBtnClick();
    void CommanderEffectMemoChange();

    uint64_t m_Leadership = 0;
    uint64_t m_SavedLeadership = 0;

    QPlainTextEdit* CommanderEffectMemo = nullptr;
    QGroupBox* BenefitsGroupBox = nullptr;
    QList<QCheckBox*> CheckBoxes;     // in the order of CommanderGroupTable
    QPushButton* AddButton = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* BackButton = nullptr;
    QPushButton* BuildItButton = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void store();
    QString* m_EffectOut = nullptr;
};
