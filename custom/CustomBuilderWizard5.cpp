#include "custom/CustomBuilderWizard5.h"

#include "custom/CheckBoxSheets.h"
#include "custom/CustomBuilderTables.h"
#include "custom/CustomFreeTextBoxes.h"
#include "model/MiniatureData.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QLabel* instructionLine(QWidget* parent, int n, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Label%1").arg(n));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

TCustomBuilderWizard5::TCustomBuilderWizard5(QWidget* owner)
    : TCustomCardPage(owner, "TCustomBuilderWizard5")
{
    auto* panel = new QWidget(this);
    auto* left = new QVBoxLayout(panel);
    left->setContentsMargins(12, 10, 8, 4);
    auto* title = makeTitle(QStringLiteral("Select the custom's Force abilities"));
    title->setParent(panel);
    left->addWidget(title);
    const char* lines[] = {"You can add one or more Force abilities by selecting each and",
                           "pressing the Add button. The Clear button will remove all of the ",
                           "custom's Force abilities. The Custom button will allow you to",
                           "define a custom Force ability or add one that does not appear",
                           "in the list below."};
    for (int i = 0; i < 5; ++i)
        left->addWidget(instructionLine(panel, i + 1, QString::fromLatin1(lines[i])));

    ForceGroupBox = new QGroupBox(QStringLiteral("Force Abilities"), panel);
    ForceGroupBox->setObjectName(QStringLiteral("ForceGroupBox"));
    setHint(ForceGroupBox, QStringLiteral("Select the Force abilities to add to your custom miniature."));
    ForcePageControl = new QTabWidget(ForceGroupBox);
    ForcePageControl->setObjectName(QStringLiteral("ForcePageControl"));
    QList<CheckBoxPlace> places;
    for (const ForcePowerRow& row : ForcePowerTable())
        places.append({row.ObjectName, row.Caption, row.Tab, row.Column, row.Row});
    CheckBoxes = MakeCheckBoxSheets(ForcePageControl, {QStringLiteral("ForcePage1"), QStringLiteral("ForcePage2")},
                                    {QStringLiteral("A - K"), QStringLiteral("L - Z")}, places);
    auto* groupLayout = new QVBoxLayout(ForceGroupBox);
    groupLayout->addWidget(ForcePageControl);
    left->addWidget(ForceGroupBox, 1);

    CustomButton = makeButton("CustomButton", QStringLiteral("Custom"),
                              QStringLiteral("Add a custom Force ability or one that does not appear in the list."));
    AddButton = makeButton("AddButton", QStringLiteral("Add"),
                           QStringLiteral("Add the currently selected Force abilities to your custom miniature."));
    ClearButton = makeButton("ClearButton", QStringLiteral("Clear"),
                             QStringLiteral("Clear all Force abilities from your custom miniature."));
    auto* row = new QHBoxLayout;
    row->addWidget(CustomButton);
    row->addStretch(1);
    row->addWidget(AddButton);
    row->addWidget(ClearButton);
    left->addLayout(row);

    BackButton = makeBackButton();
    NextButton = makeNextButton();
    CancelBtn = makeCancelButton();
    buildFrame(panel, {BackButton, NextButton, CancelBtn});

    connect(AddButton, &QPushButton::clicked, this, &TCustomBuilderWizard5::AddButtonClick);
    connect(ClearButton, &QPushButton::clicked, this, &TCustomBuilderWizard5::ClearButtonClick);
    connect(CustomButton, &QPushButton::clicked, this, &TCustomBuilderWizard5::CustomButtonClick);
    connect(NextButton, &QPushButton::clicked, this, &TCustomBuilderWizard5::NextButtonClick);
    connect(BackButton, &QPushButton::clicked, this, &TCustomBuilderWizard5::BackButtonClick);
    disconnect(CancelBtn, nullptr, this, nullptr);
    connect(CancelBtn, &QPushButton::clicked, this, &TCustomBuilderWizard5::CancelBtnClick);
}

int TCustomBuilderWizard5::Execute(TMiniatureData& record, const QString& uniqueness, const QString& specialAbilities,
                                   const QString& forceHeading, QString& forcePowers,
                                   const QString& commanderHeading, const QString& commanderEffect)
{
    m_Miniature = &record;
    m_PowersOut = &forcePowers;
    m_Fragments = {uniqueness, specialAbilities, forceHeading, forcePowers, commanderHeading, commanderEffect};
    m_SavedMask1 = m_Mask1 = record.AbilitiesMask1;
    m_SavedMask2 = m_Mask2 = record.AbilitiesMask2;
    return runModal();
}

void TCustomBuilderWizard5::AddButtonClick()
{
    AddForcePowers(CheckedIndices(CheckBoxes), m_Fragments.ForcePowers, m_Mask1, m_Mask2);
    UpdateCard();
    ResetCheckBoxes();
}

void TCustomBuilderWizard5::ClearButtonClick()
{
    m_Mask1 = m_SavedMask1;
    m_Mask2 = m_SavedMask2;
    if (m_PowersOut)
        m_Fragments.ForcePowers = *m_PowersOut;
    UpdateCard();
}

void TCustomBuilderWizard5::CustomButtonClick()
{
    TCustomForceAbilityBox box(this);
    QString entry;
    if (box.Execute(entry)) {
        m_Fragments.ForcePowers += entry;
        UpdateCard();
    }
}

void TCustomBuilderWizard5::store()
{
    if (m_PowersOut)
        *m_PowersOut = m_Fragments.ForcePowers;
    if (m_Miniature) {
        m_Miniature->AbilitiesMask1 = m_Mask1;
        m_Miniature->AbilitiesMask2 = m_Mask2;
    }
}

void TCustomBuilderWizard5::NextButtonClick()
{
    store();
    leaveWith(CustomPage::Next);
}

void TCustomBuilderWizard5::BackButtonClick()
{
    store();
    leaveWith(CustomPage::Back);
}

void TCustomBuilderWizard5::CancelBtnClick()
{
    if (m_Miniature) {
        m_Miniature->AbilitiesMask1 = m_SavedMask1;
        m_Miniature->AbilitiesMask2 = m_SavedMask2;
    }
    m_Result = CustomPage::Cancel;
    reject();
}

void TCustomBuilderWizard5::ResetCheckBoxes()
{
    for (QCheckBox* box : CheckBoxes)
        box->setChecked(false);
}
