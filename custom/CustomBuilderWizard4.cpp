/*
 * Fills a SheetPageLayout with the special-ability texts and one checkbox place per
 * SpecialAbilityTable row, then lets buildSheetPage create the group box and the three tabs it
 * describes. The shared TCustomSheetPage runs the page. This class supplies only the card fragment
 * it edits, how checked boxes become entries and mask bits, and which box asks for a custom
 * ability.
 */
#include "custom/CustomBuilderWizard4.h"

#include "custom/CustomBuilderTables.h"
#include "custom/CustomFreeTextBoxes.h"
#include "model/MiniatureData.h"

TCustomBuilderWizard4::TCustomBuilderWizard4(QWidget* owner)
    : TCustomSheetPage(owner, "TCustomBuilderWizard4")
{
    SheetPageLayout layout;
    layout.Title = QStringLiteral("Select the custom's special abilities");
    layout.Instructions = {QStringLiteral("You can add one or more special abilities by selecting each and"),
                           QStringLiteral("pressing the Add button. The Clear button will remove all of the "),
                           QStringLiteral("custom's special abilities. The Custom button will allow you to"),
                           QStringLiteral("define a custom special ability or add one that does not appear"),
                           QStringLiteral("in the list below.")};
    layout.GroupName = QStringLiteral("SAGroupBox");
    layout.GroupCaption = QStringLiteral("Special Abilities");
    layout.GroupHint = QStringLiteral("Select the special abilities to add to your custom miniature.");
    layout.SheetsName = QStringLiteral("SAPageControl");
    // The two lists are given in the same order: one name and one caption for each of the three
    // tabs.
    layout.SheetNames = {QStringLiteral("SAPage1"), QStringLiteral("SAPage2"), QStringLiteral("SAPage3")};
    layout.SheetCaptions = {QStringLiteral("A - E"), QStringLiteral("F - O"), QStringLiteral("P - Z")};
    for (const SpecialAbilityRow& row : SpecialAbilityTable())
        layout.Places.append({row.ObjectName, row.Caption, row.Sheet, row.Column, row.Row});
    layout.CustomHint = QStringLiteral("Add a custom special ability or one that does not appear in the list.");
    layout.AddHint = QStringLiteral("Add the currently selected special abilities to your custom miniature.");
    layout.ClearHint = QStringLiteral("Clear all special abilities from your custom miniature.");
    // The created group box and tab widget come back through these two member addresses, so
    // SAGroupBox and SAPageControl are set only after this call.
    buildSheetPage(layout, &SAGroupBox, &SAPageControl);
}

int TCustomBuilderWizard4::Execute(TMiniatureData& record, const QString& uniqueness, QString& specialAbilities,
                                   const QString& forceHeading, const QString& forcePowers,
                                   const QString& commanderHeading, const QString& commanderEffect)
{
    // The six card fragments are passed in card order, and specialAbilities is passed again as the
    // one string this page edits.
    return run(record, {uniqueness, specialAbilities, forceHeading, forcePowers, commanderHeading, commanderEffect}, specialAbilities);
}

void TCustomBuilderWizard4::addChecked(const QList<int>& indices)
{
    // indices name the checked boxes. Their entries go into this page's copy of the
    // special-abilities fragment, and their bits into the two masks held by the base page.
    AddSpecialAbilities(indices, m_Fragments.SpecialAbilities, m_Mask1, m_Mask2);
}

bool TCustomBuilderWizard4::askCustomEntry(QString& entry)
{
    // The box is local and is run here; its Execute result is returned unchanged, and entry is
    // passed to it by reference.
    TCustomSpecialAbilityBox box(this);
    return box.Execute(entry);
}

#include "moc_CustomBuilderWizard4.cpp"
