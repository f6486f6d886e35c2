// The starship-set window on a fixture ship list: sides and promotional
// ships, owned counts, the pop-up's rule, the two pages of the card and the
// page change without a focused row, sorting, the report, the comparison and
// the two rule documents with their pictures.
#include "catalogue/CatalogueStore.h"
#include "collection/ShipCompareBox.h"
#include "collection/VoidclashBox.h"
#include "collection/VoidclashCommandSheet.h"
#include "collection/VoidclashRules.h"
#include "model/CodeTables.h"
#include "model/RegistryFunctions.h"
#include "platform/widgets/Dialogs.h"
#include "platform/markup/THtmlLite.h"
#include "platform/widgets/TListView.h"
#include "platform/markup/TWebBrowser.h"
#include "tests/support/ScreenFit.h"
#include "tests/support/StoreFaults.h"
#include "tests/support/WidgetTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QScrollBar>
#include <memory>
#include <QTest>
#include "tests/support/TestRunner.h"
#include "tests/support/ToolPictures.h"

namespace QV_UNIT {

using qvtest::item;
using qvtest::part;
using qvtest::CloseAtEnd;
using qvtest::columnTexts;
using qvtest::fileBytes;

namespace {

// This is the machine name that the box and ReadInventoryCount are both given. What the box writes
// for it is what the tests read back.
const QString kMachine = QStringLiteral("\\\\LocalMachine");

// Every value is derived from the ship's number so each field can be told apart. Hull is
// 100+number, ReducedHull is 50+number, and the texts carry the number or name. Ship 2's reduced
// hull is therefore 52, and ship 60's full hull is 160.
TStarshipData* addShip(TStarshipList& list, int setId, int number, const QString& name, int side, int rarity,
                       int shipClass, int owned = 0)
{
    auto* s = new TStarshipData;
    s->SetID = setId;
    // Any set id other than Voidclash gets the promotional set's names.
    s->Set = setId == SetIDBits::Voidclash ? QStringLiteral("Voidclash") : QStringLiteral("VC Promo");
    s->SetDisplay = setId == SetIDBits::Voidclash ? QStringLiteral("Voidclash") : QStringLiteral("VC (Promo)");
    s->Number = number;
    s->MiniID = StarshipMiniID(number, setId);
    s->Name = name;
    s->FactionID = side;
    s->Faction = side == FactionIDBits::Pelloran ? QStringLiteral("Pelloran") : QStringLiteral("Gravunde");
    s->Type = rarity;
    s->Class = shipClass;
    s->PlayCost = 10 * shipClass + number;
    s->Hull = 100 + number;
    s->ReducedHull = 50 + number;
    s->Command = QStringLiteral("C%1").arg(number);
    s->ReducedCommand = QStringLiteral("rc%1").arg(number);
    s->PointDefense = QStringLiteral("+%1").arg(number);
    s->ReducedPointDefense = QStringLiteral("+r%1").arg(number);
    s->FullStrengthText = QStringLiteral("<p>Full %1</p>").arg(name);
    s->ReducedText = QStringLiteral("<p>Reduced %1</p>").arg(name);
    s->ImageName = QStringLiteral("TOBREN_JPEG");   // a picture the program carries
    s->InventoryCount = owned;
    list.Add(s);
    return s;
}

// The set holds three ships, numbers 1, 2 and 60, plus promotional ship 3. Ships 1 and 3 are
// Pelloran and ships 2 and 60 are Gravunde. Only ship 2 starts owned, once. Ships 60 and 3 are
// class 4.
void fillFixture(CatalogueStore& store)
{
    TStarshipList& l = store.Starships();
    addShip(l, SetIDBits::Voidclash, 1, "Lantern Skiff", FactionIDBits::Pelloran, RarityBits::Common, 1);
    addShip(l, SetIDBits::Voidclash, 2, "Marrowgate Hauler", FactionIDBits::Gravunde, RarityBits::Uncommon, 3, 1);
    addShip(l, SetIDBits::Voidclash, 60, "Quiet Ember", FactionIDBits::Gravunde, RarityBits::VeryRare, 4);
    addShip(l, SetIDBits::Promo, 3, "Tallow Kite", FactionIDBits::Pelloran, RarityBits::Rare, 4);
}

// The box is run modally at 1100 by 760. The check runs while Execute is in its loop.
// excludePromos decides whether the Supplemental button, and so the promotional ship, is offered.
void withShips(CatalogueStore& store, bool excludePromos, const std::function<void(TVoidclashBox&)>& check)
{
    TVoidclashBox box(nullptr);
    qvtest::whileExecuting(box, check,
                           [&] { box.Execute(kMachine, store, QRect(0, 0, 1100, 760), excludePromos); });
}

} // namespace

class TestVoidclash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test. It drops the dialog script and recorded boxes and deletes the
    // inventory key tree, so counts written by one test never reach the next.
    void init()
    {
        qv::setDialogScript({});
        qv::clearShownBoxes();
        QVERIFY(RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QString::fromLatin1(InventoryKeyPath)));
    }
    void cleanup() { qv::clearDialogScript(); }
    void sidesAndPromotionalShips();
    void ownedCountsAndPopup();
    void countsReadAgainWhenTheStoreComesBack();
    void cardPagesFollowTheFocusedRow();
    void sortsAndReports();
    void comparesTwoShips();
    void ruleDocumentsWithTheirPictures();
    void resourceLinksOfTheProgramOnly_data();
    void resourceLinksOfTheProgramOnly();
    void toolButtonsShowCarriedPictures();
    void screenshots();
    void ruleDocumentsFitTheirWindowsWidth_data();
    void ruleDocumentsFitTheirWindowsWidth();
};

void TestVoidclash::sidesAndPromotionalShips()
{
    CatalogueStore store;
    fillFixture(store);
    withShips(store, true, [](TVoidclashBox& box) {
        QVERIFY(box.SupplementalButton->isHidden());
        // Rows keep the list's order with no sort applied, so the promotional ship, added last, is
        // last.
        QCOMPARE(columnTexts(box.TheListView, 0), QStringList({"1", "2", "60", "3"}));   // list order, no sort
        QCOMPARE(box.TheListView->currentItem(), box.TheListView->Row(0));
        // Choosing a side in the menu narrows the list to that side's ships, the promotional ship
        // included.
        item(&box, "GravundeFactionMMItem")->trigger();
        QCOMPARE(columnTexts(box.TheListView, 2), QStringList({"Marrowgate Hauler", "Quiet Ember"}));
        item(&box, "PelloranFactionMMItem")->trigger();
        QCOMPARE(columnTexts(box.TheListView, 2), QStringList({"Lantern Skiff", "Tallow Kite"}));
    });
    withShips(store, false, [](TVoidclashBox& box) {
        QVERIFY(!box.SupplementalButton->isHidden());
        // With promotional ships allowed, the Supplemental button lists only ship 3. Its
        // set-number box reads 3/0.
        box.SupplementalButton->click();
        QCOMPARE(columnTexts(box.TheListView, 2), QStringList({"Tallow Kite"}));
        QCOMPARE(box.TheSetNumberBox->text(), QStringLiteral("3/0"));
    });
}

void TestVoidclash::ownedCountsAndPopup()
{
    CatalogueStore store;
    fillFixture(store);
    int announced = 0;
    // Each starshipChanged signal is counted, to prove that a change to a count is announced by
    // the store.
    QObject::connect(&store, &CatalogueStore::starshipChanged, [&](TStarshipData*) { ++announced; });
    withShips(store, true, [&](TVoidclashBox& box) {
        TListView* list = box.TheListView;
        // One row owned 0: only "Add to Inventory".
        list->SelectAndFocus(0);
        box.InitializeTheListViewPopup();
        QVERIFY(box.AddtoInventoryPMItem->isEnabled());
        QVERIFY(!box.RemovefromInventoryPMItem->isEnabled());
        QVERIFY(!box.CompareShipsPMItem->isEnabled());
        // Removing a ship owned 0 times keeps 0.
        box.RemoveItemFromInventory();
        QCOMPARE(list->Row(0)->text(4), QStringLiteral("0"));
        // Adding to a ship owned once makes 2, in the row and in the store.
        list->SelectAndFocus(1);
        // Row 1 is ship 2, owned once. After one remove and this add, starshipChanged has fired
        // twice.
        box.AddItemToInventory();
        QCOMPARE(list->Row(1)->text(4), QStringLiteral("2"));
        QCOMPARE(ReadInventoryCount(kMachine, "Voidclash", 2), 2);
        QCOMPARE(announced, 2);
        // Two rows: only "Compare Ships"; three rows: nothing.
        list->Row(2)->setSelected(true);
        box.InitializeTheListViewPopup();
        QVERIFY(box.CompareShipsPMItem->isEnabled());
        QVERIFY(!box.AddtoInventoryPMItem->isEnabled());
        list->Row(0)->setSelected(true);
        box.InitializeTheListViewPopup();
        for (QAction* a : {box.AddtoInventoryPMItem, box.RemovefromInventoryPMItem, box.CompareShipsPMItem})
            QVERIFY(!a->isEnabled());
    });
}

void TestVoidclash::countsReadAgainWhenTheStoreComesBack()
{
    // The store was shut when the catalogue loaded, so every ship read 0.
    // While it stays shut a change is refused with the reason; when it comes
    // back, the first change reads the stored counts instead of writing 1
    // over a stored 4, and the next one builds on them.
    QTemporaryDir scratch;
    // The scratch folder blocks the store from opening, which is where the "Cannot create the
    // folder" text checked below comes from.
    qvtest::ShutStore shut(scratch.path());
    QVERIFY(shut.isShut());
    CatalogueStore store;
    CatalogueOptions options;
    options.MachineName = kMachine;
    store.Reload(options);
    // Reload runs while the store is shut, so the ship counts are flagged as read then.
    QVERIFY(store.CountsReadWhileShut(CountedList::Starships));
    const TStarshipData* ship = store.Starships()[0];
    QVERIFY(ship);
    withShips(store, true, [&](TVoidclashBox& box) {
        TListView* list = box.TheListView;
        list->SelectAndFocus(0);
        // Row 0 must hold the very record the store lists first, so ship's Set and Number name the
        // key written to below.
        QCOMPARE(TListView::RowRecord<TStarshipData>(list->Row(0)), ship);
        // Ctrl+A reaches the list only in an active window. The wait keeps the key press from
        // being lost.
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        // Ctrl+A is the add-to-inventory key. With the store shut, it shows one box with the
        // reason and leaves the row at 0.
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(qv::shownBoxes().size(), 1);
        QVERIFY2(qv::shownBoxes()[0].text.startsWith(QStringLiteral("The collection store still cannot be opened"))
                     && qv::shownBoxes()[0].text.contains(QStringLiteral("Cannot create the folder")),
                 qPrintable(qv::shownBoxes()[0].text));
        QCOMPARE(list->Row(0)->text(4), QStringLiteral("0"));
        qv::clearShownBoxes();

        // After the store returns, a count of 4 is written straight into it under
        // InventoryKeyPath\Set, named by the ship's number. The block ends that store object
        // before the next key press.
        QVERIFY(shut.comeBack());
        {
            qv::RegistryStore returned(shut.storePath());
            QVERIFY(returned.writeValue(QString::fromLatin1(InventoryKeyPath) + QLatin1Char('\\') + ship->Set,
                                        QString::number(ship->Number), qv::RegDword, qv::regDwordData(4)));
        }
        // The first press after the return reads the stored 4 and reports the store open again. It
        // does not add one, so both the store and the row show 4.
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(qv::shownBoxes().size(), 1);
        QVERIFY(qv::shownBoxes()[0].text.startsWith(QStringLiteral("The collection store is open again")));
        QCOMPARE(ReadInventoryCount(kMachine, ship->Set, ship->Number), 4);
        QCOMPARE(list->Row(0)->text(4), QStringLiteral("4"));
        QVERIFY(!store.CountsReadWhileShut(CountedList::Starships));
        qv::clearShownBoxes();
        // Only now does a press add one, building on the 4 read back.
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(ReadInventoryCount(kMachine, ship->Set, ship->Number), 5);
        QCOMPARE(list->Row(0)->text(4), QStringLiteral("5"));

        // A write the store refuses keeps the count, and says why.
        qvtest::RefusedWrites fault(shut.storePath(), 1);
        QVERIFY(fault.isSet());
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(ReadInventoryCount(kMachine, ship->Set, ship->Number), 5);
        QCOMPARE(list->Row(0)->text(4), QStringLiteral("5"));
        QCOMPARE(qv::shownBoxes().size(), 1);
        QVERIFY2(qv::shownBoxes()[0].text.contains(qvtest::RefusedWrites::refusal()),
                 qPrintable(qv::shownBoxes()[0].text));
    });
}

void TestVoidclash::cardPagesFollowTheFocusedRow()
{
    CatalogueStore store;
    fillFixture(store);
    withShips(store, true, [](TVoidclashBox& box) {
        TListView* list = box.TheListView;
        // Row 1 is ship 2, Marrowgate Hauler, class 3.
        list->SelectAndFocus(1);
        QCOMPARE(box.TheNameBox->text(), QStringLiteral("Marrowgate Hauler"));
        QCOMPARE(box.TheSetNumberBox->text(), QStringLiteral("2/60"));
        QCOMPARE(box.TheClassBox->text(), QStringLiteral("              Class:  3"));
        QCOMPARE(box.TheFSText->DocumentText().trimmed(), QStringLiteral("Full Marrowgate Hauler"));
        QCOMPARE(box.TheRSText->DocumentText().trimmed(), QStringLiteral("Reduced Marrowgate Hauler"));

        // Another row selected while the card's row keeps the focus: the
        // reduced side is that of the card's ship.
        list->Row(0)->setSelected(true);
        box.ThePageControl->setCurrentIndex(1);
        QCOMPARE(box.TheHullBox->text(), QStringLiteral("                Hull:  52"));
        QCOMPARE(box.ThePointDefenseBox->text(), QStringLiteral("Point Defense:  +r2"));
        QCOMPARE(box.TheCommandBox->text(), QStringLiteral("      Command:  rc2"));
        QCOMPARE(box.TheClassBox->text(), QStringLiteral("              Class:  3"));

        // Another ship brings back the full-strength page and values.
        list->SelectAndFocus(2);
        QCOMPARE(box.ThePageControl->currentIndex(), 0);
        QCOMPARE(box.TheHullBox->text(), QStringLiteral("                Hull:  160"));

        // Without a focused row the page change does nothing (and does not fail).
        list->setCurrentItem(nullptr);
        box.ThePageControl->setCurrentIndex(1);
        QCOMPARE(box.TheHullBox->text(), QStringLiteral("                Hull:  160"));

        // A choice without ships leaves no ship's name, weapons or words.
        part<QStatusBar*>(&box, "TheStatusBar")->showMessage(QStringLiteral("Hauls ore between the moons."));
        // The fixture has no Calderune ships, so the list ends up empty and the card blank.
        box.FillTheListView(SetIDBits::Calderune, -1, -1);
        QCOMPARE(list->RowCount(), 0);
        QCOMPARE(box.TheNameBox->text(), QString());
        QCOMPARE(box.TheFSText->DocumentText().trimmed(), QString());
        QCOMPARE(box.TheRSText->DocumentText().trimmed(), QString());
        QCOMPARE(part<QStatusBar*>(&box, "TheStatusBar")->currentMessage(), QString());
    });
}

void TestVoidclash::sortsAndReports()
{
    CatalogueStore store;
    fillFixture(store);
    QTemporaryDir dir;
    const QString path = dir.filePath("ships.txt");
    qv::DialogScript script;
    // The scripted dialog answers the save prompt with the temporary path, so the report is
    // written there without a real file dialog.
    script.answerFile = [&](const qv::ShownBox&) { return QStringList{path}; };
    qv::setDialogScript(script);
    withShips(store, true, [&](TVoidclashBox& box) {
        // Column 7 is Class. The first click puts a class 4 ship, 60 or 3, on top.
        box.OnListColumnClick(7);   // first click on "Class": class 4 first
        QCOMPARE(columnTexts(box.TheListView, 7).first(), QStringLiteral("4"));
        box.OnListColumnClick(5);   // first click on "Type": the commonest first
        QCOMPARE(columnTexts(box.TheListView, 5).first(), QStringLiteral("C"));

        // The report is saved while only one side is listed, to show it still covers the whole
        // set.
        item(&box, "PelloranFactionMMItem")->trigger();
        item(&box, "SaveToFileMMItem")->trigger();
        QCOMPARE(qv::shownBoxes().last().text, QStringLiteral("Astravel® Starship File"));
        // Every ship of the set whatever the side, an empty line after 60,
        // and never the promotional ship.
        const QList<QByteArray> lines = fileBytes(path).split('\n');
        // Splitting on '\n' gives nine parts. There are four lines before the ships, then ships 1,
        // 2 and 60 at 4 to 6, a blank line at 7 that holds only the \r of a CRLF ending, and the
        // empty part after the final newline.
        QCOMPARE(lines.size(), 4 + 3 + 1 + 1);
        QVERIFY(lines[5].contains("Marrowgate Hauler"));
        QCOMPARE(lines[7], QByteArray("\r"));
        QVERIFY(!fileBytes(path).contains("Tallow Kite"));
    });
}

void TestVoidclash::comparesTwoShips()
{
    CatalogueStore store;
    fillFixture(store);
    withShips(store, true, [](TVoidclashBox& box) {
        TListView* list = box.TheListView;
        // The focus is on ship 60 and ship 2 is also selected. The comparison puts the upper row,
        // ship 2, on the left.
        list->SelectAndFocus(2);
        list->Row(1)->setSelected(true);
        bool shown = false;
        qvtest::whenModal([&](QWidget* w) {
            CloseAtEnd closer{w};
            auto* compare = qobject_cast<TShipCompareBox*>(w);
            QVERIFY(compare);
            shown = true;
            // The upper of the two rows on the left.
            QCOMPARE(compare->Card1.Name->text(), QStringLiteral("Marrowgate Hauler"));
            QCOMPARE(compare->Card2.Name->text(), QStringLiteral("Quiet Ember"));
            // Only the right card turns. Ship 60's reduced hull reads 50+60 = 110, while the left
            // card stays on its full hull, 102.
            compare->Card2.Pages->setCurrentIndex(1);
            QCOMPARE(compare->Card2.Hull->text(), QStringLiteral("                Hull:  110"));
            QCOMPARE(compare->Card1.Hull->text(), QStringLiteral("                Hull:  102"));
            QVERIFY(!compare->Splitter1->handle(1)->isEnabled());
        });
        box.CompareShipsPMItem->trigger();
        QVERIFY(shown);
    });
    // An identifier no ship carries: message 2007 and no window.
    TShipCompareBox compare(nullptr);
    compare.Execute(&store.Starships(), StarshipMiniID(1, SetIDBits::Voidclash), 12345);
    QCOMPARE(qv::shownBoxes().size(), 1);
    QCOMPARE(qv::shownBoxes()[0].text, QStringLiteral("Error locating character resources. The dialog box will exit."));
}

void TestVoidclash::ruleDocumentsWithTheirPictures()
{
    TVoidclashRulesBox rules(nullptr);
    TVoidclashCommandBox sheet(nullptr);
    QCOMPARE(rules.windowTitle(), QStringLiteral("Astravel® Voidclash® Rules"));
    QCOMPARE(sheet.windowTitle(), QStringLiteral("Astravel® Voidclash® Command Sheet"));
    // Both boxes share the TStarshipDocumentBox interface, so one loop checks loading, the context
    // menu and the pictures of each.
    for (TStarshipDocumentBox* box : {static_cast<TStarshipDocumentBox*>(&rules),
                                      static_cast<TStarshipDocumentBox*>(&sheet)}) {
        QVERIFY2(box->LoadDocument(), qPrintable(box->ResourceName()));
        TWebBrowser* browser = box->Browser();
        QCOMPARE(browser->contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(browser->DocumentText().size() > 1500);
        // Every picture the document names is the program's own and loads.
        const QString html = browser->toHtml();
        // Each src of an img tag is captured. Every such link must pass the program's own resource
        // check and load as a QImage. pictures is counted in the loop's step so that at least one
        // is required.
        QRegularExpression img(QStringLiteral("<img[^>]*src=\"([^\"]+)\""));
        int pictures = 0;
        for (auto it = img.globalMatch(html); it.hasNext(); ++pictures) {
            const QUrl url(it.next().captured(1));
            QVERIFY2(TWebBrowser::ResolveResourceLink(url, nullptr, nullptr), qPrintable(url.toString()));
            QVERIFY2(browser->loadResource(QTextDocument::ImageResource, url).canConvert<QImage>(),
                     qPrintable(url.toString()));
        }
        QVERIFY(pictures >= 1);
    }
    QVERIFY(rules.Browser()->toHtml().count(QStringLiteral("VC_RULEBOOK_0"), Qt::CaseInsensitive) >= 5);
    QVERIFY(rules.Browser()->DocumentText().contains(QStringLiteral("Class 4")));
    QVERIFY(rules.Browser()->objectName() == QStringLiteral("RulesBrowser"));
    QVERIFY(sheet.Browser()->objectName() == QStringLiteral("CommandBrowser"));

    // The opener's size less 10 by 70, centred on the desktop (1920 by
    // 1200), and shown with the browser focused; another screen limits it.
    bool shown = false;
    // On a 1920 by 1200 desktop, 1000-10 by 700-70 gives 990 by 630. Centred, that is x =
    // (1920-990)/2 = 465 and y = (1200-630)/2 = 285. Elsewhere the check only requires that the
    // window fit the screen's area, retried until its geometry settles.
    qvtest::whenModal([&](QWidget*) {
        CloseAtEnd closer{&rules};
        shown = true;
        if (qvtest::onTheTablesDesktop(&rules))
            QCOMPARE(rules.geometry(), QRect(465, 285, 990, 630));
        else
            QTRY_VERIFY2(qvtest::limitedToArea(&rules, QSize(990, 630)).isEmpty(),
                         qPrintable(qvtest::limitedToArea(&rules, QSize(990, 630))));
        QCOMPARE(rules.focusWidget(), rules.Browser());
    });
    rules.Execute(QRect(100, 100, 1000, 700));
    QVERIFY(shown);
}

// Only res: links to the program's own file, matched in any case, with exactly a kind and a name
// after it, are resolved. Links to another program, the web, a local file or a deeper path are
// refused.
void TestVoidclash::resourceLinksOfTheProgramOnly_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("resolved");
    QTest::newRow("own, any case") << "res://Quorvex.EXE/gif/vc_logo_lg" << true;
    QTest::newRow("another program") << "res://other.exe/GIF/VC_LOGO_LG" << false;
    QTest::newRow("web") << "http://example.com/VC_LOGO_LG.gif" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("deeper path") << "res://quorvex.exe/GIF/x/VC_LOGO_LG" << false;
}

void TestVoidclash::resourceLinksOfTheProgramOnly()
{
    QFETCH(QString, url);
    QFETCH(bool, resolved);
    QCOMPARE(TWebBrowser::ResolveResourceLink(QUrl(url), nullptr, nullptr), resolved);
    TWebBrowser browser;
    // A refused link gives an invalid QVariant from loadResource, and a resolved one a valid
    // picture.
    QCOMPARE(browser.loadResource(QTextDocument::ImageResource, QUrl(url)).isValid(), resolved);
}

// The command sheet, rules, save and close buttons show the program's own
// pictures of what they do, at the bar's size; the sides' and the
// Supplemental and All buttons theirs.
void TestVoidclash::toolButtonsShowCarriedPictures()
{
    CatalogueStore store;
    fillFixture(store);
    withShips(store, false, [](TVoidclashBox& box) {
        // Each entry names a button, the picture it must show and its size. The call returns one
        // text for each mismatch, so all faults print together.
        const QStringList faults = qvtest::toolPictureFaults(&box, {
            {"CommandToolButton", ToolPicture::CommandSheet, 32},
            {"RulesToolButton", ToolPicture::Rules, 32},
            {"SaveToolButton", ToolPicture::Save, 32},
            {"ExitButton", ToolPicture::Close, 32},
        });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    });
}

// A rule document fits the width of its window: it wraps its text and its
// tables to the window, so the window never scrolls sideways, from its least
// width (564) to the width a 1920-by-1200 desktop gives it.
void TestVoidclash::ruleDocumentsFitTheirWindowsWidth_data()
{
    QTest::addColumn<bool>("rules");
    QTest::newRow("rules") << true;
    QTest::newRow("command sheet") << false;
}

void TestVoidclash::ruleDocumentsFitTheirWindowsWidth()
{
    QFETCH(bool, rules);
    std::unique_ptr<TStarshipDocumentBox> box;
    if (rules)
        box = std::make_unique<TVoidclashRulesBox>(nullptr);
    else
        box = std::make_unique<TVoidclashCommandBox>(nullptr);
    QVERIFY(box->LoadDocument());
    // The box starts at its least size and must be exposed before the loop, so the browser's
    // layout and scroll bar are real when widths are checked.
    box->resize(box->minimumSize());
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QStringList wider;
    // Widths are tried in 2-pixel steps up to 1900 at a height of 700. A nonzero horizontal scroll
    // maximum means the content is that many pixels wider than the view.
    for (int width = box->minimumWidth(); width <= 1900; width += 2) {
        box->resize(width, 700);
        if (const int over = box->Browser()->horizontalScrollBar()->maximum(); over != 0)
            wider << QStringLiteral("%1 px wider than a window %2 px wide").arg(over).arg(width);
    }
    // The message gives how many widths overflowed, along with the first of them.
    QVERIFY2(wider.isEmpty(), qPrintable(QStringLiteral("%1 widths, as %2").arg(wider.size()).arg(wider.value(0))));
}

void TestVoidclash::screenshots()
{
    CatalogueStore store;
    fillFixture(store);
    withShips(store, false, [](TVoidclashBox& box) {
        qvtest::shoot(&box, "TVoidclashBox");
        // processEvents lets the maximized layout settle before the second shot.
        box.setWindowState(Qt::WindowMaximized);
        QApplication::processEvents();
        qvtest::shoot(&box, "TVoidclashBox_max");
        // Two rows are selected so that the comparison opens with two ships.
        box.TheListView->SelectAndFocus(0);
        box.TheListView->Row(1)->setSelected(true);
        // Each whileModal is set before the call that opens its modal box. It shoots the box once
        // it is up and then leaves it so the call returns.
        qvtest::whileModal([](QWidget* w) { qvtest::shoot(w, "TShipCompareBox"); });
        box.OnCompareShipsPMItemClick();
        qvtest::whileModal([](QWidget* w) { qvtest::shoot(w, "TVoidclashRulesBox"); });
        box.DisplayRules();
        qvtest::whileModal([](QWidget* w) { qvtest::shoot(w, "TVoidclashCommandBox"); });
        box.DisplayCommandSheet();
    });
}

} // namespace QV_UNIT

QV_TEST_MAIN(TestVoidclash)
#include "tst_voidclash.moc"
