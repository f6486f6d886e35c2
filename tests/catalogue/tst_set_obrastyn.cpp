// The Obrastyn set: the seven cards it takes by id in each language, the
// miniatures it prints again from earlier sets, where it stands in the load
// and in the identifier space, the characters it shares with other sets and
// the records that depart from the commander-group rules.
#include "CatalogueTestSupport.h"

#include <QSet>
#include <QTest>
#include <bit>
#include <map>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace cattest;

namespace {

// Number -> the English id of its card; every other card is English text.
const std::map<int, int> kCardIds = {{8, 2518},  {17, 4698}, {19, 2533}, {21, 2535},
                                     {23, 2536}, {27, 2541}, {28, 3682}};

QString tableText(int id, int language) { return qv::stringTableText(shiftedId(id, language)); }

QHash<QString, const TMiniatureData*> byWhere(const TMiniatureList& list)
{
    QHash<QString, const TMiniatureData*> out;
    for (int i = 0; i < list.Count(); ++i)
        out.insert(where(list[i]), list[i]);
    return out;
}

QList<const TMiniatureData*> obrastyn(const TMiniatureList& list)
{
    QList<const TMiniatureData*> out;
    for (int i = 0; i < list.Count(); ++i)
        if (list[i]->Set == QLatin1String("Obrastyn"))
            out.append(list[i]);
    return out;
}

bool sameValues(const TMiniatureData* a, const TMiniatureData* b)
{
    return a->Faction == b->Faction && a->FactionID == b->FactionID && a->Base == b->Base
        && a->PlayCost == b->PlayCost && a->HitPoints == b->HitPoints && a->Defense == b->Defense
        && a->Attack == b->Attack && a->Damage == b->Damage && a->ForcePoints == b->ForcePoints
        && a->AbilitiesMask1 == b->AbilitiesMask1 && a->AbilitiesMask2 == b->AbilitiesMask2
        && a->AbilitiesMask3 == b->AbilitiesMask3 && a->CEEligibility == b->CEEligibility
        && a->UniqueIdentifier == b->UniqueIdentifier;
}

} // namespace

class TestObrastyn : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cardsByLanguage_data();
    void cardsByLanguage();
    void cardsByIdHoldOneEntry();
    void printedAgain();
    void placeInTheLoad();
    void characters();
    void groupDepartures_data();
    void groupDepartures();
    void commanders();
    void census();
};

void TestObrastyn::cardsByLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("shownId");   // 0: the English text kept with the record
    QTest::newRow("English 1") << int(English) << 1 << 0;
    QTest::newRow("French 1") << int(French) << 1 << 0;
    QTest::newRow("Spanish 1") << int(Spanish) << 1 << 0;
    QTest::newRow("English 28") << int(English) << 28 << 3682;
    QTest::newRow("French 28") << int(French) << 28 << 13682;
    QTest::newRow("French 17") << int(French) << 17 << 14698;
    QTest::newRow("French 8") << int(French) << 8 << 12518;
    // Only the ids from 2500 to 2999 have a Spanish text.
    QTest::newRow("Spanish 28") << int(Spanish) << 28 << 3682;
    QTest::newRow("Spanish 17") << int(Spanish) << 17 << 4698;
    QTest::newRow("Spanish 21") << int(Spanish) << 21 << 22535;
    QTest::newRow("Spanish 27") << int(Spanish) << 27 << 22541;
    QTest::newRow("Spanish 19") << int(Spanish) << 19 << 22533;
}

void TestObrastyn::cardsByLanguage()
{
    QFETCH(int, language);
    QFETCH(int, number);
    QFETCH(int, shownId);
    TextSource source(language);
    TMiniatureList list;
    LoadObrastynSet(&source, kMachine, &list);
    QCOMPARE(list.Count(), 41);
    // Seven lookups, one per card by id, in Number order, nothing joined.
    QCOMPARE(source.fetched, (QList<int>{2518, 4698, 2533, 2535, 2536, 2541, 3682}));
    const TMiniatureData* m = list[number - 1];
    if (shownId) {
        QCOMPARE(m->SpecialAbilities, qv::stringTableText(shownId));
    } else {
        TextSource english(English);
        TMiniatureList englishList;
        LoadObrastynSet(&english, kMachine, &englishList);
        QCOMPARE(m->SpecialAbilities, englishList[number - 1]->SpecialAbilities);
        QVERIFY(m->SpecialAbilities.startsWith("<FONT SIZE=5><B>Special Abilities</B></FONT><BR>"));
    }
}

void TestObrastyn::cardsByIdHoldOneEntry()
{
    // Each of the seven is a one-entry card in every language it has; the
    // five Calderune ids have a Spanish text, the other two none.
    for (const auto& [number, id] : kCardIds) {
        const bool spanish = id >= 2500 && id < 3000;
        for (int language : {English, French, Spanish}) {
            if (language == Spanish && !spanish) {
                QVERIFY2(qv::stringTableText(id + 20000).isEmpty(), qPrintable(QString::number(id)));
                continue;
            }
            const QString text = tableText(id, language);
            QVERIFY2(text.count("<FONT SIZE=4><B>") == 1,
                     qPrintable(QStringLiteral("text %1 in language %2: %3").arg(id).arg(language).arg(text)));
            QVERIFY2(text.startsWith("<FONT SIZE=5><B>"), qPrintable(QString::number(id)));
        }
    }
    // 2535 and 2536 are cards without special abilities.
    for (int id : {2535, 2536})
        QCOMPARE(tableText(id, English), QStringLiteral("<FONT SIZE=5><B>Special Abilities</B></FONT><BR>"
                                                        "<FONT SIZE=4><B>None</B></FONT>"));
}

void TestObrastyn::printedAgain()
{
    // Six miniatures printed again: the earlier record's name, faction,
    // values, masks, character, suggestions and description, with their own
    // set fields, picture and identifier; Number 19 has a rarity of its own,
    // and 8, 19, 21 and 27 a flavour line of their own.
    TextSource source;
    TMiniatureList all;
    loadCatalogue(&source, kMachine, &all);
    const auto at = byWhere(all);
    const struct { int number; const char* earlier; QStringList laterNamesakes; } again[] = {
        {8, "Calderune 18", {"Sethmire 21"}},
        {17, "Wistraven 50", {}},
        {19, "Calderune 33", {"Sethmire 31"}},
        {21, "Calderune 35", {"Sethmire 32"}},
        {23, "Calderune 36", {"Sethmire 34"}},
        {27, "Calderune 41", {}},
    };
    for (const auto& a : again) {
        const TMiniatureData* m = at.value(QStringLiteral("Obrastyn %1").arg(a.number));
        const TMiniatureData* e = at.value(a.earlier);
        QVERIFY(m && e);
        const QString what = where(m);
        QCOMPARE(m->Name, e->Name);
        QVERIFY2(sameValues(m, e), qPrintable(what));
        QCOMPARE(m->SquadSuggestions, e->SquadSuggestions);
        QCOMPARE(m->Description, e->Description);
        QCOMPARE(m->Type == e->Type, a.number != 19);
        // Four have a line of their own; 17 and 23 carry the earlier record's.
        const bool ownFlavour = a.number != 17 && a.number != 23;
        QVERIFY2(!m->FlavorText.isEmpty(), qPrintable(what));
        QVERIFY2((m->FlavorText != e->FlavorText) == ownFlavour, qPrintable(what));
        QCOMPARE(m->CharacterJPGImage, QStringLiteral("OB_M%1_JPEG").arg(a.number, 2, 10, QLatin1Char('0')));
        QCOMPARE(m->MiniID, 0x4000BC + a.number);
        // The card is the earlier record's text.
        QCOMPARE(m->SpecialAbilities, e->SpecialAbilities);
        for (const QString& namesake : a.laterNamesakes)
            QCOMPARE(at.value(namesake)->Name, m->Name);
    }
    // Number 28 is a miniature of its own that shares the Knife-Hand's card,
    // masks and faction.
    const TMiniatureData* cutpurse = at.value("Obrastyn 28");
    const TMiniatureData* knifeHand = at.value("Tolvaran 46");
    QVERIFY(cutpurse->Name != knifeHand->Name);
    QCOMPARE(cutpurse->SpecialAbilities, knifeHand->SpecialAbilities);
    QCOMPARE(cutpurse->FactionID, knifeHand->FactionID);
    QCOMPARE(cutpurse->AbilitiesMask1, knifeHand->AbilitiesMask1);
    QCOMPARE(cutpurse->AbilitiesMask2, knifeHand->AbilitiesMask2);
    QCOMPARE(cutpurse->AbilitiesMask3, knifeHand->AbilitiesMask3);
}

void TestObrastyn::placeInTheLoad()
{
    // The last 41 of the 321 records of the later sets, right after
    // Nethrisse 40; identifiers in one run from 0x4000BD, and nothing in the
    // catalogue on the values between the Nethrisse block and this one, in
    // any exclusion setting.
    TextSource source;
    TMiniatureList later;
    LoadLaterCharacterSets(&source, kMachine, &later);
    QCOMPARE(later.Count(), 321);
    const int first = later.Count() - 41;
    QCOMPARE(where(later[first - 1]), QStringLiteral("Nethrisse 40"));
    for (int n = 1; n <= 41; ++n) {
        const TMiniatureData* m = later[first + n - 1];
        QCOMPARE(where(m), QStringLiteral("Obrastyn %1").arg(n));
        QCOMPARE(m->SetDisplay, QStringLiteral("Obrek"));
        QCOMPARE(m->SetID, 0x1000);
        QCOMPARE(m->MiniID, 0x4000BC + n);
    }
    for (bool promos : {true, false})
        for (bool tavrelline : {true, false}) {
            TMiniatureList all;
            loadCatalogue(&source, kMachine, &all, Exclusions{false, promos, tavrelline});
            for (int i = 0; i < all.Count(); ++i) {
                const int id = all[i]->MiniID;
                QVERIFY2(!(id >= 0x4000A5 && id <= 0x4000BC), qPrintable(where(all[i])));
                if (id >= 0x4000BD && id <= 0x4000E5)
                    QCOMPARE(where(all[i]), QStringLiteral("Obrastyn %1").arg(id - 0x4000BC));
            }
        }
    // No list, no lookup.
    TextSource none;
    LoadObrastynSet(&none, kMachine, nullptr);
    QVERIFY(none.fetched.isEmpty());
}

void TestObrastyn::characters()
{
    // Three records unique by themselves, thirteen each one named character,
    // no two the same; every such character has versions in other sets:
    // eleven in the six first character sets, two only among the later sets
    // and the fan-made collection.
    TextSource source;
    TMiniatureList all;
    loadCatalogue(&source, kMachine, &all, Exclusions{false, true, false});
    QSet<uint64_t> bits;
    int byItself = 0, inEarlierSets = 0, onlyFanMade = 0;
    for (const TMiniatureData* m : obrastyn(all)) {
        const uint64_t uid = m->UniqueIdentifier;
        QCOMPARE(uid != 0, m->Type == 4 || m->Type == 8);
        if (uid == 1)
            ++byItself;
        if (uid <= 1)
            continue;
        QVERIFY2(std::popcount(uid) == 1, qPrintable(where(m)));
        QVERIFY2(!bits.contains(uid), qPrintable(where(m)));
        bits.insert(uid);
        bool earlier = false, fanMade = false;
        for (int i = 0; i < all.Count(); ++i) {
            const TMiniatureData* o = all[i];
            if (o->Set == QLatin1String("Obrastyn") || !(uint64_t(o->UniqueIdentifier) & uid))
                continue;
            // The character sets loaded before Obrastyn, the later ones included.
            earlier = earlier || o->SetID <= 0x800;
            fanMade = fanMade || o->SetID == 0x10000;
        }
        inEarlierSets += earlier;
        onlyFanMade += !earlier && fanMade;
        QVERIFY2(earlier || fanMade, qPrintable(where(m)));
    }
    QCOMPARE(byItself, 3);
    QCOMPARE(bits.size(), 13);
    QCOMPARE(inEarlierSets, 11);
    QCOMPARE(onlyFanMade, 2);
    // Obrastyn 3 shares its name, and only its character, with a fan-made record.
    const auto at = byWhere(all);
    int namesakes = 0;
    for (int i = 0; i < all.Count(); ++i)
        if (all[i]->Name == at.value("Obrastyn 3")->Name && all[i]->SetID == 0x10000) {
            ++namesakes;
            QCOMPARE(all[i]->UniqueIdentifier, at.value("Obrastyn 3")->UniqueIdentifier);
        }
    QCOMPARE(namesakes, 1);
}

void TestObrastyn::groupDepartures_data()
{
    // Records that carry, or lack, a commander group against the trait that
    // gives it, with the trait that stays on the record.
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("word");        // ability word of the trait
    QTest::addColumn<quint64>("trait");
    QTest::addColumn<quint64>("carried");   // groups the record carries
    QTest::addColumn<quint64>("lacked");    // groups the record lacks
    const quint64 allies = 0x1, droidAllies = 0x20000000, savageAllies = 0x10000000, followers = 0x10000,
                  droidFollowers = 0x20000, savageFollowers = 0x40000;
    QTest::newRow("33 living droid") << 33 << 1 << quint64(0x20) << (allies | followers) << (droidAllies | droidFollowers);
    QTest::newRow("25 savage") << 25 << 1 << quint64(0x40000) << (allies | followers) << (savageAllies | savageFollowers);
    QTest::newRow("4 commander") << 4 << 1 << quint64(0x10) << followers << quint64(0);
    QTest::newRow("12 commander") << 12 << 1 << quint64(0x10) << followers << quint64(0);
    QTest::newRow("15 unique") << 15 << 1 << quint64(0x2) << quint64(0x2) << quint64(0);
    QTest::newRow("5 bounty hunters") << 5 << 1 << quint64(0x2) << quint64(0x8000) << quint64(0);
    QTest::newRow("16 pilot") << 16 << 2 << (quint64(1) << 57) << quint64(0) << quint64(0x40);
    QTest::newRow("18 trooper") << 18 << 2 << (quint64(1) << 50) << quint64(0) << quint64(0x4000);
    QTest::newRow("22 trooper") << 22 << 2 << (quint64(1) << 50) << quint64(0) << quint64(0x4000);
    QTest::newRow("34 olvik") << 34 << 2 << (quint64(1) << 56) << quint64(0) << quint64(0x4000000000);
    QTest::newRow("11 sniper") << 11 << 1 << quint64(0x4000) << quint64(0) << quint64(0x200);
    QTest::newRow("39 sniper") << 39 << 1 << quint64(0x4000) << quint64(0) << quint64(0x200);
    QTest::newRow("37 mobile attack") << 37 << 1 << quint64(0x200000) << quint64(0) << quint64(0x2000000);
    QTest::newRow("14 melee, damage 10") << 14 << 1 << quint64(0x8) << quint64(0) << quint64(0x10000000000);
    QTest::newRow("40 melee, damage 10") << 40 << 1 << quint64(0x8) << quint64(0) << quint64(0x10000000000);
}

void TestObrastyn::groupDepartures()
{
    QFETCH(int, number);
    QFETCH(int, word);
    QFETCH(quint64, trait);
    QFETCH(quint64, carried);
    QFETCH(quint64, lacked);
    TextSource source;
    TMiniatureList list;
    LoadObrastynSet(&source, kMachine, &list);
    const TMiniatureData* m = list[number - 1];
    QVERIFY(has(word == 1 ? m->AbilitiesMask1 : m->AbilitiesMask2, trait));
    QVERIFY(has(m->CEEligibility, carried));
    QCOMPARE(m->CEEligibility & lacked, quint64(0));
    if (number == 14 || number == 40)
        QCOMPARE(m->Damage, 10);
    if (number == 33)
        QVERIFY(m->AbilitiesMask2 & (quint64(1) << 41));   // living
    if (number == 5)
        QCOMPARE(m->AbilitiesMask1 & 0x200, quint64(0));   // no Bounty Hunter ability
}

void TestObrastyn::commanders()
{
    // Eleven commanders with a card of their own, exactly the records that
    // require groups; the two that also use the Force give the Force section
    // first. The other thirty keep the no-effect card.
    TextSource source;
    TMiniatureList list;
    LoadObrastynSet(&source, kMachine, &list);
    int commanders = 0, both = 0;
    for (const TMiniatureData* m : obrastyn(list)) {
        const bool commander = m->AbilitiesMask1 & 0x10;
        commanders += commander;
        QCOMPARE(m->CELeadership != 0, commander);
        QCOMPARE(m->CommanderEffect == kDefaultCommander, !commander);
        if (commander && m->ForcePoints > 0) {
            ++both;
            const QString& t = m->SpecialAbilities;
            QVERIFY(t.indexOf("<FONT SIZE=4><B>Force Powers</B></FONT>") < t.indexOf("<FONT SIZE=4><B>Commander Effect</B></FONT>"));
        }
    }
    QCOMPARE(commanders, 11);
    QCOMPARE(both, 2);
}

void TestObrastyn::census()
{
    // The set's ranges are reached at both ends, the Force ratings run 2 to 4,
    // and 16 flavour lines are empty, the others one plain line.
    TextSource source;
    TMiniatureList list;
    LoadObrastynSet(&source, kMachine, &list);
    const auto span = [&](auto field) {
        int low = 1 << 30, high = -1;
        for (const TMiniatureData* m : obrastyn(list)) {
            low = std::min(low, field(m));
            high = std::max(high, field(m));
        }
        return std::pair<int, int>(low, high);
    };
    QCOMPARE(span([](const TMiniatureData* m) { return m->PlayCost; }), std::make_pair(3, 71));
    QCOMPARE(span([](const TMiniatureData* m) { return m->HitPoints; }), std::make_pair(10, 140));
    QCOMPARE(span([](const TMiniatureData* m) { return m->Defense; }), std::make_pair(8, 23));
    QCOMPARE(span([](const TMiniatureData* m) { return m->Attack; }), std::make_pair(0, 16));
    QCOMPARE(span([](const TMiniatureData* m) { return m->Damage; }), std::make_pair(0, 30));
    QCOMPARE(span([](const TMiniatureData* m) { return m->ForcePoints > 0 ? m->ForcePoints : 3; }), std::make_pair(2, 4));
    int emptyFlavour = 0;
    for (const TMiniatureData* m : obrastyn(list)) {
        emptyFlavour += m->FlavorText.isEmpty();
        QVERIFY(m->FlavorText.size() <= 127);
        QVERIFY(!m->FlavorText.contains('\n') && !m->FlavorText.contains('<'));
        // The owned count, read under "Obrastyn", is 0 in an empty registry.
        QCOMPARE(m->InventoryCount, 0);
    }
    QCOMPARE(emptyFlavour, 16);
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestObrastyn)
#include "tst_set_obrastyn.moc"
