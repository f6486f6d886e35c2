// The custom wizard run from the main window's command: a commander with
// Force powers, a free-text ability and a commander effect, saved, listed at
// once after the reload, and read back from the custom file equal to the
// listed record.
#include "custom/CustomFreeTextBoxes.h"
#include "mainwin/mainform.h"
#include "model/CustomFiles.h"
#include "model/MiniatureData.h"
#include "platform/widgets/Dialogs.h"
#include "platform/markup/THtmlLite.h"
#include "platform/widgets/TListView.h"
#include "tests/support/PageDriver.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace qvtest;

// Drives the whole custom wizard from the main window's menu command, then checks the new record
// two ways: as the reloaded list shows it, and as read back from its custom file.
class TstCustomWizardCommand : public QObject {
    Q_OBJECT

    QString m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        // A fresh, empty program folder per run, so no custom file left by an earlier run is
        // listed or read back.
        m_dir = qEnvironmentVariable("QUORVEX_TEST_WORKDIR", QDir::tempPath() + "/qv-customcmd") + "/app";
        QDir(m_dir).removeRecursively();
        QDir().mkpath(m_dir);
        // Set before any TForm1 is built in this test, so the window and the custom files it
        // writes use this folder.
        qputenv("QUORVEX_APPDIR", m_dir.toUtf8());
        qv::setDialogScript({});
    }

    // From the main window's command to the list: a commander with Force
    // powers, a free-text ability and a commander effect.
    void wholeWizardFromTheMainWindow()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QString cardText;
        // Maps each wizard page's object name to what the player does on it; every action ends
        // with a click that moves the wizard on, and driver.done() and driver.unexpected are
        // checked once the command returns.
        PageDriver driver({
            {"TCustomBuilderWizard1", named(QStringLiteral("Quillback Ranger"))},
            {"TCustomBuilderWizard2",
             [](QWidget* w) {
                 // These choices give the values checked below: FactionID 4, Type 4, Base 4,
                 // Number 7 and ForcePoints 3.
                 check(w, "VeskaranRadioButton");
                 check(w, "RareRadio");
                 check(w, "LargeBaseRadio");
                 typeInto(w, "NumberBox", "7");
                 typeInto(w, "ForceBox", "3");
                 shoot(w, "page2");
                 click(w, "NextButton");
             }},
            {"TCustomBuilderWizard3",
             [](QWidget* w) {
                 // Single unique gives UniqueIdentifier 1, and the commander box gives the 0x10
                 // bit of AbilitiesMask1.
                 check(w, "SingleUniqueRadio");
                 check(w, "CommanderCheckBox");
                 check(w, "LivingCheckBox");
                 QTest::keyClicks(child(w, "FlavorTextMemo"), "Reads the wind off the salt flats.");
                 shoot(w, "page3");
                 click(w, "NextButton");
             }},
            {"TCustomBuilderWizard4",
             [](QWidget* w) {
                 check(w, "Grenades10Check");
                 check(w, "FlightCheck");
                 click(w, "AddButton");
                 // The Add button opens a modal box whose own event loop blocks this lambda; a
                 // zero-delay timer set before the click runs inside that loop and finds the box
                 // as the active modal widget.
                 QTimer::singleShot(0, [] {
                     QWidget* box = QApplication::activeModalWidget();
                     QTest::keyClicks(child(box, "SATitleBox"), "Tidecaller");
                     QTest::keyClicks(child(box, "SADefinition"), "(Allies within 2 squares ignore water)");
                     shoot(box, "custom-ability");
                     click(box, "SaveButton");
                 });
                 click(w, "CustomButton");
                 shoot(w, "page4");
                 click(w, "NextButton");
             }},
            {"TCustomBuilderWizard5",
             [](QWidget* w) {
                 check(w, "ForceRenewal1Check");
                 click(w, "AddButton");
                 shoot(w, "page5");
                 click(w, "NextButton");
             }},
            {"TCustomBuilderWizard6",
             [&cardText](QWidget* w) {
                 QTest::keyClicks(child(w, "CommanderEffectMemo"), "Veskaran troopers within 6 squares gain Flight.");
                 check(w, "TroopersCheck");
                 click(w, "AddButton");
                 // Taken from the page's preview before Build It, by reference, and compared at
                 // the end with the saved text rendered afresh.
                 cardText = child<THtmlLite>(w, "TheAbilityText")->toPlainText();
                 shoot(w, "page6");
                 click(w, "BuildItButton");
             }},
        });
        // The checks that follow expect the whole wizard, its success box included, to be over by
        // the time trigger returns.
        form.findChild<QAction*>(QStringLiteral("CustomWizardMMItem"))->trigger();
        QVERIFY(driver.done());
        QVERIFY(driver.unexpected.isEmpty());
        QVERIFY(shownTexts().contains(QStringLiteral("Custom Builder Success: The custom minature was successfully created.")));

        // The catalogue was reloaded: the customs list shows the new miniature.
        form.OnCustomsClick();
        TMiniatureData* listed = nullptr;
        for (int i = 0; i < form.TheListView->RowCount(); ++i)
            if (TMiniatureData* r = TForm1::RowRecord(form.TheListView->Row(i)); r && r->Name == "Quillback Ranger")
                listed = r;
        QVERIFY(listed);

        TMiniatureData read;
        // The custom file is found under this directory, given with its trailing slash.
        read.ApplicationDirectory = m_dir + "/";
        QVERIFY(ReadCustomMiniature(&read, QStringLiteral("Quillback Ranger")));
        // The listed and the read record face the same expectations, so the list and the file must
        // agree field by field.
        for (const TMiniatureData* r : {listed, &read}) {
            QCOMPARE(r->Faction, QStringLiteral("Veskaran"));
            QCOMPARE(r->FactionID, 4);
            QCOMPARE(r->Type, 4);
            QCOMPARE(r->Base, 4);
            QCOMPARE(r->Number, 7);
            QCOMPARE(r->MiniID, 0x40007);
            QCOMPARE(r->ForcePoints, 3);
            QCOMPARE(r->UniqueIdentifier, 1);
            QCOMPARE(r->FlavorText, QStringLiteral("Reads the wind off the salt flats."));
            QVERIFY(r->AbilitiesMask1 & 0x10);           // commander
            QVERIFY(r->AbilitiesMask1 & 0x100);          // Force user
            QVERIFY(r->AbilitiesMask1 & 0x80000);        // grenades
            QVERIFY(r->AbilitiesMask1 & 0x2000000);      // Force Renewal
            QCOMPARE(r->CELeadership, 0x4000ull);
            QVERIFY(r->CEEligibility & 0x20);            // Grenadiers
            QVERIFY(r->CEEligibility & 0x2000);          // Force users
            QVERIFY(!(r->CEEligibility & 0x10000));      // a commander follows no one
            QCOMPARE(r->CommanderEffect, QStringLiteral("<FONT SIZE=5><B>Commander Effect</B></FONT><BR>"
                                                        "Veskaran troopers within 6 squares gain Flight."));
            QVERIFY(r->SpecialAbilities.contains(QStringLiteral("<BR><FONT SIZE=4><B>Tidecaller</B></FONT> (Allies")));
            QVERIFY(r->SpecialAbilities.endsWith(QStringLiteral("<BR>Veskaran troopers within 6 squares gain Flight.")));
        }
        // Beyond the shared checks, the whole ability text and the second mask must be equal
        // between file and list.
        QCOMPARE(read.SpecialAbilities, listed->SpecialAbilities);
        QCOMPARE(read.AbilitiesMask2, listed->AbilitiesMask2);
        // The card showed the text as it was saved.
        THtmlLite shown;
        // Rendering the saved text through a new THtmlLite must give the same plain text the
        // wizard's preview showed.
        shown.LoadFromString(read.SpecialAbilities);
        QCOMPARE(cardText, shown.toPlainText());
        if (!shotDir().isEmpty())
            shoot(&form, "mainlist");
    }

};

} // namespace QV_UNIT

// The .moc include below is needed because the Q_OBJECT class is declared in this .cpp file.
QV_TEST_MAIN(TstCustomWizardCommand)
#include "tst_CustomWizardCommand.moc"
