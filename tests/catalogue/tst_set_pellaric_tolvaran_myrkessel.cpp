// The Pellaric, Tolvaran and Myrkessel sets: every fixed fact of their records
// (numbers, factions, rarities, bases, Force users, commanders, characters,
// identifiers, text ids and continuations, commander groups) against tables
// written here, plus the behaviour of their loaders (languages, joined texts,
// owned counts, the animated record).
#include "CatalogueTestSupport.h"
#include "model/CodeTables.h"
#include "model/RegistryFunctions.h"

#include <QTest>
#include <functional>
#include <map>
#include <set>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace cattest;

namespace {

// One set's expected facts, kept as tables keyed by Number from 1 to 60. A Number missing from a
// map or set means the default: no value fixed, a zero identifier, no reinforcements, or no extra
// groups. recordFacts, cardTexts and the other slots read these tables rather than repeating the
// numbers.
struct Facts {
    const char* set;
    const char* display;
    // The set's own loader. Tests call it directly, with a null list in absentListDoesNothing, as
    // well as through loadCatalogue.
    Loader load;
    // The byte placed in bits 8 to 15 of every MiniID of the set. For example, Pellaric's 0x2
    // gives the 0x02 in 0x40201.
    int setId;
    const char* code;
    int firstId;                                  // id of Number 1; Number n is firstId + 4 (n - 1)
    std::map<int, int> continuations;             // Number -> continuation id
    FactionBlocks factions;
    Numbers rarity[4];                            // C, UC, R, VR; an empty list gives only a count
    int rarityCount[4];
    Numbers small, large, huge;
    Numbers force;
    std::map<int, int> forceOf;                   // Force points where fixed
    int maxForce;
    Numbers commanders;
    std::map<int, uint64_t> leadership;           // CELeadership where fixed
    std::map<int, uint64_t> mask3;                // AbilitiesMask3 (0 where only "non-zero" is fixed)
    std::map<int, uint64_t> unique;               // every non-zero UniqueIdentifier
    std::map<int, int> reinforcements;
    Numbers droids;                               // Droid bit of AbilitiesMask1
    std::map<int, uint64_t> outsideGroups;        // groups of CEEligibility outside the page's boxes
    // Defaults to true. Myrkessel sets it to false, so its records are not checked against
    // outsideGroups, and that table stays empty for it.
    bool checkOutside = true;                     // the set fixes those groups record by record
    Numbers droidAllies, savageAllies;
    std::map<int, int> miniIds;
    Numbers costliest, cheapest;                  // every record of the set's top and bottom cost
    int costTotal;                                // 0: not fixed
    std::vector<Numbers> sameRecords;             // groups that share every value but Number
    int flavorMin, flavorMax;                     // length of the one-line flavour text; 0: not fixed
};

// Pellaric leaves the common, uncommon and rare lists empty, so only their counts are checked.
// Only its very rare list is checked record by record.
Facts pellaric()
{
    Facts f{};
    f.set = "Pellaric";
    f.display = "Pellaric";
    f.load = LoadPellaricSet;
    f.setId = 0x2;
    f.code = "PL";
    f.firstId = 3002;
    f.continuations = {{26, 3241}, {36, 3242}};
    f.factions = {{1, {4, "Veskaran"}}, {27, {8, "Kholvaris"}}, {49, {16, "Ruskarel"}}};
    // The four counts must add up to the 60 records: 16 + 14 + 18 + 12 = 60.
    f.rarityCount[0] = 16, f.rarityCount[1] = 14, f.rarityCount[2] = 18, f.rarityCount[3] = 12;
    f.rarity[3] = {1, 3, 19, 21, 23, 24, 26, 33, 35, 36, 40, 50};
    f.small = {26};
    f.large = {2, 13, 32, 37, 38, 39, 43};
    f.force = {1, 3, 11, 12, 15, 16, 17, 18, 19, 22, 23, 24, 25, 26, 27, 33, 34, 35, 36, 40, 50};
    f.forceOf = {{12, 5}, {19, 5}, {23, 5}, {33, 5}};
    f.maxForce = 5;
    f.commanders = {1, 2, 5, 8, 10, 12, 16, 17, 21, 26, 27, 36, 38, 40};
    f.leadership = {{12, 0x10001},   {16, 0x10001},  {21, 0x10001},  {26, 0x10001},  {27, 0x10001},
                    {2, 0x10003},    {17, 0x10003},  {36, 0x10003},  {38, 0x10003},  {1, 0x14001},
                    {8, 0x14001},    {10, 0x14001},  {5, 0x800001},  {40, 0x20020002}};
    f.mask3 = {{13, 0x401}, {23, 0x400001}};
    f.unique = {{5, 1},        {16, 1},       {17, 1},       {22, 1},         {25, 1},
                {60, 1},       {36, 0x2},     {3, 0x4},      {33, 0x10},      {40, 0x200},
                {11, 0x400},   {26, 0x800},   {19, 0x1000},  {35, 0x8000},    {12, 0x10000},
                {23, 0x40000}, {21, 0x80000}, {45, 0x100000}, {50, 0x4000000}, {24, 0x10000000},
                {18, 0x8000000000ULL}, {27, 0x10000000000ULL}, {38, 0x800000000000ULL},
                {1, 0x1000000000000ULL}};
    f.droids = {28, 29, 30, 31, 32, 37, 39, 40, 46, 47, 48};
    f.outsideGroups = {
        {25, 0x10}, {52, 0x10 | 0x2000000 | 0x10000000000ULL}, {56, 0x10}, {60, 0x10},
        {4, 0x20}, {9, 0x20}, {14, 0x20 | 0x10000000000ULL}, {44, 0x100 | 0x8000000000ULL},
        {20, 0x200 | 0x800000}, {55, 0x200}, {3, 0x4000000},
        {41, 0x8000000000ULL | 0x10000000000ULL}, {42, 0x8000000000ULL | 0x10000000000ULL},
        {43, 0x8000000000ULL | 0x10000000000ULL}, {13, 0x10000000000ULL}, {58, 0x10000000000ULL},
        {59, 0x10000000000ULL | 0x20000000000000ULL}, {53, 0x400000000000000ULL}};
    f.droidAllies = {28, 29, 30, 31, 32, 37, 39, 46, 47, 48};
    f.savageAllies = {24};
    f.miniIds = {{1, 0x40201},   {5, 0x40205},   {12, 0x4020C},  {19, 0x40213},  {26, 0x4021A},
                 {27, 0x8021B},  {30, 0x8021E},  {31, 0x8021F},  {33, 0x80221},  {36, 0x80224},
                 {38, 0x80226},  {45, 0x8022D},  {48, 0x80230},  {49, 0x100231}, {50, 0x100232},
                 {52, 0x100234}, {57, 0x100239}, {60, 0x10023C}};
    f.costliest = {19};
    f.cheapest = {41};
    f.sameRecords = {{6, 7}, {28, 29, 30}, {47, 48}};
    f.flavorMin = 60, f.flavorMax = 127;
    return f;
}

// The set name and the display name differ here. This makes Tolvaran the row of
// ownedCountsUnderTheSetText whose other key is "Tolvane" rather than "Calderune".
Facts tolvaran()
{
    Facts f{};
    f.set = "Tolvaran";
    f.display = "Tolvane";
    f.load = LoadTolvaranSet;
    f.setId = 0x4;
    f.code = "TL";
    f.firstId = 3502;
    f.continuations = {{24, 3741}, {29, 3742}, {59, 3743}};
    f.factions = {{1, {4, "Veskaran"}}, {25, {8, "Kholvaris"}}, {42, {16, "Ruskarel"}}, {56, {2, "Dravik"}}};
    f.rarity[0] = {8, 9, 11, 16, 22, 25, 26, 38, 39, 40, 44, 49, 52, 53, 54, 55};
    f.rarity[1] = {2, 10, 12, 18, 23, 27, 28, 34, 35, 36, 43, 45, 46, 47, 57, 60};
    f.rarity[2] = {1, 3, 6, 15, 19, 20, 21, 24, 29, 30, 32, 37, 41, 42, 48, 50};
    f.rarity[3] = {4, 5, 7, 13, 14, 17, 31, 33, 51, 56, 58, 59};
    f.rarityCount[0] = 16, f.rarityCount[1] = 16, f.rarityCount[2] = 16, f.rarityCount[3] = 12;
    f.small = {16, 24};
    f.large = {4, 30, 33, 54};
    f.force = {1, 3, 12, 13, 15, 19, 20, 24, 29, 31, 32, 33, 56, 57, 58, 59};
    f.forceOf = {{24, 6}, {59, 6}};
    f.maxForce = 6;
    f.commanders = {5, 6, 10, 14, 15, 21, 24, 32, 37, 43, 51, 59};
    f.mask3 = {{1, 0}, {59, 0}};
    f.unique = {{5, 1},     {6, 1},      {14, 1},     {20, 1},     {21, 1},      {37, 1},      {41, 1},
                {50, 1},    {51, 1},     {59, 0x2},   {3, 0x4},    {56, 0x4},    {58, 0x4},    {29, 0x10},
                {7, 0x100}, {31, 0x200}, {32, 0x200}, {33, 0x200}, {1, 0x400},   {24, 0x800},  {13, 0x1000},
                {42, 0x2000}, {17, 0x4000}, {15, 0x10000}, {19, 0x2000000000000000ULL}};
    f.reinforcements = {{41, 20}};
    f.droids = {17, 25, 26, 27, 28, 30, 39, 40, 48, 31, 32, 33};
    f.outsideGroups = {{52, 0x8 | 0x100}, {53, 0x8 | 0x100}, {19, 0x10}, {23, 0x10}, {38, 0x10 | 0x20000000000000ULL},
                       {44, 0x100}, {49, 0x100}, {2, 0x1000000}, {3, 0x4000000}, {56, 0x4000000},
                       {60, 0x1000000000ULL}, {37, 0x10000000000ULL}, {51, 0x10000000000ULL}};
    f.droidAllies = {17, 25, 26, 27, 28, 30, 39, 40, 48};
    f.miniIds = {{3, 0x40403},   {15, 0x4040F},  {16, 0x40410},  {17, 0x40411},  {27, 0x8041B},
                 {32, 0x80420},  {37, 0x80425},  {41, 0x80429},  {47, 0x10042F}, {48, 0x100430},
                 {50, 0x100432}, {56, 0x20438}};
    f.costliest = {13};
    f.cheapest = {25, 26};
    f.costTotal = 1283;
    f.sameRecords = {{8, 9}, {25, 26}, {27, 28}, {35, 36}, {39, 40}, {52, 53}};
    f.flavorMin = 46, f.flavorMax = 127;
    return f;
}

// Myrkessel is the only one of the three sets that uses huge bases. It leaves sameRecords empty,
// so every name in it must be unique. It also leaves flavorMax at 0, so its flavour text lengths
// go unchecked.
Facts myrkessel()
{
    Facts f{};
    f.set = "Myrkessel";
    f.display = "Myrkessel";
    f.load = LoadMyrkesselSet;
    f.setId = 0x8;
    f.code = "MK";
    f.firstId = 4002;
    f.continuations = {{5, 4241},  {7, 4242},  {8, 4243},  {13, 4244}, {19, 4245}, {33, 4246},
                       {37, 4247}, {45, 4248}, {53, 4249}, {57, 4250}, {58, 4251}, {59, 4252}};
    f.factions = {{1, {4, "Veskaran"}}, {6, {8, "Kholvaris"}}, {12, {16, "Ruskarel"}}, {33, {2, "Dravik"}},
                  {43, {1, "Orrinth"}}, {52, {32, "Aldrevin"}}, {57, {64, "Sarnethi"}}};
    f.rarity[0] = {1, 10, 12, 18, 20, 31, 41, 44, 46, 55, 56, 60};
    f.rarity[1] = {3, 4, 6, 8, 11, 13, 14, 23, 27, 28, 29, 30, 32, 35, 36, 39, 40, 42, 54, 59};
    f.rarity[2] = {2, 9, 15, 16, 19, 21, 22, 24, 33, 37, 45, 47, 48, 49, 51, 57};
    f.rarity[3] = {5, 7, 17, 25, 26, 34, 38, 43, 50, 52, 53, 58};
    f.rarityCount[0] = 12, f.rarityCount[1] = 20, f.rarityCount[2] = 16, f.rarityCount[3] = 12;
    f.huge = {2, 4, 5, 8, 13, 26, 27, 30, 32, 33};
    f.large = {7, 23, 36, 48};
    f.force = {5, 7, 35, 37, 39, 47, 48, 50, 52, 53, 56};
    f.forceOf = {{5, 5}};
    f.maxForce = 5;
    f.commanders = {9, 11, 21, 25, 28, 34, 38, 42, 43, 47, 50, 51, 53, 54, 57, 58, 59};
    f.mask3 = {{13, 0}, {23, 0}, {26, 0}, {43, 0}, {48, 0}, {56, 0}};
    f.unique = {{9, 1},  {17, 1}, {19, 1}, {24, 1}, {34, 1}, {43, 1}, {49, 1}, {57, 1}, {58, 1},
                {5, 0x10000}, {7, 0x8000}, {16, 0x100000000000ULL}, {21, 0x20}, {22, 0x200000000000ULL},
                {25, 0x80000000000ULL}, {37, 0x4}, {38, 0x1000000000000000ULL}, {45, 0x100}, {47, 0x80},
                {48, 0x8}, {50, 0x40}, {51, 0x80000000}, {52, 0x80000000000000ULL}, {53, 0x8}};
    f.reinforcements = {{9, 20}, {22, 20}};
    f.droids = {6, 8, 10, 11, 14, 18, 19, 32, 36, 15, 22};
    // The test short-circuits to true here, so the CEEligibility bits outside kBoxGroups are not
    // compared for this set.
    f.checkOutside = false;
    f.droidAllies = {6, 8, 10, 11, 14, 18, 19, 32, 36};
    f.savageAllies = {13, 23, 26, 27};
    f.miniIds = {{1, 0x40801},   {7, 0x80807},   {11, 0x8080B},  {12, 0x10080C}, {19, 0x100813},
                 {21, 0x100815}, {25, 0x100819}, {28, 0x10081C}, {34, 0x20822},  {37, 0x20825},
                 {38, 0x20826},  {43, 0x1082B},  {47, 0x1082F},  {50, 0x10832},  {52, 0x200834},
                 {54, 0x200836}, {55, 0x200837}, {57, 0x400839}, {60, 0x40083C}};
    f.costliest = {37};
    f.cheapest = {6};
    f.costTotal = 1524;
    return f;
}

// Each call builds all three tables again. Any slot may therefore take them by value and change
// its copy without affecting other slots.
QList<Facts> allSets() { return {pellaric(), tolvaran(), myrkessel()}; }

// Looks the set up by name among the three tables, so the set name in each data row must match a
// Facts::set exactly.
Facts factsOf(const QString& set) { return cattest::factsOf(allSets(), set); }

// Returns the text ids the loader fetches for Number n: the own id firstId + 4 (n - 1), then any
// continuation. For example, Pellaric 26 gives 3002 + 100 = 3102, then 3241.
QList<int> idsOf(const Facts& f, int n) { return textIdsOf(f.firstId, f.continuations, n); }

// Keeps list order and compares only the Set string, so records of other sets loaded into the same
// list are skipped.
QList<const TMiniatureData*> setRecords(const TMiniatureList& list, const QString& set)
{
    QList<const TMiniatureData*> out;
    for (int i = 0; i < list.Count(); ++i)
        if (list[i]->Set == set)
            out.append(list[i]);
    return out;
}

} // namespace

// Each private slot is run by QTest in declaration order. A slot with a matching _data slot runs
// once for each row that slot adds.
class TestSetPellaricTolvaranMyrkessel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordFacts_data();
    void recordFacts();
    void cardTexts_data();
    void cardTexts();
    void textLengths_data();
    void textLengths();
    void textLayoutAsPrinted();
    void commanderReach();
    void tolvaranPairs();
    void picturesAndTheAnimatedRecord();
    void ownedCountsUnderTheSetText_data();
    void ownedCountsUnderTheSetText();
    void absentListDoesNothing();
    void sampleSquadMembersFitTheirBudgets();
};

void TestSetPellaricTolvaranMyrkessel::recordFacts_data()
{
    addSetRows(allSets());
}

// Checks each record of one set against its Facts. Most faults go into bad so that one run reports
// them all. The QCOMPAREs on count, Set and Number stop at once, because a shifted record would
// make every later check meaningless.
void TestSetPellaricTolvaranMyrkessel::recordFacts()
{
    QFETCH(QString, set);
    const Facts f = factsOf(set);
    TextSource source;
    TMiniatureList list;
    // Loads the whole catalogue rather than just this set, so that first also checks where the set
    // sits after the sets loaded before it.
    loadCatalogue(&source, kMachine, &list);
    const QList<const TMiniatureData*> recs = setRecords(list, set);
    QCOMPARE(recs.size(), 60);

    // The set's records follow those of the sets before it without a gap.
    const int first = firstOfSet(list, set);
    QStringList bad;
    // Collects a fault, labelled with the record it belongs to, instead of failing on the first
    // one. The report at the end shows up to 40 of them.
    auto check = [&](bool ok, const TMiniatureData* m, const QString& what) {
        if (!ok)
            bad.append(where(m) + ": " + what);
    };
    int rarityCount[4] = {0, 0, 0, 0};
    // minCost starts at 1000, which assumes every play cost is below 1000. The sum is compared
    // with costTotal only when that is non-zero.
    int maxCost = 0, minCost = 1000, total = 0;
    for (int i = 0; i < 60; ++i) {
        const TMiniatureData* m = list[first + i];
        const int n = i + 1;
        QCOMPARE(m->Set, set);
        QCOMPARE(m->Number, n);
        for (const QString& fault : numberFaults(m, n, f.display, f.setId, f.code, f.factions))
            check(false, m, fault);
        // MiniID packs the faction into bits 16 and up, the set into bits 8 to 15, and the Number
        // into the low byte. For example, Pellaric 1 has faction 4 and set 0x2, giving (4 << 16) |
        // (2 << 8) | 1 = 0x40201, which matches miniIds.
        check(m->MiniID == (((m->FactionID & 0xFF) << 16) | ((f.setId & 0xFF) << 8) | n), m, "byte-form MiniID");
        if (f.miniIds.count(n))
            check(m->MiniID == f.miniIds.at(n), m, QStringLiteral("MiniID 0x%1").arg(m->MiniID, 0, 16));

        // rarityIndex gives 0 to 3, or a negative value for a Type it does not know. Such a record
        // is reported and left out of the counts.
        const int r = rarityIndex(m->Type);
        check(r >= 0, m, "rarity");
        if (r >= 0) {
            ++rarityCount[r];
            // For each rarity list that is filled, the Number must be in exactly the list that
            // matches its Type. An empty list is skipped, which is how Pellaric checks only its
            // very rare records.
            for (int k = 0; k < 4; ++k)
                if (!f.rarity[k].empty())
                    check(f.rarity[k].count(n) == (r == k), m, QStringLiteral("rarity %1").arg(m->Type));
        }
        // Bases are checked in the order small, large, huge. Any Number in none of those lists
        // must have base 2. For example, Pellaric 26 is small and so must be 1.
        const int base = f.small.count(n) ? 1 : f.large.count(n) ? 4 : f.huge.count(n) ? 8 : 2;
        check(m->Base == base, m, QStringLiteral("base %1").arg(m->Base));

        // Being in force must match having Force points above zero. forceOf then pins the exact
        // value for the Numbers it lists, for example Tolvaran 24 at 6.
        check((m->ForcePoints > 0) == bool(f.force.count(n)), m, "Force user");
        check(m->ForcePoints <= f.maxForce, m, "Force points above the set's most");
        if (f.forceOf.count(n))
            check(m->ForcePoints == f.forceOf.at(n), m, "Force points");
        // Bit 0x100 of the first ability word must be set exactly when the record has Force
        // points.
        check(has(m->AbilitiesMask1, 0x100) == (m->ForcePoints > 0), m, "Force bit");

        // A commander must show in three agreeing places: the 0x10 ability bit, a non-zero
        // CELeadership, and a CommanderEffect that is not kDefaultCommander.
        const bool commander = f.commanders.count(n);
        check(has(m->AbilitiesMask1, 0x10) == commander, m, "commander bit");
        check((m->CELeadership != 0) == commander, m, "CELeadership");
        check((m->CommanderEffect != kDefaultCommander) == commander, m, "CommanderEffect");
        if (f.leadership.count(n))
            check(m->CELeadership == f.leadership.at(n), m, QStringLiteral("CELeadership 0x%1").arg(m->CELeadership, 0, 16));

        // The third ability word must be non-zero exactly for the Numbers listed in mask3.
        check(bool(m->AbilitiesMask3) == bool(f.mask3.count(n)), m, "third ability word");
        if (f.mask3.count(n) && f.mask3.at(n))
            check(m->AbilitiesMask3 == f.mask3.at(n), m, "third ability word value");

        const uint64_t uid = f.unique.count(n) ? f.unique.at(n) : 0;
        check(uint64_t(m->UniqueIdentifier) == uid, m, QStringLiteral("UniqueIdentifier 0x%1").arg(uint64_t(m->UniqueIdentifier), 0, 16));
        // Exactly one of bits 0x2 and 0x4 is set. Bit 0x2 is set when the identifier is non-zero,
        // and bit 0x4 when it is zero.
        check(has(m->AbilitiesMask1, 0x2) == (uid != 0) && has(m->AbilitiesMask1, 0x4) == (uid == 0), m, "unique bits");
        check(m->ReinforcementsAvailable == (f.reinforcements.count(n) ? f.reinforcements.at(n) : 0), m, "reinforcements");
        check(has(m->AbilitiesMask1, 0x20) == bool(f.droids.count(n)), m, "droid bit");
        check(has(m->AbilitiesMask1, 1) && has(m->AbilitiesMask2, 1), m, "bit 0 of the first two words");
        check(m->IsAnimated == (QLatin1String(f.set) == QLatin1String("Myrkessel") && n == 7), m, "animated");

        // Commander groups: the kinds of ally and follower, uniqueness and
        // Force, and the groups outside the page's boxes record by record.
        const uint64_t ce = m->CEEligibility;
        // Droid allies are checked before savage allies, and everything else takes ally group 0x1.
        // For example, Pellaric 28 gets 0x20000000.
        const uint64_t ally = f.droidAllies.count(n) ? 0x20000000 : f.savageAllies.count(n) ? 0x10000000 : 0x1;
        // Each ally group has its own follower group. Pellaric 28 therefore expects 0x20000, but a
        // commander must carry none of the three follower bits.
        const uint64_t follower = ally == 0x1 ? 0x10000 : ally == 0x20000000 ? 0x20000 : 0x40000;
        check((ce & (0x1 | 0x20000000 | 0x10000000)) == ally, m, "ally group");
        check((ce & (0x10000 | 0x20000 | 0x40000)) == (commander ? 0 : follower), m, "follower group");
        // Bit 0x2 of CEEligibility must follow the zero identifier, just as bit 0x4 of the first
        // ability word does.
        check(bool(ce & 0x2) == (uid == 0), m, "Non Unique group");
        check(bool(ce & 0x2000) == (m->ForcePoints > 0) && bool(ce & 0x400000) == (m->ForcePoints == 0), m,
              "Force Users groups");
        check(bool(ce & 0x8000000) == (m->FactionID == 64), m, "Sarnethi group");
        const uint64_t outside = f.outsideGroups.count(n) ? f.outsideGroups.at(n) : 0;
        // Once the box groups are masked off, the bits left must equal outsideGroups exactly, or 0
        // for an unlisted Number. For example, Pellaric 3 must leave just 0x4000000.
        check(!f.checkOutside || (ce & ~kBoxGroups) == outside, m, QStringLiteral("groups 0x%1 outside the page's boxes").arg(ce & ~kBoxGroups, 0, 16));
        // This repeats the droid-bit check for allies, so a droid ally missing from droids still
        // reports a fault.
        if (f.droidAllies.count(n))
            check(has(m->AbilitiesMask1, 0x20), m, "a droid ally without the Droid bit");

        // A negative value here stands for a statistic the loader never filled in.
        for (int v : {m->PlayCost, m->HitPoints, m->Defense, m->Attack, m->Damage})
            check(v >= 0, m, "statistic left unset");
        // Hit points must be a positive multiple of ten. For example, 10 passes, while 0 and 15
        // fail.
        check(m->HitPoints >= 10 && m->HitPoints % 10 == 0, m, "hit points");
        if (f.flavorMax)
            check(m->FlavorText.size() >= f.flavorMin && m->FlavorText.size() <= f.flavorMax && !m->FlavorText.contains('\n'),
                  m, QStringLiteral("flavour text of %1 characters").arg(m->FlavorText.size()));
        maxCost = std::max(maxCost, m->PlayCost);
        minCost = std::min(minCost, m->PlayCost);
        total += m->PlayCost;
    }
    // The message shows the rarity as 1 << k: counts 0 to 3 appear as 1, 2, 4 and 8.
    for (int k = 0; k < 4; ++k)
        if (rarityCount[k] != f.rarityCount[k])
            bad.append(QStringLiteral("%1 records of rarity %2").arg(rarityCount[k]).arg(1 << k));
    // This runs after the loop because the extremes are known only then. Every record tied at the
    // top or bottom cost must be listed, as Tolvaran lists both 25 and 26.
    for (const TMiniatureData* m : recs) {
        check((m->PlayCost == maxCost) == bool(f.costliest.count(m->Number)), m, "costliest of the set");
        check((m->PlayCost == minCost) == bool(f.cheapest.count(m->Number)), m, "cheapest of the set");
    }
    // Only Tolvaran (1283) and Myrkessel (1524) fix a total. Pellaric's total is left at 0 and
    // skipped.
    if (f.costTotal)
        QCOMPARE(total, f.costTotal);

    // Records printed more than once share every value but their Number,
    // picture, text id and identifier, and only they share a name.
    QSet<int> grouped;
    // Every member of a group is compared with the group's first member, which is trivially equal
    // to itself. The Numbers index the list from first, so Number n is list[first + n - 1].
    for (const Numbers& group : f.sameRecords) {
        const TMiniatureData* a = list[first + *group.begin() - 1];
        for (int n : group) {
            grouped.insert(n);
            const TMiniatureData* b = list[first + n - 1];
            check(a->Name == b->Name && a->Type == b->Type && a->PlayCost == b->PlayCost && a->HitPoints == b->HitPoints
                      && a->Defense == b->Defense && a->Attack == b->Attack && a->Damage == b->Damage
                      && a->Base == b->Base && a->ForcePoints == b->ForcePoints
                      && a->AbilitiesMask1 == b->AbilitiesMask1 && a->AbilitiesMask2 == b->AbilitiesMask2
                      && a->AbilitiesMask3 == b->AbilitiesMask3 && a->CEEligibility == b->CEEligibility
                      && a->CELeadership == b->CELeadership && a->UniqueIdentifier == b->UniqueIdentifier
                      && a->FlavorText == b->FlavorText && a->Description == b->Description
                      && a->SquadSuggestions == b->SquadSuggestions,
                  b, "differs from the record it repeats");
        }
    }
    // Only Numbers outside every sameRecords group must have a name unique within the set. The
    // group members were already required to share theirs.
    QSet<QString> names;
    for (const TMiniatureData* m : recs) {
        if (grouped.contains(m->Number))
            continue;
        check(!names.contains(m->Name), m, "repeats a name: " + m->Name);
        names.insert(m->Name);
    }
    // Up to 40 faults are reported, one per line.
    QVERIFY2(bad.isEmpty(), qPrintable(bad.mid(0, 40).join('\n')));
}

void TestSetPellaricTolvaranMyrkessel::cardTexts_data()
{
    // Adds one row per set and language, named in the QFETCH calls below.
    addSetLanguageRows(allSets());
}

void TestSetPellaricTolvaranMyrkessel::cardTexts()
{
    QFETCH(QString, set);
    QFETCH(int, language);
    const Facts f = factsOf(set);
    // The source serves the requested language and records every id it is asked for in fetched.
    TextSource source(language);
    TMiniatureList list;
    // Only this set's loader runs, so the list holds exactly its 60 records from index 0.
    f.load(&source, kMachine, &list);
    QCOMPARE(list.Count(), 60);

    // The loader fetches each record's own id and then its continuation, in
    // Number order; the form shifts them (these sets have no Spanish texts).
    QList<int> expected;
    for (int n = 1; n <= 60; ++n)
        expected += idsOf(f, n);
    // The expected fetches are every Number's ids in order: 60 own ids plus the set's
    // continuations. Pellaric therefore expects 62 fetches, Tolvaran 63 and Myrkessel 72.
    QCOMPARE(source.fetched, expected);

    // French texts sit 10000 ids above the English ones. For example, Pellaric 33 is 3130 in
    // English and 13130 in French.
    const int shift = language == French ? 10000 : 0;
    const QString heading = language == French ? QStringLiteral("<FONT SIZE=5><B>Capacités Spéciales</B></FONT><BR>")
                                               : QStringLiteral("<FONT SIZE=5><B>Special Abilities</B></FONT><BR>");
    QStringList bad;
    for (int n = 1; n <= 60; ++n) {
        const TMiniatureData* m = list[n - 1];
        QString joined;
        const QList<int> ids = idsOf(f, n);
        for (int i = 0; i < ids.size(); ++i) {
            // Each single text must be non-empty and shorter than 1023 characters, so it fits one
            // fetch.
            const QString part = qv::stringTableText(ids[i] + shift);
            if (part.isEmpty() || part.size() >= 1023)
                bad.append(QStringLiteral("%1 %2: text %3 has %4 characters").arg(set).arg(n).arg(ids[i] + shift).arg(part.size()));
            // Only the own text opens with the heading; a continuation goes on.
            if (part.startsWith(heading) != (i == 0))
                bad.append(QStringLiteral("%1 %2: heading of text %3").arg(set).arg(n).arg(ids[i] + shift));
            joined += part;
        }
        // The card text must be the plain join of its parts, with nothing added or trimmed between
        // them.
        if (m->SpecialAbilities != joined)
            bad.append(QStringLiteral("%1 %2: card text is not its texts joined").arg(set).arg(n));
        // Any language other than French, Spanish included, must yield exactly the English texts.
        if (language != French && m->SpecialAbilities != [&] {
                QString en;
                for (int id : ids)
                    en += qv::stringTableText(id);
                return en;
            }())
            bad.append(QStringLiteral("%1 %2: not the English text").arg(set).arg(n));
        // Only English commander cards are checked against their effects.
        if (language == English && m->CELeadership) {
            // A commander's card ends with its effect, worded as CommanderEffect.
            const QString effect = m->CommanderEffect.mid(QStringLiteral("<FONT SIZE=5><B>Commander Effect</B></FONT><BR>").size());
            if (!m->SpecialAbilities.endsWith(effect) || effect.isEmpty())
                bad.append(QStringLiteral("%1 %2: commander text").arg(set).arg(n));
        }
    }
    // No other id of the set's block holds a text, in any language.
    bad += idBlockFaults(f.firstId, [&](int n) { return idsOf(f, n); });
    QVERIFY2(bad.isEmpty(), qPrintable(bad.mid(0, 40).join('\n')));
}

void TestSetPellaricTolvaranMyrkessel::textLengths_data()
{
    // Joined card texts are longer than one fetch returns; only the loader's
    // join makes them whole.
    QTest::addColumn<QString>("set");
    // Each row pins the joined length of one card whose continuation exists. The own column is
    // checked only where it is not -1.
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("joined");
    QTest::addColumn<int>("own");   // -1: not fixed
    QTest::newRow("Pellaric 26 en") << "Pellaric" << 26 << int(English) << 1124 << -1;
    QTest::newRow("Pellaric 26 fr") << "Pellaric" << 26 << int(French) << 1263 << -1;
    QTest::newRow("Pellaric 36 en") << "Pellaric" << 36 << int(English) << 1004 << -1;
    QTest::newRow("Pellaric 36 fr") << "Pellaric" << 36 << int(French) << 1111 << -1;
    QTest::newRow("Tolvaran 24 en") << "Tolvaran" << 24 << int(English) << 1041 << -1;
    QTest::newRow("Tolvaran 24 fr") << "Tolvaran" << 24 << int(French) << 1196 << -1;
    QTest::newRow("Tolvaran 24 es") << "Tolvaran" << 24 << int(Spanish) << 1041 << -1;
    QTest::newRow("Tolvaran 29 en") << "Tolvaran" << 29 << int(English) << 958 << -1;
    QTest::newRow("Tolvaran 29 fr") << "Tolvaran" << 29 << int(French) << 1071 << -1;
    QTest::newRow("Tolvaran 59 en") << "Tolvaran" << 59 << int(English) << 976 << -1;
    QTest::newRow("Tolvaran 59 fr") << "Tolvaran" << 59 << int(French) << 1101 << -1;
    // Here the English own text is 559 characters, and the joined card comes to 1023.
    QTest::newRow("Myrkessel 13 en") << "Myrkessel" << 13 << int(English) << 1023 << 559;
    QTest::newRow("Myrkessel 53 en") << "Myrkessel" << 53 << int(English) << 1451 << -1;
    QTest::newRow("Myrkessel 53 fr") << "Myrkessel" << 53 << int(French) << 1755 << -1;
}

// Loads the set in the row's language and compares the length of one joined card. It also compares
// the English own text where the row fixes it.
void TestSetPellaricTolvaranMyrkessel::textLengths()
{
    QFETCH(QString, set);
    QFETCH(int, number);
    QFETCH(int, language);
    QFETCH(int, joined);
    QFETCH(int, own);
    const Facts f = factsOf(set);
    TextSource source(language);
    TMiniatureList list;
    f.load(&source, kMachine, &list);
    // Number n is at index n - 1 because only this one set was loaded.
    QCOMPARE(list[number - 1]->SpecialAbilities.size(), joined);
    if (own >= 0)
        QCOMPARE(qv::stringTableText(idsOf(f, number).first()).size(), own);
}

void TestSetPellaricTolvaranMyrkessel::textLayoutAsPrinted()
{
    // Pins the raw texts rather than the loaded records: their longest lengths, where the
    // continuations split, and a few headings and line breaks.
    auto text = [](int id) { return qv::stringTableText(id); };
    // The longest single texts, and which joined texts run past one fetch.
    struct Longest {
        int firstId, lastId, english, french;
    };
    // Each range runs from the set's first own id to its last continuation. The same range plus
    // 10000 is used for French.
    for (const Longest& l : {Longest{3002, 3242, 866, 996}, Longest{3502, 3743, 968, 968}, Longest{4002, 4252, 878, 988}}) {
        int en = 0, fr = 0;
        for (int id = l.firstId; id <= l.lastId; ++id) {
            en = std::max(en, int(text(id).size()));
            fr = std::max(fr, int(text(id + 10000).size()));
        }
        // Neither language may exceed its limit, and the longer of the two must reach the larger
        // limit. When the limits differ, each must be met exactly. For Tolvaran, where both are
        // 968, only the longer language must reach it.
        QVERIFY2(en <= l.english && fr <= l.french && std::max(en, fr) == std::max(l.english, l.french)
                     && (l.english == l.french || (en == l.english && fr == l.french)),
                 qPrintable(QStringLiteral("%1: %2 and %3").arg(l.firstId).arg(en).arg(fr)));
    }
    // Pellaric 33 is 3002 + 4 × 32 = 3130, and it holds the longest English text of that set.
    QCOMPARE(text(3130).size(), 866);   // Pellaric 33
    const Facts mk = myrkessel();
    for (const auto& [n, cont] : mk.continuations) {
        // The own id is derived here by the same rule idsOf uses. For example, Number 5 gives 4002
        // + 16 = 4018.
        const int own = mk.firstId + 4 * (n - 1);
        const bool longEnglish = Numbers({7, 37, 53, 57, 58, 59}).count(n);
        // Only these six English cards run past one 1023-character fetch when joined. Every French
        // card with a continuation runs past it.
        QVERIFY2((text(own).size() + text(cont).size() > 1023) == longEnglish, qPrintable(QString::number(n)));
        QVERIFY2(text(own + 10000).size() + text(cont + 10000).size() > 1023, qPrintable(QString::number(n)));
        // A continuation starts a new entry, except two French ones that
        // start inside a rules text.
        QVERIFY(text(cont).startsWith("<BR>"));
        // In French, Numbers 33 and 57 carry on a rules text mid-entry, so their continuations do
        // not open with "<BR>".
        QCOMPARE(text(cont + 10000).startsWith("<BR>"), n != 33 && n != 57);
    }

    // Pellaric: the split falls at the empty line before the Force powers;
    // the French heading is singular except on Number 1.
    QVERIFY(text(3142).endsWith("<BR><BR>") && text(3242).startsWith("<FONT SIZE=4><B>Force Powers"));
    // 3102 and 13102 are Pellaric 26, and 13142 is French Pellaric 36. Each own text ends on a
    // single break, and its continuation opens a new sub-heading.
    for (int id : {3102, 13102, 13142}) {
        QVERIFY(text(id).endsWith("<BR>") && !text(id).endsWith("<BR><BR>"));
        QVERIFY(text(id == 3102 ? 3241 : id == 13102 ? 13241 : 13242).startsWith("<BR><FONT SIZE=4><B>"));
    }
    const Facts pl = pellaric();
    // The French Force heading is looked for across the own text and any continuation, so it may
    // sit on either side of the split.
    for (int n : pl.force) {
        // 13002 is the French id of Pellaric Number 1. Adding 4 (n - 1) reaches Number n, as
        // firstId does for English.
        const QString fr = text(13002 + 4 * (n - 1)) + (pl.continuations.count(n) ? text(pl.continuations.at(n) + 10000) : QString());
        QVERIFY(fr.contains(n == 1 ? "<B>Pouvoirs de la Force</B>" : "<B>Pouvoir de la Force</B>"));
    }
    // French Pellaric 33 has a CR LF before the break that opens its Force heading.
    QVERIFY(text(13130).contains("<BR>\r\n<BR><FONT SIZE=4><B>Pouvoir de la Force"));

    // Myrkessel: Number 39 gives its Force points without the sub-heading;
    // nineteen English and three French texts hold line breaks.
    QVERIFY(text(4154).contains("<BR><BR><FONT SIZE=4><B>Force 2</B></FONT>"));
    // 4154 is Myrkessel 39 (4002 + 4 × 38). It states Force 2 but has no "Force Powers" heading.
    QVERIFY(!text(4154).contains("Force Powers"));
    // Counts texts that contain a CR LF, not the number of line breaks within them. The range
    // covers own ids and continuations.
    int en = 0, fr = 0;
    for (int id = 4002; id <= 4252; ++id) {
        en += text(id).contains("\r\n");
        fr += text(id + 10000).contains("\r\n");
    }
    QCOMPARE(en, 19);
    QCOMPARE(fr, 3);
}

// Uses reachOf on the Pellaric records alone to pin whom each commander's leadership reaches.
void TestSetPellaricTolvaranMyrkessel::commanderReach()
{
    // The default rule: a commander's effect reaches a record whose groups
    // hold every bit of its leadership.
    TextSource source;
    TMiniatureList list;
    LoadPellaricSet(&source, kMachine, &list);
    // Number c is at index c - 1, since only Pellaric was loaded.
    auto reach = [&](int commander) { return reachOf(list, commander); };
    // Commander 5 reaches only Number 20, which is the one record whose outside groups include
    // 0x800000, the bit in 5's leadership of 0x800001.
    QCOMPARE(reach(5), Numbers({20}));
    for (int c : {1, 8, 10})
        QCOMPARE(reach(c), Numbers({4, 6, 7, 9}));
    QCOMPARE(reach(40), Numbers({28, 29, 30, 31, 32, 37, 39, 46, 47, 48}));
    // Troopers and Kessarion go together.
    for (int n = 1; n <= 60; ++n) {
        // Bits 0x4000 and 0x100000 of CEEligibility must both be set for these seven Numbers and
        // both be clear for every other.
        const bool trooper = Numbers({2, 4, 6, 7, 8, 9, 10}).count(n);
        QCOMPARE(bool(list[n - 1]->CEEligibility & 0x4000), trooper);
        QCOMPARE(bool(list[n - 1]->CEEligibility & 0x100000), trooper);
    }
    // The droid commander is living, a cyborg; the droid allies are not living.
    QVERIFY(has(list[39]->AbilitiesMask2, 0x20000000000ULL | 0x2000));
    // These are the same ten Numbers as droidAllies. Each must have this bit set in the second
    // ability word.
    for (int n : {28, 29, 30, 31, 32, 37, 39, 46, 47, 48})
        QVERIFY(has(list[n - 1]->AbilitiesMask2, 0x40000000000ULL));
}

// Pellaric is loaded first, so Tolvaran Number n is at list[60 + n - 1]. For example, tl(51) is
// Number 52 and tl(50) is Number 51.
void TestSetPellaricTolvaranMyrkessel::tolvaranPairs()
{
    TextSource source;
    TMiniatureList list;
    LoadPellaricSet(&source, kMachine, &list);
    LoadTolvaranSet(&source, kMachine, &list);
    // The index is zero-based within Tolvaran: tl(i) is Tolvaran Number i + 1.
    auto tl = [&](int i) { return list[60 + i]; };
    // The two Moskren records are twins, one figure printed twice: the
    // tunnel queen's effect reaches both, and nothing else in the set.
    const TMiniatureData* a = tl(51);
    // Numbers 52 and 53 are the Tolvaran pair that shares both the 0x8 and the 0x100 bits in
    // outsideGroups.
    const TMiniatureData* b = tl(52);
    QCOMPARE(a->Name, b->Name);
    QCOMPARE(a->PlayCost, b->PlayCost);
    QCOMPARE(a->AbilitiesMask1, b->AbilitiesMask1);
    QCOMPARE(a->CEEligibility, b->CEEligibility);
    QCOMPARE(a->SpecialAbilities, b->SpecialAbilities);
    // Collects the Numbers whose groups pass has against Number 51's leadership. Only the twins
    // may pass.
    Numbers moskrens;
    for (int i = 0; i < 60; ++i)
        if (has(tl(i)->CEEligibility, tl(50)->CELeadership))
            moskrens.insert(i + 1);
    QCOMPARE(moskrens, Numbers({52, 53}));
    // The hostages' guardian's effect reaches every version of her charge, in
    // either set.
    QStringList charges;
    // This search runs over both loaded sets, using the leadership of Tolvaran 15. Each record it
    // reaches carries 0x4000000 in its outside groups and 0x4 as its identifier.
    for (int i = 0; i < list.Count(); ++i)
        if (has(list[i]->CEEligibility, tl(14)->CELeadership))
            charges.append(where(list[i]));
    // The names come out in list order, so Pellaric comes before Tolvaran.
    QCOMPARE(charges, QStringList({"Pellaric 3", "Tolvaran 3", "Tolvaran 56"}));
}

// Loads the whole catalogue. Every record outside Calderune needs a picture that exists and
// decodes. Exactly one record may be animated, and no still record may name frames.
void TestSetPellaricTolvaranMyrkessel::picturesAndTheAnimatedRecord()
{
    TextSource source;
    TMiniatureList list;
    loadCatalogue(&source, kMachine, &list);
    QStringList bad;
    // A name that cannot be found, or data that does not decode as JPEG, is reported under its
    // owner. Nothing is thrown.
    auto picture = [&](const QString& name, const QString& owner) {
        QByteArray data;
        if (!qv::findResource(name, "JPEG", &data) || qv::decodeJpeg(data).isNull())
            bad.append(owner + ": picture " + name);
    };
    // A second animated record fails at once, while missing pictures are only collected.
    const TMiniatureData* animated = nullptr;
    for (int i = 0; i < list.Count(); ++i) {
        const TMiniatureData* m = list[i];
        if (m->Set != QLatin1String("Calderune"))
            picture(m->CharacterJPGImage, where(m));
        if (m->IsAnimated) {
            QVERIFY2(!animated, qPrintable(where(m) + " is a second animated record"));
            animated = m;
        } else {
            // An empty frame name is allowed on a still record. Only a non-empty one is reported.
            for (const QString& frame : m->AnimationFrames)
                if (!frame.isEmpty())
                    bad.append(where(m) + ": frames on a still record");
        }
    }
    QVERIFY(animated);
    QCOMPARE(where(animated), QStringLiteral("Myrkessel 7"));
    QCOMPARE(animated->CharacterJPGImage, QStringLiteral("MK_M07_JPEG"));
    // Frame picture 12 comes first, then 1 to 11; each differs from the last.
    QCOMPARE(animated->AnimationFrames[0], QStringLiteral("ANIMATED_SORVENTHAL12_JPEG"));
    QByteArray previous;
    for (int slot = 0; slot < 12; ++slot) {
        // Slot 0 holds frame 12, and slots 1 to 11 hold frames 1 to 11. Each is also decoded as a
        // picture.
        QCOMPARE(animated->AnimationFrames[size_t(slot)], AnimatedFrameName(slot == 0 ? 12 : slot));
        picture(animated->AnimationFrames[size_t(slot)], "frame " + QString::number(slot));
        QByteArray data;
        qv::findResource(animated->AnimationFrames[size_t(slot)], "JPEG", &data);
        // Compares the raw bytes of each slot with those of the slot before. previous starts
        // empty, so slot 0 passes as long as its data is not empty.
        QVERIFY(data != previous);
        previous = data;
    }
    QVERIFY2(bad.isEmpty(), qPrintable(bad.mid(0, 40).join('\n')));
}

void TestSetPellaricTolvaranMyrkessel::ownedCountsUnderTheSetText_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("otherKey");
    QTest::addColumn<int>("number");
    // The other key is the display name where it differs from the set name. Otherwise, as for
    // Pellaric and Myrkessel, it is "Calderune". Every row uses Number 26.
    for (const Facts& f : allSets())
        QTest::newRow(f.set) << QString::fromLatin1(f.set)
                             << (QLatin1String(f.set) == QLatin1String(f.display) ? QStringLiteral("Calderune")
                                                                                   : QString::fromLatin1(f.display))
                             << 26;
}

void TestSetPellaricTolvaranMyrkessel::ownedCountsUnderTheSetText()
{
    QFETCH(QString, set);
    QFETCH(QString, otherKey);
    QFETCH(int, number);
    // Passes the loader, the two keys, Number 26 and the count 2 on to the shared check.
    verifyOwnedCounts(factsOf(set).load, set, otherKey, number, 2);
}

void TestSetPellaricTolvaranMyrkessel::absentListDoesNothing()
{
    for (const Facts& f : allSets()) {
        TextSource source;
        // With a null list, the loader must not ask the source for a single text.
        f.load(&source, kMachine, nullptr);
        QVERIFY(source.fetched.isEmpty());
    }
}

// Looks each squad member up by MiniID in the full catalogue. It checks that the member's set and
// Number match, then sums the play costs against the budget.
void TestSetPellaricTolvaranMyrkessel::sampleSquadMembersFitTheirBudgets()
{
    // Squads whose members all come from loaded sets: each identifier names
    // the record of its set and number, and the squad fits its budget.
    TextSource source;
    TMiniatureList list;
    loadCatalogue(&source, kMachine, &list);
    // findById returns null when no record has the id.
    auto byId = [&](int id) { return findById(list, id); };
    struct Member {
        const char* set;
        int number;
        int id;
    };
    struct Squad {
        const char* name;
        int budget;
        QList<Member> members;
    };
    // A member may be listed more than once and is counted every time. For example, Calderune 45
    // is counted four times in the fourth squad.
    const QList<Squad> squads = {
        {"Tollmoot", 100, {{"Pellaric", 38, 0x80226}, {"Pellaric", 50, 0x100232}, {"Pellaric", 49, 0x100231},
                           {"Calderune", 59, 0x10013B}, {"Calderune", 49, 0x100131}}},
        {"Zevozuv", 100, {{"Pellaric", 38, 0x80226}, {"Pellaric", 50, 0x100232}, {"Pellaric", 49, 0x100231},
                          {"Pellaric", 52, 0x100234}, {"Pellaric", 57, 0x100239}}},
        {"Ebony & Ivory", 100, {{"Pellaric", 19, 0x40213}, {"Pellaric", 50, 0x100232}}},
        {"Shock Therapy", 100, {{"Pellaric", 33, 0x80221}, {"Pellaric", 36, 0x80224}, {"Calderune", 45, 0x10012D},
                                {"Calderune", 45, 0x10012D}, {"Calderune", 45, 0x10012D}, {"Calderune", 45, 0x10012D}}},
        {"Team Campsite", 100, {{"Calderune", 42, 0x10012A}, {"Pellaric", 50, 0x100232}, {"Pellaric", 52, 0x100234},
                                {"Tolvaran", 17, 0x40411}}},
        {"Sly Intentions", 100, {{"Calderune", 42, 0x10012A}, {"Tolvaran", 50, 0x100432}, {"Pellaric", 5, 0x40205},
                                 {"Pellaric", 52, 0x100234}}},
    };
    for (const Squad& s : squads) {
        int cost = 0;
        for (const Member& m : s.members) {
            const TMiniatureData* r = byId(m.id);
            QVERIFY2(r && r->Set == QLatin1String(m.set) && r->Number == m.number,
                     qPrintable(QStringLiteral("%1: 0x%2").arg(s.name).arg(m.id, 0, 16)));
            cost += r->PlayCost;
        }
        // The budget is inclusive: a squad costing exactly 100 passes.
        QVERIFY2(cost <= s.budget, qPrintable(QStringLiteral("%1 costs %2").arg(s.name).arg(cost)));
    }
}

} // namespace QV_UNIT

// Runs the slots without a GUI application. The moc file included below supplies the Qt slot table
// for the Q_OBJECT class.
QV_TEST_GUILESS_MAIN(TestSetPellaricTolvaranMyrkessel)
#include "tst_set_pellaric_tolvaran_myrkessel.moc"
