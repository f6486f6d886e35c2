// The squad viewer, the rename, description, picture and compare windows,
// driven headless by object name over the carried catalogue, the sample
// squads and a few squads of our own.
#include "catalogue/CatalogueCast.h"
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueStore.h"
#include "model/CodeTables.h"
#include "model/CustomFiles.h"
#include "model/RegistryFunctions.h"
#include "model/ReportWriter.h"
#include "model/Settings.h"
#include "model/Utilities.h"
#include "platform/widgets/Dialogs.h"
#include "platform/store/NameFolding.h"
#include "platform/files/Resources.h"
#include "platform/markup/THtmlLite.h"
#include "platform/widgets/TListView.h"
#include "squads/CostModifiers.h"
#include "squads/RenameSquadBox.h"
#include "squads/SampleSquads.h"
#include "squads/SquadCompareBox.h"
#include "squads/SquadDescriptionBox.h"
#include "squads/SquadPictureBox.h"
#include "squads/SquadReport.h"
#include "squads/SquadStorage.h"
#include "squads/SquadViewerBox.h"
#include "tests/support/PastedNames.h"
#include "tests/support/ScreenFit.h"
#include "tests/support/StoreFaults.h"
#include "tests/support/WidgetTestSupport.h"
#include "ui/MiniatureCard.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using qvtest::part;
using qvtest::columnTexts;

namespace {

// Answers every text id through qv::stringTableText; the shared store gets it by address through
// CatalogueOptions::Texts in initTestCase, and so does the costs test's own store, so it must live
// as long as the test object.
class Texts : public TLocalizedTextSource {
public:
    QString GetLocalizedString(int id) override { return qv::stringTableText(id); }
};

// The viewer's upper list of saved squads, found by object name; memberList gives the lower list,
// which holds the members of the squad selected above.
TListView* savedList(QWidget* w) { return part<TListView*>(w, "TheSavedSquadsListView"); }
TListView* memberList(QWidget* w) { return part<TListView*>(w, "TheSquadListView"); }
// Text of a named line edit, used for the totals boxes of both the viewer and the compare window,
// which are compared as strings.
QString box(QWidget* w, const char* name) { return part<QLineEdit*>(w, name)->text(); }

// Scans column 0 from the top and returns the first row whose text equals caption exactly, or -1
// when none does; the match is whole-string and case-sensitive, so a name that differs only in
// case or in an invisible character counts as another row.
int rowOf(TListView* list, const QString& caption)
{
    for (int i = 0; i < list->RowCount(); ++i)
        if (list->Row(i)->text(0) == caption)
            return i;
    return -1;
}

// Selects and focuses the row by caption, failing the current test when no row has it; QVERIFY2 in
// this void helper only returns from the helper, so the caller goes on after the recorded failure.
void select(TListView* list, const QString& caption)
{
    const int row = rowOf(list, caption);
    QVERIFY2(row >= 0, qPrintable(caption));
    list->SelectAndFocus(row);
}

// Builds the record WriteSavedSquad stores: name, faction, squad value and member ids in the given
// order with repeats kept; the description is empty unless one is passed.
SavedSquad squadOf(const QString& name, const QString& faction, int value, std::vector<int> ids,
                   const QString& description = QString())
{
    SavedSquad s;
    s.Name = name;
    s.Faction = faction;
    s.Value = value;
    s.Description = description;
    s.MemberIds = std::move(ids);
    return s;
}

// Each slot runs one window modally, with checks queued through whileModal or whenNextModal that
// run while it is open; the carried catalogue is loaded into m_store once per run and four fixture
// records are added to it.
class TestSquadWindows : public QObject {
    Q_OBJECT

    CatalogueStore m_store;
    // Passed by address in the catalogue options, so it lives beside the store for the whole run.
    Texts m_texts;
    // Fixture records added to m_store in initTestCase; tests build squads from their MiniID and
    // compute expected totals from their cost and hit points.
    TMiniatureData* m_sixfold = nullptr;
    TMiniatureData* m_halved = nullptr;
    TMiniatureData* m_spirit = nullptr;
    TMiniatureData* m_heavy = nullptr;

    // Creates an Orrinth record of set Lirrenhold with the given id, cost and hit points and fixed
    // defense, attack and damage, and adds it to m_store's list. Number is the id's low byte:
    // 0x7F0001 gives 1, 0x11000 gives 0. Each fixture is dynamic with a picture path that does not
    // exist, so picture loading takes the file path and finds nothing.
    TMiniatureData* addFixture(int miniId, const QString& name, int cost, int hitPoints)
    {
        auto* r = new TMiniatureData;
        r->MiniID = miniId;
        r->Name = name;
        r->Set = QStringLiteral("Lirrenhold");
        r->SetDisplay = QStringLiteral("Lirrenhold");
        r->SetID = SetIDBits::Lirrenhold;
        r->Number = miniId & 0xFF;
        r->Faction = QStringLiteral("Orrinth");
        r->FactionID = FactionIDBits::Orrinth;
        r->PlayCost = cost;
        r->HitPoints = hitPoints;
        r->Defense = 15;
        r->Attack = 6;
        r->Damage = 10;
        r->IsDynamic = true;
        r->CharacterJPGImage = QStringLiteral("/nonexistent/picture.jpg");
        m_store.Miniatures().Add(r);
        return r;
    }

    // Runs the viewer; check acts while it is open. The viewer's result.
    int runViewer(const std::function<void(TSquadViewerBox*)>& check, QString* name = nullptr)
    {
        // The viewer lives on the stack; the check is armed before Execute because Execute blocks
        // until the window closes. chosen receives the viewer's name output and is copied out only
        // when the caller asked for it.
        TSquadViewerBox viewer(nullptr);
        QString chosen;
        qvtest::whileModal([&](QWidget*) { check(&viewer); });
        const int result = viewer.Execute(m_store, chosen, QRect(0, 0, 1200, 800));
        if (name)
            *name = chosen;
        return result;
    }

private Q_SLOTS:
    // QtTest calls initTestCase once, then init before and cleanup after each slot; each _data
    // slot fills the rows its namesake reads with QFETCH.
    void initTestCase();
    void init();
    void cleanup();
    void viewerWithoutSquads();
    void viewerHidesSampleSquadsUntilAsked();
    void viewerShowsMembersWithTheirSquadCosts();
    void viewerTotals();
    void viewerButtonsFollowTheSelection();
    void viewerViewReturnsTheName();
    void viewerDeleteAsksFirst();
    void viewerRename();
    void viewerReportFile();
    void viewerReportFileUnwritable();
    void viewerClipboard();
    void viewerGivesTheSavedSquadsRoom();
    void viewerRenamesToAPastedName_data();
    void viewerRenamesToAPastedName();
    void renameBox_data();
    void renameBox();
    void descriptionBox();
    void descriptionKeepsWholeCharacters_data();
    void descriptionKeepsWholeCharacters();
    void pictureGrids_data();
    void pictureGrids();
    void pictureWithoutLists();
    void compareWindow();
    void compareWithEmptySquads();
    void compareAtItsSmallestSize_data();
    void compareAtItsSmallestSize();
    void viewerNeverTakesAnUnreadSquadForAnEmptyOne();
    void viewerSaysWhySquadsCannotBeRead_data();
    void viewerSaysWhySquadsCannotBeRead();
    void membersOfSetsNotLoadedAreToldAndKept();
    void membersNotShownCountInTheTotals();
    void membersNotShownCountAtTheirSquadCosts_data();
    void membersNotShownCountAtTheirSquadCosts();
};

void TestSquadWindows::initTestCase()
{
    // Loads the carried catalogue once for every test; more than 300 records guards against an
    // empty or partial load, which would leave the tests that take members by index (Items(0),
    // Items(i)) with nothing real to check.
    CatalogueOptions options;
    options.MachineName = QStringLiteral("\\\\LocalMachine");
    options.Texts = &m_texts;
    m_store.Reload(options);
    QVERIFY(m_store.Miniatures().Count() > 300);
    // The four fixtures: m_sixfold at 40 points and 60 hit points, m_halved at 35 and 90, expected
    // to cost 17 beside m_spirit, m_spirit at 30 and 50 under its rule name, and m_heavy at 75
    // with no hit points, so hit point totals that include it show only the other members'.
    m_sixfold = addFixture(0x11000, QStringLiteral("Tidecaller Swarm"), 40, 60);
    m_halved = addFixture(0x7F0001, QStringLiteral("Ysolde Brannock, Harbour Sage"), 35, 90);
    m_halved->UniqueIdentifier = 0x80;
    m_spirit = addFixture(0x7F0002, SquadRuleName(QStringLiteral("Ixenvale 7")), 30, 50);
    m_spirit->UniqueIdentifier = 1;
    m_heavy = addFixture(0x7F0003, QStringLiteral("Quay Warden"), 75, 0);
}

void TestSquadWindows::init()
{
    // Removes the whole registry tree under the Software\\Quorvex key, so each test starts with no
    // saved squads and default settings (the sample squads hidden); an empty script and a cleared
    // record make shownBoxes hold only this test's boxes.
    RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"));
    qv::setDialogScript({});
    qv::clearShownBoxes();
}

void TestSquadWindows::cleanup()
{
    // Disarms any modal check a failed test left queued, so it cannot act on the next test's
    // window, and drops the dialog script.
    qvtest::disarmModalCallbacks();
    qv::clearDialogScript();
}

void TestSquadWindows::viewerWithoutSquads()
{
    // No squads exist after init: Execute returns SquadViewerNoSquads without showing the window
    // and leaves name as it was passed.
    TSquadViewerBox viewer(nullptr);
    QString name = QStringLiteral("unchanged");
    QCOMPARE(viewer.Execute(m_store, name, QRect()), int(SquadViewerNoSquads));
    QVERIFY(!viewer.isVisible());
    QCOMPARE(name, QStringLiteral("unchanged"));
}

void TestSquadWindows::viewerHidesSampleSquadsUntilAsked()
{
    // The sample squads are written to the store but listed only once the check is on.
    InstallSampleSquads();
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Harbour Watch"), QStringLiteral("Orrinth"), 100, {0x1010E})));
    // A squad without "Value" is not listed.
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, SquadKeyPathOf(QStringLiteral("Half Written")),
                           QStringLiteral("Faction"), QStringLiteral("Dravik")));
    runViewer([&](TSquadViewerBox* v) {
        auto* check = part<QCheckBox*>(v, "SampleSquadsVisibleCheck");
        QVERIFY(!check->isChecked());
        QCOMPARE(columnTexts(savedList(v), 0), QStringList{QStringLiteral("Harbour Watch")});
        // Clicking the check stores the setting and refills the list: the 18 rows are Harbour
        // Watch and the sample squads, while Half Written, lacking a Value, stays out either way.
        check->click();
        QVERIFY(Settings::SampleSquadsVisible());
        QCOMPARE(savedList(v)->RowCount(), 18);
        QVERIFY(rowOf(savedList(v), QStringLiteral("Half Written")) < 0);
        // The first row is selected and shown.
        QCOMPARE(savedList(v)->SelCount(), 1);
        QVERIFY(memberList(v)->RowCount() > 0);
        // Shots at the normal and maximised sizes; processEvents lets the maximised layout settle
        // before the second, and showNormal returns the window to its size before the check ends.
        qvtest::shoot(v, QStringLiteral("squadviewer"));
        v->showMaximized();
        QApplication::processEvents();
        qvtest::shoot(v, QStringLiteral("squadviewer-maximised"));
        v->showNormal();
    });
}

void TestSquadWindows::viewerShowsMembersWithTheirSquadCosts()
{
    InstallSampleSquads();
    // Set directly rather than through the check, so the samples are listed from the moment the
    // viewer opens.
    Settings::SetSampleSquadsVisible(true);
    // Eskarune 11 is not carried: a squad holding Myrkessel 33 keeps its cost,
    // the members stand in the store's order, and the copies repeat.
    runViewer([&](TSquadViewerBox* v) {
        // Black & Blue gives nine member rows, six of them copies of one record, so the list keeps
        // duplicates instead of folding them; choosing a squad selects no member row.
        select(savedList(v), QStringLiteral("Black & Blue"));
        TListView* members = memberList(v);
        QCOMPARE(members->RowCount(), 9);
        QCOMPARE(columnTexts(members, TSquadViewerBox::NameColumn).count(SquadRuleName(QStringLiteral("Calderune 36"))), 6);
        QCOMPARE(part<QPlainTextEdit*>(v, "TheDescriptionMemo")->toPlainText().isEmpty(), false);
        QCOMPARE(members->SelCount(), 0);
    });
    // The halved character beside its spirit: the viewer rounds down.
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Spirit Walk"), QStringLiteral("Orrinth"), 100,
                                    {m_halved->MiniID, m_spirit->MiniID})));
    // Spirit Walk is read by a fresh viewer. Expected cost rows: m_halved's 35 halved to 17 (17.5
    // rounded down) and m_spirit's 30, total 47; an empty description shows the memo's "None
    // Found" text.
    runViewer([&](TSquadViewerBox* v) {
        select(savedList(v), QStringLiteral("Spirit Walk"));
        QCOMPARE(columnTexts(memberList(v), TSquadViewerBox::CostColumn), (QStringList{"17", "30"}));
        QCOMPARE(box(v, "TotalPointsBox"), QStringLiteral("47"));
        QCOMPARE(part<QPlainTextEdit*>(v, "TheDescriptionMemo")->toPlainText(), QStringLiteral("None Found"));
    });
}

void TestSquadWindows::viewerTotals()
{
    // The default locale is set to C before ratios are compared, so the decimal point of the ratio
    // box does not follow the machine's locale.
    QLocale::setDefault(QLocale::c());
    // The first catalogue record serves as an ordinary member; its hit points are read back rather
    // than assumed.
    const int trooper = m_store.Miniatures().Items(0)->MiniID;
    const TMiniatureData* t = m_store.Miniatures().Items(0);
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Swarm"), QStringLiteral("Orrinth"), 200,
                                    {m_sixfold->MiniID, trooper, trooper, trooper})));
    // 200 hit points for 140 points of cost.
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Ratio"), QStringLiteral("Orrinth"), 200,
                                    {m_spirit->MiniID, m_spirit->MiniID, m_heavy->MiniID, m_spirit->MiniID,
                                     m_spirit->MiniID, 0x7EEEEEE})));
    runViewer([&](TSquadViewerBox* v) {
        // Swarm holds four members yet expects nine activations, so the count is not one per
        // member; hit points sum plainly: 60 for m_sixfold plus three times the first record's.
        select(savedList(v), QStringLiteral("Swarm"));
        QCOMPARE(box(v, "ActivationsBox"), QStringLiteral("9"));
        QCOMPARE(box(v, "HitPointsBox"), QString::number(60 + 3 * t->HitPoints));
        // Ratio: four spirits at 30 and m_heavy at 75 make 195 points; 4 × 50 + 0 hit points make
        // 200. 200 / 195 = 1.0256, and the expected "1.025" keeps three decimals with the rest
        // dropped.
        select(savedList(v), QStringLiteral("Ratio"));
        QCOMPARE(memberList(v)->RowCount(), 5);   // the unknown identifier is left out
        QCOMPARE(box(v, "TotalPointsBox"), QStringLiteral("195"));
        QCOMPARE(box(v, "HitPointsBox"), QStringLiteral("200"));
        QCOMPARE(box(v, "HPPCBox"), QStringLiteral("1.025"));
    });
    // Writing Ratio again replaces the stored squad of that name; the next viewer reads the new
    // members.
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Ratio"), QStringLiteral("Orrinth"), 200,
                                    {m_spirit->MiniID, m_spirit->MiniID, m_spirit->MiniID, m_spirit->MiniID,
                                     m_halved->MiniID, m_halved->MiniID})));
    runViewer([&](TSquadViewerBox* v) {
        select(savedList(v), QStringLiteral("Ratio"));
        // Four spirits (30 points, 50 hit points each) and two versions of
        // the halved character (35 points, 17 beside the spirit; 90 hit points).
        QCOMPARE(box(v, "TotalPointsBox"), QStringLiteral("154"));
        // 380 = 4 × 50 + 2 × 90 hit points over 154 = 4 × 30 + 2 × 17 points gives 2.4675, shown
        // as "2.467", again cut at three decimals rather than rounded.
        QCOMPARE(box(v, "HitPointsBox"), QStringLiteral("380"));
        QCOMPARE(box(v, "HPPCBox"), QStringLiteral("2.467"));
    });
}

void TestSquadWindows::viewerButtonsFollowTheSelection()
{
    // Three squads without members; the viewer selects the first row on opening, so the
    // single-squad buttons start enabled and Compare does not.
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        QVERIFY(WriteSavedSquad(squadOf(QString::fromLatin1(name), QStringLiteral("Dravik"), 100, {})));
    runViewer([&](TSquadViewerBox* v) {
        TListView* saved = savedList(v);
        const QList<QPushButton*> four{part<QPushButton*>(v, "ViewButton"), part<QPushButton*>(v, "DeleteButton"),
                                       part<QPushButton*>(v, "RenameButton"),
                                       part<QPushButton*>(v, "SaveToFileButton")};
        auto* compare = part<QPushButton*>(v, "CompareButton");
        for (QPushButton* b : four)
            QVERIFY(b->isEnabled());
        QVERIFY(!compare->isEnabled());
        // Adding row 2 to the selection kept from the opening makes two selected, which turns off
        // the four single-squad buttons and turns Compare on; copying to the clipboard stays
        // allowed with two.
        saved->Row(2)->setSelected(true);
        QCOMPARE(saved->SelCount(), 2);
        for (QPushButton* b : four)
            QVERIFY(!b->isEnabled());
        QVERIFY(compare->isEnabled());
        QVERIFY(part<QPushButton*>(v, "CopyToClipboardButton")->isEnabled());
        // Called by hand because the popup is never shown here; it sets each item's enabled state
        // from the present selection, matching the buttons.
        v->InitializeTheSquadsPopup();
        for (const char* item : {"ViewSquadPMItem", "RenameSquadPMItem", "DeleteSquadPMItem", "SavetoFilePMItem",
                                 "SquadPicturePMItem"})
            QVERIFY2(!qvtest::item(v, item)->isEnabled(), item);
        QVERIFY(qvtest::item(v, "CompareSquadsPMItem")->isEnabled());
        // One selected squad without members offers no picture.
        saved->SelectAndFocus(0);
        v->InitializeTheSquadsPopup();
        QVERIFY(qvtest::item(v, "RenameSquadPMItem")->isEnabled());
        QVERIFY(!qvtest::item(v, "SquadPicturePMItem")->isEnabled());
        QVERIFY(!qvtest::item(v, "CompareSquadsPMItem")->isEnabled());
        // Sorting by Name: the first click keeps ascending order.
        v->OnListColumnClick(0);
        QCOMPARE(columnTexts(saved, 0), (QStringList{"Alpha", "Beta", "Gamma"}));
        // A second click on the same column reverses the order.
        v->OnListColumnClick(0);
        QCOMPARE(columnTexts(saved, 0), (QStringList{"Gamma", "Beta", "Alpha"}));
    });
}

void TestSquadWindows::viewerViewReturnsTheName()
{
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Alpha"), QStringLiteral("Dravik"), 100, {})));
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Beta"), QStringLiteral("Dravik"), 100, {})));
    QString name;
    const int result = runViewer(
        [&](TSquadViewerBox* v) {
            select(savedList(v), QStringLiteral("Beta"));
            // ViewButton ends the viewer with SquadViewerView and passes the selected squad's name
            // out through Execute's name argument.
            part<QPushButton*>(v, "ViewButton")->click();
        },
        &name);
    QCOMPARE(result, int(SquadViewerView));
    QCOMPARE(name, QStringLiteral("Beta"));
    // CloseButton ends with SquadViewerClosed; no name is asked for here.
    QCOMPARE(runViewer([](TSquadViewerBox* v) { part<QPushButton*>(v, "CloseButton")->click(); }),
             int(SquadViewerClosed));
}

void TestSquadWindows::viewerDeleteAsksFirst()
{
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Alpha"), QStringLiteral("Dravik"), 100, {1})));
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Beta"), QStringLiteral("Dravik"), 100, {2})));
    // The script reads answer each time a message box is shown, so changing it between clicks
    // gives No, then Yes; shownBoxes records both boxes, the first with flags 308.
    int answer = qv::IdNo;
    qv::DialogScript script;
    script.answerMessage = [&](const qv::ShownBox&) { return answer; };
    qv::setDialogScript(script);
    runViewer([&](TSquadViewerBox* v) {
        select(savedList(v), QStringLiteral("Alpha"));
        part<QPushButton*>(v, "DeleteButton")->click();
        // After No the squad is still listed and nothing is removed.
        QCOMPARE(savedList(v)->RowCount(), 2);
        answer = qv::IdYes;
        select(savedList(v), QStringLiteral("Alpha"));
        part<QPushButton*>(v, "DeleteButton")->click();
        QCOMPARE(columnTexts(savedList(v), 0), QStringList{QStringLiteral("Beta")});
    });
    // The registry keeps only Beta, so the Yes removed the stored squad and not just its row.
    QCOMPARE(qv::shownBoxes().size(), 2);
    QCOMPARE(qv::shownBoxes().first().flags, 308);
    QCOMPARE(SavedSquadNames(), QStringList{QStringLiteral("Beta")});
}

void TestSquadWindows::viewerRename()
{
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Alpha"), QStringLiteral("Dravik"), 100, {1, 2})));
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Beta"), QStringLiteral("Dravik"), 100, {3})));
    runViewer([&](TSquadViewerBox* v) {
        select(savedList(v), QStringLiteral("Alpha"));
        // Queued before the click below, which blocks until the rename window closes; the window
        // opens with the current name in SquadNameBox and the new name goes into NewSquadNameBox.
        qvtest::whenNextModal([](QWidget* rename) {
            QCOMPARE(part<QLineEdit*>(rename, "SquadNameBox")->text(), QStringLiteral("Alpha"));
            qvtest::shoot(rename, QStringLiteral("renamesquad"));
            part<QLineEdit*>(rename, "NewSquadNameBox")->setText(QStringLiteral("Harbour Watch"));
            part<QPushButton*>(rename, "OKBtn")->click();
        });
        part<QPushButton*>(v, "RenameButton")->click();
        QVERIFY(rowOf(savedList(v), QStringLiteral("Harbour Watch")) >= 0);
        QVERIFY(rowOf(savedList(v), QStringLiteral("Alpha")) < 0);
    });
    SavedSquad read;
    // Read back under the new name with members 1 and 2 in order, so a rename carries the members
    // rather than leaving an empty squad.
    QVERIFY(ReadSavedSquad(QStringLiteral("Harbour Watch"), &read));
    QCOMPARE(read.MemberIds, (std::vector<int>{1, 2}));
}

void TestSquadWindows::viewerReportFile()
{
    InstallSampleSquads();
    Settings::SetSampleSquadsVisible(true);
    // The old file is longer than the report's first line and is checked below to be gone, so the
    // report must replace the file rather than write over its start; QTemporaryDir removes the
    // folder at the end of the test.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("squad.txt"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older and much longer file that the report replaces whole\r\n");
    old.close();
    qv::DialogScript script;
    // The script answers the save dialog with path, so no real dialog appears; the dialog's kind,
    // title, filter and suffix are recorded in shownBoxes.
    script.answerFile = [&](const qv::ShownBox&) { return QStringList{path}; };
    qv::setDialogScript(script);
    runViewer([&](TSquadViewerBox* v) {
        select(savedList(v), QStringLiteral("Swiss Army Knife"));
        part<QPushButton*>(v, "SaveToFileButton")->click();
    });
    const qv::ShownBox dialog = qv::shownBoxes().value(0);
    QCOMPARE(dialog.kind, QStringLiteral("save"));
    QCOMPARE(dialog.fileOptions.title, QStringLiteral("Astravel\u00AE Miniature File"));
    QCOMPARE(dialog.fileOptions.filter, QStringLiteral("Astravel\u00AE Miniature Files (*.txt)|*.txt|All Files|*.*"));
    QCOMPARE(dialog.fileOptions.defaultSuffix, QStringLiteral("txt"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.value(0), QStringLiteral("Astravel\u00AE Miniature Inventory Squad"));
    QCOMPARE(lines.value(2), QStringLiteral("Squad Name: Swiss Army Knife"));
    QCOMPARE(lines.value(3), QStringLiteral("Squad Faction: Dravik"));
    QCOMPARE(lines.value(4), QStringLiteral("Squad Value: 100"));
    QCOMPARE(lines.value(7), QString::fromLatin1(SquadReportHeader));
    // Seven members, each at its catalogue cost, then the commanders.
    std::vector<const TMiniatureData*> members;
    for (TMiniatureData* m : ResolveSquadMembers(ReadSquadMemberIds(QStringLiteral("Swiss Army Knife")),
                                                 m_store.Miniatures()))
        members.push_back(m);
    QVERIFY(members.size() >= 3);   // the members of the carried sets
    for (int i = 0; i < int(members.size()); ++i)
        QCOMPARE(lines.value(9 + i), SquadReportRow(*members[size_t(i)]));
    // Two lines after the last member row stands the commanders' heading; the text ends with CRLF
    // and none of the old file's text is left.
    QCOMPARE(lines.value(9 + int(members.size()) + 2), QStringLiteral("Squad Commander Effects"));
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    QVERIFY(!text.contains(QStringLiteral("older")));
}

void TestSquadWindows::viewerReportFileUnwritable()
{
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Alpha"), QStringLiteral("Dravik"), 100, {})));
    qv::DialogScript script;
    // A path inside a folder that does not exist cannot be opened; the viewer selects Alpha on
    // opening, so the button works without a select call.
    script.answerFile = [](const qv::ShownBox&) { return QStringList{QStringLiteral("/nonexistent/dir/squad.txt")}; };
    qv::setDialogScript(script);
    runViewer([&](TSquadViewerBox* v) { part<QPushButton*>(v, "SaveToFileButton")->click(); });
    const QList<qv::ShownBox> shown = qv::shownBoxes();
    // Two boxes: the recorded save dialog, then the error message whose text begins "File Open
    // Error: ", and no file is created.
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown[1].text.startsWith(QStringLiteral("File Open Error: ")), qPrintable(shown[1].text));
    QVERIFY(!QFile::exists(QStringLiteral("/nonexistent/dir/squad.txt")));
}

void TestSquadWindows::viewerClipboard()
{
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Spirit Walk"), QStringLiteral("Orrinth"), 100,
                                    {m_halved->MiniID, m_spirit->MiniID})));
    // Seeded with other text so the comparison shows the viewer really wrote the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    runViewer([&](TSquadViewerBox* v) { part<QPushButton*>(v, "CopyToClipboardButton")->click(); });
    const QString text = QGuiApplication::clipboard()->text();
    // Built by SquadReport for the Clipboard target from the catalogue records, joined with CRLF
    // and closed with one; the viewer's copy must be this exact string.
    const QStringList expected = SquadReport(QStringLiteral("Spirit Walk"), QStringLiteral("Orrinth"),
                                             QStringLiteral("100"), {m_halved, m_spirit},
                                             SquadReportTarget::Clipboard);
    QCOMPARE(text, expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // The report shows catalogue costs, not the squad's.
    QVERIFY(text.contains(SquadReportRow(*m_halved)));
    // No box at all: the copy is made without any message.
    QVERIFY(qv::shownBoxes().isEmpty());
}

// A player with a hundred squads scrolls the saved list, not the member
// list: the saved squads get the larger share of the height.
void TestSquadWindows::viewerGivesTheSavedSquadsRoom()
{
    // A hundred squads of one member each, more than the saved list can show at once.
    for (int i = 0; i < 100; ++i)
        QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Patrol %1").arg(i), QStringLiteral("Orrinth"), 100,
                                        {m_heavy->MiniID})));
    runViewer([&](TSquadViewerBox* v) {
        // Row height is taken from the first row, and each list's count is the number of whole
        // rows of that height its viewport holds.
        const int row = savedList(v)->visualItemRect(savedList(v)->Row(0)).height();
        QVERIFY(row > 0);
        const int saved = savedList(v)->viewport()->height() / row;
        const int members = memberList(v)->viewport()->height() / row;
        // A laptop's short screen takes the window smaller: the share holds.
        const bool roomy = v->screen()->availableGeometry().height() >= 768;
        // On a screen at least 768 high at least 12 saved rows must fit; on a smaller one only the
        // larger share for the saved list is required.
        QVERIFY2((saved >= 12 || !roomy) && saved > members,
                 qPrintable(QStringLiteral("%1 saved rows, %2 member rows").arg(saved).arg(members)));
    });
}

void TestSquadWindows::viewerRenamesToAPastedName_data()
{
    // Pasted text brings a zero-width no-break space along; another
    // player's names may hold noncharacters. Each beside a squad of the
    // plain name, if there is one.
    qvtest::addPastedNameRows();
}

void TestSquadWindows::viewerRenamesToAPastedName()
{
    QFETCH(QString, name);
    QFETCH(QString, plain);
    // pasted keeps the fetched name as it came, hidden characters included; plain, when not empty,
    // is saved first as its own squad with member 3, so the rename to pasted must neither be
    // refused as a duplicate of it nor write over it.
    const QString& pasted = name;
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Alpha"), QStringLiteral("Dravik"), 100, {1, 2})));
    if (!plain.isEmpty())
        QVERIFY(WriteSavedSquad(squadOf(plain, QStringLiteral("Dravik"), 100, {3})));
    runViewer([&](TSquadViewerBox* v) {
        select(savedList(v), QStringLiteral("Alpha"));
        qvtest::whenNextModal([&](QWidget* rename) {
            part<QLineEdit*>(rename, "NewSquadNameBox")->setText(pasted);
            part<QPushButton*>(rename, "OKBtn")->click();
        });
        part<QPushButton*>(v, "RenameButton")->click();
        QVERIFY(rowOf(savedList(v), pasted) >= 0);
    });
    // No box shown: the rename was accepted.
    QVERIFY(qv::shownBoxes().isEmpty());
    // Opened again, the viewer lists both squads under their own names,
    // each with its own members.
    runViewer([&](TSquadViewerBox* v) {
        QStringList listed = columnTexts(savedList(v), 0);
        // Both lists sorted before comparing, so the order the viewer lists them in plays no part
        // here.
        std::sort(listed.begin(), listed.end());
        QStringList expected{pasted};
        if (!plain.isEmpty())
            expected << plain;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(listed, expected);
        part<QPushButton*>(v, "CloseButton")->click();
    });
    SavedSquad read;
    // Each name reads back its own members, 1 and 2 under pasted and 3 under plain, so the two
    // names were stored under separate keys.
    QVERIFY(ReadSavedSquad(pasted, &read));
    QCOMPARE(read.MemberIds, (std::vector<int>{1, 2}));
    if (!plain.isEmpty()) {
        QVERIFY(ReadSavedSquad(plain, &read));
        QCOMPARE(read.MemberIds, (std::vector<int>{3}));
    }
}

void TestSquadWindows::renameBox_data()
{
    // Columns: the text typed, Execute's result (1 for a new name, 2 otherwise), the name
    // afterwards, and whether a refusal box is shown. Empty returns 2 without a box. Names compare
    // without case: TERGAVIN meets Tergavin, crabs the squad's own name, Kılıç meets KILIÇ; Straße
    // is accepted since no squad matches it. Slash, colon, line break and a lone surrogate are
    // refused; placeholders, brackets, a surrogate pair and forty characters are kept as typed.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("new name") << "Harbour Watch" << 1 << "Harbour Watch" << false;
    QTest::newRow("empty") << "" << 2 << "Crabs" << false;
    QTest::newRow("taken, other case") << "TERGAVIN" << 2 << "Crabs" << true;
    QTest::newRow("its own name") << "crabs" << 2 << "Crabs" << true;
    QTest::newRow("slash") << "Left/Right" << 2 << "Crabs" << true;
    QTest::newRow("colon") << "Wave: two" << 2 << "Crabs" << true;
    QTest::newRow("placeholders") << "%1 %2 %s" << 1 << "%1 %2 %s" << false;
    QTest::newRow("dotless i meets KILIÇ") << QStringLiteral("Kılıç") << 2 << "Crabs" << true;
    QTest::newRow("sharp s") << QStringLiteral("Straße") << 1 << QStringLiteral("Straße") << false;
    QTest::newRow("brackets, = and ;") << "[Wing]=2; go" << 1 << "[Wing]=2; go" << false;
    QTest::newRow("line break") << "Left\nRight" << 2 << "Crabs" << true;
    QTest::newRow("lone surrogate") << QStringLiteral("Left ") + QChar(0xdc00) << 2 << "Crabs" << true;
    QTest::newRow("surrogate pair") << QStringLiteral("Left \U0001F30A") << 1 << QStringLiteral("Left \U0001F30A") << false;
    QTest::newRow("forty characters") << QString(40, QLatin1Char('w')) << 1 << QString(40, QLatin1Char('w')) << false;
}

void TestSquadWindows::renameBox()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    // Crabs is the squad being renamed; Tergavin and KILIÇ are the names a new one must not match.
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Crabs"), QStringLiteral("Kholvaris"), 100, {})));
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Tergavin"), QStringLiteral("Veskaran"), 100, {})));
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("KILIÇ"), QStringLiteral("Veskaran"), 100, {})));
    TRenameSquadBox rename(nullptr);
    QString name = QStringLiteral("Crabs");
    qvtest::whileModal([&](QWidget* w) {
        auto* edit = part<QLineEdit*>(w, "NewSquadNameBox");
        // maxLength 40 caps what can be typed; the forty-character row is the longest accepted.
        QCOMPARE(edit->maxLength(), 40);
        edit->setText(typed);
        part<QPushButton*>(w, "OKBtn")->click();
        // A refused name keeps the window open with the box emptied.
        QCOMPARE(w->isVisible(), refused);
        // Cancel then ends the window, so Execute returns 2 with name left as it was.
        if (refused) {
            QVERIFY(edit->text().isEmpty());
            part<QPushButton*>(w, "Cancel")->click();
        }
    });
    QTEST(rename.Execute(name), "result");
    QTEST(name, "name");
    // One box for each refusal, with the message text and flags 16; accepted names and the empty
    // one show none.
    QCOMPARE(qv::shownBoxes().size(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(qv::shownBoxes().first().text,
                 QStringLiteral("Squad Creation Error: Enter a valid, unique squad name."));
        QCOMPARE(qv::shownBoxes().first().flags, 16);
    }
}

void TestSquadWindows::descriptionBox()
{
    TSquadDescriptionBox description(nullptr);
    QString text = QStringLiteral("Crowd the doors.");
    qvtest::whileModal([&](QWidget* w) {
        auto* memo = part<QPlainTextEdit*>(w, "TheMemo");
        QCOMPARE(memo->toPlainText(), QStringLiteral("Crowd the doors."));
        // 800 characters set by the program leave 768, so the memo's cap applies to set text and
        // not only to typed text.
        memo->setPlainText(QString(800, QLatin1Char('x')));
        QCOMPARE(memo->toPlainText().size(), 768);
        qvtest::shoot(w, QStringLiteral("squaddescription"));
        part<QPushButton*>(w, "CancelButton")->click();
    });
    // Execute returns true after Cancel too; only the unchanged text shows that the edit was
    // dropped.
    QVERIFY(description.Execute(text));
    QCOMPARE(text, QStringLiteral("Crowd the doors."));

    qvtest::whileModal([&](QWidget* w) {
        part<QPlainTextEdit*>(w, "TheMemo")->setPlainText(QStringLiteral("Hold the quay, then push."));
        // ExecuteButton accepts, and the memo's text is copied back into text.
        part<QPushButton*>(w, "ExecuteButton")->click();
    });
    QVERIFY(description.Execute(text));
    QCOMPARE(text, QStringLiteral("Hold the quay, then push."));
}

// A character outside the basic plane takes two units: with one unit of room
// left it is refused whole, however it comes in, never kept as half a pair.
void TestSquadWindows::descriptionKeepsWholeCharacters_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("length");   // what the box holds after
    for (const char* how : {"paste", "input method", "set by the program"}) {
        // With one unit left the shield cannot fit, so the box keeps the maximum less one and
        // "tail" is not squeezed in after it either; with two units left the shield fits, the box
        // is full at the maximum and "tail" is dropped.
        QTest::newRow(QByteArray(how) + ", one unit left") << how << 1 << SquadDescriptionMaxLength - 1;
        QTest::newRow(QByteArray(how) + ", two units left") << how << 2 << SquadDescriptionMaxLength;
    }
}

void TestSquadWindows::descriptionKeepsWholeCharacters()
{
    QFETCH(QString, how);
    QFETCH(int, room);
    QFETCH(int, length);
    const QString emoji = QString::fromUtf16(u"\U0001F6E1");   // a shield, two units
    // Leaves exactly room units free: with room 1 the x's take all units but one.
    const QString filled(SquadDescriptionMaxLength - room, QLatin1Char('x'));
    TSquadDescriptionBox description(nullptr);
    QString text;
    qvtest::whileModal([&](QWidget* w) {
        auto* memo = part<QPlainTextEdit*>(w, "TheMemo");
        if (how == QLatin1String("set by the program")) {
            // Set by the program: the whole string arrives at once, longer than the box can hold.
            memo->setPlainText(filled + emoji + QStringLiteral("tail"));
        } else {
            memo->setPlainText(filled);
            // Cursor moved to the end so the paste or the commit lands after the x's.
            memo->moveCursor(QTextCursor::End);
            if (how == QLatin1String("paste")) {
                QGuiApplication::clipboard()->setText(emoji + QStringLiteral("tail"));
                memo->paste();
            } else {
                // A commit string is text finished in an input method, sent straight to the memo
                // as one event.
                QInputMethodEvent commit;
                commit.setCommitString(emoji + QStringLiteral("tail"));
                QCoreApplication::sendEvent(memo, &commit);
            }
        }
        part<QPushButton*>(w, "ExecuteButton")->click();
    });
    QVERIFY(description.Execute(text));
    QCOMPARE(text.size(), length);
    QVERIFY(text.startsWith(filled));
    // hasLoneSurrogate confirms no half of a pair was kept; with two units of room the last two
    // units are the whole shield.
    QVERIFY(!qv::hasLoneSurrogate(text));
    if (room == 2)
        QVERIFY(text.endsWith(emoji));
}

void TestSquadWindows::pictureGrids_data()
{
    // Columns: member count, the grid panel expected in front, the window size, and how many cells
    // show a picture. Five members take the six grid, thirteen and twenty the sixteen grid, where
    // twenty still shows only sixteen pictures.
    QTest::addColumn<int>("members");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("pictures");
    QTest::newRow("4") << 4 << "TheFourPanel" << QSize(600, 600) << 4;
    QTest::newRow("5") << 5 << "TheSixPanel" << QSize(840, 640) << 5;
    QTest::newRow("9") << 9 << "TheNinePanel" << QSize(820, 720) << 9;
    QTest::newRow("12") << 12 << "TheTwelvePanel" << QSize(1024, 720) << 12;
    QTest::newRow("13") << 13 << "TheSixteenPanel" << QSize(1024, 804) << 13;
    QTest::newRow("20") << 20 << "TheSixteenPanel" << QSize(1024, 804) << 16;
}

void TestSquadWindows::pictureGrids()
{
    QFETCH(int, members);
    QFETCH(QString, grid);
    QFETCH(QSize, size);
    QFETCH(int, pictures);
    std::vector<const TMiniatureData*> records;
    // The first members catalogue records in order, each expected to have a picture.
    for (int i = 0; i < members; ++i)
        records.push_back(m_store.Miniatures().Items(i));
    TSquadPictureBox box(nullptr);
    qvtest::whileModal([&](QWidget* w) {
        // A screen too small for the grid limits the window.
        if (qvtest::screenHolds(w, size))
            QCOMPARE(w->size(), size);
        else
            QTRY_VERIFY2(qvtest::limitedToArea(w, size).isEmpty(), qPrintable(qvtest::limitedToArea(w, size)));
        // The title carries the squad name passed to Execute.
        QCOMPARE(w->windowTitle(), QStringLiteral("Astravel\u00AE Miniature Squad - Harbour Watch"));
        QWidget* front = w->findChild<QWidget*>(grid);
        QVERIFY(front && front->isVisible());
        int shown = 0;
        int larger = 0;
        // Cell count follows the grid's name; cells are named Panel<cells>_<i> from 1, for example
        // Panel6_5 for the fifth of six.
        const int cells = grid == QLatin1String("TheFourPanel") ? 4
            : grid == QLatin1String("TheSixPanel")             ? 6
            : grid == QLatin1String("TheNinePanel")            ? 9
            : grid == QLatin1String("TheTwelvePanel")          ? 12
                                                               : 16;
        for (int i = 1; i <= cells; ++i) {
            QWidget* cell = front->findChild<QWidget*>(QStringLiteral("Panel%1_%2").arg(cells).arg(i));
            QVERIFY(cell);
            const QList<QLabel*> labels = cell->findChildren<QLabel*>();
            // A cell's first label holds the picture and the second a credit line below it;
            // pictures fill cells 1 to pictures in order and later cells stay empty.
            const bool hasPicture = !labels.first()->pixmap().isNull();
            QCOMPARE(hasPicture, i <= pictures);
            shown += hasPicture;
            if (!hasPicture)
                continue;
            // The picture as it is, centred in its place and cut at its
            // edges where it is larger: what shows is the middle of the
            // picture, never a smaller copy of it.
            const QLabel* image = labels.first();
            const TMiniatureData* m = records[size_t(i - 1)];
            QPixmap source;
            // Pictures are loaded the way the records say: dynamic or custom from a file, others
            // from resources.
            if (m->IsCustom || m->IsDynamic)
                LoadJpegFromFile(m->CharacterJPGImage, &source);
            else
                LoadJpegFromResource(m->CharacterJPGImage, &source);
            // The pixmap keeps the source's size, so it is not scaled.
            QCOMPARE(image->pixmap().size(), source.size());
            larger += source.width() > image->width() || source.height() > image->height();
            // Centres the picture on the label: a 300×400 picture in a 280×320 label starts at
            // (−10, −40), so the visible part is source columns 10 to 289 and rows 40 to 359.
            const QRect placed(QPoint(image->width() / 2 - source.width() / 2, image->height() / 2 - source.height() / 2),
                               source.size());
            const QRect shownPart = placed & image->rect();
            // grab renders the label as drawn; both images are converted to RGB32 so their formats
            // compare equal.
            const QImage seen = const_cast<QLabel*>(image)->grab().toImage().copy(shownPart).convertToFormat(
                QImage::Format_RGB32);
            const QImage wanted =
                source.toImage().copy(shownPart.translated(-placed.topLeft())).convertToFormat(QImage::Format_RGB32);
            QVERIFY2(seen == wanted, qPrintable(QStringLiteral("cell %1: %2x%3 picture in %4x%5 not its centre")
                                                    .arg(i).arg(source.width()).arg(source.height())
                                                    .arg(image->width()).arg(image->height())));
            // Its place inside the cell, above the credit lines.
            QVERIFY(cell->rect().contains(image->geometry()));
            QVERIFY(image->geometry().bottom() < labels.at(1)->geometry().top());
        }
        QCOMPARE(shown, pictures);
        // Above twelve members the sixteen grid is used, and at least one picture there must be
        // larger than its cell; otherwise the centring check would pass just as well for scaled
        // pictures.
        if (members > 12)
            QVERIFY2(larger > 0, "no picture larger than its cell: nothing shows it is left unscaled");
        // Pictures only: the window itself holds the focus.
        QTRY_VERIFY(w->isActiveWindow());
        // QTRY_ waits for the window system to activate the window and give it focus.
        QTRY_COMPARE(QApplication::focusWidget(), w);
        if (members == 5)
            qvtest::shoot(w, QStringLiteral("squadpicture-six"));
        // Taken smaller once shown (a screen's frame known only then): the
        // grid follows, and the last row's credit lines stay in the window.
        w->setMinimumSize(0, 0);
        w->resize(w->width() - 40, w->height() - 60);
        QCOMPARE(front->geometry(), w->rect());
        const auto* last = front->findChild<QWidget*>(QStringLiteral("Panel%1_%1").arg(cells));
        const QLabel* credit = last->findChildren<QLabel*>().last();
        QVERIFY(credit->mapTo(w, QPoint(0, credit->height())).y() <= w->height());
    });
    // Execute takes the list and the records by pointer and blocks while the modal checks run.
    box.Execute(&m_store.Miniatures(), &records, QStringLiteral("Harbour Watch"));
    // The six-grid's cell in row 1, column 2.
    QCOMPARE(TSquadPictureBox::CellRect(840, 640, 3, 2, 5), QRect(561, 321, 280, 320));
    // Index 0 starts at the origin; each cell is 840 / 3 = 280 wide and 640 / 2 = 320 high.
    QCOMPARE(TSquadPictureBox::CellRect(840, 640, 3, 2, 0), QRect(0, 0, 280, 320));
}

void TestSquadWindows::pictureWithoutLists()
{
    // With either list missing Execute shows an error box instead of the window, once per call.
    TSquadPictureBox box(nullptr);
    std::vector<const TMiniatureData*> records;
    box.Execute(nullptr, &records, QStringLiteral("x"));
    box.Execute(&m_store.Miniatures(), nullptr, QStringLiteral("x"));
    // Two boxes, the first with the resource error text.
    QCOMPARE(qv::shownBoxes().size(), 2);
    QCOMPARE(qv::shownBoxes().first().text,
             QStringLiteral("Error locating character resources. The dialog box will exit."));
}

void TestSquadWindows::compareWindow()
{
    // The sample squads give both sides: Tergavin on top with 16 rows and Kholvari War Machine
    // below with 11.
    InstallSampleSquads();
    TSquadCompareBox compare(nullptr);
    qvtest::whileModal([&](QWidget* w) {
        auto* top = part<TListView*>(w, "TheTopSquadListView");
        auto* bottom = part<TListView*>(w, "TheBottomSquadListView");
        QCOMPARE(top->RowCount(), 16);
        QCOMPARE(bottom->RowCount(), 11);
        for (TListView* list : {top, bottom}) {
            // Both lists open sorted by cost from highest down; equal costs may stand side by
            // side.
            const QStringList costs = columnTexts(list, TSquadCompareBox::CostColumn);
            for (int i = 1; i < costs.size(); ++i)
                QVERIFY(costs[i - 1].toInt() >= costs[i].toInt());
        }
        // The card shows the first row of the top list.
        auto* card = part<TMiniatureCard*>(w, "TheDisplayPanel");
        QCOMPARE(card->TheNameBox->text(), top->Row(0)->text(TSquadCompareBox::NameColumn));
        // For this squad the top total equals the plain sum of its resolved members' catalogue
        // costs.
        int cost = 0;
        for (const TMiniatureData* m : ResolveSquadMembers(ReadSquadMemberIds(QStringLiteral("Tergavin")),
                                                           m_store.Miniatures()))
            cost += m->PlayCost;
        QCOMPARE(box(w, "TopTotalPointsBox"), QString::number(cost));
        // The main window's size less 10 by 40, centred on the desktop;
        // another screen limits it.
        if (qvtest::onTheTablesDesktop(w))
            QCOMPARE(w->geometry(), QRect(365, 230, 1190, 740));
        else
            QTRY_VERIFY2(qvtest::limitedToArea(w, QSize(1190, 740)).isEmpty(),
                         qPrintable(qvtest::limitedToArea(w, QSize(1190, 740))));
        qvtest::shoot(w, QStringLiteral("squadcompare"));
        w->showMaximized();
        QApplication::processEvents();
        qvtest::shoot(w, QStringLiteral("squadcompare-maximised"));
        w->showNormal();
        QApplication::processEvents();
        // A first click on Cost sorts ascending.
        compare.OnListColumnClick(top, TSquadCompareBox::CostColumn);
        const QStringList costs = columnTexts(top, TSquadCompareBox::CostColumn);
        QVERIFY(costs.first().toInt() <= costs.last().toInt());
        // The help keys open the three help windows over the comparison.
        for (const auto& [key, help] : {std::pair{Qt::Key_F1, "TGlossaryOfTermsBox"},
                                        std::pair{Qt::Key_F2, "TSelvarCounselingBox"},
                                        std::pair{Qt::Key_F3, "TFrequentlyAskedQuestionsBox"}}) {
            // Each round arms a watch for the next modal window; the key goes to the bottom list,
            // and the watch records the opened window's class name and closes it so keyClick
            // returns.
            QString opened;
            // Ends with the key's round: a key that opened nothing leaves no
            // watch to act on the next key's window.
            const qvtest::ModalWatchScope watch(qvtest::whenNextModal([&opened](QWidget* box) {
                opened = QString::fromLatin1(box->metaObject()->className());
                box->close();
            }));
            QTest::keyClick(bottom, key);
            QCOMPARE(opened, QString::fromLatin1(help));
        }
    });
    // Execute takes the owner's rectangle and the two squad names, the top one first.
    compare.Execute(m_store, QStringLiteral("Tergavin"), QRect(10, 20, 1200, 780), QStringLiteral("Kholvari War Machine"));
}

void TestSquadWindows::compareWithEmptySquads()
{
    InstallSampleSquads();
    // Empty holds only an id the store lacks, so it resolves to no members.
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Empty"), QStringLiteral("Dravik"), 100, {0x7EEEEEE})));
    {
        TSquadCompareBox compare(nullptr);
        qvtest::whileModal([&](QWidget* w) {
            auto* card = part<TMiniatureCard*>(w, "TheDisplayPanel");
            auto* bottom = part<TListView*>(w, "TheBottomSquadListView");
            // With no top members the card shows the bottom list's first row instead, and the
            // ratio box reads 0 rather than dividing by a zero cost.
            QCOMPARE(card->TheNameBox->text(), bottom->Row(0)->text(TSquadCompareBox::NameColumn));
            QCOMPARE(box(w, "TopHPPCBox"), QStringLiteral("0"));
        });
        compare.Execute(m_store, QStringLiteral("Empty"), QRect(0, 0, 1000, 700), QStringLiteral("Dynamic Duo"));
    }
    // Nobody is no saved squad, so both sides are empty: the card is blank except its label prefix
    // and all eight total boxes read 0.
    TSquadCompareBox compare(nullptr);
    qvtest::whileModal([&](QWidget* w) {
        auto* card = part<TMiniatureCard*>(w, "TheDisplayPanel");
        QVERIFY(card->TheNameBox->text().isEmpty());
        QCOMPARE(card->TheHitPointsBox->text(), QStringLiteral("Hit Points:  "));
        for (const char* name : {"TopTotalPointsBox", "TopHitPointsBox", "TopForcePointsBox", "BottomTotalPointsBox",
                                 "BottomHitPointsBox", "BottomForcePointsBox", "TopHPPCBox", "BottomHPPCBox"})
            QCOMPARE(box(w, name), QStringLiteral("0"));
    });
    compare.Execute(m_store, QStringLiteral("Empty"), QRect(0, 0, 1000, 700), QStringLiteral("Nobody"));
}

// Whether the widget is shown whole: no part of it hidden by the edge of
// a panel or of the window.
bool shownWhole(QWidget* w)
{
    // visibleRegion is the part of the widget not cut off by its parents or covered by siblings;
    // equal to the whole rect means nothing is hidden.
    return w->isVisible() && w->visibleRegion() == QRegion(w->rect());
}

// What of a half cannot be reached at the window's present size: each
// column must come whole into the list's view at some sideways scroll, and
// the total under it with it, standing under the column.
QStringList unreachable(QWidget* w, const char* prefix)
{
    // Collects one message per column that never comes whole into view with its total; an empty
    // list means every column is reachable.
    QStringList out;
    auto* list = part<TListView*>(w, qPrintable(QStringLiteral("The%1SquadListView").arg(QLatin1String(prefix))));
    QScrollBar* bar = list->horizontalScrollBar();
    QHeaderView* header = list->header();
    // Only these three columns have total boxes under them; any other column need only come into
    // view.
    const std::map<int, QString> totals{
        {TSquadCompareBox::CostColumn, QStringLiteral("%1TotalPointsBox").arg(QLatin1String(prefix))},
        {TSquadCompareBox::HitPointsColumn, QStringLiteral("%1HitPointsBox").arg(QLatin1String(prefix))},
        {TSquadCompareBox::ForceColumn, QStringLiteral("%1ForcePointsBox").arg(QLatin1String(prefix))}};
    for (int column = 0; column < header->count(); ++column) {
        bool reached = false;
        QString seen;
        // Steps the scroll bar 4 pixels at a time; running to maximum + 4 and clamping makes the
        // last step land exactly on the maximum, for example maximum 10 gives 0, 4, 8, 10.
        for (int value = bar->minimum(); value < bar->maximum() + 4 && !reached; value += 4) {
            bar->setValue(std::min(value, bar->maximum()));
            // Lets the header and viewport take the new scroll position before positions are read.
            QApplication::processEvents();
            const int left = header->sectionViewportPosition(column);
            const int right = left + header->sectionSize(column);
            // The column must lie between 0 and the viewport's width, and the viewport itself must
            // be whole; otherwise the next scroll step is tried.
            if (left < 0 || right > list->viewport()->width() || !shownWhole(list->viewport()))
                continue;
            const auto total = totals.find(column);
            if (total == totals.end()) {
                reached = true;
                break;
            }
            auto* box = part<QLineEdit*>(w, qPrintable(total->second));
            const QPoint at = list->viewport()->mapTo(w, QPoint(left, 0));
            const QRect boxAt(box->mapTo(w, QPoint()), box->size());
            // Reached only when the box is whole and matches the column's left edge and width
            // exactly in the window's coordinates; seen keeps the last mismatch for the message.
            reached = shownWhole(box) && boxAt.left() == at.x() && boxAt.width() == right - left;
            seen = QStringLiteral("box %1..%2, column %3..%4").arg(boxAt.left()).arg(boxAt.right())
                       .arg(at.x()).arg(at.x() + right - left - 1);
        }
        if (!reached)
            out << QStringLiteral("%1 %2 at %3x%4: %5").arg(QLatin1String(prefix),
                                                               list->headerItem()->text(column))
                       .arg(w->width()).arg(w->height()).arg(seen.isEmpty() ? QStringLiteral("never in view") : seen);
    }
    // Scroll put back to the start so the other half and any shot begin from the left.
    bar->setValue(bar->minimum());
    return out;
}

// At its smallest size (800 by 600, or 800 by 575 where a small screen
// lowers the least) the window still shows every column of both lists,
// scrolled sideways where need be, with each total under its column.
void TestSquadWindows::compareAtItsSmallestSize_data()
{
    // owner is the main window's rectangle given to Execute: 810×640 gives 800×600 at 10 by 40
    // less, 1200×780 gives 1190×740, which the check then shrinks, and 1024×600 gives the
    // 1014-wide window.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("owner");
    QTest::newRow("800x600") << QSize(800, 600) << QRect(0, 0, 810, 640);
    QTest::newRow("800x575") << QSize(800, 575) << QRect(0, 0, 810, 640);
    QTest::newRow("800x600, made smaller") << QSize(800, 600) << QRect(0, 0, 1200, 780);
    // Placed from a laptop's main window: 1014 wide.
    QTest::newRow("from a 1024x600 main window") << QSize(1014, 600) << QRect(0, 0, 1024, 600);
}

void TestSquadWindows::compareAtItsSmallestSize()
{
    QFETCH(QSize, size);
    QFETCH(QRect, owner);
    InstallSampleSquads();
    TSquadCompareBox compare(nullptr);
    QStringList found;
    qvtest::whileModal([&](QWidget* w) {
        // The minimum is lowered only as far as size so the resize is not held back by a larger
        // one; QTRY waits until the new size is applied.
        w->setMinimumSize(w->minimumSize().boundedTo(size));
        w->resize(size);
        QTRY_COMPARE(w->size(), size);
        QApplication::processEvents();
        qvtest::shoot(w, QStringLiteral("squadcompare-%1x%2").arg(size.width()).arg(size.height()));
        // Problems from both halves and the card are gathered in found and reported together after
        // Execute, so one run lists all of them.
        found << unreachable(w, "Top") << unreachable(w, "Bottom");
        // The card keeps its room beside the lists.
        auto* card = part<TMiniatureCard*>(w, "TheDisplayPanel");
        // A card narrower than 240 counts as a problem.
        if (card->width() < 240)
            found << QStringLiteral("card %1 wide").arg(card->width());
        // Each credit line on one line, never broken onto more.
        for (QLabel* credit : {card->TheCreditLabel1, card->TheCreditLabel2})
            if (credit->width() < credit->fontMetrics().horizontalAdvance(credit->text()))
                found << QStringLiteral("credit \"%1\" broken at %2 px").arg(credit->text()).arg(credit->width());
    });
    compare.Execute(m_store, QStringLiteral("Tergavin"), owner, QStringLiteral("Kholvari War Machine"));
    // Checked after Execute returns, so the window is closed before the test fails.
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

void TestSquadWindows::viewerNeverTakesAnUnreadSquadForAnEmptyOne()
{
    // Another program takes the store while the viewer is open. The squad
    // chosen then is not shown as one without members or description, and
    // no listing of it goes to a file or the clipboard; each says why. A
    // rename asked for while the store is held says why and keeps the name
    // typed; once the store is let go, the rename carries the whole squad.
    const QString description = QStringLiteral("Hold the quay at dusk.");
    // Alpha carries a description and two members, so a rename that dropped either would show.
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Alpha"), QStringLiteral("Orrinth"), 100,
                                    {m_halved->MiniID, m_spirit->MiniID}, description)));
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Beta"), QStringLiteral("Orrinth"), 100, {m_heavy->MiniID})));
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("squad.txt"));
    qv::DialogScript script;
    script.answerFile = [&](const qv::ShownBox&) { return QStringList{path}; };
    qv::setDialogScript(script);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    std::optional<qvtest::HeldStore> hold;
    bool renamed = false;
    runViewer([&](TSquadViewerBox* v) {
        // Beta is shown before the store is held, so the viewer is open and working when HeldStore
        // takes the store.
        select(savedList(v), QStringLiteral("Beta"));
        hold.emplace(scratch.path());
        QVERIFY(hold->isHeld());
        // Alpha chosen while held: no member rows, and the memo shows the read error with its
        // reason in place of an empty description.
        select(savedList(v), QStringLiteral("Alpha"));
        QCOMPARE(memberList(v)->RowCount(), 0);
        const QString memo = part<QPlainTextEdit*>(v, "TheDescriptionMemo")->toPlainText();
        QVERIFY2(memo.startsWith(QStringLiteral("The squad could not be read from the collection store."))
                     && memo.contains(QStringLiteral("Another program")),
                 qPrintable(memo));
        qvtest::shoot(v, QStringLiteral("TSquadViewerBox_unread"));

        // Checks the last box shown; a QVERIFY inside the lambda returns only from the lambda.
        const auto toldWhy = [] {
            const QList<qv::ShownBox> shown = qv::shownBoxes();
            QVERIFY(!shown.isEmpty());
            QVERIFY2(shown.last().text.startsWith(QStringLiteral("The collection store still cannot be opened"))
                         && shown.last().text.contains(QStringLiteral("Another program")),
                     qPrintable(shown.last().text));
        };
        // Saving to a file refuses with the store's reason and writes nothing to the scripted
        // path.
        part<QPushButton*>(v, "SaveToFileButton")->click();
        toldWhy();
        QVERIFY(!QFile::exists(path));
        // Cleared so the clipboard attempt must show exactly one box of its own; the clipboard
        // keeps "before".
        qv::clearShownBoxes();
        part<QPushButton*>(v, "CopyToClipboardButton")->click();
        QCOMPARE(qv::shownBoxes().size(), 1);
        toldWhy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

        qv::clearShownBoxes();
        qvtest::whenNextModal([&](QWidget* rename) {
            // CloseAtEnd closes the rename window when the check ends, so a failing check cannot
            // leave the modal loop waiting.
            qvtest::CloseAtEnd closer{rename};
            auto* name = part<QLineEdit*>(rename, "NewSquadNameBox");
            name->setText(QStringLiteral("Harbour Watch"));
            // The first OK while held keeps the window open with the typed name and one box
            // telling why; after release the second OK closes it.
            part<QPushButton*>(rename, "OKBtn")->click();
            QVERIFY(rename->isVisible());
            QCOMPARE(qv::shownBoxes().size(), 1);
            toldWhy();
            QCOMPARE(name->text(), QStringLiteral("Harbour Watch"));
            hold->release();
            part<QPushButton*>(rename, "OKBtn")->click();
            renamed = !rename->isVisible();
        });
        part<QPushButton*>(v, "RenameButton")->click();
        QVERIFY(renamed);
        QVERIFY(rowOf(savedList(v), QStringLiteral("Harbour Watch")) >= 0);
        QVERIFY(rowOf(savedList(v), QStringLiteral("Alpha")) < 0);
    });
    // The hold is let go before reading back; the renamed squad keeps both members in order and
    // its description.
    hold.reset();
    SavedSquad read;
    QVERIFY(ReadSavedSquad(QStringLiteral("Harbour Watch"), &read));
    QCOMPARE(read.MemberIds, (std::vector<int>{m_halved->MiniID, m_spirit->MiniID}));
    QCOMPARE(read.Description, description);
}

void TestSquadWindows::viewerSaysWhySquadsCannotBeRead_data()
{
    // Each row names one way the store is made unreadable.
    qvtest::UnreadableStoreOf::addRows();
}

void TestSquadWindows::viewerSaysWhySquadsCannotBeRead()
{
    // Squads the store cannot give now are not "no saved squads": the viewer
    // opens, says why with the store's reason, and reads them again when
    // asked, once the store is back.
    QFETCH(int, how);
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Alpha"), QStringLiteral("Orrinth"), 100, {m_heavy->MiniID})));
    QTemporaryDir scratch;
    // Built in place so it can be released inside the check and removed when the test ends.
    std::optional<qvtest::UnreadableStoreOf> hold(std::in_place, qvtest::UnreadableStoreOf::How(how), scratch.path());
    QVERIFY(hold->isSet());
    bool checked = false;
    const int result = runViewer([&](TSquadViewerBox* v) {
        auto* why = part<QLabel*>(v, "SquadsUnreadLabel");
        auto* again = part<QPushButton*>(v, "ReadAgainButton");
        // While unreadable the viewer opens anyway with an empty list, a label giving the reason
        // and a Read Again button.
        QCOMPARE(savedList(v)->RowCount(), 0);
        QVERIFY(why->isVisible());
        QVERIFY(again->isVisible());
        QVERIFY2(why->text().startsWith(QStringLiteral("The saved squads cannot be read from the collection store now."))
                     && why->text().contains(QStringLiteral("Another program")),
                 qPrintable(why->text()));
        qvtest::shoot(v, QStringLiteral("TSquadViewerBox_squads_unread"));
        again->click();   // still out of reach: still told why
        QVERIFY(why->isVisible());
        QCOMPARE(savedList(v)->RowCount(), 0);
        hold->release();
        // After release the second click fills the list, hides the label and the button, and shows
        // Alpha's one member.
        again->click();
        QCOMPARE(columnTexts(savedList(v), 0), QStringList{QStringLiteral("Alpha")});
        QVERIFY(!why->isVisible());
        QVERIFY(!again->isVisible());
        QCOMPARE(memberList(v)->RowCount(), 1);
        checked = true;
    });
    QVERIFY(checked);
    // Closed rather than SquadViewerNoSquads, and no box shown along the way.
    QCOMPARE(result, int(SquadViewerClosed));
    QVERIFY(qv::shownBoxes().isEmpty());
}

void TestSquadWindows::membersOfSetsNotLoadedAreToldAndKept()
{
    // A squad saved while other sets were loaded (promotions, customs, a
    // set-data file): the viewer, its listing and the comparison show the
    // members they can and say how many they cannot, and why; a rename
    // keeps every member.
    const int promo = 0x6F0101, custom = 0x6F0102;
    // Two ids the store does not hold around one fixture it does; the message counts the two
    // unknown ids.
    const std::vector<int> ids{promo, m_halved->MiniID, custom};
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Lead"), QStringLiteral("Orrinth"), 150, ids)));
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Beta"), QStringLiteral("Orrinth"), 100, {m_heavy->MiniID})));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const QString told = QStringLiteral("2 members of this squad are not shown because their sets are not loaded. "
                                        "Their costs are not known: the totals leave them out.");
    runViewer([&](TSquadViewerBox* v) {
        auto* label = part<QLabel*>(v, "HiddenMembersLabel");
        select(savedList(v), QStringLiteral("Beta"));
        // The label stays hidden for a squad whose members are all known.
        QVERIFY(!label->isVisible());
        select(savedList(v), QStringLiteral("Lead"));
        QCOMPARE(columnTexts(memberList(v), TSquadViewerBox::NameColumn), QStringList{m_halved->Name});
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), told);
        qvtest::shoot(v, QStringLiteral("TSquadViewerBox_members_not_loaded"));
        // Copied while Lead is selected; the text is checked after the viewer closes.
        part<QPushButton*>(v, "CopyToClipboardButton")->click();
        qvtest::whenNextModal([](QWidget* rename) {
            part<QLineEdit*>(rename, "NewSquadNameBox")->setText(QStringLiteral("Lead Again"));
            part<QPushButton*>(rename, "OKBtn")->click();
        });
        part<QPushButton*>(v, "RenameButton")->click();
        QVERIFY(rowOf(savedList(v), QStringLiteral("Lead Again")) >= 0);
    });
    const QString text = QGuiApplication::clipboard()->text();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Under the one row listed, the two that are not.
    const int row = int(lines.indexOf(SquadReportRow(*m_halved)));
    QVERIFY2(row > 0, qPrintable(text));
    QCOMPARE(lines.value(row + 1), QStringLiteral("2 members are not listed because their sets are not loaded."));
    // The rename keeps all three ids in their order, unknown ones included.
    QCOMPARE(ReadSquadMemberIds(QStringLiteral("Lead Again")), ids);

    TSquadCompareBox compare(nullptr);
    bool compared = false;
    qvtest::whileModal([&](QWidget* w) {
        // Compared: the top list holds the one known member and shows the same message, the bottom
        // side none.
        QCOMPARE(part<TListView*>(w, "TheTopSquadListView")->RowCount(), 1);
        auto* top = part<QLabel*>(w, "TopHiddenMembersLabel");
        QVERIFY(top->isVisible());
        QCOMPARE(top->text(), told);
        QVERIFY(!part<QLabel*>(w, "BottomHiddenMembersLabel")->isVisible());
        qvtest::shoot(w, QStringLiteral("squadcompare_members_not_loaded"));
        compared = true;
    });
    compare.Execute(m_store, QStringLiteral("Lead Again"), QRect(0, 0, 1200, 800), QStringLiteral("Beta"));
    QVERIFY(compared);
    // Opening the comparison leaves the stored ids unchanged.
    QCOMPARE(ReadSquadMemberIds(QStringLiteral("Lead Again")), ids);
}

void TestSquadWindows::membersNotShownCountInTheTotals()
{
    // Three promotional members stay in the squad while promotions are not
    // loaded: the viewer shows the other one, and its totals count all four,
    // as the builder's do.
    TMiniatureList promos;
    // LoadPromos fills a separate list only to pick members; m_store is left as it was.
    LoadPromos(nullptr, QStringLiteral("\\\\LocalMachine"), &promos);
    std::vector<const TMiniatureData*> hidden;
    // Takes the first three with no unique identifier, a positive cost and no changed cost alone,
    // so each counts at its plain PlayCost.
    for (const auto& p : promos)
        if (hidden.size() < 3 && p->UniqueIdentifier == 0 && p->PlayCost > 0
            && !ModifiedCost(*p, {p.get()}, CostRounding::Down))
            hidden.push_back(p.get());
    QCOMPARE(int(hidden.size()), 3);
    int hiddenCost = 0, hiddenHitPoints = 0;
    for (const TMiniatureData* h : hidden) {
        hiddenCost += h->PlayCost;
        hiddenHitPoints += h->HitPoints;
    }
    // m_heavy stands between the hidden members in the stored order.
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Hidden Mix"), QStringLiteral("Orrinth"), 200,
                                    {hidden[0]->MiniID, m_heavy->MiniID, hidden[1]->MiniID, hidden[2]->MiniID})));
    bool checked = false;
    runViewer([&](TSquadViewerBox* v) {
        select(savedList(v), QStringLiteral("Hidden Mix"));
        QCOMPARE(columnTexts(memberList(v), TSquadViewerBox::NameColumn), QStringList{m_heavy->Name});
        // Totals: 75 for m_heavy plus the three plain costs; hit points 0 from m_heavy plus
        // theirs.
        QCOMPARE(part<QLineEdit*>(v, "TotalPointsBox")->text(), QString::number(75 + hiddenCost));
        QCOMPARE(part<QLineEdit*>(v, "HitPointsBox")->text(), QString::number(0 + hiddenHitPoints));
        QCOMPARE(part<QLabel*>(v, "HiddenMembersLabel")->text(),
                 QStringLiteral("3 members of this squad are not shown because their sets are not loaded. "
                                "The totals count them."));
        checked = true;
    });
    QVERIFY(checked);
    // Compared with another squad, it has the same total.
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Beta"), QStringLiteral("Orrinth"), 100, {m_heavy->MiniID})));
    TSquadCompareBox compare(nullptr);
    bool compared = false;
    qvtest::whileModal([&](QWidget* w) {
        // The comparison gives the same totals; Beta's one member counts 75.
        QCOMPARE(box(w, "TopTotalPointsBox"), QString::number(75 + hiddenCost));
        QCOMPARE(box(w, "TopHitPointsBox"), QString::number(0 + hiddenHitPoints));
        QCOMPARE(box(w, "BottomTotalPointsBox"), QStringLiteral("75"));
        compared = true;
    });
    compare.Execute(m_store, QStringLiteral("Hidden Mix"), QRect(0, 0, 1200, 800), QStringLiteral("Beta"));
    QVERIFY(compared);
}

// A member not shown is priced in the whole squad, and prices the others
// there: one a cost rule lowers beside a shown member costs less in the
// totals, and a shown member a rule lowers beside it costs less in its row.
// The player's own miniatures left out by "Exclude Customs" may carry the
// name a rule looks for.
void TestSquadWindows::membersNotShownCountAtTheirSquadCosts_data()
{
    QTest::addColumn<QString>("hidden");    // the member not shown, by the catalogue key of its name
    QTest::addColumn<bool>("custom");       // the player's own, of that name; else the carried record
    QTest::addColumn<QString>("shown");     // the member shown, by its catalogue key
    QTest::addColumn<int>("hiddenLess");    // what each costs less in this squad
    QTest::addColumn<int>("shownLess");
    // In the first row the hidden member costs one less and the shown one its catalogue cost; in
    // the second each costs one less.
    QTest::newRow("a promotion a rule lowers beside a shown member")
        << "Promo 16" << false << "Wistraven 22" << 1 << 0;
    QTest::newRow("a custom of a paired name, each lowering the other")
        << "Myrkessel 17" << true << "Myrkessel 24" << 1 << 1;
}

void TestSquadWindows::membersNotShownCountAtTheirSquadCosts()
{
    QFETCH(QString, hidden);
    QFETCH(bool, custom);
    QFETCH(QString, shown);
    QFETCH(int, hiddenLess);
    QFETCH(int, shownLess);
    QTemporaryDir data;
    QVERIFY(data.isValid());
    const QString hiddenName = SquadRuleName(hidden);
    // The custom record goes to the temporary data folder; with ExcludeCustoms the store leaves it
    // out and LoadLeftOutMiniatures brings it back. At 16 points, one less gives 15 in the total.
    if (custom) {
        TMiniatureData own;
        own.ApplicationDirectory = data.path() + "/";
        own.Name = hiddenName;
        own.Set = QStringLiteral("Custom");
        own.Faction = QStringLiteral("Ruskarel");
        own.FactionID = FactionIDBits::Ruskarel;
        own.SetID = SetIDBits::Custom;
        own.Number = 17;
        // MiniID computed from set, number and faction, like the carried records.
        own.MiniID = ComputeMiniID(SetIDBits::Custom, 17, FactionIDBits::Ruskarel);
        own.PlayCost = 16;
        own.HitPoints = 40;
        own.UniqueIdentifier = 1;
        QVERIFY(WriteCustomMiniature(&own));
    }
    CatalogueOptions options;
    options.MachineName = QStringLiteral("\\\\LocalMachine");
    options.Texts = &m_texts;
    options.DataDir = data.path();
    options.ExcludeCustoms = true;
    CatalogueStore store;
    store.Reload(options);
    TMiniatureList leftOut;
    LoadLeftOutMiniatures(options, leftOut);
    // Finds a record by exact name and custom flag, or null.
    const auto named = [](const TMiniatureList& list, const QString& name, bool wantCustom) -> TMiniatureData* {
        for (const auto& r : list)
            if (r->Name == name && r->IsCustom == wantCustom)
                return r.get();
        return nullptr;
    };
    const TMiniatureData* left = named(leftOut, hiddenName, custom);
    const TMiniatureData* member = named(store.Miniatures(), SquadRuleName(shown), false);
    QVERIFY2(left, qPrintable(hiddenName));
    QVERIFY2(member, qPrintable(shown));
    // The hidden record must be absent from the viewer's store, so it can only be counted, not
    // listed.
    QVERIFY(!named(store.Miniatures(), hiddenName, custom));
    QVERIFY(WriteSavedSquad(squadOf(QStringLiteral("Paired"), member->Faction, 200, {left->MiniID, member->MiniID})));

    const int shownCost = member->PlayCost - shownLess;
    // For the custom row: shown cost is PlayCost − 1, and the total adds 16 − 1 = 15.
    const int total = shownCost + left->PlayCost - hiddenLess;
    bool checked = false;
    TSquadViewerBox viewer(nullptr);
    QString chosen;
    // The viewer is built here instead of by runViewer because it reads this local store, not
    // m_store.
    qvtest::whileModal([&](QWidget*) {
        select(savedList(&viewer), QStringLiteral("Paired"));
        QCOMPARE(columnTexts(memberList(&viewer), TSquadViewerBox::NameColumn), QStringList{member->Name});
        QCOMPARE(memberList(&viewer)->Row(0)->text(TSquadViewerBox::CostColumn), QString::number(shownCost));
        QCOMPARE(box(&viewer, "TotalPointsBox"), QString::number(total));
        QCOMPARE(box(&viewer, "HitPointsBox"), QString::number(member->HitPoints + left->HitPoints));
        checked = true;
    });
    viewer.Execute(store, chosen, QRect(0, 0, 1200, 800));
    QVERIFY(checked);
}

} // namespace
} // namespace QV_UNIT

// Runs the test class; the moc include compiles the meta-object code for the Q_OBJECT class
// declared in this file.
QV_TEST_MAIN(TestSquadWindows)
#include "tst_squadwindows.moc"
