// The cost modifiers: which members cost less beside which others, the two
// roundings of the halved character, and that a member no rule fits keeps
// the cost its row shows.
#include "SquadTestSupport.h"
#include "squads/CostModifiers.h"

#include <QTest>
#include "tests/support/TestRunner.h"

// Declared once for every test of a program that uses it.
#ifndef QV_METATYPE_SQUADMEMBERLIST
#define QV_METATYPE_SQUADMEMBERLIST
Q_DECLARE_METATYPE(SquadMemberList)
#endif

namespace QV_UNIT {

using namespace sqtest;


class TestCostModifiers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void costs_data();
    void costs();
    void halvedCharacterRounding_data();
    void halvedCharacterRounding();
    void rowsWithoutRuleOrRecord();
};

namespace {

// The costs a list shows: the modified cost, or the catalogue cost where no
// rule fits (the row keeps what it was given when added); -1 for no record.
QList<int> shownCosts(const SquadMemberList& members, CostRounding rounding)
{
    QList<int> shown;
    const auto costs = ApplyCostModifiers(members, rounding);
    for (size_t i = 0; i < members.size(); ++i)
        shown << (costs[i] ? *costs[i] : members[i] ? members[i]->PlayCost : -1);
    return shown;
}

} // namespace

void TestCostModifiers::costs_data()
{
    QTest::addColumn<SquadMemberList>("members");
    QTest::addColumn<QList<int>>("expected");

    const TMiniatureData* runner = loaded(QStringLiteral("Myrkessel 24"));
    const TMiniatureData* ebb = loaded(QStringLiteral("Myrkessel 17"));
    QTest::newRow("Myrkessel 24 and 17 both cheaper")
        << squadOf({runner, ebb}) << QList<int>{runner->PlayCost - 1, ebb->PlayCost - 1};
    QTest::newRow("two Myrkessel 24 with one 17")
        << squadOf({runner, runner, ebb}) << QList<int>{runner->PlayCost - 1, runner->PlayCost - 1, ebb->PlayCost - 1};
    QTest::newRow("Myrkessel 24 alone") << squadOf({runner}) << QList<int>{runner->PlayCost};

    const TMiniatureData* prince = member("Eskarune 11", {F::Veskaran, 18, Unique, 0x80000000000});
    const TMiniatureData* veckett = loaded(QStringLiteral("Myrkessel 33"));
    const TMiniatureData* shade = member("Ixenvale 44", {F::Veskaran, 22, Unique, 0x20000000000});
    QTest::newRow("Eskarune 11 takes 10 off Myrkessel 33 and Ixenvale 44")
        << squadOf({veckett, prince, shade})
        << QList<int>{veckett->PlayCost - 10, prince->PlayCost, shade->PlayCost - 10};
    QTest::newRow("Myrkessel 33 without Eskarune 11") << squadOf({veckett}) << QList<int>{veckett->PlayCost};

    // The Gulvessan crew are cheaper while their mother leads them, and
    // cost their full price again once she leaves.
    const TMiniatureData* gulvessa = loaded(QStringLiteral("Calderune 50"));
    const TMiniatureData* guard = loaded(QStringLiteral("Gorvantis 46"));
    const TMiniatureData* brute = loaded(QStringLiteral("Gorvantis 51"));
    QTest::newRow("Calderune 50 lowers her crew")
        << squadOf({guard, gulvessa, brute}) << QList<int>{guard->PlayCost - 1, gulvessa->PlayCost, brute->PlayCost - 1};
    QTest::newRow("without Calderune 50") << squadOf({guard, brute}) << QList<int>{guard->PlayCost, brute->PlayCost};

    // "Part" tests: a member whose name holds the key's name counts.
    const TMiniatureData* leader = loaded(QStringLiteral("Gorvantis 53"));
    const TMiniatureData* hunters = loaded(QStringLiteral("Gorvantis 32"));
    const TMiniatureData* brakka = loaded(QStringLiteral("Calderune 46"));
    QTest::newRow("Brakka pack")
        << squadOf({leader, hunters, brakka})
        << QList<int>{leader->PlayCost - 1, hunters->PlayCost - 1, brakka->PlayCost - 1};
    const TMiniatureData* loyalist = loaded(QStringLiteral("Wistraven 46"));
    const TMiniatureData* caddis = loaded(QStringLiteral("Myrkessel 37"));   // a Drennick
    QTest::newRow("Wistraven 46 beside any Drennick")
        << squadOf({loyalist, caddis}) << QList<int>{loyalist->PlayCost - 1, caddis->PlayCost};
    const TMiniatureData* vanguardTrooper = fixture("SD18", {F::Veskaran, 9, NonUnique | Kessarion});
    QTest::newRow("SD18 beside a Drennick, before the Kessarion rule")
        << squadOf({vanguardTrooper, caddis, fixture("Drummoral 29", {F::Veskaran, 30, Unique, 0x100000000000})})
        << QList<int>{8, caddis->PlayCost, 30};

    // Whole names and parts of names: a member whose name only holds a key's
    // name is not that key for a whole-name test (rules 1 to 18, squad tests
    // without "part"), and is for a part-name test (rules 19 and 20, squad
    // tests marked "part").
    const auto holding = [](const TMiniatureData* keyRecord, int cost) {
        auto* r = const_cast<TMiniatureData*>(fixture(QStringLiteral("Holder"), {F::Ruskarel, cost}));
        r->Name = keyRecord->Name + QStringLiteral(" Veteran");
        return static_cast<const TMiniatureData*>(r);
    };
    QTest::newRow("a name holding Myrkessel 24's is not Myrkessel 24")
        << squadOf({holding(runner, 10), ebb}) << QList<int>{10, ebb->PlayCost};
    QTest::newRow("a name holding Myrkessel 33's is priced as Myrkessel 33")
        << squadOf({holding(veckett, 30), prince}) << QList<int>{20, prince->PlayCost};
    QTest::newRow("Calderune 46 beside a name holding Gorvantis 53's")
        << squadOf({brakka, holding(leader, 10)}) << QList<int>{brakka->PlayCost - 1, 10};
    QTest::newRow("Gorvantis 46 beside a name holding Calderune 50's")
        << squadOf({guard, holding(gulvessa, 10)}) << QList<int>{guard->PlayCost, 10};

    // Iron Wardens: one off for Obrastyn 15 and one more, for a non-unique
    // droid, for Nethrisse 35.
    const TMiniatureData* warden = fixture("Iron Warden Mk III", {F::Kholvaris, 14, NonUnique | Droid});
    const TMiniatureData* foundry = member("Obrastyn 15", {F::Kholvaris, 20, Unique | NonUnique, 0x200000000000});
    const TMiniatureData* cogwright = member("Nethrisse 35", {F::Kholvaris, 15, Unique, 0x400000000000});
    QTest::newRow("Iron Warden droid")
        << squadOf({warden, foundry, cogwright}) << QList<int>{12, foundry->PlayCost, cogwright->PlayCost};
    QTest::newRow("plain droid beside Nethrisse 35")
        << squadOf({fixture("Salvage drone", {F::Kholvaris, 6, NonUnique | Droid}), cogwright})
        << QList<int>{5, cogwright->PlayCost};

    // Veskaran followers, Kessarion and mercenaries beside Drummoral 29.
    const TMiniatureData* provost = member("Drummoral 29", {F::Veskaran, 30, Unique, 0x100000000000});
    const TMiniatureData* kessarionTrooper =
        fixture("Kessarion trooper", {F::Veskaran, 10, NonUnique | Kessarion, 0, 0x10000});
    const TMiniatureData* kessarionKnight = fixture("Kessarion knight", {F::Dravik, 24, Unique | Kessarion, 0x100});
    QTest::newRow("Drummoral 29 lowers Kessarion")
        << squadOf({kessarionTrooper, kessarionKnight, provost}) << QList<int>{9, 23, 30};
    const TMiniatureData* sellsword = fixture("Sellsword", {F::Ruskarel, 11, NonUnique, 0, 0, 0, Mercenary2});
    const TMiniatureData* guildMaster = loaded(QStringLiteral("Gorvantis 44"));
    QTest::newRow("mercenary without Gorvantis 44") << squadOf({sellsword}) << QList<int>{11};
    QTest::newRow("mercenary beside Gorvantis 44")
        << squadOf({sellsword, guildMaster}) << QList<int>{10, *ModifiedCost(*guildMaster, {guildMaster}, CostRounding::Down)};

    // The Vanguard: rule 21 decides their cost before the trait rules, so a
    // Kessarion follower of that name is not lowered twice for Drummoral 29.
    const TMiniatureData* vanguard = loaded(QStringLiteral("Pellaric 6"));
    const TMiniatureData* marshal = loaded(QStringLiteral("Wistraven 22"));
    const TMiniatureData* fleetCaptain = loaded(QStringLiteral("Wistraven 31"));
    QTest::newRow("Pellaric 6 beside Wistraven 22 and Drummoral 29")
        << squadOf({vanguard, marshal, provost}) << QList<int>{vanguard->PlayCost - 2, marshal->PlayCost, 30};
    auto* kessarionVanguard = const_cast<TMiniatureData*>(
        fixture("Promo 16", {F::Veskaran, 9, NonUnique | Kessarion, 0, 0x10000}));
    kessarionVanguard->Name = vanguard->Name;
    QTest::newRow("Kessarion Vanguard beside Wistraven 31 and Drummoral 29")
        << squadOf({kessarionVanguard, fleetCaptain, provost}) << QList<int>{7, fleetCaptain->PlayCost, 30};
    QTest::newRow("Veskaran follower beside Wistraven 31")
        << squadOf({kessarionTrooper, fleetCaptain}) << QList<int>{9, fleetCaptain->PlayCost};
    const TMiniatureData* garrakin = fixture("Garrakin skirmisher", {F::Veskaran, 8, NonUnique | Garrakin, 0, 0x10000});
    QTest::newRow("Garrakin follower beside Wistraven 23 and 31")
        << squadOf({garrakin, loaded(QStringLiteral("Wistraven 23")), fleetCaptain})
        << QList<int>{6, loaded(QStringLiteral("Wistraven 23"))->PlayCost, fleetCaptain->PlayCost};
}

void TestCostModifiers::costs()
{
    QFETCH(SquadMemberList, members);
    QFETCH(QList<int>, expected);
    // Both windows price alike except for the halved character, and pricing
    // again gives the same costs.
    QCOMPARE(shownCosts(members, CostRounding::Down), expected);
    QCOMPARE(shownCosts(members, CostRounding::Up), expected);
    QCOMPARE(shownCosts(members, CostRounding::Down), expected);
}

void TestCostModifiers::halvedCharacterRounding_data()
{
    QTest::addColumn<int>("cost");
    QTest::addColumn<bool>("spirit");
    QTest::addColumn<int>("builder");
    QTest::addColumn<int>("viewer");
    QTest::newRow("35 beside the spirit") << 35 << true << 18 << 17;
    QTest::newRow("28 beside the spirit") << 28 << true << 14 << 14;
    QTest::newRow("35 alone") << 35 << false << 35 << 35;
}

void TestCostModifiers::halvedCharacterRounding()
{
    QFETCH(int, cost);
    QFETCH(bool, spirit);
    const TMiniatureData* ysolde = fixture("Ysolde Brannock, Sage", {F::Orrinth, cost, Unique, 0x80});
    const TMiniatureData* spiritOf = member("Ixenvale 7", {F::Orrinth, 27, Unique, 1});
    const SquadMemberList squad = spirit ? squadOf({ysolde, spiritOf}) : squadOf({ysolde});
    QTEST(*ModifiedCost(*ysolde, squad, CostRounding::Up), "builder");
    QTEST(*ModifiedCost(*ysolde, squad, CostRounding::Down), "viewer");
    // The spirit itself is unique by itself, not a version of the character.
    if (spirit)
        QVERIFY(!ModifiedCost(*spiritOf, squad, CostRounding::Down));
}

void TestCostModifiers::rowsWithoutRuleOrRecord()
{
    const TMiniatureData* plain = fixture("Plain trooper", {F::Orrinth, 9, NonUnique});
    const auto costs = ApplyCostModifiers({nullptr, plain}, CostRounding::Down);
    QCOMPARE(costs.size(), size_t(2));
    QVERIFY(!costs[0]);
    QVERIFY(!costs[1]);
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestCostModifiers)
#include "tst_CostModifiers.moc"
