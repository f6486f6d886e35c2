// The inventory overview driven as the player drives it: the opening list and
// pie, set, faction and ownership choices, the turning pie, and both reports
// by the set mask of the last fill (also onto a file that cannot be replaced).
#include "catalogue/CatalogueStore.h"
#include "collection/InventoryOverviewBox.h"
#include "model/CodeTables.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TListView.h"
#include "platform/widgets/TPieChart.h"
#include "tests/support/WidgetTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using qvtest::item;
using qvtest::part;
using qvtest::CloseAtEnd;
using qvtest::columnTexts;
using qvtest::fileBytes;

namespace {

TMiniatureData* addMini(TMiniatureList& list, int setId, const QString& set, int number, const QString& name,
                        int factionId, int rarity, int owned)
{
    auto* r = new TMiniatureData;
    r->SetID = setId;
    r->Set = set;
    r->SetDisplay = set;
    r->IsCustom = true;   // the picture is a file; none named shows none
    r->Number = number;
    r->Name = name;
    r->FactionID = factionId;
    r->Faction = FactionText(factionId == 1 ? 1 : 2);
    r->Type = rarity;
    r->InventoryCount = owned;
    r->PlayCost = 20;
    r->HitPoints = 50;
    r->AbilitiesMask1 = 1;
    list.Add(r);
    return r;
}

// Calderune: 3 records, one owned 4 times; Pellaric: 1 owned once and one
// without any ability bit (never listed, always counted).
void fillFixture(CatalogueStore& store)
{
    TMiniatureList& l = store.Miniatures();
    addMini(l, SetIDBits::Calderune, "Calderune", 1, "Brannoc Slate", 1, RarityBits::Common, 4);
    addMini(l, SetIDBits::Calderune, "Calderune", 2, "Wenna Cole", 2, RarityBits::VeryRare, 0);
    addMini(l, SetIDBits::Calderune, "Calderune", 60, "Orrik Fane, the Younger", 1, RarityBits::Uncommon, 0);
    addMini(l, SetIDBits::Pellaric, "Pellaric", 4, "Jessamy Rook", 2, RarityBits::Rare, 1);
    addMini(l, SetIDBits::Pellaric, "Pellaric", 5, "Plain Marker", 2, RarityBits::Common, 0)->AbilitiesMask1 = 0;
}

void withOverview(CatalogueStore& store, const std::function<void(TInventoryOverviewBox&)>& check)
{
    TInventoryOverviewBox box(nullptr);
    qvtest::whileExecuting(box, check, [&] {
        box.Execute(QStringLiteral("\\\\LocalMachine"), store, QRect(0, 0, 1100, 760));
    });
}

// The slices as the chart shows them: "label=value".
QStringList slices(TInventoryOverviewBox& box)
{
    QStringList out;
    auto* chart = part<TPieChart*>(&box, "TheChart");
    for (int i = 0; i < chart->sliceCount(); ++i)
        out << chart->sliceLabel(i) + QLatin1Char('=') + QString::number(chart->sliceValue(i));
    return out;
}

} // namespace

class TestInventoryOverview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        qv::setDialogScript({});
        qv::clearShownBoxes();
    }
    void cleanup() { qv::clearDialogScript(); }
    void opensWithAllSetsRarestFirst();
    void setFactionAndOwnershipChoices();
    void footShowsTheWholeTotal();
    void pieTurns();
    void reportsFollowTheLastSetMask();
    void screenshot();
};

void TestInventoryOverview::opensWithAllSetsRarestFirst()
{
    CatalogueStore store;
    fillFixture(store);
    withOverview(store, [](TInventoryOverviewBox& box) {
        QCOMPARE(columnTexts(box.TheListView, 5), QStringList({"VR", "R", "UC", "C"}));
        QCOMPARE(box.TheListView->currentItem(), box.TheListView->Row(0));
        QCOMPARE(part<QLabel*>(&box, "TheNameBox")->text(), QStringLiteral("Wenna Cole"));
        QCOMPARE(part<QLabel*>(&box, "TheSetNumberBox")->text(), QStringLiteral("2/3"));
        QCOMPARE(columnTexts(box.TheListView, 8).first(), QStringLiteral("2.50"));
        // Five records counted (the one without abilities too), two owned.
        QCOMPARE(slices(box), QStringList({"Owned       (40%)=2", "Not Owned (60%)=3"}));
        QCOMPARE(box.FootText(), QStringLiteral("All Sets, All Factions, 5 Total Miniatures"));
        QVERIFY(item(&box, "ShowBothMMItem")->isChecked());
    });
}

// Owned counts at the top of their range (a .reg file may store them): the
// foot gives their whole sum, not one wrapped round int's range.
void TestInventoryOverview::footShowsTheWholeTotal()
{
    CatalogueStore store;
    TMiniatureList& l = store.Miniatures();
    addMini(l, SetIDBits::Calderune, "Calderune", 1, "Brannoc Slate", 1, RarityBits::Common, 0x7FFFFFFF);
    addMini(l, SetIDBits::Calderune, "Calderune", 2, "Wenna Cole", 2, RarityBits::Rare, 0x7FFFFFFF);
    withOverview(store, [](TInventoryOverviewBox& box) {
        QCOMPARE(box.FootText(), QStringLiteral("All Sets, All Factions, 4294967294 Total Miniatures"));
        QCOMPARE(slices(box), QStringList({"Owned       (100%)=2", "Not Owned (0%)=0"}));
    });
}

void TestInventoryOverview::setFactionAndOwnershipChoices()
{
    CatalogueStore store;
    fillFixture(store);
    withOverview(store, [](TInventoryOverviewBox& box) {
        // One of three owned: 33 % and 66 %; owned 4 times: once in the
        // slice, four times in the foot. The rows stand in catalogue order.
        item(&box, "CalderuneMMItem")->trigger();
        QCOMPARE(columnTexts(box.TheListView, 0), QStringList({"1", "2", "60"}));
        QCOMPARE(slices(box), QStringList({"Owned       (33%)=1", "Not Owned (66%)=2"}));
        QCOMPARE(box.FootText(), QStringLiteral("Calderune®, All Factions, 4 Total Miniatures"));
        QCOMPARE(box.SetMask(), int(SetIDBits::Calderune));

        item(&box, "DravikMMItem")->trigger();
        QCOMPARE(columnTexts(box.TheListView, 2), QStringList({"Wenna Cole", "Jessamy Rook"}));
        QCOMPARE(box.FootText(), QStringLiteral("All Sets, Dravik Faction, 1 Total Miniatures"));

        // A set without records: empty list, cleared card and status bar,
        // both slices 0 and drawn without a line.
        part<QStatusBar*>(&box, "TheStatusBar")->showMessage(QStringLiteral("Keeps the ferry lamps lit."));
        item(&box, "VelkarroMMItem")->trigger();
        QCOMPARE(part<QStatusBar*>(&box, "TheStatusBar")->currentMessage(), QString());
        for (int i = 0; i < box.TheChart->sliceCount(); ++i)
            QCOMPARE(box.TheChart->slicePen(i).style(), Qt::NoPen);
        QCOMPARE(box.TheListView->RowCount(), 0);
        QCOMPARE(part<QLabel*>(&box, "TheNameBox")->text(), QString());
        QCOMPARE(part<QLabel*>(&box, "TheHitPointsBox")->text(), QStringLiteral("Hit Points:  "));
        QCOMPARE(slices(box), QStringList({"Owned       (0%)=0", "Not Owned (0%)=0"}));
        QCOMPARE(box.FootText(), QStringLiteral("Velkarro®, All Factions, 0 Total Miniatures"));

        // "Show Have Only": all sets, sorted by type, the chart as for "Show Both".
        item(&box, "ShowHaveMMItem")->trigger();
        QCOMPARE(columnTexts(box.TheListView, 2), QStringList({"Jessamy Rook", "Brannoc Slate"}));
        QVERIFY(item(&box, "ShowHaveMMItem")->isChecked());
        QVERIFY(!item(&box, "ShowBothMMItem")->isChecked());
        QCOMPARE(slices(box), QStringList({"Owned       (40%)=2", "Not Owned (60%)=3"}));
        item(&box, "ShowMissingMMItem")->trigger();
        QCOMPARE(columnTexts(box.TheListView, 2), QStringList({"Wenna Cole", "Orrik Fane, the Younger"}));

        // Sorting: first click on "Have" puts the highest first.
        item(&box, "ShowBothMMItem")->trigger();
        box.OnListColumnClick(4);
        QCOMPARE(columnTexts(box.TheListView, 4), QStringList({"4", "1", "0", "0"}));
        box.OnListColumnClick(5);
        QCOMPARE(columnTexts(box.TheListView, 5).first(), QStringLiteral("C"));
    });
}

void TestInventoryOverview::pieTurns()
{
    TInventoryOverviewBox box(nullptr);
    QCOMPARE(box.TheChartTimer->interval(), 1000);
    QVERIFY(box.TheChartTimer->isActive());   // from the moment the window is made
    QCOMPARE(box.RotationAngle(), 0);
    for (int i = 0; i < 119; ++i)
        box.OnTheChartTimer();
    QCOMPARE(box.RotationAngle(), 3);
    QCOMPARE(box.TheChart->startAngle(), 3.0);
    box.OnTheChartTimer();
    QCOMPARE(box.RotationAngle(), 0);
}

void TestInventoryOverview::reportsFollowTheLastSetMask()
{
    CatalogueStore store;
    fillFixture(store);
    QTemporaryDir dir;
    const QString text = dir.filePath("inventory.txt");
    const QString csv = dir.filePath("inventory.csv");
    withOverview(store, [&](TInventoryOverviewBox& box) {
        // After a faction choice (all sets) the text report covers every record.
        item(&box, "DravikMMItem")->trigger();
        QVERIFY(box.WriteInventoryReport(text));
        QList<QByteArray> lines = fileBytes(text).split('\n');
        QCOMPARE(lines.size(), 4 + 5 + 1 + 1);   // an empty line after number 60, and the last line's end
        QVERIFY(lines[6].startsWith("60 "));
        QCOMPARE(lines[7], QByteArray("\r"));

        item(&box, "CalderuneMMItem")->trigger();
        qv::DialogScript script;
        script.answerFile = [&](const qv::ShownBox&) { return QStringList{csv}; };
        qv::setDialogScript(script);
        item(&box, "SaveToCSVMMItem")->trigger();
        QCOMPARE(qv::shownBoxes().last().text, QStringLiteral("Astravel® Mercavia CSV File"));
        QCOMPARE(qv::shownBoxes().last().fileOptions.defaultSuffix, QStringLiteral("csv"));
        lines = fileBytes(csv).split('\n');
        QCOMPARE(lines.size(), 3 + 1);
        QCOMPARE(lines[2], QByteArray("60, Calderune, Orrik Fane the Younger, Orrinth, 0, UC, 20, 50, 2.50, 0, -1, -1, -1\r"));

        // A report that cannot replace its file: the error box, the old file whole.
        QVERIFY(QFile::setPermissions(csv, QFileDevice::ReadOwner));
        const QByteArray before = fileBytes(csv);
        qv::clearShownBoxes();
        QVERIFY(!box.WriteInventoryCsvReport(csv));
        QCOMPARE(qv::shownBoxes().size(), 1);
        QVERIFY(qv::shownBoxes()[0].text.startsWith(QStringLiteral("File Open Error: ")));
        QCOMPARE(fileBytes(csv), before);
        QFile::setPermissions(csv, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    });
}

void TestInventoryOverview::screenshot()
{
    CatalogueStore store;
    fillFixture(store);
    withOverview(store, [](TInventoryOverviewBox& box) {
        box.OnTheChartTimer();
        qvtest::shoot(&box, "TInventoryOverviewBox");
        box.setWindowState(Qt::WindowMaximized);
        QApplication::processEvents();
        qvtest::shoot(&box, "TInventoryOverviewBox_max");
    });
}

} // namespace QV_UNIT

QV_TEST_MAIN(TestInventoryOverview)
#include "tst_inventoryoverview.moc"
