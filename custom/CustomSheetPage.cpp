/*
 * Implements the shared check-box sheet page. run takes a record and the launcher's fragment,
 * keeps the record's two ability masks as the saved values, and enters the modal loop. Add, Custom
 * and Clear change only the working masks and the fragment returned by fragment(), then refresh
 * the card. Back and Next store these into the launcher's string and the record before leaving.
 * Cancel puts the saved masks back on the record and writes nothing to the launcher.
 */
#include "custom/CustomSheetPage.h"

#include "custom/CheckBoxSheets.h"
#include "model/MiniatureData.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Fills CheckBoxes and creates the six buttons; connectButtons, called at the end, needs all of
// them to exist.
void TCustomSheetPage::buildSheetPage(const SheetPageLayout& layout, QGroupBox** group, QTabWidget** sheets)
{
    auto* panel = new QWidget(this);
    auto* left = new QVBoxLayout(panel);
    left->setContentsMargins(12, 10, 8, 4);
    auto* title = makeTitle(layout.Title);
    title->setParent(panel);
    left->addWidget(title);
    for (int i = 0; i < layout.Instructions.size(); ++i) {
        QLabel* line = makeInstruction(panel, layout.Instructions.at(i));
        line->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        left->addWidget(line);
    }

    auto* box = new QGroupBox(layout.GroupCaption, panel);
    box->setObjectName(layout.GroupName);
    setHint(box, layout.GroupHint);
    auto* tabs = new QTabWidget(box);
    tabs->setObjectName(layout.SheetsName);
    CheckBoxes = MakeCheckBoxSheets(tabs, layout.SheetNames, layout.SheetCaptions, layout.Places);
    auto* groupLayout = new QVBoxLayout(box);
    groupLayout->addWidget(tabs);
    left->addWidget(box, 1);

    CustomButton = makeButton("CustomButton", QStringLiteral("Custom"), layout.CustomHint);
    AddButton = makeButton("AddButton", QStringLiteral("Add"), layout.AddHint);
    ClearButton = makeButton("ClearButton", QStringLiteral("Clear"), layout.ClearHint);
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
    connectButtons();
    *group = box;
    *sheets = tabs;
}

void TCustomSheetPage::connectButtons()
{
    connect(AddButton, &QPushButton::clicked, this, &TCustomSheetPage::AddButtonClick);
    connect(ClearButton, &QPushButton::clicked, this, &TCustomSheetPage::ClearButtonClick);
    connect(CustomButton, &QPushButton::clicked, this, &TCustomSheetPage::CustomButtonClick);
    connect(NextButton, &QPushButton::clicked, this, &TCustomSheetPage::NextButtonClick);
    connect(BackButton, &QPushButton::clicked, this, &TCustomSheetPage::BackButtonClick);
    // Drops any earlier connection from the Cancel button to this page, so a click reaches only
    // CancelBtnClick.
    disconnect(CancelBtn, nullptr, this, nullptr);
    connect(CancelBtn, &QPushButton::clicked, this, &TCustomSheetPage::CancelBtnClick);
}

int TCustomSheetPage::run(TMiniatureData& record, const CustomFragments& fragments, QString& out)
{
    m_Miniature = &record;
    m_Out = &out;
    // The fragments are held as a copy; the working fragment lives in this copy until store writes
    // it to out.
    m_Fragments = fragments;
    m_SavedMask1 = m_Mask1 = record.AbilitiesMask1;
    m_SavedMask2 = m_Mask2 = record.AbilitiesMask2;
    return runModal();
}

void TCustomSheetPage::AddButtonClick()
{
    // The indices are positions in CheckBoxes. The boxes are unchecked after the card updates, so
    // the next Add starts with none checked.
    addChecked(CheckedIndices(CheckBoxes));
    UpdateCard();
    ResetCheckBoxes();
}

void TCustomSheetPage::ClearButtonClick()
{
    // Returns to the masks and fragment from the start of this showing; out still holds that
    // fragment, as only store writes to it.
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
        // A cancelled dialog changes nothing; an accepted entry is appended after the entries
        // already in the fragment.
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

#include "moc_CustomSheetPage.cpp"
