// The faction masks, the faction test, the add test, uniqueness, pruning and
// the re-check after a removal, over the carried catalogue and fixture
// records for sets not carried yet.
#include "SquadTestSupport.h"
#include "squads/SquadRuleNames.h"

#include <QTest>
#include <limits>
#include "tests/support/TestRunner.h"

// Declared once for every test of a program that uses it.
#ifndef QV_METATYPE_SQUADMEMBERLIST
#define QV_METATYPE_SQUADMEMBERLIST
// The metatype declaration lets QTest::addColumn and QFETCH carry a SquadMemberList (and, below, a
// record pointer) as a column of a data table.
Q_DECLARE_METATYPE(SquadMemberList)
#endif
#ifndef QV_METATYPE_CONST_TMINIATUREDATA
#define QV_METATYPE_CONST_TMINIATUREDATA
Q_DECLARE_METATYPE(const TMiniatureData*)
#endif

namespace QV_UNIT {

using namespace sqtest;


// Qt Test runs these slots in the order they are declared. Each slot ending in _data fills the
// table that the slot of the same name without the suffix reads once per row.
class TestSquadRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ruleKeysResolve();
    void factionMasks_data();
    void factionMasks();
    void factionEligibility_data();
    void factionEligibility();
    void canJoin_data();
    void canJoin();
    void uniqueConflict_data();
    void uniqueConflict();
    void pruneAfterAdd_data();
    void pruneAfterAdd();
    void budgetAtTheIntLimits_data();
    void budgetAtTheIntLimits();
    void reinforcementsBesideAValueNearTheLimit();
    void revalidateAfterRemoval_data();
    void revalidateAfterRemoval();
    void memberNameTest();
    void activations();
    void hitPointsPerCost_data();
    void hitPointsPerCost();
};

// Every name a rule compares must resolve, or that rule could never fire. A
// key of a carried set must name the record of that set and number.
void TestSquadRules::ruleKeysResolve()
{
    // Faults are collected rather than checked one at a time, so a single run reports every
    // unresolved key together.
    QStringList faults;
    for (const QString& key : SquadRuleKeys()) {
        const QString name = SquadRuleName(key);
        if (name.isEmpty()) {
            faults << key + QStringLiteral(": the cast has no name");
            continue;
        }
        // Keys beginning with SD or NP are only checked for having a name; they are never looked
        // up as catalogue records.
        if (key.startsWith(QLatin1String("SD")) || key.startsWith(QLatin1String("NP")))
            continue;
        if (!setCarried(key))
            continue;   // awaits its set; fixtures stand in for it meanwhile
        // The cast's name and the record's name are compared without regard to case. A record that
        // is missing and a record whose name differs are reported as different faults.
        const TMiniatureData* record = loaded(key);
        if (!record)
            faults << key + QStringLiteral(": no such record");
        else if (record->Name.compare(name, Qt::CaseInsensitive) != 0)
            faults << QStringLiteral("%1: the cast says '%2', the record '%3'").arg(key, name, record->Name);
    }
    // The set-data names belong to no carried record.
    for (int i = 1; i <= 18; ++i) {
        // The keys are padded to two digits, so i = 4 gives "SD04". Each of these 18 names is
        // compared, without regard to case, with every record in the catalogue.
        const QString name = SquadRuleName(QStringLiteral("SD%1").arg(i, 2, 10, QLatin1Char('0')));
        for (const auto& r : catalogue())
            if (r->Name.compare(name, Qt::CaseInsensitive) == 0)
                faults << QStringLiteral("set-data name '%1' is a carried record's").arg(name);
    }
    // The message lists every fault on its own line.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The faction name is matched without regard to case ("dravik", "ALDREVIN"). The exclude flag
// narrows both masks: Dravik goes from 0x97/0x12 to 0x87/0x2, losing 0x10 from each. An unknown
// name gives 0x10/0x10 without exclude, while an empty name with exclude gives 0. "All Factions"
// gives -1, every bit set.
void TestSquadRules::factionMasks_data()
{
    QTest::addColumn<QString>("faction");
    QTest::addColumn<bool>("exclude");
    QTest::addColumn<int>("allowed");
    QTest::addColumn<int>("own");
    QTest::newRow("Orrinth") << "Orrinth" << false << 0x35 << 0x11;
    QTest::newRow("Dravik") << "Dravik" << false << 0x97 << 0x12;
    QTest::newRow("Dravik excluding") << "dravik" << true << 0x87 << 0x2;
    QTest::newRow("Aldrevin") << "ALDREVIN" << false << 0x77 << 0x30;
    QTest::newRow("Sarnethi") << "Sarnethi" << false << 0x50 << 0x50;
    QTest::newRow("Kastovel") << "Kastovel" << false << 0x194 << 0x90;
    QTest::newRow("Morrak") << "Morrak" << true << 0x300 << 0x100;
    QTest::newRow("Vorkellan") << "Vorkellan" << false << 0x210 << 0x210;
    QTest::newRow("Veskaran") << "Veskaran" << false << 0x97 << 0x14;
    QTest::newRow("Kholvaris") << "Kholvaris" << false << 0x18 << 0x18;
    QTest::newRow("Ruskarel excluding") << "Ruskarel" << true << 0x10 << 0x10;
    QTest::newRow("all factions") << "All Factions" << true << -1 << -1;
    QTest::newRow("unknown") << "Pelloran" << false << 0x10 << 0x10;
    QTest::newRow("unknown excluding") << "" << true << 0 << 0;
}

void TestSquadRules::factionMasks()
{
    QFETCH(QString, faction);
    QFETCH(bool, exclude);
    const SquadFactionMasks masks = ComputeFactionMasks(faction, exclude);
    QTEST(masks.AllowedFactions, "allowed");
    QTEST(masks.OwnFactions, "own");
}

// IsFactionEligible gets the squad's masks, the faction filter chosen in the list and the record's
// name, abilities and faction ID. In these rows the filter must cover the record: Wistraven 30 is
// listed under the full mask 0x97 or under Veskaran, not under Dravik alone. The Orrinth squad
// never lists it.
void TestSquadRules::factionEligibility_data()
{
    QTest::addColumn<QString>("squad");
    QTest::addColumn<int>("filter");
    QTest::addColumn<const TMiniatureData*>("record");
    QTest::addColumn<bool>("listed");

    const TMiniatureData* w30 = loaded(QStringLiteral("Wistraven 30"));
    QTest::newRow("Dravik: Wistraven 30 under all factions") << "Dravik" << 0x97 << w30 << true;
    QTest::newRow("Dravik: Wistraven 30 under Veskaran") << "Dravik" << F::Veskaran << w30 << true;
    QTest::newRow("Dravik: Wistraven 30 not under Dravik") << "Dravik" << F::Dravik << w30 << false;
    QTest::newRow("Orrinth: Wistraven 30 not at all") << "Orrinth" << 0x35 << w30 << false;

    // The same Orrinth faction is listed or not depending on uniqueness: in an Aldrevin squad the
    // non-unique trooper is listed and the unique hero is not.
    const TMiniatureData* orrinthTrooper = fixture("Orrinth trooper", {F::Orrinth, 8, NonUnique});
    const TMiniatureData* orrinthHero = fixture("Orrinth hero", {F::Orrinth, 20, Unique, 0x40000000000});
    QTest::newRow("general rule") << "Orrinth" << 0x35 << orrinthHero << true;
    QTest::newRow("general rule needs the filter") << "Orrinth" << F::Veskaran << orrinthHero << false;
    QTest::newRow("Aldrevin: non-unique Orrinth") << "Aldrevin" << F::Orrinth << orrinthTrooper << true;
    QTest::newRow("Aldrevin: unique Orrinth") << "Aldrevin" << F::Orrinth << orrinthHero << false;

    // A record without a faction is listed only by a name exception.
    const TMiniatureData* sd04 = fixture("SD04", {0});
    // SD04 has no faction and is listed only through its name, and even then only when the filter
    // is the one its exception names; Kastovel gives false.
    QTest::newRow("no faction, named") << "Veskaran" << F::Orrinth << sd04 << true;
    QTest::newRow("no faction, named, wrong filter") << "Veskaran" << F::Kastovel << sd04 << false;
    QTest::newRow("no faction, unnamed") << "Veskaran" << 0x97 << fixture("Stray", {0}) << false;

    // Both records carry the same name and faction. Only the one with the Reinforcements ability
    // is listed, so the name alone does not decide it.
    const TMiniatureData* column = member("Ixenvale 45", {F::Aldrevin, 25, NonUnique | Reinforcements});
    const TMiniatureData* columnWithout = fixture("Ixenvale 45", {F::Aldrevin, 25, Unique, 0x40000000000});
    QTest::newRow("Ixenvale 45 with Reinforcements") << "Orrinth" << F::Aldrevin << column << true;
    QTest::newRow("Ixenvale 45 without") << "Orrinth" << F::Aldrevin << columnWithout << false;

    // "Contains": Drummoral 13's name holds Wistraven 11's.
    const TMiniatureData* veteran = member("Drummoral 13", {F::Kastovel, 14, NonUnique});
    QTest::newRow("contains Wistraven 11") << "Kastovel" << F::Morrak << veteran << true;
    // A Kastovel record of that name is no Morrak: the exception is the
    // Kastovel squad's only. (The carried Drummoral 13 is a Morrak itself.)
    const TMiniatureData* kastovelVeteran = fixture("Drummoral 13", {F::Kastovel, 14, NonUnique});
    QTest::newRow("contains Wistraven 11, Morrak squad") << "Morrak" << F::Morrak << kastovelVeteran << false;

    const TMiniatureData* ysolde = loaded(QStringLiteral("Myrkessel 47"));   // holds Calderune 7's name
    QTest::newRow("contains Calderune 7") << "Aldrevin" << F::Orrinth << ysolde << true;
    const TMiniatureData* aldrevinYsolde = fixture("Calderune 7", {F::Aldrevin, 30, Unique, 0x80});
    QTest::newRow("contains Calderune 7, faction exactly Aldrevin") << "Aldrevin" << F::Orrinth << aldrevinYsolde
                                                                     << false;
    const TMiniatureData* vorkellan = fixture("Pact thrall", {F::Vorkellan, 9, NonUnique});
    // The same Vorkellan record is listed in a Morrak squad and not in a Kastovel one, with the
    // filter left unchanged.
    QTest::newRow("Vorkellan in Morrak") << "Morrak" << F::Vorkellan << vorkellan << true;
    QTest::newRow("Vorkellan in Kastovel") << "Kastovel" << F::Vorkellan << vorkellan << false;
    const TMiniatureData* kessarion = fixture("Kessarion knight", {F::Veskaran, 24, Kessarion | Unique});
    // A Kessarion Veskaran is listed in a Dravik squad only under the Veskaran filter; the Orrinth
    // filter hides it.
    QTest::newRow("Kessarion Veskaran in Dravik") << "Dravik" << F::Veskaran << kessarion << true;
    QTest::newRow("Kessarion Veskaran in Dravik, Orrinth filter") << "Dravik" << F::Orrinth << kessarion << false;
    QTest::newRow("all factions, any filter") << "All Factions" << F::Vorkellan << vorkellan << true;
}

// The masks are always computed without exclude. QVERIFY stops the row before a null record would
// be dereferenced.
void TestSquadRules::factionEligibility()
{
    QFETCH(QString, squad);
    QFETCH(int, filter);
    QFETCH(const TMiniatureData*, record);
    QVERIFY(record);
    const SquadFactionMasks masks = ComputeFactionMasks(squad, false);
    QFETCH(bool, listed);
    QCOMPARE(IsFactionEligible(masks, filter, record->Name, record->AbilitiesMask1, record->FactionID), listed);
}

// CanJoinSquad adds rules that depend on the members already present. In a Veskaran squad,
// Ixenvale 44 joins only beside Wistraven 23, and in a Dravik squad it needs nobody. An All
// Factions squad takes the same record with no members at all.
void TestSquadRules::canJoin_data()
{
    QTest::addColumn<QString>("squad");
    QTest::addColumn<SquadMemberList>("members");
    QTest::addColumn<const TMiniatureData*>("record");
    QTest::addColumn<bool>("joins");

    const TMiniatureData* commodore = loaded(QStringLiteral("Wistraven 23"));
    const TMiniatureData* shade = member("Ixenvale 44", {F::Veskaran, 22, Unique, 0x20000000000});
    QTest::newRow("Ixenvale 44 without Wistraven 23") << "Veskaran" << squadOf({}) << shade << false;
    QTest::newRow("Ixenvale 44 with Wistraven 23") << "Veskaran" << squadOf({commodore}) << shade << true;
    QTest::newRow("Ixenvale 44 in Dravik") << "Dravik" << squadOf({}) << shade << true;
    QTest::newRow("all factions take everything") << "All Factions" << squadOf({}) << shade << true;

    const TMiniatureData* renna = loaded(QStringLiteral("Tolvaran 22"));
    QTest::newRow("Tolvaran 22 in Dravik without Wistraven 23") << "Dravik" << squadOf({}) << renna << false;
    QTest::newRow("Tolvaran 22 in Veskaran") << "Veskaran" << squadOf({}) << renna << true;
    const TMiniatureData* skyguard = loaded(QStringLiteral("Calderune 20"));
    QTest::newRow("Calderune 20 in Veskaran without Wistraven 23") << "Veskaran" << squadOf({}) << skyguard << false;
    QTest::newRow("Calderune 20 in Orrinth") << "Orrinth" << squadOf({}) << skyguard << true;

    // Kessarion: the grandmaster and the two adepts keep them out of the squad
    // and stay out of a squad that has them.
    const TMiniatureData* grandmaster = member("Ixenvale 16", {F::Ruskarel, 60, Unique | Commander, 0x10000000000});
    const TMiniatureData* knight = fixture("Kessarion knight", {F::Veskaran, 24, Kessarion | Unique});
    const TMiniatureData* sarvenne = loaded(QStringLiteral("Tolvaran 59"));
    QTest::newRow("Kessarion beside the grandmaster") << "Veskaran" << squadOf({grandmaster}) << knight << false;
    QTest::newRow("grandmaster beside a Kessarion") << "Veskaran" << squadOf({knight}) << grandmaster << false;
    // The adept is refused beside a Kessarion, as the grandmaster is. The rule applies in both
    // directions, whichever member comes first.
    QTest::newRow("adept beside a Kessarion") << "Veskaran" << squadOf({knight}) << fixture("SD09", {F::Veskaran})
                                              << false;
    QTest::newRow("Veskaran Kessarion in Dravik without Tolvaran 59") << "Dravik" << squadOf({}) << knight << false;
    // A Veskaran Kessarion joins a Dravik squad only once Tolvaran 59 is in it.
    QTest::newRow("Veskaran Kessarion in Dravik with Tolvaran 59") << "Dravik" << squadOf({sarvenne}) << knight
                                                                   << true;
    // SD18 joins a Dravik squad only beside SD12. With an empty squad the same record is refused.
    const TMiniatureData* vanguardTrooper = fixture("SD18", {F::Veskaran, 7, Kessarion | NonUnique});
    QTest::newRow("412th beside their captain") << "Dravik" << squadOf({fixture("SD12", {F::Veskaran})})
                                                << vanguardTrooper << true;
    QTest::newRow("412th without their captain") << "Dravik" << squadOf({}) << vanguardTrooper << false;

    // A non-unique Orrinth needs Ixenvale 45 with Reinforcements to join an Aldrevin squad.
    // Myrkessel 47 needs Wistraven 54 there, while Urvessin 33 joins with no one.
    const TMiniatureData* relief = member("Ixenvale 45", {F::Aldrevin, 25, NonUnique | Reinforcements});
    const TMiniatureData* orrinthTrooper = fixture("Orrinth trooper", {F::Orrinth, 8, NonUnique});
    QTest::newRow("non-unique Orrinth in Aldrevin") << "Aldrevin" << squadOf({}) << orrinthTrooper << false;
    QTest::newRow("non-unique Orrinth in Aldrevin with Ixenvale 45") << "Aldrevin" << squadOf({relief})
                                                                     << orrinthTrooper << true;
    const TMiniatureData* ysolde = loaded(QStringLiteral("Myrkessel 47"));
    const TMiniatureData* hamon = loaded(QStringLiteral("Wistraven 54"));
    QTest::newRow("Calderune 7's character in Aldrevin") << "Aldrevin" << squadOf({}) << ysolde << false;
    QTest::newRow("Calderune 7's character with Wistraven 54") << "Aldrevin" << squadOf({hamon}) << ysolde << true;
    const TMiniatureData* exile = member("Urvessin 33", {F::Aldrevin, 30, Unique, 0x80});
    QTest::newRow("Urvessin 33 needs nobody") << "Aldrevin" << squadOf({}) << exile << true;
    const TMiniatureData* thrall = fixture("Pact thrall", {F::Vorkellan, 9, NonUnique});
    // A Vorkellan joins a Morrak squad only beside Wistraven 19.
    QTest::newRow("Vorkellan in Morrak alone") << "Morrak" << squadOf({}) << thrall << false;
    QTest::newRow("Vorkellan in Morrak with Wistraven 19")
        << "Morrak" << squadOf({loaded(QStringLiteral("Wistraven 19"))}) << thrall << true;
    // A Kessarion is refused beside the grandmaster alone, yet this Garrakin Kessarion joins when
    // SD11 is also present, so SD11 opens the way for it.
    const TMiniatureData* garrakin = fixture("Garrakin raider", {F::Veskaran, 12, Garrakin | Kessarion | NonUnique});
    QTest::newRow("Garrakin with their clan mother") << "Veskaran" << squadOf({grandmaster, fixture("SD11")})
                                                     << garrakin << true;
}

void TestSquadRules::canJoin()
{
    QFETCH(QString, squad);
    QFETCH(SquadMemberList, members);
    QFETCH(const TMiniatureData*, record);
    QFETCH(bool, joins);
    QVERIFY(record);
    QCOMPARE(CanJoinSquad(ComputeFactionMasks(squad, false), members, *record), joins);
}

// HasUniqueConflict takes the candidate's MiniID and uniqueness value. In these rows, value 1
// clashes only with a member of the same MiniID. A larger value clashes when it shares a bit with
// a member's value: 0x200 & 0x300 is non-zero, while 0x400 & 0x300 is zero. A value of 0 never
// clashes.
void TestSquadRules::uniqueConflict_data()
{
    QTest::addColumn<SquadMemberList>("members");
    QTest::addColumn<int>("miniId");
    QTest::addColumn<qint64>("unique");
    QTest::addColumn<bool>("clash");
    const TMiniatureData* selfUnique = fixture("Lone duelist", {F::Orrinth, 20, Unique, 1});
    const TMiniatureData* character = fixture("Named captain", {F::Orrinth, 30, Unique, 0x300});
    const TMiniatureData* trooper = fixture("Line trooper", {F::Orrinth, 8, NonUnique, 0});
    QTest::newRow("second copy of a self-unique") << squadOf({selfUnique}) << selfUnique->MiniID << qint64(1) << true;
    QTest::newRow("another self-unique") << squadOf({selfUnique}) << selfUnique->MiniID + 1 << qint64(1) << false;
    QTest::newRow("shared character bit") << squadOf({trooper, character}) << 0x123 << qint64(0x200) << true;
    QTest::newRow("other character") << squadOf({character}) << 0x123 << qint64(0x400) << false;
    QTest::newRow("not unique") << squadOf({character}) << character->MiniID << qint64(0) << false;
    // The row without a record is passed over, and the member after it is still found and clashes.
    // An empty squad never clashes.
    QTest::newRow("rows without record") << squadOf({nullptr, character}) << 0x5 << qint64(0x100) << true;
    QTest::newRow("empty squad") << squadOf({}) << 0x5 << qint64(0x100) << false;
}

void TestSquadRules::uniqueConflict()
{
    QFETCH(SquadMemberList, members);
    QFETCH(int, miniId);
    QFETCH(qint64, unique);
    QTEST(HasUniqueConflict(members, miniId, unique), "clash");
}

// PruneAvailableList removes each entry whose cost is above remaining + tolerance. With 12 + 10 =
// 22, cost 22 stays and cost 23 (row 1) goes; with tolerance 0, costs 22, 13 and 23 go. The walk
// stops at a null row, so the second 23 stays. Removed rows are given as their positions before
// pruning.
void TestSquadRules::pruneAfterAdd_data()
{
    QTest::addColumn<SquadMemberList>("available");
    QTest::addColumn<int>("remaining");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<QList<int>>("removed");
    const TMiniatureData* c22 = fixture("Costs 22", {F::Orrinth, 22});
    const TMiniatureData* c23 = fixture("Costs 23", {F::Orrinth, 23});
    const TMiniatureData* c12 = fixture("Costs 12", {F::Orrinth, 12});
    const TMiniatureData* c13 = fixture("Costs 13", {F::Orrinth, 13});
    QTest::newRow("tolerance 10") << squadOf({c22, c23, c12}) << 12 << 10 << QList<int>{1};
    QTest::newRow("random squad") << squadOf({c22, c13, c12, c23}) << 12 << 0 << QList<int>{0, 1, 3};
    QTest::newRow("walk ends at a row without record") << squadOf({c23, nullptr, c23}) << 12 << 10 << QList<int>{0};
    QTest::newRow("nothing to prune") << squadOf({c12}) << 12 << 0 << QList<int>{};
}

// The return value is true only when something was removed. The survivors must keep their order,
// as rebuilt here from the list before pruning less the reported rows. The squad passed is empty.
void TestSquadRules::pruneAfterAdd()
{
    QFETCH(SquadMemberList, available);
    QFETCH(int, remaining);
    QFETCH(int, tolerance);
    QFETCH(QList<int>, removed);
    const SquadMemberList before = available;
    std::vector<int> rows;
    QCOMPARE(PruneAvailableList(available, {}, remaining, tolerance, &rows), !removed.isEmpty());
    QCOMPARE(QList<int>(rows.begin(), rows.end()), removed);
    SquadMemberList expected;
    for (int i = 0; i < int(before.size()); ++i)
        if (!removed.contains(i))
            expected.push_back(before[size_t(i)]);
    QVERIFY(available == expected);
}

void TestSquadRules::budgetAtTheIntLimits_data()
{
    // A stored Value may lie anywhere in the int range (an imported file):
    // sums and differences past either end stop there instead of wrapping.
    QTest::addColumn<bool>("adding");
    // AddToBudget returns budget + change, and RemainingPoints returns budget − change, each held
    // at the int limits. For example, top − 3 + 10 gives top, and bottom + 3 − 10 gives bottom;
    // within the range, 100 − 22 gives 78.
    QTest::addColumn<int>("budget");
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("result");
    constexpr int top = std::numeric_limits<int>::max();
    constexpr int bottom = std::numeric_limits<int>::min();
    QTest::newRow("reinforcements past the top") << true << top - 3 << 10 << top;
    QTest::newRow("reinforcements taken back past the bottom") << true << bottom + 3 << -10 << bottom;
    QTest::newRow("reinforcements within the range") << true << 100 << 15 << 115;
    QTest::newRow("points left past the bottom") << false << bottom + 3 << 10 << bottom;
    QTest::newRow("negative cost past the top") << false << top - 3 << -10 << top;
    QTest::newRow("points left within the range") << false << 100 << 22 << 78;
}

void TestSquadRules::budgetAtTheIntLimits()
{
    QFETCH(bool, adding);
    QFETCH(int, budget);
    QFETCH(int, change);
    QTEST(adding ? AddToBudget(budget, change) : RemainingPoints(budget, change), "result");
}

// Trace: AddToBudget(top − 2, 10) stops at top, and RemainingPoints(top, 5) gives top − 5. Costs
// 40 and 9 are both far below that, so pruning removes nothing and returns false.
void TestSquadRules::reinforcementsBesideAValueNearTheLimit()
{
    // A member that grants reinforcements joins a squad whose Value lies just
    // under the top of the int range: the budget stays at the top, the
    // points left stay positive and every cheaper miniature stays listed.
    constexpr int top = std::numeric_limits<int>::max();
    // The const_cast is what allows the fixture's reinforcement count to be set after it is made.
    auto* granting = const_cast<TMiniatureData*>(fixture("Grants 10", {F::Orrinth, 5}));
    granting->ReinforcementsAvailable = 10;
    const int budget = AddToBudget(top - 2, granting->ReinforcementsAvailable);
    const int left = RemainingPoints(budget, granting->PlayCost);
    QCOMPARE(left, top - 5);
    SquadMemberList available = squadOf({fixture("Costs 40", {F::Orrinth, 40}), fixture("Costs 9", {F::Orrinth, 9})});
    // The squad now holds the granting member, and it is passed as the second argument with the
    // points left after paying for it.
    QVERIFY(!PruneAvailableList(available, squadOf({granting}), left));
    QCOMPARE(available.size(), size_t(2));
}

// RevalidateSquad walks the members once, in order, and drops each one that can no longer join. It
// reports original positions: in {Liessa, Teodric}, both go as 0 and 1. Teodric placed first is
// judged while Liessa is still present, so it stays. The walk stops at a null row. An All Factions
// squad drops no one.
void TestSquadRules::revalidateAfterRemoval_data()
{
    QTest::addColumn<QString>("squad");
    QTest::addColumn<SquadMemberList>("members");
    QTest::addColumn<QList<int>>("removed");

    // Wistraven 23 was just removed: Ixenvale 44 goes with it.
    const TMiniatureData* shade = member("Ixenvale 44", {F::Veskaran, 22, Unique, 0x20000000000});
    const TMiniatureData* gunhand = loaded(QStringLiteral("Wistraven 30"));
    QTest::newRow("Ixenvale 44 follows Wistraven 23") << "Veskaran" << squadOf({gunhand, shade, gunhand})
                                                      << QList<int>{1};
    // A Teodric needs Liessa Tessaly, who (as a non-unique Orrinth here)
    // needs the relief column, which was removed. A member judged before the
    // one it needs stays until the next re-check; one judged after it goes.
    const TMiniatureData* teodric = loaded(QStringLiteral("Calderune 12"));
    const TMiniatureData* liessa = fixture("Wistraven 53", {F::Orrinth, 16, NonUnique});
    QTest::newRow("dependant first stays") << "Aldrevin" << squadOf({teodric, liessa}) << QList<int>{1};
    QTest::newRow("dependant after goes too") << "Aldrevin" << squadOf({liessa, teodric}) << QList<int>{0, 1};
    QTest::newRow("walk ends at a row without record") << "Aldrevin" << squadOf({nullptr, liessa}) << QList<int>{};
    QTest::newRow("all factions keep everyone") << "All Factions" << squadOf({liessa, teodric}) << QList<int>{};
}

// The list must shrink by exactly the number of rows reported removed.
void TestSquadRules::revalidateAfterRemoval()
{
    QFETCH(QString, squad);
    QFETCH(SquadMemberList, members);
    QFETCH(QList<int>, removed);
    const size_t before = members.size();
    std::vector<int> rows;
    QCOMPARE(RevalidateSquad(ComputeFactionMasks(squad, false), members, &rows), !removed.isEmpty());
    QCOMPARE(QList<int>(rows.begin(), rows.end()), removed);
    QCOMPARE(members.size(), before - size_t(removed.size()));
}

// IsInSquad compares whole names without regard to case. With allowPart it also accepts a name
// that holds the key, but this match is case-sensitive: "Iron Warden" is found and "iron warden"
// is not. An empty key is not found, and an empty squad finds nothing. Null rows are passed over
// both here and by HasKessarionMember.
void TestSquadRules::memberNameTest()
{
    const TMiniatureData* sentinel = fixture("Iron Warden Sentinel", {F::Kholvaris});
    const SquadMemberList squad{nullptr, sentinel};
    struct Case {
        const char* name;
        bool allowPart;
        bool found;
    } cases[] = {
        {"Iron Warden Sentinel", false, true}, {"iron warden sentinel", false, true},
        {"Iron Warden", false, false},         {"Iron Warden", true, true},
        {"iron warden", true, false},          {"iron warden sentinel", true, true},
        {"", true, false},
    };
    for (const Case& c : cases)
        QVERIFY2(IsInSquad(squad, QString::fromLatin1(c.name), c.allowPart) == c.found, c.name);
    QVERIFY(!IsInSquad({}, QStringLiteral("Iron Warden Sentinel")));
    QVERIFY(!HasKessarionMember(squad));
    QVERIFY(HasKessarionMember({nullptr, sentinel, fixture("Kessarion knight", {F::Veskaran, 24, Kessarion})}));
}

// A default record with MiniID 0x11000 counts as six activations, so 6 + 3 = 9. Every other record
// counts once, and an empty list counts 0.
void TestSquadRules::activations()
{
    TMiniatureData sixfold;
    sixfold.MiniID = 0x11000;
    const TMiniatureData* other = fixture("Line trooper", {F::Orrinth});
    QCOMPARE(CountActivations({&sixfold, other, other, other}), 9);
    QCOMPARE(CountActivations({other, other}), 2);
    QCOMPARE(CountActivations({}), 0);
}

// A cost of 0 gives "0". The text is cut to five characters rather than rounded: 200 / 140 =
// 1.42857… gives "1.428", where rounding would give "1.429". In en_US, 123456 gives "12345", so no
// group separator is inserted. de_DE uses a decimal comma.
void TestSquadRules::hitPointsPerCost_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("hitPoints");
    QTest::addColumn<int>("cost");
    QTest::addColumn<QString>("text");
    QTest::newRow("no cost") << "C" << 150 << 0 << "0";
    QTest::newRow("one and a half") << "C" << 150 << 100 << "1.5";
    QTest::newRow("cut to five characters") << "C" << 200 << 140 << "1.428";
    QTest::newRow("whole") << "C" << 300 << 100 << "3";
    QTest::newRow("no group separator") << "en_US" << 123456 << 1 << "12345";
    QTest::newRow("decimal comma") << "de_DE" << 200 << 140 << "1,428";
}

// The default locale is restored before QTEST, because a failing QTEST returns from the function
// and would otherwise leave the row's locale set for the tests that follow.
void TestSquadRules::hitPointsPerCost()
{
    QFETCH(QString, locale);
    const QLocale saved;
    QLocale::setDefault(QLocale(locale));
    QFETCH(int, hitPoints);
    QFETCH(int, cost);
    const QString text = HitPointsPerCostText(hitPoints, cost);
    QLocale::setDefault(saved);
    QTEST(text, "text");
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestSquadRules)
#include "tst_SquadRules.moc"
