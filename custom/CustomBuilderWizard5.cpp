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
    : TCustomSheetPage(owner, "TCustomBuilderWizard5")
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

    connectButtons();
}

int TCustomBuilderWizard5::Execute(TMiniatureData& record, const QString& uniqueness, const QString& specialAbilities,
                                   const QString& forceHeading, QString& forcePowers,
                                   const QString& commanderHeading, const QString& commanderEffect)
{
    return run(record, {uniqueness, specialAbilities, forceHeading, forcePowers, commanderHeading, commanderEffect}, forcePowers);
}

void TCustomBuilderWizard5::addChecked(const QList<int>& indices)
{
    AddForcePowers(indices, m_Fragments.ForcePowers, m_Mask1, m_Mask2);
}

bool TCustomBuilderWizard5::askCustomEntry(QString& entry)
{
    TCustomForceAbilityBox box(this);
    return box.Execute(entry);
}
