// The counting, sorting and formatting rules of the trade list, the
// inventory overview and the starship-set window.
#include "model/CodeTables.h"
#include "model/CollectionRules.h"
#include "model/RegistryFunctions.h"

#include <QTest>
#include <limits>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {

// Adds a heap record with only the set bit, faction bit and owned count set, the three values the
// inventory rows below vary.
void addMini(TMiniatureList& list, int setId, int factionId, int owned)
{
    auto* r = new TMiniatureData;
    r->SetID = setId;
    r->FactionID = factionId;
    r->InventoryCount = owned;
    list.Add(r);
}

} // namespace

class TestCollectionRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compareCells_data();
    void compareCells();
    void inventoryCounts_data();
    void inventoryCounts();
    void figuresAtTheirLimits_data();
    void figuresAtTheirLimits();
    void ownedCountAtItsLimits_data();
    void ownedCountAtItsLimits();
    void footPrefix_data();
    void footPrefix();
    void pieTurnsOncePer120Ticks();
    void tradeValuesRoundTrip();
    void starships();
};

void TestCollectionRules::compareCells_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("expected");
    // The sort kinds travel through the table as ints and are turned back into ColumnSort in
    // compareCells.
    const int num = int(ColumnSort::Number), text = int(ColumnSort::Text), rare = int(ColumnSort::Rarity);
    // A number column compares by value, so 9 sorts before 10, which text order would reverse;
    // data 1 flips the sign.
    QTest::newRow("numbers smaller first") << num << "9" << "10" << 0 << -1;
    QTest::newRow("numbers flag 1 reverses") << num << "9" << "10" << 1 << 1;
    // Text that is no number counts as 0, so "x" and "0" compare equal.
    QTest::newRow("no number counts 0") << num << "x" << "0" << 0 << 0;
    QTest::newRow("text without case") << text << "alder" << "Birch" << 0 << -1;
    QTest::newRow("text leading blanks dropped") << text << "  Zed" << "Ark" << 0 << 1;
    // The ratio column sorts as text: 10.00 before 9.50.
    QTest::newRow("ratio as text") << text << "10.00" << "9.50" << 0 << -1;
    // Rarity puts the rarest first by default, VR before C; data 1, the first click, turns it to
    // commonest first, and codes differing only in case are equal.
    QTest::newRow("rarity rarest first") << rare << "VR" << "C" << 0 << -1;
    QTest::newRow("rarity first click commonest first") << rare << "VR" << "C" << 1 << 1;
    QTest::newRow("rarity equal") << rare << "uc" << "UC" << 0 << 0;
    QTest::newRow("none equal") << int(ColumnSort::None) << "1" << "2" << 0 << 0;
}

void TestCollectionRules::compareCells()
{
    QFETCH(int, kind);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, data);
    QFETCH(int, expected);
    QCOMPARE(CompareListCells(ColumnSort(kind), a, b, data), expected);
}

void TestCollectionRules::inventoryCounts_data()
{
    QTest::addColumn<int>("setMask");
    QTest::addColumn<int>("factionMask");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("owned");
    QTest::addColumn<qint64>("figures");
    QTest::addColumn<QString>("ownedLabel");
    QTest::addColumn<QString>("missingLabel");
    // Fixture: Calderune 3 records (one owned 4 times), Pellaric 1 owned once.
    QTest::newRow("one of three owned") << int(SetIDBits::Calderune) << -1 << 3 << 1 << qint64(4)
                                        << "Owned       (33%)" << "Not Owned (66%)";
    QTest::newRow("all sets") << -1 << -1 << 4 << 2 << qint64(5) << "Owned       (50%)" << "Not Owned (50%)";
    // Dravik holds the second and fourth records; only the fourth is owned, once, so 1 of 2 gives
    // 50% and 1 figure.
    QTest::newRow("one faction") << -1 << int(FactionIDBits::Dravik) << 2 << 1 << qint64(1)
                                 << "Owned       (50%)" << "Not Owned (50%)";
    // A set with no records gives 0% on both slices and no division by zero.
    QTest::newRow("set without records") << int(SetIDBits::Velkarro) << -1 << 0 << 0 << qint64(0)
                                         << "Owned       (0%)" << "Not Owned (0%)";
}

void TestCollectionRules::inventoryCounts()
{
    QFETCH(int, setMask);
    QFETCH(int, factionMask);
    TMiniatureList list;
    addMini(list, SetIDBits::Calderune, FactionIDBits::Orrinth, 4);
    addMini(list, SetIDBits::Calderune, FactionIDBits::Dravik, 0);
    addMini(list, SetIDBits::Calderune, FactionIDBits::Orrinth, 0);
    addMini(list, SetIDBits::Pellaric, FactionIDBits::Dravik, 1);
    list.Add(static_cast<TMiniatureData*>(nullptr));   // empty entries are skipped
    // Every row expects the null entry to be left out of Total, so all sets count 4 records, not
    // 5.
    const InventoryCounts c = CountInventory(list, setMask, factionMask);
    // QTEST compares against the column of the same name in the current row.
    QTEST(c.Total, "total");
    QTEST(c.Owned, "owned");
    QTEST(c.Figures, "figures");
    QTEST(OwnedSliceLabel(c.OwnedPercent()), "ownedLabel");
    QTEST(MissingSliceLabel(c.MissingPercent()), "missingLabel");
}

// Owned counts as a .reg file may store them, up to the ends of their
// 32-bit range: the sum and the chart's foot give the whole total.
void TestCollectionRules::ownedCountAtItsLimits_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("after");
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    QTest::newRow("one added") << 4 << 1 << 5;
    QTest::newRow("one removed") << 4 << -1 << 3;
    // Removing from 0 leaves 0: the count does not go below zero.
    QTest::newRow("none left to remove") << 0 << -1 << 0;
    // A .reg file may store any 32-bit count: adding to the largest keeps
    // it, removing from a negative one gives 0, and nothing wraps round.
    QTest::newRow("added to the largest") << most << 1 << most;
    QTest::newRow("removed from the largest") << most << -1 << most - 1;
    QTest::newRow("removed from the smallest") << least << -1 << 0;
    QTest::newRow("added to the smallest") << least << 1 << 0;
}

void TestCollectionRules::ownedCountAtItsLimits()
{
    QFETCH(int, before);
    QFETCH(int, delta);
    QFETCH(int, after);
    QCOMPARE(OwnedCountAfter(before, delta), after);
}

void TestCollectionRules::figuresAtTheirLimits_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<qint64>("figures");
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    // Figures is a 64-bit sum of the 32-bit counts: two of INT_MAX give 4294967294 where a 32-bit
    // sum would wrap, and negative counts are added as they are.
    QTest::newRow("two of the largest") << QList<int>{most, most} << qint64(4294967294);
    QTest::newRow("the largest and one") << QList<int>{most, 1} << qint64(2147483648);
    QTest::newRow("the largest, one not owned") << QList<int>{most, 0} << qint64(most);
    QTest::newRow("two of the smallest") << QList<int>{least, least} << qint64(-4294967296);
    QTest::newRow("largest and smallest") << QList<int>{most, least} << qint64(-1);
    // The QList constructor fills 1000 copies of INT_MAX; Total counts records while Figures sums
    // their counts.
    QTest::newRow("a thousand of the largest") << QList<int>(1000, most) << qint64(most) * 1000;
}

void TestCollectionRules::figuresAtTheirLimits()
{
    QFETCH(QList<int>, counts);
    QFETCH(qint64, figures);
    TMiniatureList list;
    for (int count : counts)
        addMini(list, SetIDBits::Calderune, FactionIDBits::Orrinth, count);
    const InventoryCounts c = CountInventory(list, -1, -1);
    QCOMPARE(c.Total, int(counts.size()));
    QCOMPARE(c.Figures, figures);
    // The foot prints the 64-bit figure whole after the set and faction prefix.
    QCOMPARE(ChartFootText(-1, -1, c.Figures),
             QStringLiteral("All Sets, All Factions, %1 Total Miniatures").arg(figures));
}

void TestCollectionRules::footPrefix_data()
{
    QTest::addColumn<int>("setMask");
    QTest::addColumn<int>("factionMask");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all") << -1 << -1 << "All Sets, All Factions";
    // A single set shows its full name with the registered sign.
    QTest::newRow("Calderune") << int(SetIDBits::Calderune) << -1 << "Calderune®, All Factions";
    QTest::newRow("Drummoral") << int(SetIDBits::Drummoral) << -1 << "Drummoral®, All Factions";
    QTest::newRow("Velkarro") << int(SetIDBits::Velkarro) << -1 << "Velkarro®, All Factions";
    QTest::newRow("Supplemental") << SupplementalSets << -1 << "Supplemental, All Factions";
    // The starship bit alone is no entry of the set menu and is expected to read as Supplemental.
    QTest::newRow("starship bit is no set of the menu") << int(SetIDBits::Voidclash) << -1
                                                        << "Supplemental, All Factions";
    // A single faction bit shows its name, from 1 for Orrinth to 512 (1 << 9) for Vorkellan.
    QTest::newRow("Orrinth") << -1 << 1 << "All Sets, Orrinth Faction";
    QTest::newRow("Kastovel") << -1 << 128 << "All Sets, Kastovel Faction";
    QTest::newRow("Vorkellan") << -1 << 512 << "All Sets, Vorkellan Faction";
    // Two faction bits, 1 | 2, are no single faction and read as All Factions.
    QTest::newRow("two factions") << -1 << 3 << "All Sets, All Factions";
}

void TestCollectionRules::footPrefix()
{
    QFETCH(int, setMask);
    QFETCH(int, factionMask);
    QFETCH(QString, expected);
    QCOMPARE(ChartFootPrefix(setMask, factionMask), expected);
    // ChartFootText is the prefix followed by the total of figures.
    QCOMPARE(ChartFootText(setMask, factionMask, 4), expected + ", 4 Total Miniatures");
}

void TestCollectionRules::pieTurnsOncePer120Ticks()
{
    int angle = 0;
    // The first result is only compared, not stored: each tick turns the angle 3 degrees back,
    // wrapping 0 to 357, so 119 ticks from 0 reach 3 and the 120th closes the turn at 0.
    QCOMPARE(NextPieAngle(angle), 357);
    for (int tick = 1; tick <= 119; ++tick)
        angle = NextPieAngle(angle);
    QCOMPARE(angle, 3);
    angle = NextPieAngle(angle);
    QCOMPARE(angle, 0);
}

void TestCollectionRules::tradeValuesRoundTrip()
{
    const QString machine = QStringLiteral("\\\\LocalMachine");
    TradeValues v;
    v.Want = 3;
    v.Bagged = 1;
    v.ToTrade = 0;
    v.ToSell = 2;
    v.Price = 15;
    QVERIFY(WriteTradeValues(machine, QStringLiteral("Calderune"), 7, v));
    QCOMPARE(ReadTradeValues(machine, QStringLiteral("Calderune"), 7), v);
    // Stored as five values under the record's set text and number, 0 included.
    QCOMPARE(ReadMercaviaValue(machine, QStringLiteral("Price"), QStringLiteral("Calderune"), 7), 15);
    int stored = -1;
    // The raw registry read checks the key path built from the set text and the number, and the
    // value name with its blank.
    QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex\\Mercavia\\Calderune\\7"),
                         QStringLiteral("To Trade"), &stored));
    QCOMPARE(stored, 0);
    // Another number of the same set keeps its own values.
    QCOMPARE(ReadTradeValues(machine, QStringLiteral("Calderune"), 8), TradeValues{});
}

void TestCollectionRules::starships()
{
    TStarshipData ship;
    ship.SetID = SetIDBits::Promo;
    ship.FactionID = FactionIDBits::Gravunde;
    ship.Type = RarityBits::Rare;
    // A -1 mask matches every set, faction and rarity; Promo lies inside SupplementalSets, so that
    // mask matches too, while the Voidclash set, the Pelloran faction and the common rarity each
    // leave this ship out.
    QVERIFY(StarshipMatches(ship, -1, -1, -1));
    QVERIFY(StarshipMatches(ship, SupplementalSets, -1, -1));
    QVERIFY(!StarshipMatches(ship, SetIDBits::Voidclash, -1, -1));
    QVERIFY(!StarshipMatches(ship, -1, FactionIDBits::Pelloran, -1));
    QVERIFY(!StarshipMatches(ship, -1, -1, RarityBits::Common));
    // Voidclash has 60 starships; Promo gives 0.
    QCOMPARE(StarshipSetSize(SetIDBits::Voidclash), 60);
    QCOMPARE(StarshipSetSize(SetIDBits::Promo), 0);
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestCollectionRules)
#include "tst_CollectionRules.moc"
