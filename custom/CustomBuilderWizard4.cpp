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
    : TCustomSheetPage(owner, "TCustomBuilderWizard4")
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

    connectButtons();
}

int TCustomBuilderWizard4::Execute(TMiniatureData& record, const QString& uniqueness, QString& specialAbilities,
                                   const QString& forceHeading, const QString& forcePowers,
                                   const QString& commanderHeading, const QString& commanderEffect)
{
    return run(record, {uniqueness, specialAbilities, forceHeading, forcePowers, commanderHeading, commanderEffect}, specialAbilities);
}

void TCustomBuilderWizard4::addChecked(const QList<int>& indices)
{
    AddSpecialAbilities(indices, m_Fragments.SpecialAbilities, m_Mask1, m_Mask2);
}

bool TCustomBuilderWizard4::askCustomEntry(QString& entry)
{
    TCustomSpecialAbilityBox box(this);
    return box.Execute(entry);
}
