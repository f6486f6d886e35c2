// The Wistraven and Gorvantis sets: every fixed fact of their records
// (numbers, factions, rarities, bases, statistics, Force users, commanders,
// characters, identifiers and their two forms, commander groups) and of their
// card texts (ids, continuations and where they cut, lengths, headings, line
// breaks) against tables written here, plus the behaviour of their loaders
// (languages, owned counts, an absent list) and the sample squads that name
// their records.
#include "CatalogueTestSupport.h"
#include "model/RegistryFunctions.h"

#include <QRegularExpression>
#include <QTest>
#include <bit>
#include <map>
#include <set>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace cattest;

namespace {

struct Range {
    int low, high;
};

struct Facts {
    const char* set;
    const char* display;
    Loader load;
    int setId;
    const char* code;
    int firstId;                                  // id of Number 1; Number n is firstId + 4 (n - 1)
    std::map<int, int> continuations;             // Number -> continuation id
    FactionBlocks factions;
    Numbers rarity[4];                            // C, UC, R, VR; empty: only the count is fixed
    int rarityCount[4];
    // Base lists, read by the base check in recordFacts: a listed small record must have base 1, a
    // large one 4, a huge one 8, and any other record 2. That check runs only when small or large
    // is non-empty, so a huge list on its own fixes nothing.
    Numbers small, large, huge;
    int hugeCount, largeCount;                    // where only the count is fixed
    // Must name every Force user exactly, because recordFacts requires ForcePoints > 0 precisely
    // for the listed Numbers.
    Numbers force;
    Range forceRange;                             // Force points of the Force users, both ends taken
    // Each listed record must carry mask bit 0x10, a non-zero CELeadership and a CommanderEffect
    // other than kDefaultCommander. Each unlisted record must carry none of the three.
    Numbers commanders;
    // Records whose AbilitiesMask3 is non-zero. Every other record must have it zero.
    Numbers mask3;
    std::map<int, uint64_t> unique;               // every non-zero UniqueIdentifier, where the list is fixed
    std::map<int, uint64_t> characters;           // character bits fixed by a record's name
    // Compared on every run, with no sentinel: the records whose UniqueIdentifier is non-zero, and
    // those whose identifier is exactly 1.
    int uniqueCount, uniqueByItself;
    int oneCharacter, twoCharacters;              // records with one or two character bits; -1 not fixed
    bool lowWordsOnly;                            // third word, leadership and characters in the low 32 bits
    bool kindsFixed;                              // droids and savages are the lists below
    Numbers droids, savages;
    // Word form: (Number << 16) | setId. Byte form: (low byte of FactionID << 16) | (low byte of
    // setId << 8) | Number. For example, Wistraven 40 with faction 8 gives 0x81028.
    Numbers byteForm;                             // identifiers in the byte form; the rest use the word form
    std::map<int, int> miniIds;                   // worked identifiers
    uint64_t outsideGroups;                       // union of the set's groups outside the page's boxes; ~0 not fixed
    // When set, each must be the only record holding the highest or the lowest PlayCost of the
    // set.
    int costliest, cheapest;                      // 0: not fixed
    // Only cost.high is tested as the switch, so a non-zero cost.high fixes all four ranges at
    // once, both ends exactly.
    Range cost, hitPoints, defense, attack;       // {0, 0}: not fixed
    std::set<int> damages;                        // empty: not fixed
    Numbers noFlavor;
    // Always compared, unlike noFlavor, which an empty list leaves unchecked.
    int noFlavorCount;
    // Only mask1HighCount is tested for -1, so ceHighCount is fixed whenever mask1HighCount is.
    int mask1HighCount, ceHighCount;              // records with upper-half bits; -1 not fixed
    int placeholderSuggestions;                   // records sharing the one no-suggestion text; -1 not fixed
};

// The Wistraven facts are nearly all fixed: rarity, base and flavour lists, the full unique map,
// droid and savage kinds, identifier forms and exact statistics.
Facts wistraven()
{
    // Value-initialisation leaves every field that is not assigned at 0, false or empty. For a
    // field with no sentinel that means "fixed at zero", not "unchecked".
    Facts f{};
    f.set = "Wistraven";
    f.display = "Wistrel";
    f.load = LoadWistravenSet;
    f.setId = 0x10;
    f.code = "WV";
    f.firstId = 4502;
    // Eighteen records need a second text. Their continuation ids run consecutively from 4741 in
    // Number order.
    f.continuations = {{1, 4741},  {10, 4742}, {11, 4743}, {12, 4744}, {13, 4745}, {19, 4746},
                       {22, 4747}, {25, 4748}, {26, 4749}, {28, 4750}, {32, 4751}, {40, 4752},
                       {41, 4753}, {45, 4754}, {49, 4755}, {52, 4756}, {53, 4757}, {54, 4758}};
    // Each entry opens a run of Numbers with one faction, keyed by the run's first Number. The
    // byte-form identifiers bear this out: Numbers 46 and 51 both give faction 2, as in 0x2102E
    // and 0x21033.
    f.factions = {{1, {128, "Kastovel"}}, {7, {256, "Morrak"}},   {20, {4, "Veskaran"}}, {39, {8, "Kholvaris"}},
                  {43, {1, "Orrinth"}},   {46, {2, "Dravik"}},    {52, {32, "Aldrevin"}}, {55, {16, "Ruskarel"}}};
    f.rarity[0] = {6, 16, 17, 29, 34, 35, 36, 37, 38, 46, 47, 50, 55, 58, 59, 60};
    f.rarity[1] = {2, 3, 4, 5, 7, 8, 9, 14, 15, 18, 27, 28, 33, 39, 48, 56};
    f.rarity[2] = {20, 21, 22, 23, 24, 25, 26, 30, 31, 32, 40, 41, 42, 43, 51, 52};
    f.rarity[3] = {1, 10, 11, 12, 13, 19, 44, 45, 49, 53, 54, 57};
    // These agree with the list sizes above, and 16 + 16 + 16 + 12 = 60 covers every record.
    f.rarityCount[0] = 16, f.rarityCount[1] = 16, f.rarityCount[2] = 16, f.rarityCount[3] = 12;
    f.small = {25, 45, 58, 59};
    f.large = {39, 42, 43, 47, 48, 51};
    f.hugeCount = 0, f.largeCount = 6;
    f.force = {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 19, 20, 24, 25, 26, 27, 28, 32, 40, 41, 44, 45, 49, 52, 53, 54};
    // The observed lowest and highest Force points must equal these ends, not just lie between
    // them.
    f.forceRange = {1, 5};
    f.commanders = {5, 11, 13, 18, 19, 21, 22, 23, 26, 31, 33, 41, 45, 49};
    f.mask3 = {1, 10, 12, 13, 25, 32, 43, 45, 52};
    // A value of 1 marks a record unique by itself, which applies to twelve entries. Each other
    // value is a single character bit, so the thirteen of them give the oneCharacter count of 13
    // and no record with two bits.
    f.unique = {{1, 1},  {12, 1}, {13, 1}, {19, 1}, {21, 1}, {22, 1}, {24, 1}, {25, 1}, {30, 1}, {52, 1}, {54, 1}, {57, 1},
                {10, 0x4000000000000000ULL}, {11, 0x10000000000000ULL}, {20, 0x4000000000000ULL},
                {23, 0x2000000000000ULL},    {26, 0x1000},   {31, 0x80000}, {32, 0x40000}, {40, 0x8000},
                {41, 0x2}, {44, 0x8}, {45, 0x800}, {49, 0x4}, {53, 0x20000000000000ULL}};
    f.uniqueCount = 25, f.uniqueByItself = 12;
    f.oneCharacter = 13, f.twoCharacters = 0;
    // With kinds fixed, recordFacts takes droid and savage from the lists below rather than from
    // the record's own mask bits.
    f.kindsFixed = true;
    f.droids = {15, 39, 42, 47, 48, 57, 58};
    f.savages = {14, 56};
    // Only these Numbers use the byte form. The other 53 Wistraven identifiers are in the word
    // form, as miniIds shows: Number 1 gives (1 << 16) | 0x10 = 0x10010.
    f.byteForm = {40, 46, 47, 48, 49, 50, 51};
    f.miniIds = {{1, 0x10010},   {5, 0x50010},   {11, 0xB0010},  {13, 0xD0010},  {21, 0x150010}, {23, 0x170010},
                 {30, 0x1E0010}, {31, 0x1F0010}, {39, 0x270010}, {40, 0x81028},  {41, 0x290010}, {46, 0x2102E},
                 {51, 0x21033},  {53, 0x350010}, {54, 0x360010}, {56, 0x380010}, {58, 0x3A0010}, {59, 0x3B0010},
                 {60, 0x3C0010}};
    // This must equal, bit for bit, the union of CEEligibility and CELeadership over the 60
    // records with kBoxGroups masked out.
    f.outsideGroups = 0x10 | 0x20 | 0x100 | 0x200 | 0x400 | 0x1000 | 0x200000 | 0x2000000 | 0x80000000ULL
        | 0x100000000ULL | 0x800000000ULL | 0x10000000000ULL | 0x40000000000ULL | 0x1000000000000ULL
        | 0x20000000000000ULL;
    // Number 13 must alone cost 84 and Number 59 alone 3, matching f.cost.
    f.costliest = 13, f.cheapest = 59;
    f.cost = {3, 84};
    f.hitPoints = {10, 200};
    f.defense = {8, 23};
    f.attack = {0, 19};
    // The damage values seen must form exactly this set, with each value occurring at least once.
    f.damages = {0, 10, 20, 30};
    f.noFlavor = {1, 19, 26, 28, 41, 45, 52, 53, 54};
    f.noFlavorCount = 9;
    // -1 leaves both upper-bit counts and the placeholder count unchecked for this set.
    f.mask1HighCount = f.ceHighCount = -1;
    f.placeholderSuggestions = -1;
    return f;
}

// The Gorvantis facts leave most lists empty, so only counts are fixed. Its empty small list still
// means no Gorvantis record may have base 1.
Facts gorvantis()
{
    Facts f{};
    f.set = "Gorvantis";
    f.display = "Gorvantis";
    f.load = LoadGorvantisSet;
    f.setId = 0x20;
    f.code = "GV";
    f.firstId = 5002;
    // Nine records need a second text, the same nine that textFacts lists as joining past 1023
    // characters.
    f.continuations = {{4, 5241}, {12, 5242}, {13, 5243}, {18, 5244}, {19, 5245},
                       {36, 5246}, {40, 5247}, {43, 5248}, {44, 5249}};
    f.factions = {{1, {4, "Veskaran"}},  {2, {8, "Kholvaris"}}, {6, {1, "Orrinth"}},   {13, {2, "Dravik"}},
                  {14, {32, "Aldrevin"}}, {15, {16, "Ruskarel"}}, {54, {512, "Vorkellan"}}};
    // Since no rarity list is given, only these counts are checked. They add up to 60.
    f.rarityCount[0] = 12, f.rarityCount[1] = 17, f.rarityCount[2] = 18, f.rarityCount[3] = 13;
    f.hugeCount = 11, f.largeCount = 1;
    f.force = {7, 8, 9, 13, 39};
    f.forceRange = {1, 3};
    f.commanders = {9, 10, 13, 18, 44, 46, 50, 55, 57};
    f.mask3 = {39, 40, 53, 56, 60};
    // Numbers 7 and 9 must hold exactly these character bits, although the full unique map is left
    // unfixed.
    f.characters = {{7, 0x80}, {9, 0x40}};
    // 13 unique by themselves, 11 with one character bit and 1 with two make up the 25 unique
    // records.
    f.uniqueCount = 25, f.uniqueByItself = 13;
    f.oneCharacter = 11, f.twoCharacters = 1;
    // Any bit above the low 32 in AbilitiesMask3, CELeadership or UniqueIdentifier is reported for
    // this set.
    f.lowWordsOnly = true;
    f.miniIds = {{1, 0x10020},   {4, 0x40020},   {5, 0x50020},   {15, 0xF0020},  {18, 0x120020}, {19, 0x130020},
                 {32, 0x200020}, {35, 0x230020}, {36, 0x240020}, {37, 0x250020}, {40, 0x280020}, {44, 0x2C0020},
                 {45, 0x2D0020}, {52, 0x340020}, {53, 0x350020}, {60, 0x3C0020}};
    // All bits set is the sentinel that skips the comparison of groups outside the boxes.
    f.outsideGroups = ~uint64_t(0);
    f.noFlavorCount = 10;
    f.mask1HighCount = 26, f.ceHighCount = 15;
    // Exactly 18 records must carry the single shared placeholder suggestion.
    f.placeholderSuggestions = 18;
    return f;
}

// Both tables are rebuilt on each call. Their order fixes the order of the data rows and of the
// sets checked.
QList<Facts> allSets() { return {wistraven(), gorvantis()}; }

Facts factsOf(const QString& set) { return cattest::factsOf(allSets(), set); }

// Gives the record's own text id, followed by its continuation when it has one. For example,
// Gorvantis Number 4 gives 5002 + 4·3 = 5014, then 5241.
QList<int> idsOf(const Facts& f, int n) { return textIdsOf(f.firstId, f.continuations, n); }

// The card-text facts of one language: which joined texts exceed what one
// fetch returns, the longest piece and joined text, the records whose second
// piece starts inside an entry, the Force-powers sub-heading and its
// exceptions, the records that hold a line break.
struct TextFacts {
    // Records whose joined text is longer than 1023 characters. Only records with a second piece
    // are ever counted.
    Numbers longJoined;
    int longestPiece;
    bool longestPieceExact;                       // false: a bound only
    // When the Number is 0, only the length is compared.
    std::pair<int, int> longestJoined;            // Number (0: any record), length
    bool cutsFixed;                               // the records listed cut inside an entry, no others
    Numbers cutInsideEntry;
    // When true, a second piece that follows a full stop and opens with a space is also an
    // accepted cut point.
    bool sentenceCuts;                            // a cut may also fall between two sentences
    QString heading, forceHeading, commanderHeading;
    std::map<int, QString> forceHeadingOf;        // records with another sub-heading
    bool lineBreaksFixed;                         // false: some record holds one
    // Records whose text contains "\r\n". When lineBreaksFixed is false, it only matters that the
    // set is not empty.
    Numbers lineBreaks;
};

// Only French differs from English here, and callers pass English for Spanish. A set other than
// these two gets only the headings, with every count left at zero.
TextFacts textFacts(const QString& set, int language)
{
    TextFacts t{};
    const bool french = language == French;
    t.heading = french ? QStringLiteral("<FONT SIZE=5><B>Capacités Spéciales</B></FONT><BR>")
                       : QStringLiteral("<FONT SIZE=5><B>Special Abilities</B></FONT><BR>");
    t.forceHeading = french ? QStringLiteral("Pouvoirs de la Force") : QStringLiteral("Force Powers");
    t.commanderHeading = french ? QStringLiteral("Effet de Commandement") : QStringLiteral("Commander Effect");
    // Exact by default. The English Gorvantis longest piece is a bound only.
    t.longestPieceExact = true;
    if (set == QLatin1String("Wistraven")) {
        t.cutsFixed = t.lineBreaksFixed = true;
        if (french) {
            t.longJoined = {1, 10, 11, 12, 13, 19, 22, 26, 28, 32, 40, 41, 45, 49, 52, 53};
            t.longestPiece = 990;
            t.longestJoined = {45, 1849};
            t.cutInsideEntry = {10, 26, 41, 45, 49, 52, 53, 54};
            // Records whose Force section has another heading in French. Number 53 keeps the
            // English one.
            t.forceHeadingOf = {{11, "Pouvoir de la Force"}, {12, "Pouvoir de la Force"},
                                {28, "Pouvoir de la Force"}, {53, "Force Powers"}};
            t.lineBreaks = {21};
        } else {
            t.longJoined = {1, 10, 13, 22, 26, 28, 41, 45, 53};
            t.longestPiece = 947;
            t.longestJoined = {45, 1608};
            t.cutInsideEntry = {26};
            t.lineBreaks = {21, 23, 24, 31, 43, 44, 46, 57};
        }
    } else if (set == QLatin1String("Gorvantis")) {
        // Every text needs its continuation; English cuts between two entries
        // or two sentences, French also inside an entry.
        t.longJoined = {4, 12, 13, 18, 19, 36, 40, 43, 44};
        // In English the longest piece may be at most 1020 characters, because longestPieceExact
        // is false there.
        t.longestPiece = french ? 1021 : 1020;
        t.longestPieceExact = french;
        // The Number is 0, so any record may hold the longest joined text.
        t.longestJoined = {0, french ? 1943 : 1736};
        t.sentenceCuts = !french;
    }
    return t;
}

// Does the second piece of a joined text start inside an entry: between the
// tags that open its name, right after its name (with the tags that close it)
// or within its rules text?
bool cutsInsideEntry(const QString& first, const QString& second)
{
    // Three direct cases count as inside an entry. The second piece may start by closing the
    // name's tags, or with " (" right after a name. It may also start with "<B>" when the first
    // piece ended on the opening "<FONT SIZE=4>" tag.
    if (second.startsWith(QLatin1String("</B></FONT>")) || second.startsWith(QLatin1String(" ("))
        || (second.startsWith(QLatin1String("<B>")) && first.endsWith(QLatin1String("<FONT SIZE=4>"))))
        return true;
    // Otherwise, the cut is inside the rules text when the last " (" of the first piece comes
    // after its last "<BR>", and the second piece does not open a new line. If neither marker is
    // found, both lookups give -1 and the cut is not inside.
    const int open = first.lastIndexOf(QLatin1String(" ("));
    return open > first.lastIndexOf(QLatin1String("<BR>")) && !second.startsWith(QLatin1String("<BR>"));
}

} // namespace

class TestSetWistravenGorvantis : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordFacts_data();
    void recordFacts();
    void cardTexts_data();
    void cardTexts();
    void commanderReach();
    void ownedCountsUnderTheSetText_data();
    void ownedCountsUnderTheSetText();
    void absentListDoesNothing();
    void missingPieceReadsResourceError();
    void sampleSquadMembers();
};

void TestSetWistravenGorvantis::recordFacts_data()
{
    // Supplies the "set" column that recordFacts fetches, one row per entry of allSets.
    addSetRows(allSets());
}

// Loads the whole catalogue and walks the set's 60 records in Number order. Faults are gathered in
// bad instead of failing on the first one, counts are tallied against the Facts, and identifiers
// are then checked for uniqueness across every loaded record.
void TestSetWistravenGorvantis::recordFacts()
{
    QFETCH(QString, set);
    const Facts f = factsOf(set);
    TextSource source;
    TMiniatureList list;
    // No exclusions are passed, so the set's records sit among every other loaded record.
    loadCatalogue(&source, kMachine, &list);

    // The set's 60 records stand together, in Number order.
    const int first = firstOfSet(list, set);
    QVERIFY(first + 60 <= list.Count());
    QStringList bad;
    // Collects the fault text rather than stopping, so a single run reports up to forty faults at
    // once.
    auto check = [&](bool ok, const TMiniatureData* m, const QString& what) {
        if (!ok)
            bad.append(where(m) + ": " + what);
    };
    int rarityCount[4] = {0, 0, 0, 0};
    int large = 0, huge = 0, uniques = 0, byItself = 0, noFlavor = 0, mask1High = 0, ceHigh = 0;
    // The start values {1000, -1} let the first record set both ends. A set with no Force user
    // would leave force at {1000, -1}, and the comparison with forceRange would then report it.
    Range cost{1000, -1}, hp{1000, -1}, def{1000, -1}, atk{1000, -1}, force{1000, -1};
    int oneCharacter = 0, twoCharacters = 0, placeholders = 0;
    QString placeholder;
    std::set<int> damages;
    uint64_t outside = 0;
    // Counts how many records hold each single character bit. Any bit held by more than one record
    // is reported after the loop.
    std::map<uint64_t, int> characterBits;
    for (int i = 0; i < 60; ++i) {
        const TMiniatureData* m = list[first + i];
        const int n = i + 1;
        // These two QCOMPAREs end the test at once, unlike check, because a misplaced record would
        // make every later fact meaningless.
        QCOMPARE(m->Set, set);
        QCOMPARE(m->Number, n);
        for (const QString& fault : numberFaults(m, n, f.display, f.setId, f.code, f.factions))
            check(false, m, fault);

        // The identifier's form is fixed record by record.
        const int word = (n << 16) | f.setId;
        const int byte = ((m->FactionID & 0xFF) << 16) | ((f.setId & 0xFF) << 8) | n;
        check(m->MiniID == (f.byteForm.count(n) ? byte : word), m, QStringLiteral("MiniID 0x%1").arg(m->MiniID, 0, 16));
        if (f.miniIds.count(n))
            check(m->MiniID == f.miniIds.at(n), m, QStringLiteral("MiniID 0x%1, expected 0x%2").arg(m->MiniID, 0, 16).arg(f.miniIds.at(n), 0, 16));

        // A negative index means the Type fits none of the four rarities.
        const int r = rarityIndex(m->Type);
        check(r >= 0, m, "rarity");
        if (r >= 0) {
            ++rarityCount[r];
            // Each fixed rarity list must contain the Number exactly when the record's rarity is
            // that list's index.
            for (int k = 0; k < 4; ++k)
                if (!f.rarity[k].empty())
                    check(f.rarity[k].count(n) == (r == k), m, QStringLiteral("rarity %1").arg(m->Type));
        }
        check(QSet<int>{1, 2, 4, 8}.contains(m->Base), m, QStringLiteral("base %1").arg(m->Base));
        if (!f.small.empty() || !f.large.empty())
            check(m->Base == (f.small.count(n) ? 1 : f.large.count(n) ? 4 : f.huge.count(n) ? 8 : 2), m,
                  QStringLiteral("base %1").arg(m->Base));
        // Base 1 is allowed only for a listed small record. This holds even when the base lists
        // are unchecked.
        check(m->Base != 1 || f.small.count(n), m, "small base");
        large += m->Base == 4;
        huge += m->Base == 8;

        check((m->ForcePoints > 0) == bool(f.force.count(n)), m, "Force user");
        if (m->ForcePoints > 0) {
            check(m->ForcePoints >= f.forceRange.low && m->ForcePoints <= f.forceRange.high, m, "Force points");
            force = {std::min(force.low, m->ForcePoints), std::max(force.high, m->ForcePoints)};
        }

        const bool commander = f.commanders.count(n);
        check(has(m->AbilitiesMask1, 0x10) == commander, m, "commander bit");
        check((m->CELeadership != 0) == commander, m, "CELeadership");
        check((m->CommanderEffect != kDefaultCommander) == commander, m, "CommanderEffect");
        check(m->CommanderEffect.startsWith(kCommanderHeading), m, "Commander Effect heading");
        check(bool(m->AbilitiesMask3) == bool(f.mask3.count(n)), m, "third ability word");

        // A Number missing from the unique map is expected to have a zero identifier.
        const uint64_t uid = f.unique.count(n) ? f.unique.at(n) : 0;
        if (!f.unique.empty())
            check(uint64_t(m->UniqueIdentifier) == uid, m,
                  QStringLiteral("UniqueIdentifier 0x%1").arg(uint64_t(m->UniqueIdentifier), 0, 16));
        if (f.characters.count(n))
            check(uint64_t(m->UniqueIdentifier) == f.characters.at(n), m, "not the character its name says");
        const uint64_t ownUid = m->UniqueIdentifier;
        // Values above 1 are character bits; 1 means unique by itself.
        if (ownUid > 1) {
            const int bits = std::popcount(ownUid);
            oneCharacter += bits == 1;
            twoCharacters += bits == 2;
        }
        if (f.lowWordsOnly)
            check((m->AbilitiesMask3 | m->CELeadership | ownUid) >> 32 == 0, m, "upper bits in the third word, leadership or characters");
        // A record carries exactly one of mask bit 0x2 (unique) and mask bit 0x4 (not unique),
        // chosen by whether its identifier is non-zero.
        check(has(m->AbilitiesMask1, 0x2) == (ownUid != 0) && has(m->AbilitiesMask1, 0x4) == (ownUid == 0), m,
              "unique bits");
        uniques += ownUid != 0;
        byItself += ownUid == 1;
        if (ownUid > 1)
            for (int b = 0; b < 64; ++b)
                if (ownUid >> b & 1)
                    ++characterBits[uint64_t(1) << b];
        check(has(m->AbilitiesMask1, 1) && has(m->AbilitiesMask2, 1), m, "bit 0 of the first two words");
        check(m->ReinforcementsAvailable == 0 && !m->IsAnimated && !m->IsCustom && !m->IsDynamic && m->TotalInSet == 0,
              m, "a field the set never sets");

        // Commander groups: the kind of ally and follower, uniqueness and
        // Force; droids and savages exactly as listed, never both.
        const uint64_t ce = m->CEEligibility;
        // When kinds are not fixed, the record's own mask bits decide droid and savage. The checks
        // below then test only that the group bits agree with them.
        const bool droid = f.kindsFixed ? bool(f.droids.count(n)) : has(m->AbilitiesMask1, 0x20);
        const bool savage = f.kindsFixed ? bool(f.savages.count(n)) : has(m->AbilitiesMask1, 0x40000);
        check(!(droid && savage), m, "both droid and savage");
        check(has(m->AbilitiesMask1, 0x20) == droid && bool(ce & 0x20000000) == droid, m, "droid");
        check(has(m->AbilitiesMask1, 0x40000) == savage && bool(ce & 0x10000000) == savage, m, "savage");
        // The Allies group is for every record that is neither a droid nor a savage. The follower
        // groups below also leave out commanders.
        check(bool(ce & 0x1) == (!droid && !savage), m, "Allies group");
        check(bool(ce & 0x10000) == (!droid && !savage && !commander), m, "Followers group");
        check(bool(ce & 0x20000) == (droid && !commander), m, "Droid followers group");
        check(bool(ce & 0x40000) == (savage && !commander), m, "Savage followers group");
        check(bool(ce & 0x2) == (ownUid == 0), m, "Non Unique group");
        // Exactly one of the two Force groups holds: 0x2000 when ForcePoints > 0, and 0x400000
        // when it is zero.
        check(bool(ce & 0x2000) == (m->ForcePoints > 0) && bool(ce & 0x400000) == (m->ForcePoints == 0), m,
              "Force Users groups");
        check(ce != 0, m, "no commander group");
        // Leadership bits count as well as eligibility bits when the groups outside the page's
        // boxes are gathered.
        outside |= (ce | m->CELeadership) & ~kBoxGroups;
        mask1High += (m->AbilitiesMask1 >> 32) != 0;
        ceHigh += (ce >> 32) != 0;
        // Every record must have some bit set in the upper 32 bits of AbilitiesMask2.
        check((m->AbilitiesMask2 >> 32) != 0, m, "second word without an upper bit");

        check(m->PlayCost >= 0 && m->HitPoints >= 0 && m->Defense >= 0 && m->Attack >= 0 && m->Damage >= 0, m,
              "statistic left unset");
        // Hit points come in steps of ten, so 10 and 200 pass but 15 does not.
        check(m->HitPoints % 10 == 0, m, "hit points");
        cost = {std::min(cost.low, m->PlayCost), std::max(cost.high, m->PlayCost)};
        hp = {std::min(hp.low, m->HitPoints), std::max(hp.high, m->HitPoints)};
        def = {std::min(def.low, m->Defense), std::max(def.high, m->Defense)};
        atk = {std::min(atk.low, m->Attack), std::max(atk.high, m->Attack)};
        damages.insert(m->Damage);

        check(!m->FlavorText.contains('<') && !m->FlavorText.contains('\n'), m, "flavour text is not one plain line");
        noFlavor += m->FlavorText.isEmpty();
        if (!f.noFlavor.empty())
            check(m->FlavorText.isEmpty() == bool(f.noFlavor.count(n)), m, "empty flavour text");
        check(m->SquadSuggestions.startsWith("<FONT SIZE=5><B>Squad Suggestions</B></FONT><BR>"), m, "suggestions heading");
        check(m->Description.startsWith("<FONT SIZE=5><B>Description</B></FONT><BR>"), m, "description heading");
        // The literal texts are single-byte Windows-1252 text.
        for (const QString& text : {m->Name, m->FlavorText, m->SquadSuggestions, m->Description, m->CommanderEffect})
            for (QChar c : text)
                check(c.unicode() < 0x100 || QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ").contains(c), m,
                      QStringLiteral("character U+%1 outside the code page").arg(c.unicode(), 4, 16, QLatin1Char('0')));
        // One placeholder, a single sentence, stands for suggestions nobody submitted.
        const QString suggestion = m->SquadSuggestions.mid(QStringLiteral("<FONT SIZE=5><B>Squad Suggestions</B></FONT><BR>").size());
        // A placeholder suggestion is recognised by this phrase. The first one found becomes the
        // reference, and every later one must match it word for word.
        if (suggestion.contains(QLatin1String("has been submitted"))) {
            ++placeholders;
            check(placeholder.isEmpty() || suggestion == placeholder, m, "another placeholder suggestion");
            check(suggestion.count(QLatin1Char('.')) == 1 && suggestion.endsWith(QLatin1Char('.')) && !suggestion.contains('<'),
                  m, "the placeholder is not one plain sentence");
            placeholder = suggestion;
        }
    }
    if (f.placeholderSuggestions >= 0 && placeholders != f.placeholderSuggestions)
        bad.append(QStringLiteral("%1 records with the placeholder suggestion").arg(placeholders));
    if (f.oneCharacter >= 0 && (oneCharacter != f.oneCharacter || twoCharacters != f.twoCharacters))
        bad.append(QStringLiteral("%1 records of one character bit, %2 of two").arg(oneCharacter).arg(twoCharacters));
    // Compared even for sets that fix nothing else. Both ends must match exactly.
    if (force.low != f.forceRange.low || force.high != f.forceRange.high)
        bad.append(QStringLiteral("Force points %1 to %2").arg(force.low).arg(force.high));
    for (int k = 0; k < 4; ++k)
        if (rarityCount[k] != f.rarityCount[k])
            bad.append(QStringLiteral("%1 records of rarity %2").arg(rarityCount[k]).arg(1 << k));
    if (large != f.largeCount || huge != f.hugeCount)
        bad.append(QStringLiteral("%1 large and %2 huge bases").arg(large).arg(huge));
    if (uniques != f.uniqueCount || byItself != f.uniqueByItself)
        bad.append(QStringLiteral("%1 unique records, %2 unique by themselves").arg(uniques).arg(byItself));
    for (const auto& [bit, count] : characterBits)
        if (count > 1)
            bad.append(QStringLiteral("character bit 0x%1 on %2 records").arg(bit, 0, 16).arg(count));
    if (noFlavor != f.noFlavorCount)
        bad.append(QStringLiteral("%1 records without a flavour text").arg(noFlavor));
    if (f.outsideGroups != ~uint64_t(0) && outside != f.outsideGroups)
        bad.append(QStringLiteral("groups outside the page's boxes 0x%1, expected 0x%2").arg(outside, 0, 16).arg(f.outsideGroups, 0, 16));
    if (f.mask1HighCount >= 0 && (mask1High != f.mask1HighCount || ceHigh != f.ceHighCount))
        bad.append(QStringLiteral("upper bits: %1 first words, %2 group masks").arg(mask1High).arg(ceHigh));
    // A zero cost.high skips all four statistic ranges together.
    if (f.cost.high && (cost.low != f.cost.low || cost.high != f.cost.high || hp.low != f.hitPoints.low || hp.high != f.hitPoints.high
        || def.low != f.defense.low || def.high != f.defense.high || atk.low != f.attack.low || atk.high != f.attack.high))
        bad.append(QStringLiteral("statistics: cost %1-%2, hit points %3-%4, defense %5-%6, attack %7-%8")
                       .arg(cost.low).arg(cost.high).arg(hp.low).arg(hp.high).arg(def.low).arg(def.high)
                       .arg(atk.low).arg(atk.high));
    if (!f.damages.empty() && damages != f.damages)
        bad.append("damage takes other values than the set's");
    // The extremes used here are the ones observed in the loop, and the check needs both Numbers
    // set together.
    if (f.costliest) {
        // The index is first + Number - 1, since the set's records were already confirmed to be
        // contiguous and in Number order.
        const TMiniatureData* costliest = list[first + f.costliest - 1];
        const TMiniatureData* cheapest = list[first + f.cheapest - 1];
        for (int i = 0; i < 60; ++i) {
            const TMiniatureData* m = list[first + i];
            if (m != costliest && m != cheapest)
                check(m->PlayCost != cost.high && m->PlayCost != cost.low, m, "shares the set's extreme cost");
        }
        check(costliest->PlayCost == cost.high, costliest, "not the costliest");
        check(cheapest->PlayCost == cost.low, cheapest, "not the cheapest");
    }

    // Identifiers differ from every other record loaded before.
    QHash<int, QString> ids;
    // A duplicate is reported against the identifier's latest earlier holder, because each insert
    // replaces the stored name.
    for (int i = 0; i < list.Count(); ++i) {
        if (ids.contains(list[i]->MiniID))
            bad.append(where(list[i]) + ": identifier of " + ids[list[i]->MiniID]);
        ids.insert(list[i]->MiniID, where(list[i]));
    }
    // Only the first forty faults are printed, to keep the failure message readable.
    QVERIFY2(bad.isEmpty(), qPrintable(bad.mid(0, 40).join('\n')));
}

void TestSetWistravenGorvantis::cardTexts_data()
{
    // Gives one row per set and language, supplying the "set" and "language" columns.
    addSetLanguageRows(allSets());
}

// Loads one set alone in one language. It checks the order of the ids fetched, that each card text
// is its pieces joined, and where the pieces are cut. It also checks headings, line breaks and
// sub-sections, then compares the gathered lengths with textFacts.
void TestSetWistravenGorvantis::cardTexts()
{
    QFETCH(QString, set);
    QFETCH(int, language);
    const Facts f = factsOf(set);
    // Spanish rows use the English facts, because these sets show English text in Spanish.
    const TextFacts t = textFacts(set, language == French ? French : English);
    TextSource source(language);
    TMiniatureList list;
    f.load(&source, kMachine, &list);
    QCOMPARE(list.Count(), 60);

    // Each record's own id, then its continuation, in Number order; the form
    // shifts them (these sets have no Spanish texts, so Spanish shows English).
    QList<int> expected;
    for (int n = 1; n <= 60; ++n)
        expected += idsOf(f, n);
    QCOMPARE(source.fetched, expected);

    // French texts sit 10000 ids above the English ones. For example, Wistraven Number 1 reads
    // 14502 and then 14741.
    const int shift = language == French ? 10000 : 0;
    QStringList bad;
    int longestPiece = 0;
    std::pair<int, int> longestJoined{0, 0};
    Numbers longJoined, lineBreaks;
    for (int n = 1; n <= 60; ++n) {
        const TMiniatureData* m = list[n - 1];
        const QString at = QStringLiteral("%1 %2: ").arg(set).arg(n);
        const QList<int> ids = idsOf(f, n);
        QStringList parts;
        for (int id : ids) {
            parts.append(qv::stringTableText(id + shift));
            longestPiece = std::max<int>(longestPiece, parts.last().size());
            if (parts.last().isEmpty())
                bad.append(at + QStringLiteral("no text %1").arg(id + shift));
        }
        const QString text = parts.join(QString());
        if (m->SpecialAbilities != text)
            bad.append(at + "card text is not its texts joined");
        // The Spanish card text must equal the unshifted English pieces joined together.
        if (language == Spanish && text != [&] {
                QString en;
                for (int id : ids)
                    en += qv::stringTableText(id);
                return en;
            }())
            bad.append(at + "not the English text");
        // The heading must begin the joined text. A second piece that opens with it again means a
        // repeated heading, not a continuation.
        if (!text.startsWith(t.heading) || (parts.size() > 1 && parts[1].startsWith(t.heading)))
            bad.append(at + "heading");
        if (parts.size() > 1) {
            if (text.size() > 1023)
                longJoined.insert(n);
            // The strict comparison keeps the lowest Number among equally long texts.
            if (text.size() > longestJoined.second)
                longestJoined = {n, int(text.size())};
            // Where the second piece begins: at an entry, between two
            // sentences where the set allows it, or inside an entry where the
            // set allows it.
            const bool atEntry = parts[1].startsWith("<BR>") || parts[1].startsWith("<FONT SIZE=4><B>");
            const bool atSentence = parts[0].endsWith(QLatin1Char('.')) && parts[1].startsWith(QLatin1Char(' '));
            // A cut at an entry, or at an allowed sentence break, is never counted as inside,
            // whatever cutsInsideEntry says.
            const bool inside = !atEntry && !(t.sentenceCuts && atSentence) && cutsInsideEntry(parts[0], parts[1]);
            if (t.cutsFixed && inside != bool(t.cutInsideEntry.count(n)))
                bad.append(at + (inside ? "continuation starts inside an entry" : "continuation starts at an entry"));
            // For sets whose cuts are not fixed, English and Spanish may never cut inside an
            // entry. French may.
            if (!t.cutsFixed && inside && language != French)
                bad.append(at + "continuation starts inside an entry");
            if (!atEntry && !inside && !(t.sentenceCuts && atSentence))
                bad.append(at + "continuation starts neither at an entry nor inside one");
        }
        if (text.contains("\r\n"))
            lineBreaks.insert(n);
        // Every "\r\n" must be preceded by "<BR>" and followed by an entry's opening "<FONT
        // SIZE=4><B>". Otherwise it is reported.
        if (text.contains(QRegularExpression("\r\n(?!<FONT SIZE=4><B>)")) || text.contains(QRegularExpression("(?<!<BR>)\r\n")))
            bad.append(at + "a line break that is not between two entries");

        // Sub-sections: Force powers on the Force users, under the set's
        // heading or the record's own; the commander effect on commanders, in
        // English worded as CommanderEffect.
        const QString forceHeading = t.forceHeadingOf.count(n) ? t.forceHeadingOf.at(n) : t.forceHeading;
        const bool force = m->ForcePoints > 0;
        if (text.contains("<FONT SIZE=4><B>" + forceHeading + "</B></FONT>") != force)
            bad.append(at + "Force powers sub-heading");
        if (force && forceHeading != t.forceHeading && text.contains("<B>" + t.forceHeading + "</B>"))
            bad.append(at + "the usual Force powers sub-heading as well");
        if (force && !text.contains(QStringLiteral("<FONT SIZE=4><B>Force %1</B></FONT>").arg(m->ForcePoints)))
            bad.append(at + "Force entry does not give the Force points");
        const QString commanderEntry = "<BR><BR><FONT SIZE=4><B>" + t.commanderHeading + "</B></FONT><BR>";
        // Here a record counts as a commander by its non-zero CELeadership, which recordFacts ties
        // to the commander list.
        const bool commander = m->CELeadership != 0;
        if (text.contains(commanderEntry) != commander)
            bad.append(at + "Commander Effect sub-section");
        // Two effects keep the card's closing full stop out of CommanderEffect.
        const QString stop = (m->Set == "Gorvantis" && (m->Number == 10 || m->Number == 46)) ? "." : "";
        // French is skipped, since CommanderEffect is compared only against the English wording.
        if (commander && language != French
            && !text.endsWith(commanderEntry + m->CommanderEffect.mid(kCommanderHeading.size()) + stop))
            bad.append(at + "the card's commander text differs from CommanderEffect");
    }
    if (longJoined != t.longJoined)
        bad.append(QStringLiteral("joined texts over 1023 characters: %1").arg([&] {
            QStringList s;
            for (int n : longJoined)
                s << QString::number(n);
            return s.join(' ');
        }()));
    if (t.longestPieceExact ? longestPiece != t.longestPiece : longestPiece > t.longestPiece)
        bad.append(QStringLiteral("longest piece %1").arg(longestPiece));
    if (longestJoined.second != t.longestJoined.second || (t.longestJoined.first && longestJoined.first != t.longestJoined.first))
        bad.append(QStringLiteral("longest joined text: Number %1, %2 characters").arg(longestJoined.first).arg(longestJoined.second));
    // A fixed list must match exactly. Otherwise, at least one record must hold a line break.
    if (t.lineBreaksFixed ? lineBreaks != t.lineBreaks : lineBreaks.empty())
        bad.append(QStringLiteral("%1 records hold a line break").arg(lineBreaks.size()));

    // No other id of the set's block holds a text, in any language.
    bad += idBlockFaults(f.firstId, [&](int n) { return idsOf(f, n); });
    QVERIFY2(bad.isEmpty(), qPrintable(bad.mid(0, 40).join('\n')));
}

void TestSetWistravenGorvantis::commanderReach()
{
    // The default rule: a commander's effect reaches every other record whose
    // groups hold all the bits of its leadership.
    TextSource source;
    TMiniatureList list;
    // The loader is used alone, so the list holds just the 60 Wistraven records and index c - 1 is
    // Number c.
    LoadWistravenSet(&source, kMachine, &list);
    auto reach = [&](int commander) { return reachOf(list, commander); };
    // Marcell Drennick leads the non-unique followers: the loyalist guards
    // and the ash troopers, not the droids, the uniques or the commanders.
    QCOMPARE(reach(49), Numbers({2, 3, 4, 6, 7, 8, 9, 16, 17, 27, 28, 29, 34, 35, 36, 37, 38, 43, 46, 50, 51, 55, 59, 60}));
    // The Pact-Binder reaches the pact-sworn Morrak, the Hierarch the Ember Court.
    QCOMPARE(reach(19), Numbers({7, 8, 9, 13}));
    // The Hierarch reaches just Numbers 8 and 10.
    QCOMPARE(reach(13), Numbers({8, 10}));
    // The Centurion's troopers: the Morrak legion and the other troopers.
    QCOMPARE(reach(18), Numbers({16, 17, 36, 43, 50}));
    // No effect reaches a savage.
    for (int c = 1; c <= 60; ++c)
        if (list[c - 1]->CELeadership)
            for (int s : {14, 56})
                QVERIFY2(!reach(c).count(s), qPrintable(QStringLiteral("%1 reaches %2").arg(c).arg(s)));
}

void TestSetWistravenGorvantis::ownedCountsUnderTheSetText_data()
{
    // The count is stored under the Set text; a value under the display text
    // or of another type is not the record's.
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("otherKey");
    for (const Facts& f : allSets())
        QTest::newRow(f.set) << QString::fromLatin1(f.set)
                             << (QLatin1String(f.set) == QLatin1String(f.display) ? QStringLiteral("Calderune")
                                                                                   : QString::fromLatin1(f.display));
}

void TestSetWistravenGorvantis::ownedCountsUnderTheSetText()
{
    QFETCH(QString, set);
    QFETCH(QString, otherKey);
    verifyOwnedCounts(factsOf(set).load, set, otherKey, 7, 3);
}

void TestSetWistravenGorvantis::absentListDoesNothing()
{
    for (const Facts& f : allSets()) {
        TextSource source;
        // With a null list the loader must fetch no text at all.
        f.load(&source, kMachine, nullptr);
        QVERIFY(source.fetched.isEmpty());
    }
}

void TestSetWistravenGorvantis::missingPieceReadsResourceError()
{
    // A string table without one continuation: only that piece is replaced,
    // the record keeps its own text and every record is still appended.
    class Lacking : public TextSource {
    public:
        QString GetLocalizedString(int id) override
        {
            // This source bypasses the base call for id 5241, the continuation of Gorvantis Number
            // 4. It therefore logs the id in fetched itself, then returns the error text.
            return id == 5241 ? (fetched.append(id), QStringLiteral("Resource Error")) : TextSource::GetLocalizedString(id);
        }
    } source;
    TMiniatureList list;
    LoadGorvantisSet(&source, kMachine, &list);
    QCOMPARE(list.Count(), 60);
    // Number 4 keeps its own text (id 5014) and gets the error text only in place of its
    // continuation.
    QCOMPARE(list[3]->SpecialAbilities, qv::stringTableText(5014) + QStringLiteral("Resource Error"));
    // Number 12 is unaffected: its own text 5046 is followed by its continuation 5242.
    QCOMPARE(list[11]->SpecialAbilities, qv::stringTableText(5046) + qv::stringTableText(5242));
}

void TestSetWistravenGorvantis::sampleSquadMembers()
{
    // Every sample-squad member of these sets resolves, by its identifier, to
    // the record of its set and Number; the squads whose members all come
    // from loaded sets fit their budgets.
    TextSource source;
    TMiniatureList list;
    // The full catalogue is loaded so that squad members from other sets can resolve by
    // identifier.
    loadCatalogue(&source, kMachine, &list);
    auto byId = [&](int id) { return findById(list, id); };
    struct Member {
        const char* set;
        int number;
        int id;
    };
    // Every member identifier here is in the word form, matching the miniIds tables.
    const QList<Member> members = {
        {"Wistraven", 13, 0xD0010}, {"Wistraven", 30, 0x1E0010}, {"Wistraven", 39, 0x270010},
        {"Wistraven", 53, 0x350010}, {"Wistraven", 54, 0x360010}, {"Wistraven", 56, 0x380010},
        {"Wistraven", 58, 0x3A0010}, {"Wistraven", 59, 0x3B0010},
        {"Gorvantis", 4, 0x40020},   {"Gorvantis", 5, 0x50020},   {"Gorvantis", 15, 0xF0020},
        {"Gorvantis", 18, 0x120020}, {"Gorvantis", 19, 0x130020}, {"Gorvantis", 32, 0x200020},
        {"Gorvantis", 35, 0x230020}, {"Gorvantis", 36, 0x240020}, {"Gorvantis", 37, 0x250020},
        {"Gorvantis", 40, 0x280020}, {"Gorvantis", 45, 0x2D0020}, {"Gorvantis", 52, 0x340020},
        {"Gorvantis", 53, 0x350020},
    };
    for (const Member& m : members) {
        const TMiniatureData* r = byId(m.id);
        QVERIFY2(r && r->Set == QLatin1String(m.set) && r->Number == m.number,
                 qPrintable(QStringLiteral("%1 %2: 0x%3").arg(m.set).arg(m.number).arg(m.id, 0, 16)));
    }
    struct Squad {
        const char* name;
        int budget;
        QList<int> ids;
    };
    // Squads may list the same identifier more than once. Each copy adds its cost again.
    const QList<Squad> squads = {
        {"GV 10-24-06", 200, {0x250020, 0x240020, 0x200020, 0x280020, 0x350020, 0x3B0010, 0x10013A, 0x10013A}},
        {"Kholvari War Machine", 200, {0x40020, 0x80224, 0x8021F, 0x80429, 0x350020, 0x80425, 0x8080B, 0x10042F,
                                       0x8021E, 0x3B0010, 0x8041B}},
        {"Crabs", 200, {0x80420, 0x8021F, 0x80429, 0x8041B, 0x270010, 0x270010, 0x50020, 0x350020, 0x3B0010, 0x3B0010}},
        {"Tergavin", 200, {0x100819, 0x10080C, 0x1E0010, 0xF0020, 0xF0020, 0x230020, 0x230020, 0x3B0010, 0x100813,
                           0x10081C, 0x120020, 0x2D0020, 0x2D0020, 0x10080C, 0x10080C, 0x10080C}},
        {"Quillarch's Essence", 200, {0xD0010, 0x340020, 0x380010, 0x380010, 0x380010}},
        {"Family Brannock", 200, {0x130020, 0x250020, 0x1082F, 0x1082B, 0x100430, 0x1010E, 0x3B0010, 0x3B0010}},
        {"Family Tessaly", 200, {0x350010, 0x360010, 0x200836, 0x200837, 0x200837, 0x200837, 0x200837, 0x1082F,
                                 0x10013A, 0x3B0010, 0x3B0010, 0x3B0010, 0x100815, 0x10832}},
        {"Black & Blue", 150, {0x20825, 0x20826, 0x1E0010, 0x20124, 0x20124, 0x20124, 0x20124, 0x20124, 0x20124}},
        {"Seek & Destroy", 100, {0x10012A, 0x40403, 0x3A0010, 0x10012D, 0x40410}},
    };
    int checked = 0;
    for (const Squad& s : squads) {
        int cost = 0;
        bool complete = true;
        // A single unresolved identifier marks the squad incomplete, and its budget is then not
        // checked.
        for (int id : s.ids) {
            const TMiniatureData* r = byId(id);
            complete = complete && r;
            cost += r ? r->PlayCost : 0;
        }
        if (complete)
            QVERIFY2(cost <= s.budget, qPrintable(QStringLiteral("%1 costs %2").arg(s.name).arg(cost)));
        checked += complete;
    }
    // The two squads of these sets and the first one alone are always complete.
    QVERIFY(checked >= 2);
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestSetWistravenGorvantis)
#include "tst_set_wistraven_gorvantis.moc"
