#include "custom/CustomSheetPage.h"

#include "custom/CheckBoxSheets.h"
#include "model/MiniatureData.h"

#include <QCheckBox>
#include <QPushButton>

void TCustomSheetPage::connectButtons()
{
    connect(AddButton, &QPushButton::clicked, this, &TCustomSheetPage::AddButtonClick);
    connect(ClearButton, &QPushButton::clicked, this, &TCustomSheetPage::ClearButtonClick);
    connect(CustomButton, &QPushButton::clicked, this, &TCustomSheetPage::CustomButtonClick);
    connect(NextButton, &QPushButton::clicked, this, &TCustomSheetPage::NextButtonClick);
    connect(BackButton, &QPushButton::clicked, this, &TCustomSheetPage::BackButtonClick);
    disconnect(CancelBtn, nullptr, this, nullptr);
    connect(CancelBtn, &QPushButton::clicked, this, &TCustomSheetPage::CancelBtnClick);
}

int TCustomSheetPage::run(TMiniatureData& record, const CustomFragments& fragments, QString& out)
{
    m_Miniature = &record;
    m_Out = &out;
    m_Fragments = fragments;
    m_SavedMask1 = m_Mask1 = record.AbilitiesMask1;
    m_SavedMask2 = m_Mask2 = record.AbilitiesMask2;
    return runModal();
}

void TCustomSheetPage::AddButtonClick()
{
    addChecked(CheckedIndices(CheckBoxes));
    UpdateCard();
    ResetCheckBoxes();
}

void TCustomSheetPage::ClearButtonClick()
{
    m_Mask1 = m_SavedMask1;
    m_Mask2 = m_SavedMask2;
    if (m_Out)
        fragment() = *m_Out;
    UpdateCard();
}

void TCustomSheetPage::CustomButtonClick()
{
    QString entry;
    if (askCustomEntry(entry)) {
        fragment() += entry;
        UpdateCard();
    }
}

void TCustomSheetPage::store()
{
    if (m_Out)
        *m_Out = fragment();
    if (m_Miniature) {
        m_Miniature->AbilitiesMask1 = m_Mask1;
        m_Miniature->AbilitiesMask2 = m_Mask2;
    }
}

void TCustomSheetPage::NextButtonClick()
{
    store();
    leaveWith(CustomPage::Next);
}

void TCustomSheetPage::BackButtonClick()
{
    store();
    leaveWith(CustomPage::Back);
}

void TCustomSheetPage::CancelBtnClick()
{
    if (m_Miniature) {
        m_Miniature->AbilitiesMask1 = m_SavedMask1;
        m_Miniature->AbilitiesMask2 = m_SavedMask2;
    }
    m_Result = CustomPage::Cancel;
    reject();
}

void TCustomSheetPage::ResetCheckBoxes()
{
    for (QCheckBox* box : CheckBoxes)
        box->setChecked(false);
}
