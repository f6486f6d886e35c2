#include "custom/CustomBuilderWizard4.h"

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

TCustomBuilderWizard4::TCustomBuilderWizard4(QWidget* owner)
    : TCustomCardPage(owner, "TCustomBuilderWizard4")
{
    auto* panel = new QWidget(this);
    auto* left = new QVBoxLayout(panel);
    left->setContentsMargins(12, 10, 8, 4);
    auto* title = makeTitle(QStringLiteral("Select the custom's special abilities"));
    title->setParent(panel);
    left->addWidget(title);
    const char* lines[] = {"You can add one or more special abilities by selecting each and",
                           "pressing the Add button. The Clear button will remove all of the ",
                           "custom's special abilities. The Custom button will allow you to",
                           "define a custom special ability or add one that does not appear",
                           "in the list below."};
    for (int i = 0; i < 5; ++i)
        left->addWidget(instructionLine(panel, i + 1, QString::fromLatin1(lines[i])));

    SAGroupBox = new QGroupBox(QStringLiteral("Special Abilities"), panel);
    SAGroupBox->setObjectName(QStringLiteral("SAGroupBox"));
    setHint(SAGroupBox, QStringLiteral("Select the special abilities to add to your custom miniature."));
    SAPageControl = new QTabWidget(SAGroupBox);
    SAPageControl->setObjectName(QStringLiteral("SAPageControl"));
    QList<CheckBoxPlace> places;
    for (const SpecialAbilityRow& row : SpecialAbilityTable())
        places.append({row.ObjectName, row.Caption, row.Sheet, row.Column, row.Row});
    CheckBoxes = MakeCheckBoxSheets(SAPageControl, {QStringLiteral("SAPage1"), QStringLiteral("SAPage2"), QStringLiteral("SAPage3")},
                                    {QStringLiteral("A - E"), QStringLiteral("F - O"), QStringLiteral("P - Z")}, places);
    auto* groupLayout = new QVBoxLayout(SAGroupBox);
    groupLayout->addWidget(SAPageControl);
    left->addWidget(SAGroupBox, 1);

    CustomButton = makeButton("CustomButton", QStringLiteral("Custom"),
                              QStringLiteral("Add a custom special ability or one that does not appear in the list."));
    AddButton = makeButton("AddButton", QStringLiteral("Add"),
                           QStringLiteral("Add the currently selected special abilities to your custom miniature."));
    ClearButton = makeButton("ClearButton", QStringLiteral("Clear"),
                             QStringLiteral("Clear all special abilities from your custom miniature."));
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

    connect(AddButton, &QPushButton::clicked, this, &TCustomBuilderWizard4::AddButtonClick);
    connect(ClearButton, &QPushButton::clicked, this, &TCustomBuilderWizard4::ClearButtonClick);
    connect(CustomButton, &QPushButton::clicked, this, &TCustomBuilderWizard4::CustomButtonClick);
    connect(NextButton, &QPushButton::clicked, this, &TCustomBuilderWizard4::NextButtonClick);
    connect(BackButton, &QPushButton::clicked, this, &TCustomBuilderWizard4::BackButtonClick);
    disconnect(CancelBtn, nullptr, this, nullptr);
    connect(CancelBtn, &QPushButton::clicked, this, &TCustomBuilderWizard4::CancelBtnClick);
}

int TCustomBuilderWizard4::Execute(TMiniatureData& record, const QString& uniqueness, QString& specialAbilities,
                                   const QString& forceHeading, const QString& forcePowers,
                                   const QString& commanderHeading, const QString& commanderEffect)
{
    m_Miniature = &record;
    m_AbilitiesOut = &specialAbilities;
    m_Fragments = {uniqueness, specialAbilities, forceHeading, forcePowers, commanderHeading, commanderEffect};
    m_SavedMask1 = m_Mask1 = record.AbilitiesMask1;
    m_SavedMask2 = m_Mask2 = record.AbilitiesMask2;
    return runModal();
}

void TCustomBuilderWizard4::AddButtonClick()
{
    AddSpecialAbilities(CheckedIndices(CheckBoxes), m_Fragments.SpecialAbilities, m_Mask1, m_Mask2);
    UpdateCard();
    ResetCheckBoxes();
}

void TCustomBuilderWizard4::ClearButtonClick()
{
    m_Mask1 = m_SavedMask1;
    m_Mask2 = m_SavedMask2;
    if (m_AbilitiesOut)
        m_Fragments.SpecialAbilities = *m_AbilitiesOut;
    UpdateCard();
}

void TCustomBuilderWizard4::CustomButtonClick()
{
    TCustomSpecialAbilityBox box(this);
    QString entry;
    if (box.Execute(entry)) {
        m_Fragments.SpecialAbilities += entry;
        UpdateCard();
    }
}

void TCustomBuilderWizard4::store()
{
    if (m_AbilitiesOut)
        *m_AbilitiesOut = m_Fragments.SpecialAbilities;
    if (m_Miniature) {
        m_Miniature->AbilitiesMask1 = m_Mask1;
        m_Miniature->AbilitiesMask2 = m_Mask2;
    }
}

void TCustomBuilderWizard4::NextButtonClick()
{
    store();
    leaveWith(CustomPage::Next);
}

void TCustomBuilderWizard4::BackButtonClick()
{
    store();
    leaveWith(CustomPage::Back);
}

void TCustomBuilderWizard4::CancelBtnClick()
{
    if (m_Miniature) {
        m_Miniature->AbilitiesMask1 = m_SavedMask1;
        m_Miniature->AbilitiesMask2 = m_SavedMask2;
    }
    m_Result = CustomPage::Cancel;
    reject();
}

void TCustomBuilderWizard4::ResetCheckBoxes()
{
    for (QCheckBox* box : CheckBoxes)
        box->setChecked(false);
}
