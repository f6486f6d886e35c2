// The main window's launcher of the squad viewer: with no saved squad it
// shows message 2010; a squad viewed in the viewer is listed in the main list.
#include "catalogue/CatalogueStore.h"
#include "mainwin/mainform.h"
#include "model/MiniatureList.h"
#include "model/RegistryFunctions.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TListView.h"
#include "squads/SquadStorage.h"
#include "tests/support/WidgetTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

class TestSquadViewerLauncher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void launcher();
    void membersNotListedAreTold();
};

void TestSquadViewerLauncher::cleanup()
{
    qvtest::disarmModalCallbacks();
    qv::clearDialogScript();
}

void TestSquadViewerLauncher::launcher()
{
    qv::setDialogScript({});
    TForm1 form;
    form.show();
    QApplication::processEvents();
    // The start installed the sample squads; without any squad there is
    // nothing to view.
    RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QString::fromLatin1(SquadsKeyPath));
    qv::clearShownBoxes();
    qvtest::item(&form, "SquadViewerMMItem")->trigger();
    QCOMPARE(qv::shownBoxes().size(), 1);
    QCOMPARE(qv::shownBoxes().first().text, QStringLiteral("There are currently no saved squads to view."));

    const TMiniatureList& minis = form.Store().Miniatures();
    QVERIFY(minis.Count() > 2);
    SavedSquad pair;
    pair.Name = QStringLiteral("Pair");
    pair.Faction = QStringLiteral("Orrinth");
    pair.Value = 100;
    pair.MemberIds = {minis.Items(0)->MiniID, minis.Items(1)->MiniID};
    QVERIFY(WriteSavedSquad(pair));
    qvtest::whileModal([](QWidget* viewer) {
        qvtest::part<QPushButton*>(viewer, "ViewButton")->click();
    });
    qvtest::item(&form, "SquadViewerMMItem")->trigger();
    auto* list = qvtest::part<TListView*>(&form, "TheListView");
    QCOMPARE(list->RowCount(), 2);
    QStringList names{list->Row(0)->text(MiniatureColumn::Name), list->Row(1)->text(MiniatureColumn::Name)};
    names.sort();
    QStringList expected{minis.Items(0)->Name, minis.Items(1)->Name};
    expected.sort();
    QCOMPARE(names, expected);
}

void TestSquadViewerLauncher::membersNotListedAreTold()
{
    // A squad of seven, four of them of sets that are not loaded: the main
    // list shows three, and the status bar says what the viewer said of
    // the other four, until the list shows something else.
    qv::setDialogScript({});
    TForm1 form;
    form.show();
    QApplication::processEvents();
    RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QString::fromLatin1(SquadsKeyPath));
    const TMiniatureList& minis = form.Store().Miniatures();
    QVERIFY(minis.Count() > 3);
    SavedSquad seven;
    seven.Name = QStringLiteral("Seven");
    seven.Faction = QStringLiteral("All Factions");
    seven.Value = 500;
    seven.MemberIds = {0x6F0771, minis.Items(0)->MiniID, 0x6F0772, minis.Items(1)->MiniID, 0x6F0773,
                       minis.Items(2)->MiniID, 0x6F0774};
    QVERIFY(WriteSavedSquad(seven));
    const QString note =
        QStringLiteral("4 members of this squad are not shown because their sets are not loaded.");
    QString viewerSaid;
    qvtest::whileModal([&](QWidget* viewer) {
        viewerSaid = qvtest::part<QLabel*>(viewer, "HiddenMembersLabel")->text();
        qvtest::part<QPushButton*>(viewer, "ViewButton")->click();
    });
    qvtest::item(&form, "SquadViewerMMItem")->trigger();
    // The viewer adds what its totals do with them.
    QCOMPARE(viewerSaid, note + QStringLiteral(" Their costs are not known: the totals leave them out."));
    auto* list = qvtest::part<TListView*>(&form, "TheListView");
    QCOMPARE(list->RowCount(), 3);
    auto* label = qvtest::part<QLabel*>(&form, "SquadMembersNotShownLabel");
    QVERIFY(label);
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), note);
    qvtest::shoot(&form, QStringLiteral("main_squad_members_not_shown"));
    // Another list takes the note away with the squad's rows.
    qvtest::item(&form, "CalderuneMMItem")->trigger();
    QVERIFY(list->RowCount() > 3);
    QVERIFY(!label->isVisible());
}

} // namespace QV_UNIT

QV_TEST_MAIN(TestSquadViewerLauncher)
#include "tst_squadviewerlauncher.moc"
