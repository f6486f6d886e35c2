/*
 * Builds the last builder page, where the player types a commander effect and checks the groups of
 * miniatures it reaches, with the card preview of TCustomCardPage beside it. Execute copies the
 * six card fragments and the record's CELeadership, keeping a second copy of the leadership for
 * Clear and Cancel. Add replaces the effect fragment and merges the checked groups' bits into
 * m_Leadership. store writes both back, and Back and Build It call it before leaving, while Cancel
 * only restores the record's leadership.
 */
#include "custom/CustomBuilderWizard6.h"

#include "ui/LimitedMemo.h"
#include "custom/CustomBuilderTables.h"
#include "model/MiniatureData.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCustomBuilderWizard6::TCustomBuilderWizard6(QWidget* owner)
    : TCustomCardPage(owner, "TCustomBuilderWizard6")
{
    auto* panel = new QWidget(this);
    auto* left = new QVBoxLayout(panel);
    left->setContentsMargins(12, 10, 8, 4);
    left->setSpacing(2);
    auto* title = makeTitle(QStringLiteral("Define the custom's Commander Effect"));
    title->setParent(panel);
    left->addWidget(title);
    left->addSpacing(4);
    for (const char* line : {"Type the commander effect into the text area below and check",
                             "the boxes of every group of miniatures that can benefit from it.",
                             "Checking several boxes narrows the effect to miniatures that",
                             "belong to all of them. Add copies the effect and the groups to",
                             "your custom; Clear removes what was added on this visit."})
        left->addWidget(makeInstruction(panel, QString::fromLatin1(line)));
    left->addSpacing(6);
    for (const char* line : {"An example: Non-Unique Vorkellan followers within 6 ",
                             "squares gain Stealth. You would check Allies, Followers, ",
                             "Non-Unique, and Vorkellans. "})
        left->addWidget(new QLabel(QString::fromLatin1(line), panel));
    left->addSpacing(6);
    for (const char* line : {"These groups cover the more common commander effects of the",
                             "game; not every combination that cards print can be",
                             "described with them."})
        left->addWidget(new QLabel(QString::fromLatin1(line), panel));
    left->addSpacing(6);

    auto* memoLabel = new QLabel(QStringLiteral("Commander Effect"), panel);
    left->addWidget(memoLabel);
    CommanderEffectMemo = new TLimitedMemo(0, panel);   // no length limit
    CommanderEffectMemo->setObjectName(QStringLiteral("CommanderEffectMemo"));
    CommanderEffectMemo->setTabChangesFocus(true);
    setHint(CommanderEffectMemo, QStringLiteral("The user-defined Commander Effect for the custom miniature."));
    CommanderEffectMemo->setMinimumHeight(70);
    memoLabel->setBuddy(CommanderEffectMemo);
    left->addWidget(CommanderEffectMemo, 1);

    BenefitsGroupBox = new QGroupBox(QStringLiteral("Check all that can benefit ..."), panel);
    BenefitsGroupBox->setObjectName(QStringLiteral("BenefitsGroupBox"));
    setHint(BenefitsGroupBox, QStringLiteral("Check every group of miniatures the commander effect reaches."));
    auto* grid = new QGridLayout(BenefitsGroupBox);
    grid->setVerticalSpacing(2);
    // One box per CommanderGroupTable row, placed at the row's 1-based Row and Column shifted to
    // the grid's 0-based cells; for example, Row 1, Column 2 lands in cell (0, 1).
    for (const CommanderGroupRow& row : CommanderGroupTable()) {
        auto* box = new QCheckBox(QString::fromLatin1(row.Caption), BenefitsGroupBox);
        box->setObjectName(QString::fromLatin1(row.ObjectName));
        box->setFixedHeight(18);
        grid->addWidget(box, row.Row - 1, row.Column - 1);
        // Appended in table order, so CheckBoxes[i] matches table entry i in AddButtonClick.
        CheckBoxes.append(box);
    }
    left->addWidget(BenefitsGroupBox);

    AddButton = makeButton("AddButton", QStringLiteral("Add"),
                           QStringLiteral("Add the commander effect and the groups it reaches to your custom miniature."));
    ClearButton = makeButton("ClearButton", QStringLiteral("Clear"),
                             QStringLiteral("Clear the commander effect added on this page."));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(AddButton);
    row->addWidget(ClearButton);
    left->addLayout(row);

    BackButton = makeBackButton();
    BuildItButton = makeNextButton(QStringLiteral("Build It"), "BuildItButton",
                                   QStringLiteral("Build the custom miniature."));
    // Starts disabled; CommanderEffectMemoChange enables it once the memo holds any text.
    BuildItButton->setEnabled(false);
    CancelBtn = makeCancelButton();
    buildFrame(panel, {BackButton, BuildItButton, CancelBtn});

    connect(CommanderEffectMemo, &QPlainTextEdit::textChanged, this, &TCustomBuilderWizard6::CommanderEffectMemoChange);
    connect(AddButton, &QPushButton::clicked, this, &TCustomBuilderWizard6::AddButtonClick);
    connect(ClearButton, &QPushButton::clicked, this, &TCustomBuilderWizard6::ClearButtonClick);
    connect(BuildItButton, &QPushButton::clicked, this, &TCustomBuilderWizard6::BuildItButtonClick);
    connect(BackButton, &QPushButton::clicked, this, &TCustomBuilderWizard6::BackButtonClick);
    // Removes every connection from the Cancel button to this page, including any made by
    // makeCancelButton, so a click runs only CancelBtnClick.
    disconnect(CancelBtn, nullptr, this, nullptr);
    connect(CancelBtn, &QPushButton::clicked, this, &TCustomBuilderWizard6::CancelBtnClick);
}

int TCustomBuilderWizard6::Execute(TMiniatureData& record, const QString& uniqueness, const QString& specialAbilities,
                                   const QString& forceHeading, const QString& forcePowers,
                                   const QString& commanderHeading, QString& commanderEffect)
{
    m_Miniature = &record;
    m_EffectOut = &commanderEffect;
    // The page works on copies. The caller's commanderEffect is written only by store, and its
    // address is kept for that and for Clear.
    m_Fragments = {uniqueness, specialAbilities, forceHeading, forcePowers, commanderHeading, commanderEffect};
    // Both start from the record: m_Leadership collects what Add merges, and m_SavedLeadership is
    // the value Clear and Cancel return to.
    m_SavedLeadership = m_Leadership = record.CELeadership;
    return runModal();
}

void TCustomBuilderWizard6::showEvent(QShowEvent* event)
{
    TCustomCardPage::showEvent(event);
    // Refreshes the Build It state on each show, since the memo may still hold text from an
    // earlier visit.
    CommanderEffectMemoChange();
}

void TCustomBuilderWizard6::CommanderEffectMemoChange()
{
    // Any text enables the button, whitespace alone included.
    BuildItButton->setEnabled(!CommanderEffectMemo->toPlainText().isEmpty());
}

void TCustomBuilderWizard6::AddButtonClick()
{
    // Each press replaces the effect fragment with one built from the memo's current text, so
    // pressing Add twice does not add two effects.
    m_Fragments.CommanderEffect = CommanderEffectFragment(CommanderEffectMemo->toPlainText());
    uint64_t checked = 0;
    const auto table = CommanderGroupTable();
    // ORs together the bits of the checked groups. With the first and third boxes checked, checked
    // is table[0].Bit | table[2].Bit; with none checked it stays 0 and is still passed on.
    for (int i = 0; i < CheckBoxes.size(); ++i)
        if (CheckBoxes.at(i)->isChecked())
            checked |= table[i].Bit;
    m_Leadership = AddCommanderGroups(m_Leadership, checked);
    UpdateCard();
}

void TCustomBuilderWizard6::ClearButtonClick()
{
    // Undoes this visit's Adds. Leadership returns to the value copied in Execute, and the effect
    // fragment returns to the caller's string, which store has not written during this visit.
    m_Leadership = m_SavedLeadership;
    if (m_EffectOut)
        m_Fragments.CommanderEffect = *m_EffectOut;
    UpdateCard();
}

// Writes the working effect fragment to the caller's string and the working leadership to the
// record; the null checks cover a call made before Execute.
void TCustomBuilderWizard6::store()
{
    if (m_EffectOut)
        *m_EffectOut = m_Fragments.CommanderEffect;
    if (m_Miniature)
        m_Miniature->CELeadership = m_Leadership;
}

void TCustomBuilderWizard6::BuildItButtonClick()
{
    store();
    if (m_Miniature)
        m_Miniature->CommanderEffect += m_Fragments.CommanderEffect;
    leaveWith(CustomPage::Finish);
}

void TCustomBuilderWizard6::BackButtonClick()
{
    // store runs first, so the caller's effect string and the record's leadership carry this
    // visit's Adds back to the earlier page.
    store();
    leaveWith(CustomPage::Back);
}

void TCustomBuilderWizard6::CancelBtnClick()
{
    // Only the leadership is put back. The caller's effect string is untouched, since store never
    // ran on this path.
    if (m_Miniature)
        m_Miniature->CELeadership = m_SavedLeadership;
    // m_Result is set directly because this path does not go through leaveWith.
    m_Result = CustomPage::Cancel;
    reject();
}

#include "moc_CustomBuilderWizard6.cpp"
