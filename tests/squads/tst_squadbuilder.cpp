// The squad builder driven headless: its four pages by object name, the run
// from page to page, and the builder page's rules over a small fixture
// catalogue whose costs make each worked case plain.
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueStore.h"
#include "model/CodeTables.h"
#include "model/LocalizedText.h"
#include "model/RegistryFunctions.h"
#include "model/Settings.h"
#include "platform/widgets/Dialogs.h"
#include "platform/files/Resources.h"
#include "platform/widgets/TListView.h"
#include "squads/CostModifiers.h"
#include "squads/RenameSquadBox.h"
#include "squads/SquadStorage.h"
#include "squads/builder/SquadBuilderLauncher.h"
#include "squads/builder/SquadBuilderWizard1.h"
#include "squads/builder/SquadBuilderWizard2.h"
#include "squads/builder/SquadBuilderWizard3.h"
#include "squads/builder/SquadBuilderWizard4.h"
#include "tests/support/StoreFaults.h"
#include "tests/support/WidgetTestSupport.h"
#include "ui/WindowUtilities.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <deque>
#include <optional>
#include <functional>
#include <limits>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using qvtest::part;

namespace {

// Supplies the catalogue loader's localized strings straight from the program's string table, so
// the texts the pages show and the texts the tests look up through qv::stringTableText come from
// the same table.
class Texts : public TLocalizedTextSource {
public:
    QString GetLocalizedString(int id) override { return qv::stringTableText(id); }
};

// Answers the modal pages one after the other: each step names the page it
// expects and acts on it; a step whose page never comes fails the test.
class PageScript : public QObject {
public:
    using Step = std::pair<QString, std::function<void(QWidget*)>>;
    // The steps are taken front to back, one for each modal page recognized by its object name;
    // the timer starts at once, so a script must be built before the run whose pages it answers,
    // and it keeps polling for as long as the object lives.
    explicit PageScript(std::deque<Step> steps)
        : m_steps(std::move(steps))
    {
        qvtest::watchModalWindows();
        // Polling every 10 ms lets the script act while a page's modal loop is running, since that
        // loop keeps delivering timer events to this object.
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }
    // True once every step has been taken; tests check it after the run, and when it is false the
    // Seen list shows how far the run got.
    bool Done() const { return m_steps.empty(); }
    // Object names of the pages acted on, in order, with "unexpected " put before any page that
    // was closed for not matching the next step; failures join it into their message.
    QStringList Seen;

private:
    // Acts at most once per showing of a page: m_last holds the page just handled, so ticks that
    // arrive while its step is still clicking through it do not take a second step for the same
    // page.
    void poll()
    {
        // No modal widget means the run is between pages or has ended, so there is nothing to
        // match on this tick.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last)
            return;
        // A page after the last step (one that did not close, or a page too
        // many) is closed, not waited on; the boxes a step opens are its own.
        if (m_steps.empty() && !modal->objectName().startsWith(QLatin1String("SquadBuilderWizard")))
            return;
        // A modal that is not the next step's page is recorded and closed rather than waited on,
        // so the run cannot hang on it; if the script is already used up it is a builder page too
        // many and also fails the test.
        if (m_steps.empty() || modal->objectName() != m_steps.front().first) {
            if (m_steps.empty())
                QTest::qFail(qPrintable(QStringLiteral("%1 open after the last step").arg(modal->objectName())),
                             __FILE__, __LINE__);
            Seen << QStringLiteral("unexpected ") + modal->objectName();
            modal->close();
            return;
        }
        // Copied before pop_front so the callable outlives its deque slot: the step may run the
        // event loop, and a nested poll can pop further steps while this one is still running.
        Step step = m_steps.front();
        m_steps.pop_front();
        // Set before the step runs, because the step's own clicks can re-enter poll while this
        // page is still the active modal.
        m_last = modal;
        Seen << modal->objectName();
        step.second(modal);
        // Cleared only when control is back in the event loop, after the step has closed or left
        // the page; the same page object shown again later, as after Back, is then taken as a new
        // arrival.
        QTimer::singleShot(0, this, [this] { m_last = nullptr; });
    }
    // Steps still to come, front first; a step leaves the deque the moment its page is recognized,
    // not when its actions finish.
    std::deque<Step> m_steps;
    QTimer m_timer;
    // The page whose step ran last, so one showing of a page is not acted on twice.
    QWidget* m_last = nullptr;
};

// QAbstractButton::click emits its signals before it returns, so whatever the page does on that
// button, closing included, has happened by the time the next line runs.
void click(QWidget* page, const char* button) { part<QPushButton*>(page, button)->click(); }

// Reads one column of every row from top to bottom, so comparisons also check the list's current
// order; the builder page's lists default to the name column, while page 3's lists pass column 0
// or 2.
QStringList captions(TListView* list, int column = TSquadBuilderWizard4::NameColumn)
{
    QStringList out;
    for (int i = 0; i < list->RowCount(); ++i)
        out << list->Row(i)->text(column);
    return out;
}

// Index of the first row whose name column matches exactly, or -1; tests compare with -1 to show a
// miniature is not offered, and otherwise pass the index straight to SelectAndFocus.
int rowOf(TListView* list, const QString& name)
{
    for (int i = 0; i < list->RowCount(); ++i)
        if (list->Row(i)->text(TSquadBuilderWizard4::NameColumn) == name)
            return i;
    return -1;
}

// Text of a named line edit, used mainly for the page's total boxes; values are compared as
// strings, so the format shown, such as "1.5" or "0", is checked as well.
QString text(QWidget* w, const char* box) { return part<QLineEdit*>(w, box)->text(); }

// Counts only boxes of kind "message" with exactly this text, so a test can pick out the one
// warning it expects among other boxes recorded since the last clearShownBoxes.
int messagesWithText(const QString& text)
{
    int n = 0;
    for (const qv::ShownBox& b : qv::shownBoxes())
        if (b.kind == QLatin1String("message") && b.text == text)
            ++n;
    return n;
}

// Each page runs for real with scripted input: whileModal callbacks act while a page's Execute is
// running, dialog answers come from qv::setDialogScript, and init wipes the stored state so every
// case starts with no saved squads and no stored column choice.
class TestSquadBuilder : public QObject {
    Q_OBJECT

    Texts m_texts;
    CatalogueStore m_catalogue;   // the carried catalogue
    CatalogueStore m_small;       // the fixtures below only
    // Fixture ids count up from this base and init resets it, so ids repeat from test to test but
    // never collide within one test.
    int m_nextId = 0x7E0000;

    // Makes an owned, common miniature of the Lirrenhold set with fixed defence, attack and damage
    // and adds it to the small catalogue, which init empties; only name, faction, faction bit,
    // cost and hit points vary, so the cost rules under test are the only thing that sets fixtures
    // apart.
    TMiniatureData* add(const QString& name, const QString& faction, int factionBit, int cost, int hitPoints = 20)
    {
        auto* r = new TMiniatureData;
        // Pre-increment: the first fixture after init gets the base plus one.
        r->MiniID = ++m_nextId;
        r->Name = name;
        r->Set = r->SetDisplay = QStringLiteral("Lirrenhold");
        r->SetID = SetIDBits::Lirrenhold;
        // The set number is the low byte of the id, so fixtures added in a row get consecutive
        // numbers.
        r->Number = m_nextId & 0xFF;
        r->Faction = faction;
        r->FactionID = factionBit;
        r->PlayCost = cost;
        r->HitPoints = hitPoints;
        r->Defense = 14;
        r->Attack = 5;
        r->Damage = 10;
        r->ForcePoints = 0;
        r->Type = RarityBits::Common;
        r->AbilitiesMask1 = 0x4;   // not unique
        r->InventoryCount = 1;
        r->IsDynamic = true;
        r->CharacterJPGImage = QStringLiteral("/nonexistent/picture.jpg");
        r->SquadSuggestions = QStringLiteral("Pairs well with the harbour pickets.");
        m_small.Miniatures().Add(r);
        return r;
    }

    // Runs the builder page over the small catalogue; check acts while it
    // is open. The page's result.
    int runPage(const QString& faction, int value, const std::function<void(TSquadBuilderWizard4*)>& check,
                bool existing = false, const QString& name = QStringLiteral("Tide Wardens"),
                CatalogueStore* store = nullptr, std::function<void(TSquadBuilderWizard4*)> prepare = {})
    {
        // A fresh page for each call, on the stack; it is destroyed when runPage returns, after
        // Execute has finished and the page has closed.
        TSquadBuilderWizard4 page(nullptr);
        // Picks go round the rows in turn; no pause between them.
        auto counter = std::make_shared<int>(0);
        page.SetRandomSquadHooks([counter] { return RandomDraw([counter](int bound) { return (*counter)++ % bound; }); },
                                 [] {});
        // Runs after the default hooks are set, so a prepare that installs its own random hooks
        // replaces them, which randomSquadSeedsOnce relies on.
        if (prepare)
            prepare(&page);
        // Armed before Execute: the check runs once the page is showing modally, and Execute
        // returns only after the page has closed.
        qvtest::whileModal([&](QWidget*) { check(&page); });
        // Uses the small catalogue unless another store is given, inside a 1200 by 800 main-window
        // rectangle; only the existing flag varies through runPage, and tests that vary the other
        // arguments call Execute themselves.
        return page.Execute(store ? *store : m_small, name, faction, value, true, existing, false, true,
                            QRect(0, 0, 1200, 800));
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void squadNameBoxesKeepWholeCharacters();
    void pageOneOffersWhatExists_data();
    void pageOneOffersWhatExists();
    void pageTwoEraChoosesFaction_data();
    void pageTwoEraChoosesFaction();
    void pageTwoTabEntersEachGroupAtItsTick_data();
    void pageTwoTabEntersEachGroupAtItsTick();
    void pageTwoNameRules_data();
    void pageTwoNameRules();
    void pageTwoValueBox();
    void pageThreeListsAndPreviews();
    void runThroughAllFourPages();
    void runBackFromBuilderKeepsTheName();
    void availableListCostAllowanceAndPruning();
    void uniqueAndRepeatedMembers();
    void totalsHitPointsPerCostAndActivations();
    void reinforcementsRaiseTheBudget();
    void clearingALoadedSquadKeepsItsBudget();
    void overBudgetAddWarnsAndBlocksSaving();
    void cardSurvivesPruneAndRefill();
    void availableListShowsItsColumnsWhole_data();
    void availableListShowsItsColumnsWhole();
    void closeAsksBeforeLosingChanges();
    void saveAsKeepsBothSquads();
    void randomSquadStaysWithinItsBudget();
    void randomSquadThatCannotBeFilledEnds();
    void randomSquadSeedsOnce();
    void valueAtTheIntLimit();
    void factionCommandsFollowTheSquad();
    void queryNeverWidensTheFactions();
    void columnSettingsRoundTrip();
    void firstCostClickSortsAscending();
    void popupFollowsFocusAndSelection();
    void existingSquadUnreadAtOpeningIsNeverSaved_data();
    void existingSquadUnreadAtOpeningIsNeverSaved();
    void columnChoiceUnreadAtOpeningIsKept_data();
    void columnChoiceUnreadAtOpeningIsKept();
    void pageTwoNameCheckedAgainstUnreadNames_data();
    void pageTwoNameCheckedAgainstUnreadNames();
    void pageOneSaysWhySavedSquadsCannotBeRead_data();
    void pageOneSaysWhySavedSquadsCannotBeRead();
    void membersOfSetsNotLoadedAreKept_data();
    void membersOfSetsNotLoadedAreKept();
    void keptMembersCountAgainstTheValue_data();
    void keptMembersCountAgainstTheValue();
    void keptMembersArePricedAtTheirOwnPlaces_data();
    void keptMembersArePricedAtTheirOwnPlaces();
    void keptUniqueMemberIsNotOfferedAgain();
    void pageThreeCountsMembersNotShown();
    void newSquadAfterKeptMembersHoldsNoneOfThem();
    void squadListShowsItsColumnsWhole();
};

// Loads the whole carried catalogue once for the runs that need real data; the count check stops
// the suite at once if the load produced a near-empty list.
void TestSquadBuilder::initTestCase()
{
    CatalogueOptions options;
    options.MachineName = QStringLiteral("\\\\LocalMachine");
    options.Texts = &m_texts;
    m_catalogue.Reload(options);
    QVERIFY(m_catalogue.Miniatures().Count() > 300);
}

// Every test starts from an empty registry branch for the program, no scripted dialog answers, no
// recorded boxes, and an empty small catalogue whose ids count from the base again.
void TestSquadBuilder::init()
{
    // Removes the saved squads and stored settings of the previous test; the checks on
    // SavedSquadNames and on the stored column choice depend on starting from nothing.
    RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"));
    qv::setDialogScript({});
    qv::clearShownBoxes();
    m_small.Clear();
    m_nextId = 0x7E0000;
}

void TestSquadBuilder::cleanup()
{
    // Drops any whileModal callback a failed test left armed, so it cannot fire on the next test's
    // page.
    qvtest::disarmModalCallbacks();
}

// ---- Page 1 ------------------------------------------------------------------

void TestSquadBuilder::pageOneOffersWhatExists_data()
{
    // True makes a run in which nothing is owned, so the page must fall back to all miniatures.
    QTest::addColumn<bool>("inventoryEmpty");
    QTest::addColumn<bool>("savedSquad");
    QTest::newRow("nothing owned, nothing saved") << true << false;
    QTest::newRow("owned and saved") << false << true;
}

void TestSquadBuilder::pageOneOffersWhatExists()
{
    QFETCH(bool, inventoryEmpty);
    QFETCH(bool, savedSquad);
    // Only the second row writes a squad; with nothing saved, the saved-squad option must be
    // disabled.
    if (savedSquad) {
        SavedSquad s;
        s.Name = QStringLiteral("Harbour Watch");
        s.Faction = QStringLiteral("Orrinth");
        s.Value = 100;
        QVERIFY(WriteSavedSquad(s));
    }
    // Built before the checks, so what is verified next is the page's state before it is first
    // shown.
    TSquadBuilderWizard1 page(nullptr);
    // The page opens on a new squad of owned miniatures.
    QVERIFY(part<QRadioButton*>(&page, "NewSquadRadio")->isChecked());
    QVERIFY(part<QRadioButton*>(&page, "OwnedMinisRadio")->isChecked());
    // Ticked before Execute to show the page corrects it: in the row with nothing saved, newSquad
    // still comes back true.
    part<QRadioButton*>(&page, "SavedSquadRadio")->setChecked(true);
    // Both start false so the comparisons prove Execute writes them rather than leaves them as
    // they were.
    bool newSquad = false, all = false;
    qvtest::whileModal([&](QWidget* w) {
        qvtest::shoot(w, QStringLiteral("builder_page1"));
        QCOMPARE(part<QRadioButton*>(w, "OwnedMinisRadio")->isEnabled(), !inventoryEmpty);
        QCOMPARE(part<QRadioButton*>(w, "SavedSquadRadio")->isEnabled(), savedSquad);
        // Back is disabled here, as there is no page before the first.
        QVERIFY(!part<QPushButton*>(w, "BackButton")->isEnabled());
        click(w, "NextButton");
    });
    QCOMPARE(page.Execute(inventoryEmpty, newSquad, all), int(PageNext));
    // Nothing owned forces all miniatures; nothing saved forces a new squad.
    QCOMPARE(all, inventoryEmpty);
    QCOMPARE(newSquad, !savedSquad);
}

// ---- Page 2 ------------------------------------------------------------------

// A squad name box with one unit of room left takes no half of a character
// of two units, whether it is pasted or comes by an input method.
void TestSquadBuilder::squadNameBoxesKeepWholeCharacters()
{
    // The same rule is checked on two boxes: the name box on page 2 and the name box of the rename
    // box used by Save As.
    TSquadBuilderWizard2 page(nullptr);
    TRenameSquadBox rename(nullptr);
    for (QLineEdit* box : {part<QLineEdit*>(&page, "TheSquadNameBox"), part<QLineEdit*>(&rename, "NewSquadNameBox")}) {
        // Filled to one unit below maxLength, so a character of two units, a surrogate pair,
        // cannot fit whole.
        const QString filled(box->maxLength() - 1, QLatin1Char('x'));
        // Two arrivals at the limit, and each must leave the box exactly as filled: no half of the
        // pair is taken in either way.
        QCOMPARE(qvtest::arrivalsAtTheLimit(box), QStringList({filled, filled}));
    }
}

void TestSquadBuilder::pageTwoEraChoosesFaction_data()
{
    QTest::addColumn<QString>("era");
    QTest::addColumn<QString>("faction");
    // Whether the Ruskarel exclusion stays enabled under the era, and therefore whether the tick
    // made before choosing it survives.
    QTest::addColumn<bool>("exclusionOpen");
    // Captions of the faction radio buttons left enabled under the era; compared without regard to
    // order.
    QTest::addColumn<QStringList>("enabled");
    QTest::newRow("Kastovel") << "KastovelEraRadioButton" << "Ruskarel" << false
                              << QStringList{"Ruskarel", "All Factions", "Morrak", "Kastovel", "Vorkellan"};
    QTest::newRow("Quessarin") << "QuessarinEraRadioButton" << "Veskaran" << true
                               << QStringList{"Veskaran", "Dravik", "Kholvaris", "Ruskarel", "All Factions"};
    QTest::newRow("Kavrenholt") << "KavrenholtEraRadioButton" << "Orrinth" << true
                                << QStringList{"Orrinth", "Dravik", "Ruskarel", "All Factions"};
    QTest::newRow("Aldrevin") << "AldrevinEraRadioButton" << "Aldrevin" << true
                              << QStringList{"Aldrevin", "Dravik", "Ruskarel", "All Factions"};
    QTest::newRow("Ithkarren") << "IthkarrenEraRadioButton" << "Aldrevin" << true
                               << QStringList{"Aldrevin", "Dravik", "Sarnethi", "Ruskarel", "All Factions"};
}

void TestSquadBuilder::pageTwoEraChoosesFaction()
{
    QFETCH(QString, era);
    QFETCH(QString, faction);
    QFETCH(bool, exclusionOpen);
    QFETCH(QStringList, enabled);
    TSquadBuilderWizard2 page(nullptr);
    // Ticked before the era is chosen, so each row shows whether the era keeps the tick or clears
    // it.
    auto* exclude = part<QCheckBox*>(&page, "ExcludeRuskarelCheck");
    exclude->setChecked(true);
    // The era radio is found by the object name in the data row, turned into the Latin-1 bytes
    // that part<> takes.
    part<QRadioButton*>(&page, era.toLatin1().constData())->setChecked(true);
    // Choosing an era also moves the chosen faction; the Kastovel era, for one, selects Ruskarel.
    QCOMPARE(page.GetSelectedFaction(), faction);
    QStringList on;
    for (QRadioButton* r : page.FactionRadios)
        if (r->isEnabled())
            on << r->text();
    // Both sides sorted, since the order of FactionRadios is not what this test checks.
    std::sort(on.begin(), on.end());
    std::sort(enabled.begin(), enabled.end());
    QCOMPARE(on, enabled);
    QCOMPARE(exclude->isEnabled(), exclusionOpen);
    QCOMPARE(exclude->isChecked(), exclusionOpen);   // kept where open, cleared where not

    // Back to no era: every faction again, Orrinth chosen, the exclusion
    // open but not ticked again.
    part<QRadioButton*>(&page, "NoEraRadioButton")->setChecked(true);
    // Every faction radio is enabled again; a failure names the caption of the one left disabled.
    for (QRadioButton* r : page.FactionRadios)
        QVERIFY2(r->isEnabled(), qPrintable(r->text()));
    QCOMPARE(page.GetSelectedFaction(), QStringLiteral("Orrinth"));
    QVERIFY(exclude->isEnabled());
    QCOMPARE(exclude->isChecked(), exclusionOpen);
}

// Tab enters each group of radio buttons at its ticked button, whichever
// it is, and leaves the group with the next Tab; Shift+Tab comes back to
// the tick.
void TestSquadBuilder::pageTwoTabEntersEachGroupAtItsTick_data()
{
    QTest::addColumn<QString>("era");       // ticked by the player first; none: as the page opens
    QTest::addColumn<QStringList>("stops");   // from the value box on, Tab by Tab
    QTest::newRow("as the page opens") << QString()
        << QStringList{"NoEraRadioButton", "OrrinthRadioButton", "ExcludeRuskarelCheck"};
    QTest::newRow("an era ticked") << "QuessarinEraRadioButton"
        << QStringList{"QuessarinEraRadioButton", "VeskaranRadioButton", "ExcludeRuskarelCheck"};
    QTest::newRow("Kastovel, a faction below the first ticked") << "KastovelEraRadioButton"
        << QStringList{"KastovelEraRadioButton", "RuskarelRadioButton"};
}

void TestSquadBuilder::pageTwoTabEntersEachGroupAtItsTick()
{
    QFETCH(QString, era);
    QFETCH(QStringList, stops);
    // Real keyboard focus is driven here, so the page is shown and must become the active window
    // before any Tab is sent.
    TSquadBuilderWizard2 page(nullptr);
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // A mouse click rather than setChecked, as a player would choose the era, which also moves
    // focus into the era group.
    if (!era.isEmpty())
        QTest::mouseClick(part<QRadioButton*>(&page, era.toLatin1().constData()), Qt::LeftButton);
    // The value box is the fixed starting point; each entry of stops is where one more Tab lands
    // from here.
    page.SquadValueEditBox->setFocus();
    QStringList seen;
    // One Tab for each expected stop, recording the object name of whatever has focus, or an empty
    // string if nothing has.
    for (int i = 0; i < stops.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    QCOMPARE(seen, stops);
    // One Shift+Tab from the last stop returns to the one before it: for the three-stop rows that
    // is the faction button, the second entry.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), stops.value(stops.size() - 2));
    page.hide();
}

void TestSquadBuilder::pageTwoNameRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("new name") << "Reef Lanterns" << true;
    QTest::newRow("saved name in other case") << "HARBOUR watch" << false;
    QTest::newRow("blanks only") << "   " << true;
    QTest::newRow("slash") << "Reef/Lanterns" << false;
    QTest::newRow("colon") << "Reef: Lanterns" << false;
    QTest::newRow("placeholders") << "%1 %2 %s" << true;
    QTest::newRow("dotless i meets KILIÇ") << QStringLiteral("Kılıç") << false;
    QTest::newRow("sharp s") << QStringLiteral("Straße") << true;
    QTest::newRow("brackets, = and ;") << "[Wing]=2; go" << true;
    QTest::newRow("line break") << "Reef\nLanterns" << false;
    // Half a surrogate pair names no key that reads back: the squad would
    // list without its members. A whole pair is a character like any other.
    QTest::newRow("lone surrogate") << QStringLiteral("Reef ") + QChar(0xd83c) + QStringLiteral(" Lanterns") << false;
    QTest::newRow("surrogate pair") << QStringLiteral("Reef \U0001F30A Lanterns") << true;
    QTest::newRow("forty characters") << QString(40, QLatin1Char('w')) << true;
}

void TestSquadBuilder::pageTwoNameRules()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    // Two squads are saved: "Harbour Watch" for the clash that differs only in case, and "KILIÇ"
    // for the row that expects "Kılıç" to be refused beside it.
    SavedSquad s;
    s.Name = QStringLiteral("Harbour Watch");
    s.Faction = QStringLiteral("Orrinth");
    s.Value = 100;
    QVERIFY(WriteSavedSquad(s));
    s.Name = QStringLiteral("KILIÇ");
    QVERIFY(WriteSavedSquad(s));
    s.Name = QStringLiteral("Harbour Watch");

    // The page is built after the squads are written, so its name check sees both of them.
    TSquadBuilderWizard2 page(nullptr);
    QString outName, faction;
    int value = 0;
    bool exclude = false;
    bool stayedOpen = false;
    // The callback types the name and clicks Next once; a refused name leaves the page showing,
    // and stayedOpen records that.
    qvtest::whileModal([&](QWidget* w) {
        auto* box = part<QLineEdit*>(w, "TheSquadNameBox");
        box->setText(name);
        // Next stays enabled whatever the text, so a refusal comes from the check made on the
        // click, not from a disabled button.
        QVERIFY(part<QPushButton*>(w, "NextButton")->isEnabled());
        click(w, "NextButton");
        stayedOpen = w->isVisible();
        if (stayedOpen)
            QVERIFY(box->text().isEmpty());   // refused names are cleared
    });
    // An accepted name ends the page with PageNext; a refused one leaves it open until the run
    // ends it, which is expected to come back as PageCancel.
    const int result = page.Execute(outName, faction, value, exclude);
    QCOMPARE(result, accepted ? int(PageNext) : int(PageCancel));
    QCOMPARE(stayedOpen, !accepted);
    // A refused name shows exactly one name-error message and an accepted one shows none.
    QCOMPARE(messagesWithText(qv::stringTableText(MessageId::SquadNameError)), accepted ? 0 : 1);
    if (accepted) {
        QCOMPARE(outName, name);
        // Orrinth and 100 come back because the callback touched neither the faction nor the value
        // box.
        QCOMPARE(faction, QStringLiteral("Orrinth"));
        QCOMPARE(value, 100);
    }
}

void TestSquadBuilder::pageTwoValueBox()
{
    TSquadBuilderWizard2 page(nullptr);
    auto* value = part<QLineEdit*>(&page, "SquadValueEditBox");
    // Cleared first so the typing rules start from an empty box.
    value->clear();
    QTest::keyClicks(value, QStringLiteral("0"));
    QCOMPARE(value->text(), QString());        // no leading 0
    // The x of "1x5" is refused as typed, giving "15"; the 0 typed next is not leading, so "150"
    // follows.
    QTest::keyClicks(value, QStringLiteral("1x5"));
    QCOMPARE(value->text(), QStringLiteral("15"));   // letters refused as typed
    QTest::keyClicks(value, QStringLiteral("0"));
    QCOMPARE(value->text(), QStringLiteral("150"));

    // One value-box case: the text set as if pasted and the value Next must hand on.
    struct Case {
        QString box;
        int expected;   // 0: refused at Next
    };
    // Worked cases: "150" hands on 150, an empty box hands on 100, "-5" is refused at Next with
    // one box shown, and "9999" is taken as it stands.
    const Case cases[] = {{QStringLiteral("150"), 150}, {QString(), 100}, {QStringLiteral("-5"), 0},
                          {QStringLiteral("9999"), 9999}};
    for (const Case& c : cases) {
        // Cleared for each case, so in the refused case the one box counted is this case's own.
        qv::clearShownBoxes();
        QString name, faction;
        int result = 0;
        bool exclude = false;
        bool refused = false;
        // The same page object is executed again for each case.
        qvtest::whileModal([&](QWidget* w) {
            part<QLineEdit*>(w, "TheSquadNameBox")->setText(QStringLiteral("Salt Roads"));
            value->setText(c.box);   // as pasted: no typing rule
            click(w, "NextButton");
            refused = w->isVisible();
        });
        const int pageResult = page.Execute(name, faction, result, exclude);
        QCOMPARE(refused, c.expected == 0);
        QCOMPARE(pageResult, c.expected == 0 ? int(PageCancel) : int(PageNext));
        if (c.expected)
            QCOMPARE(result, c.expected);
        else
            QCOMPARE(qv::shownBoxes().size(), 1);
    }
}

// ---- Page 3 ------------------------------------------------------------------

void TestSquadBuilder::pageThreeListsAndPreviews()
{
    // Costs 30 and 12, so page 3's total for the squad is 42; the third member id has no record
    // and adds nothing to it.
    TMiniatureData* a = add(QStringLiteral("Quay Warden"), QStringLiteral("Orrinth"), 1, 30);
    TMiniatureData* b = add(QStringLiteral("Net Caster"), QStringLiteral("Orrinth"), 1, 12);
    SavedSquad s;
    s.Name = QStringLiteral("Harbour Watch");
    s.Faction = QStringLiteral("Orrinth");
    s.Value = 120;
    s.ExcludeRuskarel = true;
    s.MemberIds = {a->MiniID, b->MiniID, 0x123456};   // the last names no record
    QVERIFY(WriteSavedSquad(s));
    // A squad without a value is not listed.
    RegWriteString(HKEY_LOCAL_MACHINE, SquadKeyPathOf(QStringLiteral("Broken")), QStringLiteral("Faction"),
                   QStringLiteral("Dravik"));

    // Page 3 gets the small catalogue's miniatures in Execute, which is why the fixture ids
    // resolve and the third one does not.
    TSquadBuilderWizard3 page(nullptr);
    QString name, faction;
    int value = 0;
    bool exclude = false;
    qvtest::whileModal([&](QWidget* w) {
        qvtest::shoot(w, QStringLiteral("builder_page3"));
        auto* saved = part<TListView*>(w, "TheSavedSquadsListView");
        // Only "Harbour Watch" is listed: the "Broken" key has a faction but no value.
        QCOMPARE(captions(saved, 0), QStringList{QStringLiteral("Harbour Watch")});
        // Column 2 of the member list holds the names; both recorded members are shown.
        QCOMPARE(captions(part<TListView*>(w, "TheSquadListView"), 2),
                 (QStringList{QStringLiteral("Quay Warden"), QStringLiteral("Net Caster")}));
        QCOMPARE(text(w, "TotalPointsBox"), QStringLiteral("42"));
        // The member whose set is not loaded is told, not passed over.
        auto* notShown = part<QLabel*>(w, "HiddenMembersLabel");
        QVERIFY(notShown->isVisible());
        QCOMPARE(notShown->text(), QStringLiteral("1 member of this squad is not shown because its set is not loaded. "
                                                  "Its cost is not known: the totals leave it out."));
        // The saved squads (a hundred or more) get the larger share of the
        // height.
        const int row = saved->visualItemRect(saved->Row(0)).height();
        const int savedRows = saved->viewport()->height() / row;
        const int memberRows = part<TListView*>(w, "TheSquadListView")->viewport()->height() / row;
        QVERIFY2(savedRows >= 12 && savedRows > memberRows,
                 qPrintable(QStringLiteral("%1 saved rows, %2 member rows").arg(savedRows).arg(memberRows)));
        // With the selection cleared, the last squad's members and total go,
        // Next hands nothing on and the page stays.
        saved->clearSelection();
        QCOMPARE(part<TListView*>(w, "TheSquadListView")->RowCount(), 0);
        QVERIFY(!notShown->isVisible());
        QCOMPARE(text(w, "TotalPointsBox"), QStringLiteral("0"));
        // Next with nothing selected is refused: the page is still visible after the click.
        click(w, "NextButton");
        QVERIFY(w->isVisible());
        // Selecting the squad again lets the second Next hand it on and close the page.
        saved->SelectAndFocus(0);
        click(w, "NextButton");
    });
    QCOMPARE(page.Execute(&m_small.Miniatures(), name, faction, value, exclude), int(PageNext));
    QCOMPARE(name, QStringLiteral("Harbour Watch"));
    QCOMPARE(faction, QStringLiteral("Orrinth"));
    QCOMPARE(value, 120);
    QVERIFY(exclude);
}

// ---- The run ---------------------------------------------------------------

void TestSquadBuilder::runThroughAllFourPages()
{
    // The first carried record is marked owned so page 1 keeps the owned option enabled, though
    // the first step still picks all miniatures; the end of the test unmarks it.
    m_catalogue.Miniatures().Items(0)->InventoryCount = 1;
    QString added;
    int reinforcements = 0;
    // Six steps over two runs: the first run builds and saves "Lantern Guard", the second reopens
    // it through page 3.
    PageScript script({
        {QStringLiteral("SquadBuilderWizard1"),
         [](QWidget* w) {
             part<QRadioButton*>(w, "AllMinisRadio")->setChecked(true);
             click(w, "NextButton");
         }},
        {QStringLiteral("SquadBuilderWizard2"),
         [](QWidget* w) {
             part<QLineEdit*>(w, "TheSquadNameBox")->setText(QStringLiteral("Lantern Guard"));
             part<QRadioButton*>(w, "DravikRadioButton")->setChecked(true);
             part<QLineEdit*>(w, "SquadValueEditBox")->setText(QStringLiteral("200"));
             qvtest::shoot(w, QStringLiteral("builder_page2"));
             click(w, "NextButton");
         }},
        {QStringLiteral("SquadBuilderWizard4"),
         [&added, &reinforcements](QWidget* w) {
             auto* page = static_cast<TSquadBuilderWizard4*>(w);
             // The title ends with the name typed on page 2, showing the builder page belongs to
             // the new squad.
             QVERIFY(page->windowTitle().endsWith(QStringLiteral(" -  Lantern Guard")));
             QVERIFY(page->TheAvailableListView->RowCount() > 0);
             page->TheAvailableListView->SelectAndFocus(0);
             added = page->TheAvailableListView->Row(0)->text(TSquadBuilderWizard4::NameColumn);
             // The first available record's reinforcements, read before the add, are what the
             // stored value must exceed 200 by.
             reinforcements = page->AvailableRecords().front()->ReinforcementsAvailable;
             page->AddToSquadClick();
             QCOMPARE(page->TheSquadListView->RowCount(), 1);
             qvtest::shoot(w, QStringLiteral("builder_page4"));
             // Maximized and given 50 ms to lay out, for the second screenshot.
             page->showMaximized();
             QTest::qWait(50);
             qvtest::shoot(w, QStringLiteral("builder_page4_max"));
             // Saved before Close, so Close has nothing unsaved to ask about and the end check
             // finds no boxes.
             page->SaveButtonClick();
             click(w, "CloseButton");
         }},
        // Again for the saved squad: page 1, page 3, page 4 loads it.
        {QStringLiteral("SquadBuilderWizard1"),
         [](QWidget* w) {
             part<QRadioButton*>(w, "SavedSquadRadio")->setChecked(true);
             click(w, "NextButton");
         }},
        {QStringLiteral("SquadBuilderWizard3"), [](QWidget* w) { click(w, "NextButton"); }},
        {QStringLiteral("SquadBuilderWizard4"),
         [&added](QWidget* w) {
             auto* page = static_cast<TSquadBuilderWizard4*>(w);
             QCOMPARE(captions(page->TheSquadListView), QStringList{added});
             QVERIFY(page->SaveButton->isEnabled());
             click(w, "CloseButton");   // nothing changed: no question
         }},
    });
    // No scripted answers for these runs; the end of the test checks that no box was shown at all.
    qv::setDialogScript({});
    // The first run ends when page 4 is closed; the script still holds the steps for the second
    // run.
    RunSquadBuilder(nullptr, m_catalogue, [] { return false; }, true, QRect(0, 0, 1200, 800));
    QVERIFY(!script.Done());   // the second run is still to come
    // The second run reopens the saved squad, and its result reports that an existing squad was
    // worked on.
    const SquadBuilderRun run =
        RunSquadBuilder(nullptr, m_catalogue, [] { return false; }, true, QRect(0, 0, 1200, 800));
    QVERIFY2(script.Done(), qPrintable(script.Seen.join(QLatin1Char(','))));
    QVERIFY(run.ExistingSquad);
    SavedSquad saved;
    QVERIFY(ReadSavedSquad(QStringLiteral("Lantern Guard"), &saved));
    QCOMPARE(saved.Faction, QStringLiteral("Dravik"));
    QCOMPARE(saved.Value, 200 + reinforcements);   // the budget, reinforcements included
    QCOMPARE(int(saved.MemberIds.size()), 1);
    QVERIFY(qv::shownBoxes().isEmpty());
    // Unmarks the carried record so later tests see it unowned again.
    m_catalogue.Miniatures().Items(0)->InventoryCount = 0;
}

void TestSquadBuilder::runBackFromBuilderKeepsTheName()
{
    // One fixture, so the builder page has something to list and the squad can be saved.
    add(QStringLiteral("Quay Warden"), QStringLiteral("Orrinth"), 1, 30);
    PageScript script({
        {QStringLiteral("SquadBuilderWizard1"), [](QWidget* w) { click(w, "NextButton"); }},
        {QStringLiteral("SquadBuilderWizard2"),
         [](QWidget* w) {
             part<QLineEdit*>(w, "TheSquadNameBox")->setText(QStringLiteral("Reef Lanterns"));
             click(w, "NextButton");
         }},
        {QStringLiteral("SquadBuilderWizard4"),
         [](QWidget* w) {
             auto* page = static_cast<TSquadBuilderWizard4*>(w);
             // Saves "Reef Lanterns" at once, so the name is taken by the time page 2 is shown
             // again.
             page->SaveSquad();
             click(w, "BackButton");
         }},
        {QStringLiteral("SquadBuilderWizard2"),
         [](QWidget* w) {
             // Still typed; but now saved, so Next refuses it.
             QCOMPARE(part<QLineEdit*>(w, "TheSquadNameBox")->text(), QStringLiteral("Reef Lanterns"));
             click(w, "NextButton");
             QVERIFY(w->isVisible());
             click(w, "BackButton");
         }},
        {QStringLiteral("SquadBuilderWizard1"), [](QWidget* w) { click(w, "CancelBtn"); }},
    });
    // The run ends with Cancel on page 1, after going back through page 2.
    const SquadBuilderRun run = RunSquadBuilder(nullptr, m_small, [] { return false; }, true, QRect(0, 0, 1200, 800));
    QVERIFY2(script.Done(), qPrintable(script.Seen.join(QLatin1Char(','))));
    // The one name error is the one page 2 showed after Back, when the name it still held was
    // already saved.
    QCOMPARE(messagesWithText(qv::stringTableText(MessageId::SquadNameError)), 1);
    // The run ended from page 1 without reopening a saved squad.
    QVERIFY(!run.ExistingSquad);
}

// ---- The builder page ------------------------------------------------------

void TestSquadBuilder::availableListCostAllowanceAndPruning()
{
    // Costs straddle the limits: value 100 plus the empty squad's allowance of 5 lists 105 and
    // leaves out 106.
    add(QStringLiteral("Tower Bell Ringer"), QStringLiteral("Orrinth"), 1, 105);
    add(QStringLiteral("Breakwater Giant"), QStringLiteral("Orrinth"), 1, 106);
    add(QStringLiteral("Mooring Sergeant"), QStringLiteral("Orrinth"), 1, 80);
    add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 30);
    add(QStringLiteral("Gull Rider"), QStringLiteral("Orrinth"), 1, 31);
    add(QStringLiteral("Ash Vendor"), QStringLiteral("Morrak"), 256, 10);   // another faction
    TMiniatureData* bare = add(QStringLiteral("Driftwood Effigy"), QStringLiteral("Orrinth"), 1, 5);
    bare->AbilitiesMask1 = 0;   // no ability bit: the default filter lists it not
    runPage(QStringLiteral("Orrinth"), 100, [](TSquadBuilderWizard4* page) {
        TListView* avail = page->TheAvailableListView;
        QStringList names = captions(avail);
        QVERIFY(names.contains(QStringLiteral("Tower Bell Ringer")));    // 105 <= 100 + 5
        QVERIFY(!names.contains(QStringLiteral("Breakwater Giant")));    // 106
        QVERIFY(!names.contains(QStringLiteral("Ash Vendor")));
        QVERIFY(!names.contains(QStringLiteral("Driftwood Effigy")));
        // Sorted by cost, highest first.
        QCOMPARE(avail->Row(0)->text(TSquadBuilderWizard4::CostColumn), QStringLiteral("105"));

        // Chosen by name, since rows are in cost order and indexes shift as the list is pruned;
        // 100 - 80 leaves the 20 shown next.
        avail->SelectAndFocus(rowOf(avail, QStringLiteral("Mooring Sergeant")));
        page->AddToSquadClick();
        QCOMPARE(text(page, "RemainingPointsBox"), QStringLiteral("20"));
        names = captions(avail);
        // 20 left: up to 30 stays (tolerance 10).
        QVERIFY(names.contains(QStringLiteral("Lamp Keeper")));
        QVERIFY(!names.contains(QStringLiteral("Gull Rider")));
        QVERIFY(!names.contains(QStringLiteral("Tower Bell Ringer")));

        // A removal refills with the allowance of 5 again.
        page->TheSquadListView->SelectAndFocus(0);
        page->RemoveFromSquadClick();
        QVERIFY(captions(avail).contains(QStringLiteral("Tower Bell Ringer")));
        // With the squad empty again, Save is disabled.
        QVERIFY(!page->SaveButton->isEnabled());
    });
}

void TestSquadBuilder::uniqueAndRepeatedMembers()
{
    // Its ability mask and non-zero UniqueIdentifier set it apart from the other fixtures; once it
    // joins, the available list must stop offering it.
    TMiniatureData* unique = add(QStringLiteral("Captain Orla Vey"), QStringLiteral("Orrinth"), 1, 20);
    unique->AbilitiesMask1 = 0x2;
    unique->UniqueIdentifier = 1;
    add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 10);
    runPage(QStringLiteral("Orrinth"), 100, [](TSquadBuilderWizard4* page) {
        TListView* avail = page->TheAvailableListView;
        // The repeatable fixture is found again by name each time and added twice, as it stays
        // offered after joining.
        for (int i = 0; i < 2; ++i) {
            avail->SelectAndFocus(rowOf(avail, QStringLiteral("Lamp Keeper")));
            page->AddToSquadClick();
        }
        avail->SelectAndFocus(rowOf(avail, QStringLiteral("Captain Orla Vey")));
        page->AddToSquadClick();
        QCOMPARE(captions(page->TheSquadListView).count(QStringLiteral("Lamp Keeper")), 2);
        QCOMPARE(rowOf(avail, QStringLiteral("Captain Orla Vey")), -1);
        QVERIFY(rowOf(avail, QStringLiteral("Lamp Keeper")) >= 0);
        // Two Lamp Keepers at 10 and the captain at 20 make 40.
        QCOMPARE(text(page, "TotalPointsBox"), QStringLiteral("40"));
    });
}

void TestSquadBuilder::totalsHitPointsPerCostAndActivations()
{
    // Costs and hit points give round ratios: 45 hit points for 30 points is 1.5, and with the
    // swarm 105 for 70 is still 1.5.
    TMiniatureData* swarm = add(QStringLiteral("Tidecaller Swarm"), QStringLiteral("Orrinth"), 1, 40, 60);
    swarm->MiniID = 0x11000;
    add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 30, 45);
    runPage(QStringLiteral("Orrinth"), 100, [](TSquadBuilderWizard4* page) {
        QCOMPARE(text(page, "HPPCBox"), QStringLiteral("0.0"));   // as shown
        TListView* avail = page->TheAvailableListView;
        avail->SelectAndFocus(rowOf(avail, QStringLiteral("Lamp Keeper")));
        page->AddToSquadClick();
        QCOMPARE(text(page, "HPPCBox"), QStringLiteral("1.5"));
        QCOMPARE(text(page, "ActivationsBox"), QStringLiteral("1"));
        avail->SelectAndFocus(rowOf(avail, QStringLiteral("Tidecaller Swarm")));
        page->AddToSquadClick();
        QCOMPARE(text(page, "ActivationsBox"), QStringLiteral("7"));   // the swarm counts 6
        QCOMPARE(text(page, "HitPointsBox"), QStringLiteral("105"));
        QCOMPARE(text(page, "HPPCBox"), QStringLiteral("1.5"));
        QCOMPARE(text(page, "TotalPointsBox"), QStringLiteral("70"));
        // Removes from the top until the squad is empty, which brings every total back down.
        while (page->TheSquadListView->RowCount() > 0) {
            page->TheSquadListView->SelectAndFocus(0);
            page->RemoveFromSquadClick();
        }
        QCOMPARE(text(page, "HPPCBox"), QStringLiteral("0"));   // after an add and remove
        QCOMPARE(text(page, "ActivationsBox"), QStringLiteral("0"));
    });
}

void TestSquadBuilder::reinforcementsRaiseTheBudget()
{
    // Reinforcements raise the budget only while their miniature is in the squad.
    TMiniatureData* herald = add(QStringLiteral("Signal Herald"), QStringLiteral("Orrinth"), 1, 20);
    herald->ReinforcementsAvailable = 15;
    runPage(QStringLiteral("Orrinth"), 100, [](TSquadBuilderWizard4* page) {
        // The only fixture, so row 0 is the herald.
        page->TheAvailableListView->SelectAndFocus(0);
        page->AddToSquadClick();
        QCOMPARE(text(page, "RemainingPointsBox"), QStringLiteral("95"));   // 100 + 15 - 20
        page->TheSquadListView->SelectAndFocus(0);
        page->RemoveFromSquadClick();
        // Removing the herald takes its reinforcements away again, back to the plain value.
        QCOMPARE(text(page, "RemainingPointsBox"), QStringLiteral("100"));
    });
}

void TestSquadBuilder::clearingALoadedSquadKeepsItsBudget()
{
    TMiniatureData* herald = add(QStringLiteral("Signal Herald"), QStringLiteral("Orrinth"), 1, 20);
    herald->ReinforcementsAvailable = 15;
    SavedSquad s;
    s.Name = QStringLiteral("Tide Wardens");
    s.Faction = QStringLiteral("Orrinth");
    s.Value = 115;   // 100 and the herald's reinforcements
    s.MemberIds = {herald->MiniID};
    QVERIFY(WriteSavedSquad(s));
    // Opened as an existing squad whose stored value 115 already includes the reinforcements, so
    // clearing keeps 115 rather than falling to 100 as removal from a new squad does.
    runPage(
        QStringLiteral("Orrinth"), 115,
        [](TSquadBuilderWizard4* page) {
            QCOMPARE(captions(page->TheSquadListView), QStringList{QStringLiteral("Signal Herald")});
            // 115 - 20 = 95, the same remainder as the new squad with the herald in
            // reinforcementsRaiseTheBudget.
            QCOMPARE(text(page, "RemainingPointsBox"), QStringLiteral("95"));
            QVERIFY(page->SaveButton->isEnabled());
            page->ClearSquad();
            QCOMPARE(page->TheSquadListView->RowCount(), 0);
            QCOMPARE(text(page, "RemainingPointsBox"), QStringLiteral("115"));
        },
        true);
}

void TestSquadBuilder::overBudgetAddWarnsAndBlocksSaving()
{
    // 104 is inside the empty squad's allowance of 100 + 5, so it is offered, yet adding it goes 4
    // over the value.
    add(QStringLiteral("Tower Bell Ringer"), QStringLiteral("Orrinth"), 1, 104);
    add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 10);
    runPage(QStringLiteral("Orrinth"), 100, [](TSquadBuilderWizard4* page) {
        TListView* avail = page->TheAvailableListView;
        avail->SelectAndFocus(rowOf(avail, QStringLiteral("Tower Bell Ringer")));
        page->AddToSquadClick();
        QCOMPARE(page->TheSquadListView->RowCount(), 1);   // the member stays
        QCOMPARE(messagesWithText(qv::stringTableText(MessageId::SquadPointsExceeded)), 1);
        QVERIFY(page->IsOverLimit());
        QVERIFY(!page->SaveButton->isEnabled());
        QVERIFY(!page->SaveAsButton->isEnabled());
        // Nothing fits a negative remainder, so the available list empties.
        QCOMPARE(avail->RowCount(), 0);
        // Closing an over-budget squad asks nothing and saves nothing.
        qv::clearShownBoxes();
        page->CloseButtonClick();
        QVERIFY(qv::shownBoxes().isEmpty());
    });
    // After the page ends no squad has been stored at all.
    QVERIFY(SavedSquadNames().isEmpty());
}

void TestSquadBuilder::cardSurvivesPruneAndRefill()
{
    // 95 and 60 together exceed 100, so adding the sergeant prunes the bell ringer from the list.
    add(QStringLiteral("Tower Bell Ringer"), QStringLiteral("Orrinth"), 1, 95);
    add(QStringLiteral("Mooring Sergeant"), QStringLiteral("Orrinth"), 1, 60);
    add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 10);
    runPage(QStringLiteral("Orrinth"), 100, [](TSquadBuilderWizard4* page) {
        TListView* avail = page->TheAvailableListView;
        QLabel* name = part<QLabel*>(page, "TheNameBox");
        // The card follows the focused row, showing the catalogue cost.
        avail->SelectAndFocus(rowOf(avail, QStringLiteral("Tower Bell Ringer")));
        QCOMPARE(name->text(), QStringLiteral("Tower Bell Ringer"));
        // Its row goes in the pruning; the views still switch safely.
        avail->setCurrentItem(avail->Row(rowOf(avail, QStringLiteral("Mooring Sergeant"))));
        // Current row, selection and the change notice are set by hand, so the card still shows
        // the bell ringer while the sergeant is the row that gets added.
        avail->clearSelection();
        avail->Row(rowOf(avail, QStringLiteral("Mooring Sergeant")))->setSelected(true);
        // Reports a change to the bell ringer's row just before the add that removes that row from
        // the list.
        page->TheListViewChange(avail, avail->Row(rowOf(avail, QStringLiteral("Tower Bell Ringer"))));
        page->AddToSquadClick();
        QCOMPARE(rowOf(avail, QStringLiteral("Tower Bell Ringer")), -1);
        // Switching the card's views after its row is gone must not touch the removed row.
        page->CommanderViewClick();
        page->AbilityViewClick();
        page->TheSquadListView->SelectAndFocus(0);
        page->RemoveFromSquadClick();   // a refill drops every row
        // After the refill the suggestion view is chosen; the menu and pop-up items follow the
        // choice and the ability item is unticked.
        page->SuggestionViewClick();
        QVERIFY(qvtest::item(page, "SuggestionViewMMItem")->isChecked());
        QVERIFY(qvtest::item(page, "SuggestionViewPMItem")->isChecked());
        QVERIFY(!qvtest::item(page, "AbilityViewMMItem")->isChecked());
    });
}

// Where the page has room for them beside the card, the available list is
// as wide as its columns (a sorted column's arrow included) and, when its
// rows need it, the vertical scroll bar as the style draws it: no column is
// cut and no horizontal scroll bar shows. (At the page's form size, 1020 by
// 630, the card's least width leaves the columns less than they need.)
void TestSquadBuilder::availableListShowsItsColumnsWhole_data()
{
    // Rows of fixtures to list and the main-window bounds handed to Execute.
    QTest::addColumn<int>("rows");
    QTest::addColumn<QRect>("mainBounds");
    const QRect main(0, 0, 1200, 800);
    const QRect desktop(0, 0, 1920, 1200);
    QTest::newRow("a few rows") << 3 << main;
    QTest::newRow("a long list") << 40 << main;
    QTest::newRow("a long list on a desktop") << 90 << desktop;
}

void TestSquadBuilder::availableListShowsItsColumnsWhole()
{
    QFETCH(int, rows);
    QFETCH(QRect, mainBounds);
    // Costs cycle from 10 to 49, far under the value of 1000 passed to Execute, so every fixture
    // is listed.
    for (int i = 0; i < rows; ++i)
        add(QStringLiteral("Quay Warden %1").arg(i + 1), QStringLiteral("Orrinth"), 1, 10 + i % 40);
    TSquadBuilderWizard4 page(nullptr);
    QString found;
    bool shrunk = false;
    qvtest::whileModal([&](QWidget*) {
        TListView* avail = page.TheAvailableListView;
        QTest::qWait(20);   // the layout and the scroll bars settle
        qvtest::shoot(&page, QStringLiteral("builder_columns_%1").arg(rows));
        // Total width of the visible columns, kept for the failure text.
        const int columns = GetVisibleColumnsWidth(avail);
        // A screen smaller than the page's bounds shrinks it; then the
        // horizontal scroll bar is how the last columns are reached.
        shrunk = page.width() < mainBounds.width() - 10;
        if (shrunk)
            return;
        // A wrong row count is reported first, since the width check proves nothing unless every
        // row is listed.
        if (avail->RowCount() != rows)
            found = QStringLiteral("%1 rows listed").arg(avail->RowCount());
        else if (avail->horizontalScrollBar()->maximum() != 0)
            found = QStringLiteral("%1 px of %2 px columns scroll out of a list %3 px wide (vertical bar %4)")
                        .arg(avail->horizontalScrollBar()->maximum())
                        .arg(columns)
                        .arg(avail->width())
                        .arg(avail->verticalScrollBar()->isVisible() ? QStringLiteral("shown")
                                                                     : QStringLiteral("hidden"));
    });
    // Execute is called directly rather than through runPage, to pass the row's bounds and a value
    // of 1000.
    page.Execute(m_small, QStringLiteral("Tide Wardens"), QStringLiteral("Orrinth"), 1000, true, false, false, true,
                 mainBounds);
    if (shrunk)
        QSKIP("the screen is smaller than the page's bounds");
    QVERIFY2(found.isEmpty(), qPrintable(found));
}

void TestSquadBuilder::closeAsksBeforeLosingChanges()
{
    add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 10);
    // Two runs, No first and then Yes, with stored state kept between them, so only the Yes run
    // saves a squad.
    for (const int answer : {int(qv::IdNo), int(qv::IdYes)}) {
        qv::DialogScript script;
        // Every message box in this run gets the same answer.
        script.answerMessage = [answer](const qv::ShownBox&) { return answer; };
        qv::setDialogScript(script);
        qv::clearShownBoxes();
        const int result = runPage(QStringLiteral("Orrinth"), 100, [](TSquadBuilderWizard4* page) {
            page->TheAvailableListView->SelectAndFocus(0);
            page->AddToSquadClick();
            page->CloseButtonClick();
        });
        // Close ends the page with PageFinish whichever answer the question got.
        QCOMPARE(result, int(PageFinish));
        QCOMPARE(messagesWithText(qv::stringTableText(MessageId::SaveSquadQuestion)), 1);
        // The question box's flags are compared as a raw number.
        QCOMPARE(qv::shownBoxes().first().flags, 308);
        QCOMPARE(SavedSquadNames().size(), answer == qv::IdYes ? 1 : 0);
    }
    // After the Yes run, the saved squad holds the one member added.
    QCOMPARE(ReadSquadMemberIds(QStringLiteral("Tide Wardens")).size(), size_t(1));
}

void TestSquadBuilder::saveAsKeepsBothSquads()
{
    TMiniatureData* keeper = add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 10);
    SavedSquad s;
    s.Name = QStringLiteral("Tide Wardens");
    s.Faction = QStringLiteral("Orrinth");
    s.Value = 100;
    s.MemberIds = {keeper->MiniID};
    QVERIFY(WriteSavedSquad(s));
    // Opened as the existing squad with its one stored member; one more is added and Save As
    // stores both under a new name.
    runPage(
        QStringLiteral("Orrinth"), 100,
        [](TSquadBuilderWizard4* page) {
            page->TheAvailableListView->SelectAndFocus(0);
            page->AddToSquadClick();
            // Armed before Save As, so the rename box gets the new name and OK as soon as it
            // opens.
            qvtest::whileModal([](QWidget* box) {
                part<QLineEdit*>(box, "NewSquadNameBox")->setText(QStringLiteral("Night Wardens"));
                part<QPushButton*>(box, "OKBtn")->click();
            });
            page->SaveAsButtonClick();
            QVERIFY(page->windowTitle().endsWith(QStringLiteral(" -  Night Wardens")));
        },
        true);
    QCOMPARE(ReadSquadMemberIds(QStringLiteral("Tide Wardens")).size(), size_t(1));
    QCOMPARE(ReadSquadMemberIds(QStringLiteral("Night Wardens")).size(), size_t(2));
}

void TestSquadBuilder::randomSquadStaysWithinItsBudget()
{
    // A zero-cost fixture must never join, as the PlayCost check below requires; the Ruskarel
    // fixture at 7 is the cheapest, which is why the remainder must end below 7.
    add(QStringLiteral("Free Lantern"), QStringLiteral("Orrinth"), 1, 0);
    add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 10);
    add(QStringLiteral("Mooring Sergeant"), QStringLiteral("Orrinth"), 1, 35);
    add(QStringLiteral("Bell Warden"), QStringLiteral("Orrinth"), 1, 22);
    add(QStringLiteral("Ash Vendor"), QStringLiteral("Ruskarel"), 16, 7);
    runPage(QStringLiteral("Orrinth"), 100, [](TSquadBuilderWizard4* page) {
        // Picks come from runPage's counting draw, so the squad generated is the same on every
        // run.
        page->GenerateRandomSquad();
        const SquadMemberList members = page->MemberRecords();
        QVERIFY(!members.empty());
        int total = 0;
        for (const TMiniatureData* m : members) {
            QVERIFY(m->PlayCost > 0);
            total += m->PlayCost;
        }
        QVERIFY(total <= 100);
        // It stopped because nothing listed fits what is left.
        QCOMPARE(page->TheAvailableListView->RowCount(), 0);
        QVERIFY(text(page, "RemainingPointsBox").toInt() < 7);
        // The first picks, under half the budget, are Orrinth ones.
        QCOMPARE(members.front()->Faction, QStringLiteral("Orrinth"));
    });
}

void TestSquadBuilder::randomSquadThatCannotBeFilledEnds()
{
    // A Morrak squad lists Vorkellan miniatures, which may not join it
    // without their overseer; no pick ever joins.
    add(QStringLiteral("Cinder Hauler"), QStringLiteral("Vorkellan"), 512, 12);
    add(QStringLiteral("Slag Carrier"), QStringLiteral("Vorkellan"), 512, 9);
    // Both Vorkellan rows are listed for a Morrak squad yet neither can join, so the generator
    // must give up with an empty squad rather than try forever.
    runPage(QStringLiteral("Morrak"), 100, [](TSquadBuilderWizard4* page) {
        QCOMPARE(page->TheAvailableListView->RowCount(), 2);
        page->GenerateRandomSquad();
        QCOMPARE(page->TheSquadListView->RowCount(), 0);
        QCOMPARE(page->TheAvailableListView->RowCount(), 2);
    });
}

void TestSquadBuilder::randomSquadSeedsOnce()
{
    // One generator per squad, not one per pick.
    for (int i = 0; i < 6; ++i)
        add(QStringLiteral("Dock Hand %1").arg(i), QStringLiteral("Orrinth"), 1, 5 + i);
    int seeds = 0;
    // Installs hooks whose seed function counts its calls and returns a fresh counting draw each
    // time.
    const auto countSeeds = [&seeds](TSquadBuilderWizard4* page) {
        page->SetRandomSquadHooks(
            [&seeds] {
                ++seeds;
                auto next = std::make_shared<int>(0);
                return RandomDraw([next](int bound) { return (*next)++ % bound; });
            },
            [] {});
    };
    // countSeeds is passed as prepare, so it replaces the hooks runPage installs before Execute.
    runPage(
        QStringLiteral("Orrinth"), 100,
        [&seeds](TSquadBuilderWizard4* page) {
            page->GenerateRandomSquad();
            // More than two members from one seed shows the generator is not reseeded per pick.
            QVERIFY(page->TheSquadListView->RowCount() > 2);
            QCOMPARE(seeds, 1);
            page->GenerateRandomSquad();
            // A second random squad seeds a second time.
            QCOMPARE(seeds, 2);
        },
        false, QStringLiteral("Tide Wardens"), nullptr, countSeeds);
}

void TestSquadBuilder::valueAtTheIntLimit()
{
    // A stored Value at the top of the int range (an imported file can hold
    // one): the list still offers what costs less, and the points left
    // count down from it without wrapping round.
    add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 10);
    add(QStringLiteral("Bell Warden"), QStringLiteral("Orrinth"), 1, 22);
    // The value is the largest int; with no member the remainder shows it unchanged.
    runPage(QStringLiteral("Orrinth"), std::numeric_limits<int>::max(), [](TSquadBuilderWizard4* page) {
        QCOMPARE(text(page, "RemainingPointsBox"), QStringLiteral("2147483647"));
        QCOMPARE(page->TheAvailableListView->RowCount(), 2);
        page->TheAvailableListView->SelectAndFocus(0);
        page->AddToSquadClick();
        QCOMPARE(page->TheSquadListView->RowCount(), 1);
        const int cost = page->TheSquadListView->Row(0)->text(TSquadBuilderWizard4::CostColumn).toInt();
        QVERIFY(cost > 0);
        // Rows are in cost order, so the first is Bell Warden at 22 and the box reads 2147483647 -
        // 22 = 2147483625, with no wrap.
        QCOMPARE(text(page, "RemainingPointsBox"), QString::number(std::numeric_limits<int>::max() - cost));
        // Both rows are still offered, since the remainder is far above either cost.
        QCOMPARE(page->TheAvailableListView->RowCount(), 2);
    });
}

void TestSquadBuilder::factionCommandsFollowTheSquad()
{
    // No fixtures are needed: only menu items and buttons are checked.
    runPage(QStringLiteral("Dravik"), 100, [](TSquadBuilderWizard4* page) {
        QStringList enabled;
        // Each faction's menu item is found by the faction name plus "FactionMMItem"; the enabled
        // ones are collected in this fixed order.
        for (const char* f : {"Orrinth", "Dravik", "Veskaran", "Kholvaris", "Ruskarel", "Aldrevin", "Sarnethi",
                              "Kastovel", "Morrak", "Vorkellan"}) {
            const QByteArray item = QByteArray(f) + "FactionMMItem";
            if (qvtest::item(page, item.constData())->isEnabled())
                enabled << QString::fromLatin1(f);
        }
        QCOMPARE(enabled, (QStringList{"Orrinth", "Dravik", "Veskaran", "Ruskarel", "Kastovel"}));
        QVERIFY(part<QToolButton*>(page, "RuskarelButton")->isVisibleTo(page));
        QVERIFY(!part<QToolButton*>(page, "MorrakButton")->isEnabled());
    });

    // A squad that excludes Ruskarel offers no Ruskarel button at all.
    TSquadBuilderWizard4 page(nullptr);
    bool looked = false;
    qvtest::whileModal([&](QWidget*) {
        looked = true;
        auto* ruskarel = part<QToolButton*>(&page, "RuskarelButton");
        QVERIFY(!ruskarel->isVisibleTo(&page));
        QVERIFY(!ruskarel->isEnabled());
        QVERIFY(!qvtest::item(&page, "RuskarelFactionMMItem")->isEnabled());
    });
    // The same call as runPage's except for its seventh argument, which runPage leaves false.
    page.Execute(m_small, QStringLiteral("Tide Wardens"), QStringLiteral("Dravik"), 100, true, false, true, true,
                 QRect(0, 0, 1200, 800));
    // Shows the callback ran; without it the checks inside would be skipped unnoticed.
    QVERIFY(looked);
}

void TestSquadBuilder::queryNeverWidensTheFactions()
{
    add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 10);
    add(QStringLiteral("Ash Vendor"), QStringLiteral("Morrak"), 256, 10);
    runPage(QStringLiteral("Orrinth"), 100, [](TSquadBuilderWizard4* page) {
        MiniatureQuery everything;   // every faction, as Ctrl+Alt+F can hand back
        everything.FactionMask = -1;
        // Called directly with the widened query: the list must still hold only the squad's
        // faction.
        page->FillAvailableList(everything);
        QCOMPARE(captions(page->TheAvailableListView), QStringList{QStringLiteral("Lamp Keeper")});
        // Armed before the query builder opens, to run its query unchanged at once.
        qvtest::whileModal([](QWidget* box) { part<QPushButton*>(box, "ExecuteButton")->click(); });
        page->LaunchQueryBuilder();
        QCOMPARE(captions(page->TheAvailableListView), QStringList{QStringLiteral("Lamp Keeper")});
    });
}

void TestSquadBuilder::columnSettingsRoundTrip()
{
    add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 10);
    // Column width in the squad list; zero means the column is hidden.
    auto width = [](TSquadBuilderWizard4* page, int column) { return page->TheSquadListView->ColumnWidth(column); };
    // No setting yet: "Type" unticked but shown; leaving stores it hidden.
    runPage(QStringLiteral("Orrinth"), 100, [&](TSquadBuilderWizard4* page) {
        QVERIFY(!qvtest::item(page, "TypeColumnMMItem")->isChecked());
        QVERIFY(width(page, TSquadBuilderWizard4::TypeColumn) > 0);
        // The name column: 220 wide, dragged down to 150 and up to 220.
        for (TListView* list : {page->TheAvailableListView, page->TheSquadListView}) {
            QCOMPARE(list->ColumnWidth(TSquadBuilderWizard4::NameColumn), 220);
            // Each pair is a drag and the width kept: 460 falls to 220, 180 stays, 100 rises to
            // 150 and 221 falls to 220, so the name column stays between 150 and 220.
            const QList<std::pair<int, int>> drags{{460, 220}, {180, 180}, {100, 150}, {221, 220}};
            for (const auto& [dragged, kept] : drags) {
                list->header()->resizeSection(TSquadBuilderWizard4::NameColumn, dragged);
                QCOMPARE(list->ColumnWidth(TSquadBuilderWizard4::NameColumn), kept);
            }
        }
    });
    // The choice is written as the page closes, so it is read only after runPage returns.
    int stored = 0;
    QVERIFY(Settings::ReadSquadColumns(&stored));
    QCOMPARE(stored & 0x20, 0);
    QCOMPARE(stored & 0x2000, 0x2000);
    // Hide every optional column: 0 is stored and read back as all but HP/C.
    runPage(QStringLiteral("Orrinth"), 100, [&](TSquadBuilderWizard4* page) {
        QCOMPARE(width(page, TSquadBuilderWizard4::TypeColumn), 0);
        // Each trigger turns one shown column off; Type is already hidden after the first run, so
        // no optional column is left.
        for (const char* name : {"FactionColumnMMItem", "HaveColumnMMItem", "CostColumnMMItem",
                                 "HitPointsColumnMMItem", "HPCColumnMMItem", "ForceColumnMMItem",
                                 "DefenseColumnMMItem", "AttackColumnMMItem", "DamageColumnMMItem"})
            qvtest::item(page, name)->trigger();
        QCOMPARE(width(page, TSquadBuilderWizard4::CostColumn), 0);
        QCOMPARE(page->TheAvailableListView->ColumnWidth(TSquadBuilderWizard4::HPCColumn), 0);
    });
    QVERIFY(Settings::ReadSquadColumns(&stored));
    QCOMPARE(stored, 0);
    runPage(QStringLiteral("Orrinth"), 100, [&](TSquadBuilderWizard4* page) {
        // Type, hidden when 0 was stored, is shown again, and Faction gets a usable width of at
        // least 40.
        QVERIFY(width(page, TSquadBuilderWizard4::TypeColumn) > 0);
        QVERIFY(width(page, TSquadBuilderWizard4::FactionColumn) >= 40);
        QCOMPARE(width(page, TSquadBuilderWizard4::HPCColumn), 0);
        QVERIFY(!qvtest::item(page, "HPCColumnMMItem")->isChecked());
    });

    // A run that ends before the builder page showed leaves the choice alone.
    Settings::SetSquadColumns(0x48);
    // Cancel on page 1 ends the run before a builder page is ever made.
    PageScript script({{QStringLiteral("SquadBuilderWizard1"), [](QWidget* w) { click(w, "CancelBtn"); }}});
    RunSquadBuilder(nullptr, m_small, [] { return false; }, true, QRect(0, 0, 1200, 800));
    QVERIFY(script.Done());
    QVERIFY(Settings::ReadSquadColumns(&stored));
    // The stored 0x48 is left exactly as it was.
    QCOMPARE(stored, 0x48);
}

void TestSquadBuilder::firstCostClickSortsAscending()
{
    add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 10);
    add(QStringLiteral("Mooring Sergeant"), QStringLiteral("Orrinth"), 1, 35);
    add(QStringLiteral("Bell Warden"), QStringLiteral("Orrinth"), 1, 22);
    runPage(QStringLiteral("Orrinth"), 100, [](TSquadBuilderWizard4* page) {
        TListView* avail = page->TheAvailableListView;
        // The list opens highest cost first.
        QCOMPARE(captions(avail, TSquadBuilderWizard4::CostColumn), (QStringList{"35", "22", "10"}));
        // Emitting the signal stands for a header click; the first click on cost gives ascending
        // order even though the column was already sorted, descending.
        Q_EMIT avail->ColumnClick(TSquadBuilderWizard4::CostColumn);
        QCOMPARE(captions(avail, TSquadBuilderWizard4::CostColumn), (QStringList{"10", "22", "35"}));
        Q_EMIT avail->ColumnClick(TSquadBuilderWizard4::CostColumn);
        QCOMPARE(captions(avail, TSquadBuilderWizard4::CostColumn), (QStringList{"35", "22", "10"}));
    });
}

void TestSquadBuilder::popupFollowsFocusAndSelection()
{
    add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 10);
    add(QStringLiteral("Bell Warden"), QStringLiteral("Orrinth"), 1, 22);
    runPage(QStringLiteral("Orrinth"), 100, [](TSquadBuilderWizard4* page) {
        // Collects the enabled pop-up items by object name in a fixed order, so the checks compare
        // plain lists.
        auto enabled = [page] {
            QStringList on;
            for (const char* name : {"AddToSquadPMItem", "RemoveFromSquadPMItem", "CompareMinisPMItem",
                                     "AbilityViewPMItem", "CommanderViewPMItem"})
                if (qvtest::item(page, name)->isEnabled())
                    on << QString::fromLatin1(name);
            return on;
        };
        TListView* avail = page->TheAvailableListView;
        avail->setFocus();
        // One row of the focused available list: Add and the two views, not Remove or Compare.
        avail->SelectAndFocus(0);
        page->InitializeTheListViewPopup();
        QCOMPARE(enabled(), (QStringList{"AddToSquadPMItem", "AbilityViewPMItem", "CommanderViewPMItem"}));
        // With a second row selected only Compare is enabled.
        avail->Row(1)->setSelected(true);
        page->InitializeTheListViewPopup();
        QCOMPARE(enabled(), QStringList{"CompareMinisPMItem"});
        page->AddToSquadClick();   // the first selected row
        QCOMPARE(page->TheSquadListView->RowCount(), 1);
        page->TheSquadListView->setFocus();
        page->TheSquadListView->SelectAndFocus(0);
        page->InitializeTheListViewPopup();
        QCOMPARE(enabled(), (QStringList{"RemoveFromSquadPMItem", "AbilityViewPMItem", "CommanderViewPMItem"}));

        // The keys of the pop-up work from the lists themselves.
        page->activateWindow();
        // Shortcut keys reach the lists only in the active window, so the test waits for it.
        QVERIFY(QTest::qWaitForWindowActive(page));
        avail->setFocus();
        avail->SelectAndFocus(0);
        // Ctrl+A on the available list adds a second member; Ctrl+R on the squad list then removes
        // one.
        QTest::keyClick(avail, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(page->TheSquadListView->RowCount(), 2);
        page->TheSquadListView->setFocus();
        page->TheSquadListView->SelectAndFocus(0);
        QTest::keyClick(page->TheSquadListView, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(page->TheSquadListView->RowCount(), 1);
    });
}

void TestSquadBuilder::existingSquadUnreadAtOpeningIsNeverSaved_data()
{
    using U = qvtest::UnreadableStoreOf;
    // What the player tries after the page opened unreadable: save, save as or a description edit.
    QTest::addColumn<QString>("action");
    // Whether the store is let go before the action.
    QTest::addColumn<bool>("releasedFirst");
    // How the store is made unreadable, as a value of qvtest::UnreadableStoreOf::How.
    QTest::addColumn<int>("how");
    QTest::newRow("save, released first") << "save" << true << int(U::Held);
    QTest::newRow("save as, released first") << "save as" << true << int(U::Held);
    QTest::newRow("description, released first") << "description" << true << int(U::Held);
    QTest::newRow("save, still held") << "save" << false << int(U::Held);
    // The store open while its reads fail: the page's reading again is
    // reached, and fails too.
    QTest::newRow("save, open and unreadable") << "save" << false << int(U::KeptOut);
    QTest::newRow("save as, open and unreadable") << "save as" << false << int(U::KeptOut);
    QTest::newRow("save as, open, readable first") << "save as" << true << int(U::KeptOut);
}

void TestSquadBuilder::existingSquadUnreadAtOpeningIsNeverSaved()
{
    // Another program holds the store while the page opens a saved squad:
    // its members and description read as none. No save, save-as or
    // description edit goes on from there: while the store is held the page
    // says why and keeps the player's rows; once it is let go, the page reads
    // the squad again, shows it, and asks for the change again.
    QFETCH(QString, action);
    QFETCH(bool, releasedFirst);
    QFETCH(int, how);
    TMiniatureData* keeper = add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 10);
    TMiniatureData* sergeant = add(QStringLiteral("Mooring Sergeant"), QStringLiteral("Orrinth"), 1, 35);
    SavedSquad s;
    s.Name = QStringLiteral("Tide Wardens");
    s.Faction = QStringLiteral("Orrinth");
    s.Value = 100;
    s.Description = QStringLiteral("Hold the quay at dusk.");
    s.MemberIds = {keeper->MiniID, sergeant->MiniID};
    QVERIFY(WriteSavedSquad(s));
    // Scratch directory for the store fault, removed when the test ends.
    QTemporaryDir scratch;
    // Held in an optional so the test can end the fault with reset before its final reads, which
    // need the store.
    std::optional<qvtest::UnreadableStoreOf> hold(std::in_place, qvtest::UnreadableStoreOf::How(how), scratch.path());
    QVERIFY(hold->isSet());
    bool checked = false;
    runPage(
        QStringLiteral("Orrinth"), 100,
        [&](TSquadBuilderWizard4* page) {
            // The members read as none while the store was unreadable, so the squad list opens
            // empty.
            QCOMPARE(page->TheSquadListView->RowCount(), 0);
            page->TheAvailableListView->SelectAndFocus(0);
            page->AddToSquadClick();
            QCOMPARE(page->TheSquadListView->RowCount(), 1);
            if (releasedFirst)
                hold->release();
            qv::clearShownBoxes();
            {
                // Neither the name box nor the description box opens: one
                // that did would fail the case at once, not wait for an
                // answer that never comes.
                const qvtest::WindowsRefused refused({QStringLiteral("RenameSquadBox"),
                                                      QStringLiteral("SquadDescriptionBox")});
                if (action == "save")
                    page->SaveButtonClick();
                else if (action == "save as")
                    page->SaveAsButtonClick();
                else
                    page->DescriptionButtonClick();
                QVERIFY2(refused.opened().isEmpty(), qPrintable(refused.opened().join(", ") + " opened"));
            }
            QCOMPARE(qv::shownBoxes().size(), 1);
            const QString said = qv::shownBoxes()[0].text;
            // Still unreadable: the page refuses, keeps the player's one row, and the case ends
            // here.
            if (!releasedFirst) {
                QVERIFY2(said.startsWith(QStringLiteral("The collection store still cannot be opened; nothing was changed."))
                             && said.contains(QStringLiteral("Another program")),
                         qPrintable(said));
                QCOMPARE(page->TheSquadListView->RowCount(), 1);
                checked = true;
                return;
            }
            QCOMPARE(said, QStringLiteral("The collection store is open again, and the page now shows the squad's "
                                          "stored members and description. Make your change again if you still "
                                          "want it."));
            // The re-read members are shown dearer first, 35 before 10, not in their stored order.
            QCOMPARE(captions(page->TheSquadListView),
                     QStringList({QStringLiteral("Mooring Sergeant"), QStringLiteral("Lamp Keeper")}));
            QCOMPARE(page->windowTitle().endsWith(QStringLiteral("Tide Wardens")), true);
            // Asked again, the description box shows the stored text.
            QString shown;
            // The description box is read and cancelled, so the stored text stays.
            qvtest::whileModal([&](QWidget* box) {
                shown = part<QPlainTextEdit*>(box, "TheMemo")->toPlainText();
                part<QPushButton*>(box, "CancelButton")->click();
            });
            page->DescriptionButtonClick();
            QCOMPARE(shown, s.Description);
            qv::clearShownBoxes();
            // After the re-read nothing is pending, so Save shows no box.
            page->SaveButtonClick();
            QVERIFY(qv::shownBoxes().isEmpty());
            checked = true;
        },
        true);
    QVERIFY(checked);
    // Ends any fault before reading what was stored.
    hold.reset();
    SavedSquad after;
    QVERIFY(ReadSavedSquad(QStringLiteral("Tide Wardens"), &after));
    // The description and both members are as first written, and the list of names shows Save As
    // made no second squad.
    QCOMPARE(after.Description, s.Description);
    QCOMPARE(after.MemberIds.size(), size_t(2));
    QCOMPARE(SavedSquadNames(), QStringList{QStringLiteral("Tide Wardens")});
}

void TestSquadBuilder::columnChoiceUnreadAtOpeningIsKept_data()
{
    QTest::addColumn<QString>("ticks");   // "", "held" or "released": when the player ticks "Type"
    QTest::addColumn<int>("columns");     // stored at the end
    QTest::newRow("untouched") << "" << 0x48;
    QTest::newRow("ticked while the store is held") << "held" << 0x68;
    QTest::newRow("ticked once the store is back") << "released" << 0x68;
}

void TestSquadBuilder::columnChoiceUnreadAtOpeningIsKept()
{
    // The page opens while another program holds the store: it shows the
    // default ticks, which are not the player's stored choice, and leaving
    // after the store is let go writes only the column the player ticked,
    // into the stored choice.
    QFETCH(QString, ticks);
    QFETCH(int, columns);
    add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 10);
    // The player's stored choice, set before the page opens.
    Settings::SetSquadColumns(0x48);
    QTemporaryDir scratch;
    // HeldStore keeps the store held until release; the optional lets reset end it before the
    // final read.
    std::optional<qvtest::HeldStore> hold(std::in_place, scratch.path());
    QVERIFY(hold->isHeld());
    runPage(QStringLiteral("Orrinth"), 100, [&](TSquadBuilderWizard4* page) {
        QVERIFY(qvtest::item(page, "HaveColumnMMItem")->isChecked());   // a default tick, not the stored 0x48
        if (ticks == QLatin1String("held"))
            qvtest::item(page, "TypeColumnMMItem")->trigger();
        // Let go while the page is still open, so the next column change can read the stored
        // choice.
        hold->release();
        // The store must open again before the Type tick of the "released" row.
        QVERIFY(qv::RegistryStore::instance().ensureOpen());
        if (ticks == QLatin1String("released")) {
            qvtest::item(page, "TypeColumnMMItem")->trigger();
            // The store read again: the stored choice shows, with "Type".
            QVERIFY(!qvtest::item(page, "HaveColumnMMItem")->isChecked());
            QVERIFY(qvtest::item(page, "TypeColumnMMItem")->isChecked());
            QVERIFY(qvtest::item(page, "CostColumnMMItem")->isChecked());
        }
    });
    hold.reset();
    int stored = 0;
    QVERIFY(Settings::ReadSquadColumns(&stored));
    // Compared as hex strings, so a failure shows both masks in hex.
    QCOMPARE(QString::number(stored, 16), QString::number(columns, 16));
}

void TestSquadBuilder::pageTwoNameCheckedAgainstUnreadNames_data()
{
    // Rows come from the store-fault helper, one for each way of making the store unreadable.
    qvtest::UnreadableStoreOf::addRows();
}

void TestSquadBuilder::pageTwoNameCheckedAgainstUnreadNames()
{
    QFETCH(int, how);
    // While another program holds the store the saved names cannot be
    // read, so a name cannot be told free: the page says why and keeps the
    // name typed, rather than let a later save replace a squad of that name.
    // Let go, the same name is checked and refused as taken.
    SavedSquad s;
    s.Name = QStringLiteral("Harbour Watch");
    s.Faction = QStringLiteral("Orrinth");
    s.Value = 100;
    QVERIFY(WriteSavedSquad(s));
    QTemporaryDir scratch;
    std::optional<qvtest::UnreadableStoreOf> hold(std::in_place, qvtest::UnreadableStoreOf::How(how), scratch.path());
    QVERIFY(hold->isSet());
    // Starts true so the call must set it false.
    bool read = true;
    // While the store is unreadable the name is reported neither unique nor read.
    QVERIFY(!IsSquadNameUnique(QStringLiteral("harbour WATCH"), QString(), &read));
    QVERIFY(!read);
    TSquadBuilderWizard2 page(nullptr);
    QString outName, faction;
    int value = 0;
    bool exclude = false;
    bool checked = false;
    qvtest::whileModal([&](QWidget* w) {
        // Closes the page as the callback ends, whichever way it ends.
        qvtest::CloseAtEnd closer{w};
        auto* box = part<QLineEdit*>(w, "TheSquadNameBox");
        box->setText(QStringLiteral("harbour WATCH"));
        click(w, "NextButton");
        QVERIFY(w->isVisible());
        QCOMPARE(qv::shownBoxes().size(), 1);
        QVERIFY2(qv::shownBoxes()[0].text.startsWith(QStringLiteral("The collection store still cannot be opened"))
                     && qv::shownBoxes()[0].text.contains(QStringLiteral("Another program")),
                 qPrintable(qv::shownBoxes()[0].text));
        QCOMPARE(box->text(), QStringLiteral("harbour WATCH"));
        // Once let go, the same Next reads the saved names and refuses the name, which differs
        // from the saved one only in case.
        hold->release();
        qv::clearShownBoxes();
        click(w, "NextButton");
        QVERIFY(w->isVisible());
        QCOMPARE(messagesWithText(qv::stringTableText(MessageId::SquadNameError)), 1);
        checked = true;
    });
    page.Execute(outName, faction, value, exclude);
    QVERIFY(checked);
}

void TestSquadBuilder::pageOneSaysWhySavedSquadsCannotBeRead_data()
{
    qvtest::UnreadableStoreOf::addRows();
}

void TestSquadBuilder::pageOneSaysWhySavedSquadsCannotBeRead()
{
    // Squads that cannot be read now may be there: "Modify an existing
    // squad" stays offered, the page says why the squads cannot be read, and
    // Next goes on only once they can be.
    QFETCH(int, how);
    SavedSquad s;
    s.Name = QStringLiteral("Harbour Watch");
    s.Faction = QStringLiteral("Orrinth");
    s.Value = 100;
    QVERIFY(WriteSavedSquad(s));
    QTemporaryDir scratch;
    std::optional<qvtest::UnreadableStoreOf> hold(std::in_place, qvtest::UnreadableStoreOf::How(how), scratch.path());
    QVERIFY(hold->isSet());
    TSquadBuilderWizard1 page(nullptr);
    bool checked = false;
    qvtest::whileModal([&](QWidget* w) {
        qvtest::CloseAtEnd closer{w};
        auto* saved = part<QRadioButton*>(w, "SavedSquadRadio");
        auto* why = part<QLabel*>(w, "SquadsUnreadLabel");
        // The saved-squad option stays enabled though no squad can be read yet.
        QVERIFY(saved->isEnabled());
        QVERIFY(why->isVisible());
        QVERIFY2(why->text().startsWith(QStringLiteral("The saved squads cannot be read from the collection store now."))
                     && why->text().contains(QStringLiteral("Another program")),
                 qPrintable(why->text()));
        qvtest::shoot(w, QStringLiteral("builder_page1_unread"));
        saved->setChecked(true);
        click(w, "NextButton");
        QVERIFY(w->isVisible());
        QCOMPARE(qv::shownBoxes().size(), 1);
        QVERIFY2(qv::shownBoxes()[0].text.startsWith(QStringLiteral("The saved squads still cannot be read"))
                     && qv::shownBoxes()[0].text.contains(QStringLiteral("Another program")),
                 qPrintable(qv::shownBoxes()[0].text));
        // Let go while the page is open, so the second Next goes on and closes the page.
        hold->release();
        qv::clearShownBoxes();
        click(w, "NextButton");
        QVERIFY(!w->isVisible());
        QVERIFY(qv::shownBoxes().isEmpty());
        QVERIFY(!why->isVisible());
        checked = true;
    });
    // newSquad starts true so Execute must write false.
    bool newSquad = true, all = false;
    // false: the inventory is not empty.
    QCOMPARE(page.Execute(false, newSquad, all), int(PageNext));
    QVERIFY(checked);
    QVERIFY(!newSquad);
}

void TestSquadBuilder::membersOfSetsNotLoadedAreKept_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("save") << "save";
    QTest::newRow("save as") << "save as";
    QTest::newRow("a member removed, then save") << "remove and save";
    QTest::newRow("cleared, a member added, then save") << "clear and save";
    QTest::newRow("close, answered yes") << "close";
}

void TestSquadBuilder::membersOfSetsNotLoadedAreKept()
{
    // A squad saved while promotions, customs or a set-data file were loaded
    // keeps their identifiers. Opened while those sets are not loaded, its
    // members of them are not on the page, which says how many and why; no
    // save loses them, whatever the player does with the members shown.
    QFETCH(QString, action);
    TMiniatureData* keeper = add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 10);
    TMiniatureData* sergeant = add(QStringLiteral("Mooring Sergeant"), QStringLiteral("Orrinth"), 1, 35);
    const int promo = 0x6F0101, custom = 0x6F0102;   // in no loaded set
    SavedSquad s;
    s.Name = QStringLiteral("Lead");
    s.Faction = QStringLiteral("Orrinth");
    s.Value = 150;
    // promo appears twice, so duplicates among kept ids are checked as well.
    s.MemberIds = {promo, keeper->MiniID, custom, sergeant->MiniID, promo};
    QVERIFY(WriteSavedSquad(s));
    QString target = s.Name;
    std::vector<int> shown;
    qv::DialogScript script;
    // Yes-no boxes are answered Yes and others OK, so the close row saves and any notice is
    // dismissed.
    script.answerMessage = [](const qv::ShownBox& b) { return b.flags & qv::MbYesNo ? int(qv::IdYes) : int(qv::IdOk); };
    qv::setDialogScript(script);
    runPage(
        QStringLiteral("Orrinth"), 150,
        [&](TSquadBuilderWizard4* page) {
            QCOMPARE(captions(page->TheSquadListView),
                     QStringList({QStringLiteral("Mooring Sergeant"), QStringLiteral("Lamp Keeper")}));
            auto* label = part<QLabel*>(page, "HiddenMembersLabel");
            QVERIFY(label->isVisible());
            QCOMPARE(label->text(), QStringLiteral("3 members of this squad are not shown because their sets are not "
                                                   "loaded. Saving the squad keeps them. Their costs are not known: "
                                                   "the totals leave them out."));
            // Kept ids in their stored order, the duplicate included; shown members are not among
            // them.
            QCOMPARE(page->NotLoadedMemberIds(), (std::vector<int>{promo, custom, promo}));
            qvtest::shoot(page, QStringLiteral("builder_members_not_loaded"));
            TListView* avail = page->TheAvailableListView;
            if (action == "remove and save") {
                page->TheSquadListView->SelectAndFocus(rowOf(page->TheSquadListView, QStringLiteral("Lamp Keeper")));
                page->RemoveFromSquadClick();
            } else if (action == "clear and save") {
                page->ClearSquad();
                QCOMPARE(page->TheSquadListView->RowCount(), 0);
                QVERIFY(label->isVisible());
                avail->SelectAndFocus(rowOf(avail, QStringLiteral("Lamp Keeper")));
                page->AddToSquadClick();
            } else {
                avail->SelectAndFocus(rowOf(avail, QStringLiteral("Lamp Keeper")));
                page->AddToSquadClick();
            }
            // The members shown just before the action, from which the expected stored ids are
            // built.
            for (const TMiniatureData* m : page->MemberRecords())
                shown.push_back(m->MiniID);
            qv::clearShownBoxes();
            if (action == "save as") {
                target = QStringLiteral("HeldName");
                qvtest::whileModal([&](QWidget* box) {
                    part<QLineEdit*>(box, "NewSquadNameBox")->setText(target);
                    part<QPushButton*>(box, "OKBtn")->click();
                });
                page->SaveAsButtonClick();
            } else if (action == "close") {
                page->CloseButtonClick();
                QCOMPARE(messagesWithText(qv::stringTableText(MessageId::SaveSquadQuestion)), 1);
            } else {
                page->SaveButtonClick();
            }
        },
        true, s.Name);
    // The shown members plus the three kept ids, compared after sorting since the stored order is
    // not what is checked.
    std::vector<int> expected = shown;
    expected.insert(expected.end(), {promo, custom, promo});
    std::vector<int> stored = ReadSquadMemberIds(target);
    std::sort(expected.begin(), expected.end());
    std::sort(stored.begin(), stored.end());
    QCOMPARE(stored, expected);
    if (target != s.Name)   // the squad under its old name stays as it was
        QCOMPARE(ReadSquadMemberIds(s.Name), s.MemberIds);
}

void TestSquadBuilder::keptMembersCountAgainstTheValue_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("opened") << "opened";
    QTest::newRow("cleared") << "clear";
    QTest::newRow("random squad, saved") << "random";
    QTest::newRow("added up to the value, saved") << "add";
    QTest::newRow("stored over its value") << "over";
}

void TestSquadBuilder::keptMembersCountAgainstTheValue()
{
    // Two promotional members stay in the squad while promotions are not
    // loaded; the program carries their records, so their costs are known,
    // and they count against the value in every total, in what the
    // available list offers, in a cleared squad and in a random one. A third
    // hidden member matches no record at all: the page says the totals
    // leave it out. No save stores more than the value.
    QFETCH(QString, action);
    TMiniatureList promos;
    LoadPromos(nullptr, QStringLiteral("\\\\LocalMachine"), &promos);
    std::vector<const TMiniatureData*> hidden;
    // Takes two non-unique promotions costing 12 to 22 for which ModifiedCost gives nothing on
    // their own, so their PlayCost is what the page counts.
    for (const auto& p : promos)
        if (hidden.size() < 2 && p->PlayCost >= 12 && p->PlayCost <= 22 && p->UniqueIdentifier == 0
            && !ModifiedCost(*p, {p.get()}, CostRounding::Up))
            hidden.push_back(p.get());
    QCOMPARE(int(hidden.size()), 2);
    const int hiddenCost = hidden[0]->PlayCost + hidden[1]->PlayCost;
    const int hiddenHitPoints = hidden[0]->HitPoints + hidden[1]->HitPoints;
    const int unknown = 0x6F0777;   // in no set the program has

    TMiniatureData* keeper = add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 10, 30);
    for (const auto& [name, cost] : {std::pair{"Mooring Sergeant", 35}, {"Quay Warden", 24}, {"Harbour Picket", 17},
                                     {"Tide Caller", 48}, {"Net Hauler", 6}, {"Bell Warden", 29}, {"Reef Diver", 41},
                                     {"Signal Runner", 13}, {"Breakwater Mason", 58}})
        add(QString::fromLatin1(name), QStringLiteral("Orrinth"), 1, cost);
    // For "over", the stored value is one below what the squad already costs, keeper 10 plus both
    // promotions; otherwise 200.
    const int value = action == "over" ? 10 + hiddenCost - 1 : 200;
    SavedSquad s;
    s.Name = QStringLiteral("Promo Mix B");
    s.Faction = QStringLiteral("Orrinth");
    s.Value = value;
    s.MemberIds = {hidden[0]->MiniID, keeper->MiniID, unknown, hidden[1]->MiniID};
    QVERIFY(WriteSavedSquad(s));
    // The costs of what a save stored, where known.
    const auto storedCost = [&] {
        int cost = 0;
        for (int id : ReadSquadMemberIds(s.Name)) {
            if (const TMiniatureData* r = FindMiniatureById(m_small.Miniatures(), id))
                cost += r->PlayCost;
            else if (const TMiniatureData* p = FindMiniatureById(promos, id))
                cost += p->PlayCost;
        }
        return cost;
    };
    bool checked = false;
    runPage(
        QStringLiteral("Orrinth"), value,
        [&](TSquadBuilderWizard4* page) {
            TListView* avail = page->TheAvailableListView;
            // Read back from the boxes, so every check goes through what the page displays.
            const auto used = [&] { return text(page, "TotalPointsBox").toInt(); };
            const auto remaining = [&] { return text(page, "RemainingPointsBox").toInt(); };
            // The dearest row the available list offers.
            const auto dearest = [&] {
                int most = 0;
                for (const TMiniatureData* r : page->AvailableRecords())
                    most = std::max(most, r->PlayCost);
                return most;
            };
            QCOMPARE(captions(page->TheSquadListView), QStringList{QStringLiteral("Lamp Keeper")});
            QCOMPARE(part<QLabel*>(page, "HiddenMembersLabel")->text(),
                     QStringLiteral("3 members of this squad are not shown because their sets are not loaded. "
                                    "Saving the squad keeps them. The totals count 2 of them and leave out 1 "
                                    "whose cost is not known."));
            // Keeper 10 plus the two promotions with records; the unknown id adds nothing.
            QCOMPARE(used(), 10 + hiddenCost);
            QCOMPARE(remaining(), value - 10 - hiddenCost);
            if (action == "over") {
                // Saved over its value by an earlier version: not saved
                // again as it stands.
                QVERIFY(page->IsOverLimit());
                QVERIFY(!page->SaveButton->isEnabled());
                QVERIFY(!page->SaveAsButton->isEnabled());
                checked = true;
                return;
            }
            // The keeper's 30 hit points plus those of both promotions with records.
            QCOMPARE(text(page, "HitPointsBox").toInt(), 30 + hiddenHitPoints);
            // Three activations: the keeper and the two known promotions.
            QCOMPARE(text(page, "ActivationsBox"), QStringLiteral("3"));
            // What is offered respects the remainder plus the fill allowance, with the kept
            // members already taken from it.
            QVERIFY2(dearest() <= remaining() + AvailableFillAllowance, qPrintable(QString::number(dearest())));
            if (action == "clear") {
                page->ClearSquad();
                QCOMPARE(page->TheSquadListView->RowCount(), 0);
                QCOMPARE(used(), hiddenCost);
                QCOMPARE(remaining(), value - hiddenCost);
                // After clearing, the two known promotions still count: two activations and their
                // cost.
                QCOMPARE(text(page, "ActivationsBox"), QStringLiteral("2"));
                QVERIFY(dearest() <= remaining() + AvailableFillAllowance);
            } else if (action == "random") {
                page->GenerateRandomSquad();
                QVERIFY(page->TheSquadListView->RowCount() > 0);
                int shown = 0;
                for (const TMiniatureData* m : page->MemberRecords())
                    shown += m->PlayCost;
                QCOMPARE(used(), shown + hiddenCost);
                QVERIFY2(used() <= value, qPrintable(QString::number(used())));
                QVERIFY(page->SaveButton->isEnabled());
                page->SaveButtonClick();
            } else if (action == "add") {
                // The player adds the dearest row that fits what is left,
                // while one does.
                for (;;) {
                    const SquadMemberList offered = page->AvailableRecords();
                    // With the list in cost order, the first record that fits is the dearest that
                    // fits.
                    const auto fits = std::find_if(offered.begin(), offered.end(), [&](const TMiniatureData* r) {
                        return r->PlayCost <= remaining();
                    });
                    if (fits == offered.end())
                        break;
                    avail->SelectAndFocus(int(fits - offered.begin()));
                    page->AddToSquadClick();
                }
                QVERIFY(page->TheSquadListView->RowCount() > 1);
                QVERIFY2(used() <= value, qPrintable(QString::number(used())));
                QVERIFY(page->SaveButton->isEnabled());
                page->SaveButtonClick();
            }
            checked = true;
        },
        true, s.Name);
    QVERIFY(checked);
    // The over-value squad is left as stored, since it could not be saved.
    if (action == "over") {
        QCOMPARE(ReadSquadMemberIds(s.Name), s.MemberIds);
        return;
    }
    QVERIFY2(storedCost() <= value, qPrintable(QString::number(storedCost())));
    std::vector<int> stored = ReadSquadMemberIds(s.Name);
    for (int id : {hidden[0]->MiniID, unknown, hidden[1]->MiniID})
        QVERIFY(std::find(stored.begin(), stored.end(), id) != stored.end());
}

void TestSquadBuilder::keptMembersArePricedAtTheirOwnPlaces_data()
{
    // The whole squad's costs as the cost modifiers give them, the kept
    // members last; each kept member is priced from its own place, never
    // from a shown member's.
    QTest::addColumn<int>("shown");            // shown members before the kept ones
    QTest::addColumn<QList<int>>("costs");     // the whole squad's; -1: no rule fits
    QTest::addColumn<QList<int>>("playCosts"); // the kept members' catalogue costs
    QTest::addColumn<int>("total");
    // Only the last entry belongs to the kept member, so the total is 24, neither the shown
    // member's 20 nor the catalogue's 30.
    QTest::newRow("one shown, one kept") << 1 << QList<int>{20, 24} << QList<int>{30} << 24;
    QTest::newRow("two shown, two kept") << 2 << QList<int>{20, 7, 24, 11} << QList<int>{30, 12} << 35;
    QTest::newRow("none shown") << 0 << QList<int>{24, 11} << QList<int>{30, 12} << 35;
    // No rule fits the kept member, so its catalogue cost 30 is counted.
    QTest::newRow("no rule fits a kept one") << 1 << QList<int>{20, -1} << QList<int>{30} << 30;
}

void TestSquadBuilder::keptMembersArePricedAtTheirOwnPlaces()
{
    QFETCH(int, shown);
    QFETCH(QList<int>, costs);
    QFETCH(QList<int>, playCosts);
    QFETCH(int, total);
    // records owns the made-up miniatures; kept holds raw pointers into them.
    std::vector<std::unique_ptr<TMiniatureData>> records;
    SquadMemberList kept;
    for (int cost : playCosts) {
        records.push_back(std::make_unique<TMiniatureData>());
        records.back()->PlayCost = cost;
        kept.push_back(records.back().get());
    }
    std::vector<std::optional<int>> whole;
    // -1 in the table becomes nullopt, meaning no rule fits that member.
    for (int cost : costs)
        whole.push_back(cost < 0 ? std::nullopt : std::optional<int>(cost));
    // Guards the table: the costs must cover every shown and kept member.
    QCOMPARE(int(whole.size()), shown + int(kept.size()));
    QCOMPARE(KeptMembersTotals(kept, whole).Cost, total);
}

void TestSquadBuilder::keptUniqueMemberIsNotOfferedAgain()
{
    // A unique promotional character stays in the squad while promotions
    // are not loaded: a loaded miniature of the same character may not join
    // beside it, so the available list does not offer it.
    TMiniatureList promos;
    LoadPromos(nullptr, QStringLiteral("\\\\LocalMachine"), &promos);
    const TMiniatureData* unique = nullptr;
    // The first promotion with a UniqueIdentifier above 1 costing at most 40.
    for (const auto& p : promos)
        if (!unique && p->UniqueIdentifier > 1 && p->PlayCost <= 40)
            unique = p.get();
    QVERIFY(unique);
    TMiniatureData* keeper = add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 10);
    // A loaded miniature given the kept member's UniqueIdentifier, named after it.
    TMiniatureData* copy = add(unique->Name + QStringLiteral(", Reborn"), QStringLiteral("Orrinth"), 1, 12);
    copy->UniqueIdentifier = unique->UniqueIdentifier;
    copy->AbilitiesMask1 |= 1;   // unique
    TMiniatureData* other = add(QStringLiteral("Net Caster"), QStringLiteral("Orrinth"), 1, 12);
    SavedSquad s;
    s.Name = QStringLiteral("Promo Unique");
    s.Faction = QStringLiteral("Orrinth");
    s.Value = 200;
    s.MemberIds = {unique->MiniID, keeper->MiniID};
    QVERIFY(WriteSavedSquad(s));
    bool checked = false;
    runPage(
        QStringLiteral("Orrinth"), 200,
        [&](TSquadBuilderWizard4* page) {
            const SquadMemberList offered = page->AvailableRecords();
            // The other fixture at the same cost is offered, so the copy's absence comes from the
            // kept member and not from its cost.
            QVERIFY(std::find(offered.begin(), offered.end(), other) != offered.end());
            QVERIFY2(std::find(offered.begin(), offered.end(), copy) == offered.end(),
                     "a loaded copy of the kept unique member is offered");
            checked = true;
        },
        true, s.Name);
    QVERIFY(checked);
}

void TestSquadBuilder::pageThreeCountsMembersNotShown()
{
    // Three promotional members stay in the squad while promotions are not
    // loaded: page 3 shows the two others, and its total counts all five,
    // as page 4 does; a member the program has no record of is told apart.
    TMiniatureList promos;
    LoadPromos(nullptr, QStringLiteral("\\\\LocalMachine"), &promos);
    std::vector<const TMiniatureData*> hidden;
    // The first three non-unique promotions with a cost above zero.
    for (const auto& p : promos)
        if (hidden.size() < 3 && p->UniqueIdentifier == 0 && p->PlayCost > 0)
            hidden.push_back(p.get());
    QCOMPARE(int(hidden.size()), 3);
    const int hiddenCost = hidden[0]->PlayCost + hidden[1]->PlayCost + hidden[2]->PlayCost;
    TMiniatureData* a = add(QStringLiteral("Quay Warden"), QStringLiteral("Orrinth"), 1, 9);
    TMiniatureData* b = add(QStringLiteral("Net Caster"), QStringLiteral("Orrinth"), 1, 12);
    SavedSquad s;
    s.Name = QStringLiteral("Hidden Mix");
    s.Faction = QStringLiteral("Orrinth");
    s.Value = 200;
    s.MemberIds = {hidden[0]->MiniID, a->MiniID, hidden[1]->MiniID, b->MiniID, hidden[2]->MiniID};
    QVERIFY(WriteSavedSquad(s));
    SavedSquad unknown = s;
    unknown.Name = QStringLiteral("Hidden Mix and a Stranger");
    unknown.MemberIds.push_back(0x6F0777);   // in no set the program has
    QVERIFY(WriteSavedSquad(unknown));

    TSquadBuilderWizard3 page(nullptr);
    QString name, faction;
    int value = 0;
    bool exclude = false;
    bool checked = false;
    // Finds a saved squad's row by name in column 0.
    const auto squadRow = [](TListView* saved, const QString& name) {
        for (int i = 0; i < saved->RowCount(); ++i)
            if (saved->Row(i)->text(0) == name)
                return i;
        return -1;
    };
    qvtest::whileModal([&](QWidget* w) {
        auto* saved = part<TListView*>(w, "TheSavedSquadsListView");
        auto* label = part<QLabel*>(w, "HiddenMembersLabel");
        saved->SelectAndFocus(squadRow(saved, s.Name));
        QCOMPARE(captions(part<TListView*>(w, "TheSquadListView"), 2), (QStringList{a->Name, b->Name}));
        // 9 + 12 = 21 for the shown members, plus the three promotions.
        QCOMPARE(text(w, "TotalPointsBox"), QString::number(21 + hiddenCost));
        QCOMPARE(label->text(), QStringLiteral("3 members of this squad are not shown because their sets are not "
                                               "loaded. The totals count them."));
        saved->SelectAndFocus(squadRow(saved, unknown.Name));
        // The fourth, unknown member adds nothing, so the total is unchanged.
        QCOMPARE(text(w, "TotalPointsBox"), QString::number(21 + hiddenCost));
        QCOMPARE(label->text(), QStringLiteral("4 members of this squad are not shown because their sets are not "
                                               "loaded. The totals count 3 of them and leave out 1 whose cost is "
                                               "not known."));
        checked = true;
        // Cancel closes page 3; its result is not checked.
        part<QPushButton*>(w, "CancelBtn")->click();
    });
    page.Execute(&m_small.Miniatures(), name, faction, value, exclude, &m_small.Options());
    QVERIFY(checked);
}

void TestSquadBuilder::newSquadAfterKeptMembersHoldsNoneOfThem()
{
    // The builder shows a squad with members it cannot show, the player
    // goes back to the first page and begins a new squad: the new squad
    // holds only what the player put in it.
    TMiniatureData* keeper = add(QStringLiteral("Lamp Keeper"), QStringLiteral("Orrinth"), 1, 10);
    add(QStringLiteral("Mooring Sergeant"), QStringLiteral("Orrinth"), 1, 35);
    TMiniatureList promos;
    LoadPromos(nullptr, QStringLiteral("\\\\LocalMachine"), &promos);
    QVERIFY(promos.Count() > 0);
    // The first promotion's id and one id with no record.
    const int promo = promos.Items(0)->MiniID, unknown = 0x6F0777;
    SavedSquad s;
    s.Name = QStringLiteral("Lead");
    s.Faction = QStringLiteral("Orrinth");
    s.Value = 150;
    s.MemberIds = {promo, keeper->MiniID, unknown};
    QVERIFY(WriteSavedSquad(s));
    QString added;
    PageScript script({
        {QStringLiteral("SquadBuilderWizard1"),
         [](QWidget* w) {
             part<QRadioButton*>(w, "SavedSquadRadio")->setChecked(true);
             part<QRadioButton*>(w, "AllMinisRadio")->setChecked(true);
             click(w, "NextButton");
         }},
        {QStringLiteral("SquadBuilderWizard3"), [](QWidget* w) { click(w, "NextButton"); }},
        {QStringLiteral("SquadBuilderWizard4"),
         [&](QWidget* w) {
             auto* page = static_cast<TSquadBuilderWizard4*>(w);
             // The builder held both ids it could not show.
             QCOMPARE(page->NotLoadedMemberIds(), (std::vector<int>{promo, unknown}));
             click(w, "BackButton");
         }},
        {QStringLiteral("SquadBuilderWizard3"), [](QWidget* w) { click(w, "BackButton"); }},
        {QStringLiteral("SquadBuilderWizard1"),
         [](QWidget* w) {
             part<QRadioButton*>(w, "NewSquadRadio")->setChecked(true);
             click(w, "NextButton");
         }},
        {QStringLiteral("SquadBuilderWizard2"),
         [](QWidget* w) {
             part<QLineEdit*>(w, "TheSquadNameBox")->setText(QStringLiteral("Fresh Tide"));
             part<QRadioButton*>(w, "OrrinthRadioButton")->setChecked(true);
             part<QLineEdit*>(w, "SquadValueEditBox")->setText(QStringLiteral("100"));
             click(w, "NextButton");
         }},
        {QStringLiteral("SquadBuilderWizard4"),
         [&](QWidget* w) {
             auto* page = static_cast<TSquadBuilderWizard4*>(w);
             // The guard clicks Close whenever the lambda exits, also after a failed QCOMPARE
             // returns early, so the run never waits on an open page.
             const auto closeAtEnd = qScopeGuard([w] { click(w, "CloseButton"); });
             page->TheAvailableListView->SelectAndFocus(0);
             added = page->TheAvailableListView->Row(0)->text(TSquadBuilderWizard4::NameColumn);
             const int cost = page->AvailableRecords().front()->PlayCost;
             page->AddToSquadClick();
             page->SaveButtonClick();
             // The new squad has no hidden members, so its totals hold only the one miniature
             // added.
             QVERIFY(!part<QLabel*>(page, "HiddenMembersLabel")->isVisible());
             QCOMPARE(text(page, "TotalPointsBox"), QString::number(cost));
             QCOMPARE(text(page, "RemainingPointsBox"), QString::number(100 - cost));
         }},
    });
    RunSquadBuilder(nullptr, m_small, [] { return false; }, true, QRect(0, 0, 1200, 800));
    QVERIFY2(script.Done(), qPrintable(script.Seen.join(QLatin1Char(','))));
    // Only the one member added is stored under the new name.
    std::vector<int> stored = ReadSquadMemberIds(QStringLiteral("Fresh Tide"));
    QCOMPARE(int(stored.size()), 1);
    const TMiniatureData* member = FindMiniatureById(m_small.Miniatures(), stored.front());
    QVERIFY(member);
    QCOMPARE(member->Name, added);
    QCOMPARE(ReadSquadMemberIds(s.Name), s.MemberIds);   // the shown squad as it was
}

// Both lists show every column whole, whichever list was sorted last: the
// squad list's sorted column widens for its arrow as the available list's
// does.
void TestSquadBuilder::squadListShowsItsColumnsWhole()
{
    // Eight fixtures costing 10 to 17.
    for (int i = 0; i < 8; ++i)
        add(QStringLiteral("Quay Warden %1").arg(i + 1), QStringLiteral("Orrinth"), 1, 10 + i);
    const QRect mainBounds(0, 0, 1200, 800);
    TSquadBuilderWizard4 page(nullptr);
    QString found;
    bool shrunk = false;
    qvtest::whileModal([&](QWidget*) {
        TListView* avail = page.TheAvailableListView;
        TListView* squad = page.TheSquadListView;
        // Three adds and one removal leave the two members checked below.
        for (int i = 0; i < 3; ++i) {
            avail->SelectAndFocus(0);
            page.AddToSquadClick();
        }
        squad->SelectAndFocus(0);
        page.RemoveFromSquadClick();
        // The available list is sorted last, yet the squad list's own sorted column must still
        // show whole.
        page.OnListColumnClick(avail, TSquadBuilderWizard4::NameColumn);
        QTest::qWait(20);   // the layout and the scroll bars settle
        qvtest::shoot(&page, QStringLiteral("builder_squad_columns"));
        shrunk = page.width() < mainBounds.width() - 10;
        if (shrunk)
            return;
        if (squad->RowCount() != 2)
            found = QStringLiteral("%1 members").arg(squad->RowCount());
        for (TListView* list : {avail, squad})
            if (list->horizontalScrollBar()->maximum() != 0)
                found += QStringLiteral("%1: %2 px of %3 px columns scroll out of a list %4 px wide. ")
                             .arg(list->objectName())
                             .arg(list->horizontalScrollBar()->maximum())
                             .arg(GetVisibleColumnsWidth(list))
                             .arg(list->width());
    });
    page.Execute(m_small, QStringLiteral("Tide Wardens"), QStringLiteral("Orrinth"), 1000, true, false, false, true,
                 mainBounds);
    if (shrunk)
        QSKIP("the screen is smaller than the page's bounds");
    QVERIFY2(found.isEmpty(), qPrintable(found));
}

} // namespace
} // namespace QV_UNIT

QV_TEST_MAIN(TestSquadBuilder)
#include "tst_squadbuilder.moc"
