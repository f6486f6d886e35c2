// The starship catalogue: the Voidclash set and its promotional reprints as
// the catalogue load builds them. Expected values are the set's documented
// facts, never read back from the loader's data.
#include "CatalogueTestSupport.h"
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueStore.h"
#include "model/CodeTables.h"
#include "model/RegistryFunctions.h"

#include <QRegularExpression>
#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace cattest;

namespace {

// Fills the caller's list through LoadCatalogue under the test machine name, passing excludePromos
// straight through. The miniature and media lists that the same load builds are dropped on return.
// The pointer is dereferenced, so it must not be null.
void loadShips(TStarshipList* ships, bool excludePromos)
{
    CatalogueOptions options;
    options.MachineName = kMachine;
    options.ExcludePromos = excludePromos;
    TMiniatureList minis;
    TMediaList media;
    LoadCatalogue(options, minis, *ships, media);
}

const QString kUnique = QStringLiteral("<FONT SIZE=4><B>Unique</B></FONT>");
// Joined with kUnique to form the exact text that must open the abilities block of a unique ship.
const QString kAbilitiesHeading = QStringLiteral("<FONT SIZE=5><B>Special Abilities</B></FONT><BR>");

// One side's card text: defense, weapon systems, special abilities.
const QRegularExpression kSideText(QStringLiteral(
    "^<FONT SIZE=5><B>Defense</B></FONT><BR>"
    "<FONT SIZE=4><B>Front: \\d+</B></FONT><BR>"
    "<FONT SIZE=4><B>Sides: \\d+</B></FONT><BR>"
    "<FONT SIZE=4><B>Rear: \\d+</B></FONT><BR>"
    "<BR><FONT SIZE=5><B>Weapon Systems</B></FONT><BR>"
    "(<FONT SIZE=4><B>[^<]+</B></FONT> \\(Attack \\+\\d+; Damage \\d+(: [^)<]+)?\\)<BR>){1,4}"
    "<BR><FONT SIZE=5><B>Special Abilities</B></FONT><BR>"
    "<FONT SIZE=4><B>[^<]+</B></FONT>( \\((?:[^()]|<B>|</B>)+\\))?"
    "(<BR><FONT SIZE=4><B>[^<]+</B></FONT>( \\((?:[^()]|<B>|</B>)+\\))?){0,3}$"));
const QRegularExpression kCommand(QStringLiteral("^([0-4]|1-4|[0-4] \\+ \\(1-4\\))$"));
// A ship without a reduced side carries one bold label here instead of defense, weapon and ability
// blocks.
const QRegularExpression kNoReducedSide(QStringLiteral("^<FONT SIZE=4><B>[^<]+</B></FONT>$"));

// Inclusive at both ends, so inRange(4, 1, 4) is true and inRange(0, 1, 4) is false.
bool inRange(int n, int first, int last) { return n >= first && n <= last; }

} // namespace

// Each slot loads the catalogue afresh. The only state shared between slots is the inventory
// counts written for kMachine, which ownedCountsAreReadPerSetText sets back to zero before it
// returns.
class TestStarships : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void promotionsFollowTheSetOnlyWhenIncluded_data();
    void promotionsFollowTheSetOnlyWhenIncluded();
    void censusOfTheSet_data();
    void censusOfTheSet();
    void rarityByClass();
    void everyShipKeepsTheRecordRules();
    void promotionsReprintTheirSetShips();
    void ownedCountsAreReadPerSetText();
    void absentListBuildsNothing();
};

void TestStarships::promotionsFollowTheSetOnlyWhenIncluded_data()
{
    QTest::addColumn<bool>("excludePromos");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lastId");
    // MiniID is Number << 16 | SetID. Excluded: the last ship is set number 60 = 0x3C, giving
    // 0x3C0000 | 0x40 = 0x3C0040. Included: the last is promo 7, giving 0x70000 | 0x4000 =
    // 0x74000.
    QTest::newRow("promotions excluded") << true << 60 << 0x3C0040;
    QTest::newRow("promotions included") << false << 67 << 0x74000;
}

void TestStarships::promotionsFollowTheSetOnlyWhenIncluded()
{
    QFETCH(bool, excludePromos);
    QFETCH(int, count);
    QFETCH(int, lastId);
    TStarshipList ships;
    loadShips(&ships, excludePromos);
    QCOMPARE(ships.Count(), count);
    QSet<int> ids;
    for (int i = 0; i < ships.Count(); ++i) {
        const TStarshipData* s = ships[i];
        // The 60 set ships come first, so the index alone decides the set. Promo numbering
        // restarts at 1: index 60 gives 60 - 59 = 1.
        const bool promo = i >= 60;
        QCOMPARE(s->Set, promo ? QStringLiteral("VC Promo") : QStringLiteral("Voidclash"));
        QCOMPARE(s->SetDisplay, promo ? QStringLiteral("VC (Promo)") : QStringLiteral("Voidclash"));
        QCOMPARE(s->SetID, promo ? 0x4000 : 0x40);
        QCOMPARE(s->Number, promo ? i - 59 : i + 1);
        QCOMPARE(s->MiniID, (s->Number << 16) | s->SetID);
        ids.insert(s->MiniID);
    }
    // A set the size of the list proves that no two ships share a MiniID.
    QCOMPARE(ids.size(), count);
    QCOMPARE(ships[0]->MiniID, 0x10040);
    QCOMPARE(ships[count - 1]->MiniID, lastId);
    // Only the included row has an index 60. It holds promo 1, whose MiniID is 1 << 16 | 0x4000 =
    // 0x14000.
    if (!excludePromos)
        QCOMPARE(ships[60]->MiniID, 0x14000);
}

void TestStarships::censusOfTheSet_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QList<int>>("classes");        // class 1..4
    QTest::addColumn<QList<int>>("rarities");       // rarity 1, 2, 4
    QTest::addColumn<int>("uniques");
    QTest::addColumn<QList<int>>("reduced");        // numbers with a reduced side
    QTest::addColumn<QList<int>>("pointDefense");   // numbers with point defense
    // Inclusive list: span(1, 6) yields 1 through 6.
    auto span = [](int a, int b) { QList<int> l; for (int n = a; n <= b; ++n) l << n; return l; };
    // Each row covers 30 numbers. For Pelloran the classes sum to 1+5+7+17 = 30 and the rarities
    // to 7+11+12 = 30.
    QTest::newRow("Pelloran") << 1 << 30 << QList<int>{1, 5, 7, 17} << QList<int>{7, 11, 12} << 10
                              << (span(1, 13) << 20) << span(1, 6);
    // For Gravunde the classes sum to 1+7+6+16 = 30 and the rarities to 8+10+12 = 30.
    QTest::newRow("Gravunde") << 31 << 60 << QList<int>{1, 7, 6, 16} << QList<int>{8, 10, 12} << 9
                              << (span(31, 44) << 47) << (span(31, 38) << 43);
}

void TestStarships::censusOfTheSet()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QList<int>, classes);
    QFETCH(QList<int>, rarities);
    QFETCH(int, uniques);
    QFETCH(QList<int>, reduced);
    QFETCH(QList<int>, pointDefense);
    TStarshipList ships;
    // With promos excluded, index n - 1 holds ship number n, so the rows can give catalogue
    // numbers.
    loadShips(&ships, true);
    // Four and three zeroed counters, compared whole against the rows, so each position stands for
    // class 1..4 and rarity 1, 2, 4 in order.
    QList<int> classCount(4), rarityCount(3), withReduced, withDefense;
    int uniqueCount = 0;
    // Starting at 0 lets the first ship of the range pass the class check and skip the name
    // comparison.
    int previousClass = 0;
    QString previousName;
    for (int n = first; n <= last; ++n) {
        const TStarshipData* s = ships[n - 1];
        QVERIFY2(inRange(s->Class, 1, 4), qPrintable(s->Name));
        ++classCount[s->Class - 1];
        // Type values 1, 2 and 4 map to slots 0, 1 and 2. Any other value gives -1 and fails the
        // next check before it is used as an index.
        const int r = s->Type == 1 ? 0 : s->Type == 2 ? 1 : s->Type == 4 ? 2 : -1;
        QVERIFY2(r >= 0, qPrintable(s->Name));
        ++rarityCount[r];
        // IsUnique is summed as a number.
        uniqueCount += s->IsUnique;
        // A ReducedHull above zero is the same marker of a reduced side that
        // everyShipKeepsTheRecordRules uses.
        if (s->ReducedHull > 0)
            withReduced << n;
        if (s->PointDefense != QStringLiteral("None"))
            withDefense << n;
        // Numbers run by class, then by name without regard to case.
        QVERIFY2(s->Class >= previousClass, qPrintable(s->Name));
        // The comparison is strict, so two equal names within one class fail as well.
        if (s->Class == previousClass)
            QVERIFY2(previousName.compare(s->Name, Qt::CaseInsensitive) < 0, qPrintable(s->Name));
        previousClass = s->Class;
        previousName = s->Name;
    }
    QCOMPARE(classCount, classes);
    QCOMPARE(rarityCount, rarities);
    QCOMPARE(uniqueCount, uniques);
    QCOMPARE(withReduced, reduced);
    QCOMPARE(withDefense, pointDefense);
}

void TestStarships::rarityByClass()
{
    TStarshipList ships;
    loadShips(&ships, true);
    // rarity 1, 2, 4 and uniques per class 1..4
    const int expected[4][4] = {{0, 0, 2, 2}, {0, 6, 6, 3}, {0, 5, 8, 8}, {15, 10, 8, 6}};
    int seen[4][4] = {};
    for (int i = 0; i < ships.Count(); ++i) {
        const TStarshipData* s = ships[i];
        // Type 4 goes to column 2 and types 1 and 2 go to columns 0 and 1.
        ++seen[s->Class - 1][s->Type == 4 ? 2 : s->Type - 1];
        seen[s->Class - 1][3] += s->IsUnique;
    }
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k)
            QVERIFY2(seen[c][k] == expected[c][k], qPrintable(QStringLiteral("class %1 column %2").arg(c + 1).arg(k)));
}

void TestStarships::everyShipKeepsTheRecordRules()
{
    TStarshipList ships;
    loadShips(&ships, false);
    QString noReducedSide;
    for (int i = 0; i < ships.Count(); ++i) {
        const TStarshipData* s = ships[i];
        // A label such as "Voidclash 12", used as the failure message.
        const QByteArray who = QStringLiteral("%1 %2").arg(s->Set).arg(s->Number).toLatin1();
        const bool pelloran = s->Faction == QStringLiteral("Pelloran");
        QVERIFY2(pelloran || s->Faction == QStringLiteral("Gravunde"), who);
        // Pelloran is 1024 and Gravunde is 2048.
        QCOMPARE(s->FactionID, pelloran ? 1024 : 2048);
        // Only set ships are checked here for faction by number and for image. Promos share their
        // source's image, which promotionsReprintTheirSetShips compares.
        if (s->SetID == 0x40) {
            QCOMPARE(pelloran, s->Number <= 30);
            // The number is padded to two digits: 7 gives "VC_M07_JPEG".
            QCOMPARE(s->ImageName, QStringLiteral("VC_M%1_JPEG").arg(s->Number, 2, 10, QLatin1Char('0')));
            QVERIFY2(QFile::exists(QStringLiteral(":/jpeg/") + s->ImageName), who);   // the program carries it
        }
        QVERIFY2(s->FlavorText.isEmpty(), who);
        QVERIFY2(s->PlayCost > 0 && s->Hull > 0, who);
        QVERIFY2(kCommand.match(s->Command).hasMatch(), who);
        QVERIFY2(s->Class == 1 || !s->Command.contains(QLatin1Char('+')), who);
        QVERIFY2(kSideText.match(s->FullStrengthText).hasMatch(), who);
        const bool carriesUnique = s->FullStrengthText.contains(kUnique);
        // When Unique appears anywhere, it must stand right after the abilities heading.
        QVERIFY2(!carriesUnique || s->FullStrengthText.contains(kAbilitiesHeading + kUnique), who);
        QVERIFY2(!carriesUnique || s->IsUnique == 1, who);
        const bool defended = s->PointDefense != QStringLiteral("None");
        if (defended) {
            // Full point defense is +1 to +4; the reduced value may drop to +0.
            QVERIFY2(QRegularExpression(QStringLiteral("^\\+[1-4]$")).match(s->PointDefense).hasMatch(), who);
            QVERIFY2(QRegularExpression(QStringLiteral("^\\+[0-4]$")).match(s->ReducedPointDefense).hasMatch(), who);
        } else {
            // "None" holds on both sides together.
            QCOMPARE(s->ReducedPointDefense, QStringLiteral("None"));
        }
        if (s->ReducedHull > 0) {
            QVERIFY2(s->ReducedHull <= s->Hull, who);
            // The reduced side keeps the same command value.
            QCOMPARE(s->ReducedCommand, s->Command);
            QVERIFY2(kSideText.match(s->ReducedText).hasMatch(), who);
            // The reduced side shows Unique exactly when the full side does.
            QCOMPARE(s->ReducedText.contains(kAbilitiesHeading + kUnique), carriesUnique);
        } else {
            QVERIFY2(kNoReducedSide.match(s->ReducedText).hasMatch(), who);
            // The first ship without a reduced side fixes the text that every later one must
            // match.
            if (noReducedSide.isEmpty())
                noReducedSide = s->ReducedText;
            QCOMPARE(s->ReducedText, noReducedSide);   // one sentence for every such ship
        }
    }
}

void TestStarships::promotionsReprintTheirSetShips()
{
    TStarshipList ships;
    loadShips(&ships, false);
    // reprints[p] is the set number that promo p + 1 reprints. Set ships still fill the first 60
    // slots, so it is read at index reprints[p] - 1.
    const int reprints[7] = {28, 59, 21, 55, 58, 48, 29};
    const int rarity[7] = {2, 1, 1, 1, 2, 2, 1};
    // The suffix after the source name must be a space, then a month name and a four-digit year in
    // parentheses.
    const QRegularExpression month(QStringLiteral("^ \\((January|February|March|April|May|June|July|August|"
                                                  "September|October|November|December) \\d{4}\\)$"));
    for (int p = 0; p < 7; ++p) {
        const TStarshipData* promo = ships[60 + p];
        const TStarshipData* source = ships[reprints[p] - 1];
        const QByteArray who = QStringLiteral("VC Promo %1").arg(p + 1).toLatin1();
        QVERIFY2(promo->Name.startsWith(source->Name), who);
        QVERIFY2(month.match(promo->Name.mid(source->Name.size())).hasMatch(), who);
        // Every promo is class 4, non-unique and without a reduced side.
        QCOMPARE(promo->Class, 4);
        QCOMPARE(promo->IsUnique, 0);
        QCOMPARE(promo->ReducedHull, 0);
        QCOMPARE(promo->Type, rarity[p]);
        QCOMPARE(promo->Faction, source->Faction);
        QCOMPARE(promo->FactionID, source->FactionID);
        QCOMPARE(promo->Type, source->Type);
        QCOMPARE(promo->PlayCost, source->PlayCost);
        QCOMPARE(promo->Hull, source->Hull);
        QCOMPARE(promo->Command, source->Command);
        QCOMPARE(promo->PointDefense, source->PointDefense);
        QCOMPARE(promo->FullStrengthText, source->FullStrengthText);
        QCOMPARE(promo->ReducedCommand, source->ReducedCommand);
        QCOMPARE(promo->ReducedPointDefense, source->ReducedPointDefense);
        QCOMPARE(promo->ReducedText, source->ReducedText);
        QCOMPARE(promo->ImageName, source->ImageName);
    }
}

void TestStarships::ownedCountsAreReadPerSetText()
{
    // Counts are stored per set text and number, so Voidclash 12 must not show up on promo 12, and
    // promo 1 must not show up on Voidclash 1.
    WriteInventoryCount(kMachine, QStringLiteral("Voidclash"), 12, 3);
    WriteInventoryCount(kMachine, QStringLiteral("VC Promo"), 1, 2);
    TStarshipList ships;
    loadShips(&ships, false);
    for (int i = 0; i < ships.Count(); ++i) {
        const TStarshipData* s = ships[i];
        const int expected = (s->Set == QStringLiteral("Voidclash") && s->Number == 12) ? 3
                           : (s->Set == QStringLiteral("VC Promo") && s->Number == 1)   ? 2
                                                                                        : 0;
        QCOMPARE(s->InventoryCount, expected);
    }
    // Zeroing the counts leaves later slots with no owned ships.
    WriteInventoryCount(kMachine, QStringLiteral("Voidclash"), 12, 0);
    WriteInventoryCount(kMachine, QStringLiteral("VC Promo"), 1, 0);
}

void TestStarships::absentListBuildsNothing()
{
    // A null list returns without effect.
    LoadStarships(nullptr, kMachine, nullptr, false);   // returns without effect
    TStarshipList ships;
    LoadStarships(nullptr, kMachine, &ships, true);
    LoadStarships(nullptr, kMachine, &ships, false);   // appends: the caller clears
    // 60 ships with promos excluded plus 67 with them included gives 127, because the second load
    // appends.
    QCOMPARE(ships.Count(), 127);
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestStarships)
#include "tst_starships.moc"
