/*
 * Fills a SheetPageLayout with the Force-ability texts and one checkbox place per ForcePowerTable
 * row, then lets buildSheetPage create the group box and the two tabs it describes. The shared
 * TCustomSheetPage runs the page. This class supplies only the card fragment it edits, how checked
 * boxes become entries and mask bits, and which box asks for a custom Force ability.
 */
#include "custom/CustomBuilderWizard5.h"

#include "custom/CustomBuilderTables.h"
#include "custom/CustomFreeTextBoxes.h"
#include "model/MiniatureData.h"

TCustomBuilderWizard5::TCustomBuilderWizard5(QWidget* owner)
    : TCustomSheetPage(owner, "TCustomBuilderWizard5")
{
    SheetPageLayout layout;
    layout.Title = QStringLiteral("Select the custom's Force abilities");
    layout.Instructions = {QStringLiteral("You can add one or more Force abilities by selecting each and"),
                           QStringLiteral("pressing the Add button. The Clear button will remove all of the "),
                           QStringLiteral("custom's Force abilities. The Custom button will allow you to"),
                           QStringLiteral("define a custom Force ability or add one that does not appear"),
                           QStringLiteral("in the list below.")};
    layout.GroupName = QStringLiteral("ForceGroupBox");
    layout.GroupCaption = QStringLiteral("Force Abilities");
    layout.GroupHint = QStringLiteral("Select the Force abilities to add to your custom miniature.");
    layout.SheetsName = QStringLiteral("ForcePageControl");
    // The two lists are given in the same order: one name and one caption for each of the two
    // tabs.
    layout.SheetNames = {QStringLiteral("ForcePage1"), QStringLiteral("ForcePage2")};
    layout.SheetCaptions = {QStringLiteral("A - K"), QStringLiteral("L - Z")};
    for (const ForcePowerRow& row : ForcePowerTable())
        layout.Places.append({row.ObjectName, row.Caption, row.Tab, row.Column, row.Row});
    layout.CustomHint = QStringLiteral("Add a custom Force ability or one that does not appear in the list.");
    layout.AddHint = QStringLiteral("Add the currently selected Force abilities to your custom miniature.");
    layout.ClearHint = QStringLiteral("Clear all Force abilities from your custom miniature.");
    // The created group box and tab widget come back through these two member addresses, so
    // ForceGroupBox and ForcePageControl are set only after this call.
    buildSheetPage(layout, &ForceGroupBox, &ForcePageControl);
}

int TCustomBuilderWizard5::Execute(TMiniatureData& record, const QString& uniqueness, const QString& specialAbilities,
                                   const QString& forceHeading, QString& forcePowers,
                                   const QString& commanderHeading, const QString& commanderEffect)
{
    // The six card fragments are passed in card order, and forcePowers is passed again as the one
    // string this page edits.
    return run(record, {uniqueness, specialAbilities, forceHeading, forcePowers, commanderHeading, commanderEffect}, forcePowers);
}

void TCustomBuilderWizard5::addChecked(const QList<int>& indices)
{
    // indices name the checked boxes. Their entries go into this page's copy of the Force-powers
    // fragment, and their bits into the two masks held by the base page.
    AddForcePowers(indices, m_Fragments.ForcePowers, m_Mask1, m_Mask2);
}

bool TCustomBuilderWizard5::askCustomEntry(QString& entry)
{
    // The box is local and is run here; its Execute result is returned unchanged, and entry is
    // passed to it by reference.
    TCustomForceAbilityBox box(this);
    return box.Execute(entry);
}

#include "moc_CustomBuilderWizard5.cpp"
