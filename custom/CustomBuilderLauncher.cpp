/*
 * Runs the custom builder. It makes a fresh record and shows six modal pages one at a time. After
 * each page, that page's result and the record's first ability mask go to NextCustomPage, which
 * picks the next page. On finish, the record is completed and saved. All pages write into one
 * record and one set of text fragments, so going Back keeps what was typed. Failures while saving
 * or running the builder are reported to the player and give false.
 */
#include "custom/CustomBuilderLauncher.h"

#include "custom/CustomBuilderRules.h"
#include "custom/CustomBuilderWizard1.h"
#include "custom/CustomBuilderWizard2.h"
#include "custom/CustomBuilderWizard3.h"
#include "custom/CustomBuilderWizard4.h"
#include "custom/CustomBuilderWizard5.h"
#include "custom/CustomBuilderWizard6.h"
#include "model/CodeTables.h"
#include "model/CustomFiles.h"
#include "model/MiniatureData.h"
#include "model/Utilities.h"
#include "ui/WindowUtilities.h"
#include "platform/widgets/Dialogs.h"

#include <QWidget>
#include <memory>

bool SaveCustomMiniatureRecord(QWidget* owner, TMiniatureData& record, const std::function<void()>& reload)
{
    try {
        QString reason;
        if (WriteCustomMiniature(&record, &reason)) {
            QString text;
            LoadResourceString(MessageId::CustomCreated, &text);
            qv::messageBox(owner, text, qv::applicationTitle(), MessageBoxKind::SuccessNotice);
            // reload may be empty; the record is written either way, and only the catalogue
            // refresh is skipped.
            if (reload)
                reload();
            return true;
        }
        QString text;
        LoadResourceString(MessageId::CustomNotCreated, &text);
        // The player learns why, and so what to mend (room on the disk, a
        // folder that may be written).
        if (!reason.isEmpty())
            text += QStringLiteral("\n\n") + reason;
        qv::messageBox(owner, text, qv::applicationTitle(), MessageBoxKind::FailureNotice);
    } catch (...) {
    }
    return false;
}

bool RunCustomBuilder(QWidget* owner, const QString& dataDirectory, const std::function<void()>& reload)
{
    bool saved = false;
    try {
        auto record = std::make_unique<TMiniatureData>();
        // The data directory is kept with a trailing slash, so "data" and "data/" both give
        // "data/".
        if (!dataDirectory.isEmpty())
            record->ApplicationDirectory =
                dataDirectory.endsWith(QLatin1Char('/')) ? dataDirectory : dataDirectory + QLatin1Char('/');
        TCustomBuilderWizard1 page1(owner);
        TCustomBuilderWizard2 page2(owner);
        TCustomBuilderWizard3 page3(owner);
        TCustomBuilderWizard4 page4(owner);
        TCustomBuilderWizard5 page5(owner);
        TCustomBuilderWizard6 page6(owner);
        CustomFragments f;
        TMiniatureData& r = *record;

        // Each page opens centred on its owner, every time it is shown.
        const QList<QWidget*> pages{&page1, &page2, &page3, &page4, &page5, &page6};
        int page = 1;
        while (page > 0) {
            // Cancel stays the result if the switch meets a page number outside 1 to 6, and
            // NextCustomPage then ends the flow.
            int result = CustomPage::Cancel;
            CentreOnOwner(pages.value(page - 1));
            switch (page) {
            case 1: result = page1.Execute(r); break;
            case 2: result = page2.Execute(r, f.ForceHeading); break;
            case 3: result = page3.Execute(r, f.Uniqueness, f.CommanderHeading, f.CommanderEffect); break;
            case 4:
                result = page4.Execute(r, f.Uniqueness, f.SpecialAbilities, f.ForceHeading, f.ForcePowers,
                                       f.CommanderHeading, f.CommanderEffect);
                break;
            case 5:
                result = page5.Execute(r, f.Uniqueness, f.SpecialAbilities, f.ForceHeading, f.ForcePowers,
                                       f.CommanderHeading, f.CommanderEffect);
                break;
            case 6:
                result = page6.Execute(r, f.Uniqueness, f.SpecialAbilities, f.ForceHeading, f.ForcePowers,
                                       f.CommanderHeading, f.CommanderEffect);
                break;
            }
            // Redraws the owner after each page closes, before the next page is shown.
            if (owner)
                owner->repaint();
            // Example: page 4 left with Next on a record with ForceUser set goes to page 5. With
            // neither ForceUser nor Commander set, it gives FlowFinish and the loop leaves with
            // that value.
            page = NextCustomPage(page, result, r.AbilitiesMask1);
        }
        if (page == FlowFinish) {
            // Only a finished flow completes and saves the record; Cancel, or any other end,
            // discards it.
            FinishCustomMiniature(r, f);
            saved = SaveCustomMiniatureRecord(owner, r, reload);
        }
    } catch (...) {
        // An exception anywhere in building or running the pages is reported and counts as nothing
        // saved.
        DisplayErrorMessage(MessageId::CustomLaunchError, owner);
        return false;
    }
    return saved;
}
