// The rules the data of the six later character sets (Sethmire to Obrastyn)
// keep together: field coverage and value sets, the ability words, uniqueness,
// commanders, Force users, living and droid records, the abilities a card
// lists, the unique-character mask, repeated miniatures, the commander-effect
// groups, the commander requirements, the card texts and the identifiers.
// Each rule is one check that names every record breaking it; the counts of
// the six sets together are checked once all six are carried. Expected values
// are written here, never read from the data.
#include "CatalogueTestSupport.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <bit>
#include <functional>
#include <map>
#include <memory>
#include <vector>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace cattest;

namespace {

// Every card text of the six sets must begin with this heading. For a card joined from several
// ids, only the first piece may carry it, as checked in texts().
const QString kAbilitiesHeading = QStringLiteral("<FONT SIZE=5><B>Special Abilities</B></FONT><BR>");
const QString kSuggestionHeading = QStringLiteral("<FONT SIZE=5><B>Squad Suggestions</B></FONT><BR>");
const QString kDescriptionHeading = QStringLiteral("<FONT SIZE=5><B>Description</B></FONT><BR>");
const QString kCommanderEntry = QStringLiteral("<FONT SIZE=4><B>Commander Effect</B></FONT>");

// Ability bits used by the rules (word 1 unless said).
constexpr uint64_t kUnique = 0x2, kNonUnique = 0x4, kMelee = 0x8, kCommander = 0x10, kDroid = 0x20,
                   kForce = 0x100, kBountyHunter = 0x200, kSniper = 0x4000, kKessarion = 0x8000, kSavage = 0x40000,
                   kMobile = 0x200000, kGarrakin = 0x8000000, kStealth = 0x20000000;
// These bits are tested with has2 against the second ability word. listedAbilities() and traitBits
// carry a word number next to each bit for the same reason.
constexpr uint64_t kMercenary = 0x400000, kLiving = 0x0000020000000000ULL, kNonLiving = 0x0000040000000000ULL,
                   kTrooper = 0x0004000000000000ULL, kOlvik = 0x0100000000000000ULL, kPilot = 0x0200000000000000ULL;   // word 2

// One row of expected counts per set, compared field by field with what counts() tallies from the
// loaded records. Summing a field over the six rows gives the matching total in counts(). For
// example, the commanders add to 14+9+12+10+8+11 = 64.
struct LaterSet {
    // Matched against the record's Set, together with setId, in isLaterSet(). setOf() matches on
    // this name alone.
    const char* set;
    // Expected SetDisplay, which may differ from the set name, as for Urvessin and "Urvesk".
    const char* display;
    int setId;
    // Prefix of the picture name. For Sethmire 7 the expected CharacterJPGImage is "SH_M07_JPEG",
    // with the number padded to two digits.
    const char* pictureCode;
    int records;
    // Indexed by rarityIndex(m->Type). The four entries of a row add up to records, e.g. Obrastyn
    // 12+13+8+8 = 41.
    int rarity[4];   // C, UC, R, VR
    // Records of Base 1, 4 and 8. Base 2 is left out, and counts() tallies it as "bases other than
    // medium" by testing Base != 2: 12+14+0+6+2+6 = 40.
    int small, large, huge;
    int commanders, forceUsers;
    // UniqueIdentifier equal to 1, and UniqueIdentifier above 1. Records with 0 make up the rest,
    // e.g. Sethmire 60-5-18 = 37.
    int uniqueByItself, uniqueNamed;
    // How many ids catalogue() found in the marker load of the card: none, one or two.
    // literal+oneId+twoIds equals records in each row, e.g. Ixenvale 57+3+0 = 60.
    int literal, oneId, twoIds;   // sources of the card text
    // Records whose AbilitiesMask3 is nonzero, and records whose CELeadership is nonzero.
    // requirements exceeds commanders only for Nethrisse (9 against 8), because of Nethrisse 38.
    int thirdWords, requirements;   // records with a third ability word, with a commander requirement
};

// The six rows of records add to 60+60+60+60+40+41 = 321, which is kAllLater. The oneId and twoIds
// columns give 64 cards of one id and 11 of two, hence the 75 cards by id and 64+2*11 = 86 text
// lookups expected in counts().
const LaterSet kSets[] = {
    {"Sethmire", "Sethmire", 0x80, "SH", 60, {16, 16, 14, 14}, 5, 7, 0, 14, 10, 5, 18, 0, 49, 11, 7, 14},
    {"Ixenvale", "Ixenvale", 0x100, "IX", 60, {12, 20, 16, 12}, 2, 2, 10, 9, 16, 9, 15, 57, 3, 0, 12, 9},
    {"Urvessin", "Urvesk", 0x200, "UV", 60, {16, 16, 14, 14}, 0, 0, 0, 12, 19, 17, 11, 58, 2, 0, 15, 12},
    {"Drummoral", "DRUMO", 0x400, "D1", 60, {16, 16, 14, 14}, 2, 4, 0, 10, 18, 18, 10, 60, 0, 0, 22, 10},
    {"Nethrisse", "Nethrisse", 0x800, "NH", 40, {12, 12, 8, 8}, 0, 2, 0, 8, 6, 4, 10, 37, 3, 0, 6, 9},
    {"Obrastyn", "Obrek", 0x1000, "OB", 41, {12, 13, 8, 8}, 4, 2, 0, 11, 7, 3, 13, 34, 7, 0, 6, 11},
};
// catalogue() sets allSix only when exactly this many records pass isLaterSet(). counts() still
// checks each set it finds before asking for all six.
constexpr int kAllLater = 321;
// The whole catalogue with promotions and the fan-made collection loaded.
constexpr int kWholeCatalogue = 846;

// Faction name to the FactionID bit it must come with. The group rules and identifiers() use the
// same bits, e.g. 0x200 for Vorkellan and 0x100 for Morrak.
const std::map<QString, int> kFactions = {{"Orrinth", 0x1},    {"Dravik", 0x2},    {"Veskaran", 0x4},
                                          {"Kholvaris", 0x8},  {"Ruskarel", 0x10}, {"Aldrevin", 0x20},
                                          {"Sarnethi", 0x40},  {"Kastovel", 0x80}, {"Morrak", 0x100},
                                          {"Vorkellan", 0x200}};

using Names = QSet<QString>;

// The keys in these sets are compared with where(m). These three records have no statistics:
// fieldsAndValues() wants all zeros, commanderGroups() wants no group, and the one-ally-group rule
// expects zero ally groups for them.
const Names kNotFighting = {"Sethmire 15", "Ixenvale 7", "Urvessin 36"};
// Records of Type 4 or 8 that are still non-unique. uniqueness() expects Unique on every other
// record of those two types and on no record of any other type.
const Names kNonUniqueRareOrBetter = {"Sethmire 33", "Sethmire 42", "Ixenvale 22", "Ixenvale 44", "Ixenvale 58",
                                      "Nethrisse 8",  "Nethrisse 24", "Sethmire 36", "Sethmire 47", "Sethmire 51",
                                      "Ixenvale 50"};
// Force users that are non-unique. uniqueness() expects every unlisted Force user to be unique,
// and forbids listing a record that has no Force points.
const Names kNonUniqueForceUsers = {"Sethmire 45", "Ixenvale 33", "Ixenvale 50", "Urvessin 20", "Urvessin 21",
                                    "Drummoral 19"};
// Droids that carry the Living bit. The same three records appear as departures in the Allies,
// Droid Allies and follower group rules.
const Names kLivingDroids = {"Urvessin 8", "Nethrisse 26", "Obrastyn 33"};
// Records that are not droids yet carry Non-Living rather than Living.
const Names kNonLivingNotDroids = {"Ixenvale 6", "Ixenvale 10", "Ixenvale 15", "Ixenvale 42", "Ixenvale 44",
                                   "Ixenvale 58"};
// The only records whose UniqueIdentifier has two character bits. counts() expects 3 such records.
const Names kTwoCharacters = {"Sethmire 5", "Sethmire 13", "Ixenvale 14"};
// Commanders whose requirement lacks the Allies bit 0x1. With 64 commanders, counts() expects 59
// that require Allies, which leaves 5 lacking it, as listed here.
const Names kLeadWithoutAllies = {"Ixenvale 1", "Drummoral 29", "Drummoral 56", "Drummoral 59", "Nethrisse 26"};
// Commanders whose CELeadership has bits outside kBoxGroups.
const Names kLeadOutsideTheBoxes = {"Sethmire 10", "Sethmire 18", "Ixenvale 9",  "Ixenvale 40", "Ixenvale 59",
                                    "Drummoral 21", "Obrastyn 3", "Obrastyn 18", "Obrastyn 37", "Obrastyn 40"};
// Commanders whose card ends with a copy of the effect that does not match CommanderEffect once
// the heading is removed.
const Names kCopyDiffers = {"Sethmire 8", "Sethmire 18", "Ixenvale 59", "Urvessin 1", "Urvessin 24"};
// Records whose card takes at least one id from 2500 to 2999. languages() expects exactly these
// cards to change under Spanish.
const Names kSpanishCards = {"Sethmire 6",  "Sethmire 17", "Sethmire 20", "Sethmire 21", "Sethmire 28",
                             "Sethmire 30", "Sethmire 31", "Sethmire 32", "Sethmire 34", "Sethmire 35",
                             "Sethmire 44", "Sethmire 56", "Ixenvale 5",  "Ixenvale 39", "Ixenvale 41",
                             "Obrastyn 8",  "Obrastyn 19", "Obrastyn 21", "Obrastyn 23", "Obrastyn 27"};
// The fan-made collection's versions of these records keep only the character.
const Names kFanMadeNamesakes = {"Ixenvale 1", "Ixenvale 45", "Urvessin 1", "Urvessin 37", "Urvessin 54",
                                 "Drummoral 3", "Obrastyn 3"};

// Named-character bits the six sets may use: 24 positions of the custom
// builder's list and 18 bits it does not offer.
uint64_t allowedCharacterBits()
{
    // The first list sets bits equal to the positions named, starting at 1, because bit 0 marks a
    // record unique by itself. The total is 20+4+1+5+12 = 42 bits. counts() expects exactly 42
    // distinct character bits on the six sets, and characterMask() rejects bits outside this mask,
    // so each of these bits is in use.
    uint64_t bits = 0;
    for (int position : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 14, 16, 17, 19, 25, 26, 27, 28, 29})
        bits |= 1ULL << position;
    for (int bit : {60, 61, 63, 59})   // positions 31, 32, 33 and 35
        bits |= 1ULL << bit;
    // Bit 31 is added on its own, outside both loops.
    bits |= 1ULL << 31;
    for (int bit = 41; bit <= 45; ++bit)
        bits |= 1ULL << bit;
    for (int bit = 47; bit <= 58; ++bit)
        bits |= 1ULL << bit;
    return bits;
}

// A card-text source that hands back a marker per id, so that a record's
// text shows which ids it was joined from.
class MarkerSource : public TLocalizedTextSource {
public:
    // Returns e.g. "[[2518]]" for id 2518. A card joined from two ids therefore loads as
    // "[[a]][[b]]", which catalogue() parses back into its ids.
    QString GetLocalizedString(int id) override { return QStringLiteral("[[%1]]").arg(id); }
};

// One load of the whole catalogue (promotions and the fan-made collection
// included) in English, and what the rules read of it.
struct Catalogue {
    // The English load that every rule reads. Its order matches the marker load, so index i refers
    // to the same record in both.
    TMiniatureList all;
    TStarshipList ships;
    TMediaList media;
    std::vector<const TMiniatureData*> later;    // the six sets' records, in list order
    QHash<QString, QList<int>> textIds;          // record -> the ids of its card text (none: a literal)
    QHash<int, QList<const TMiniatureData*>> byTextId;   // id -> the records whose card takes it
    QHash<QString, int> nameCount;               // over the whole catalogue
    // Set when exactly kAllLater records belong to the six sets.
    bool allSix = false;
    // Requires the full count of 846, which totals_data() gives as 681 character-set records, 74
    // pack records, 71 promotions and 20 fan-made records.
    bool whole = false;   // the six sets, the packs, the promotions and the fan-made set
};

// A record counts only when both its SetID and its Set name match the same row. A record whose
// name matches a row but whose SetID does not is left out.
bool isLaterSet(const TMiniatureData* m)
{
    for (const LaterSet& s : kSets)
        if (m->SetID == s.setId && m->Set == QLatin1String(s.set))
            return true;
    return false;
}

// Builds the catalogue once, on first use, through a function-local static. Later tests share the
// result. The initialiser loads the catalogue twice with the same options: once in English for the
// records, and once with MarkerSource to learn which ids each card was joined from.
const Catalogue& catalogue()
{
    static const std::unique_ptr<Catalogue> c = [] {
        auto c = std::make_unique<Catalogue>();
        TextSource english(English);
        CatalogueOptions options;
        // Promotions and the fan-made collection are both included, so the load should hold the
        // 846 records that `whole` asks for.
        options.ExcludePromos = false;
        options.ExcludeTavrelline = false;
        options.MachineName = kMachine;
        options.Texts = &english;
        LoadCatalogue(options, c->all, c->ships, c->media);
        for (int i = 0; i < c->all.Count(); ++i) {
            // Names are counted over the whole catalogue, not only the six sets. characterMask()
            // and counts() use this to tell repeated names from single ones.
            ++c->nameCount[c->all[i]->Name];
            if (isLaterSet(c->all[i]))
                c->later.push_back(c->all[i]);
        }
        // The second load swaps in MarkerSource, so any card built from ids becomes a string of
        // markers, while a literal card keeps its own text.
        MarkerSource markers;
        options.Texts = &markers;
        TMiniatureList marked;
        TStarshipList ships;
        TMediaList media;
        LoadCatalogue(options, marked, ships, media);
        static const QRegularExpression marker(QStringLiteral("\\[\\[(\\d+)\\]\\]"));
        // The whole text must be markers. A literal card that happens to contain "[[n]]" among
        // other text then yields no ids. For example, "[[2518]][[2533]]" gives {2518, 2533}.
        static const QRegularExpression onlyMarkers(QStringLiteral("^(\\[\\[\\d+\\]\\])+$"));
        // The two loads build the same records in the same order.
        for (int i = 0; i < marked.Count() && i < c->all.Count(); ++i) {
            const TMiniatureData* m = marked[i];
            QList<int> ids;
            if (onlyMarkers.match(m->SpecialAbilities).hasMatch())
                for (auto it = marker.globalMatch(m->SpecialAbilities); it.hasNext();)
                    ids.append(it.next().captured(1).toInt());
            // Every record gets an entry, an empty list for a literal card. The key comes from the
            // marked record, which relies on both loads numbering the records alike.
            c->textIds.insert(where(m), ids);
            for (int id : ids)
                c->byTextId[id].append(c->all[i]);
        }
        c->allSix = int(c->later.size()) == kAllLater;
        // `whole` implies `allSix`. rules() refuses to run any rule without it.
        c->whole = c->allSix && c->all.Count() == kWholeCatalogue;
        return c;
    }();
    return *c;
}

bool has1(const TMiniatureData* m, uint64_t bit) { return (uint64_t(m->AbilitiesMask1) & bit) != 0; }
bool has2(const TMiniatureData* m, uint64_t bit) { return (uint64_t(m->AbilitiesMask2) & bit) != 0; }
// Only the three records of kNotFighting are expected to have zero hit points.
bool fighting(const TMiniatureData* m) { return m->HitPoints != 0; }
bool commander(const TMiniatureData* m) { return has1(m, kCommander); }
bool droid(const TMiniatureData* m) { return has1(m, kDroid); }
// A droid with the Savage bit counts as a droid, not as savage.
bool savage(const TMiniatureData* m) { return !droid(m) && has1(m, kSavage); }
// droid, savage and allyKind split records into three disjoint kinds. These match the Droid
// Allies, Savage allies and Allies groups, of which commanderGroups() wants exactly one per
// fighting record.
bool allyKind(const TMiniatureData* m) { return !droid(m) && !savage(m); }

// Faults of the later sets; a count of the six sets together that differs
// from the one the sets call for is a fault too.
class Faults : public Violations {
public:
    // Reports a mismatch under the key "six sets" rather than under a record, for totals that
    // belong to no single record.
    void count(int got, int expected, const QString& what)
    {
        if (got != expected)
            add(QStringLiteral("six sets"), QStringLiteral("%1 %2, expected %3").arg(got).arg(what).arg(expected));
    }
    QString report() const { return Violations::report(80); }
};

// Matches by set name only. It falls back to the first row, and is called only on records that
// isLaterSet() already accepted.
const LaterSet& setOf(const TMiniatureData* m)
{
    for (const LaterSet& s : kSets)
        if (m->Set == QLatin1String(s.set))
            return s;
    return kSets[0];
}

using Rule = void (*)(const Catalogue&, Faults&);

// Fields every record stores and the values they may take.
void fieldsAndValues(const Catalogue& c, Faults& f)
{
    QHash<int, QString> factionText;
    for (const TMiniatureData* m : c.later) {
        const LaterSet& s = setOf(m);
        const QString at = where(m);
        f.check(!m->Name.isEmpty(), m, "no name");
        f.check(m->SetDisplay == QLatin1String(s.display), m, "display text " + m->SetDisplay);
        // The number is padded to two digits, so Sethmire 7 must show "SH_M07_JPEG" and Sethmire
        // 60 "SH_M60_JPEG".
        f.check(m->CharacterJPGImage == QStringLiteral("%1_M%2_JPEG").arg(s.pictureCode).arg(m->Number, 2, 10, QLatin1Char('0')),
                m, "picture " + m->CharacterJPGImage);
        const auto faction = kFactions.find(m->Faction);
        // The faction name must be known and its FactionID must be exactly the mapped bit, e.g.
        // "Morrak" with 0x100.
        f.check(faction != kFactions.end() && faction->second == m->FactionID, m,
                QStringLiteral("faction %1 with bit 0x%2").arg(m->Faction).arg(m->FactionID, 0, 16));
        f.check(rarityIndex(m->Type) >= 0, m, QStringLiteral("rarity %1").arg(m->Type));
        // Base 8 is allowed only in Ixenvale, the one row with huge bases, 10 of them.
        f.check(m->Base == 1 || m->Base == 2 || m->Base == 4 || (m->Base == 8 && m->Set == "Ixenvale"), m,
                QStringLiteral("base %1").arg(m->Base));
        // Also holds for the non-fighting records, whose hit points are 0.
        f.check(m->HitPoints % 10 == 0, m, "hit points not a multiple of 10");
        if (kNotFighting.contains(at)) {
            f.check(m->HitPoints == 0 && m->Defense == 0 && m->Attack == 0 && m->Damage == 0, m, "cannot fight, yet has statistics");
            f.check(m->CEEligibility == 0, m, "cannot fight, yet belongs to a group");
            // The first ability word must be exactly 0x3: bit 0 and Unique, with nothing else.
            f.check(m->AbilitiesMask1 == (1 | kUnique), m, "cannot fight: first ability word other than bit 0 and Unique");
            f.check(m->Type == 8, m, "cannot fight, yet is not very rare");
        } else {
            f.check(fighting(m), m, "no hit points");
            f.check(m->HitPoints >= 10 && m->HitPoints <= 160, m, QStringLiteral("hit points %1").arg(m->HitPoints));
            f.check(m->PlayCost >= 3 && m->PlayCost <= 88, m, QStringLiteral("cost %1").arg(m->PlayCost));
            f.check(m->Defense >= 8 && m->Defense <= 23, m, QStringLiteral("defense %1").arg(m->Defense));
        }
        // A cost of 0 is allowed only for Ixenvale 7. The other two non-fighting records still
        // need a nonzero cost, although they skip the range check.
        f.check((m->PlayCost == 0) == (at == "Ixenvale 7"), m, QStringLiteral("cost %1").arg(m->PlayCost));
        f.check(m->Attack >= 0 && m->Attack <= 16, m, QStringLiteral("attack %1").arg(m->Attack));
        f.check(QSet<int>{0, 10, 20, 30, 40}.contains(m->Damage), m, QStringLiteral("damage %1").arg(m->Damage));
        // An attack value requires a nonzero damage. A record may have damage with attack 0, and
        // counts() expects 21 records without attack but only 15 of damage 0.
        f.check(m->Damage != 0 || m->Attack == 0, m, "damage 0 with an attack");
        f.check(m->ForcePoints >= 0 && m->ForcePoints <= 6, m, QStringLiteral("Force %1").arg(m->ForcePoints));
        // Only Ixenvale 45 has reinforcements, set to 30, which is why counts() expects one such
        // record.
        f.check(m->ReinforcementsAvailable == (at == "Ixenvale 45" ? 30 : 0), m,
                QStringLiteral("reinforcements %1").arg(m->ReinforcementsAvailable));
        bool noFrames = true;
        for (const QString& frame : m->AnimationFrames)
            noFrames = noFrames && frame.isEmpty();
        // Fields the check message says no loader stores must stay at their defaults, and every
        // animation frame name must be empty.
        f.check(m->TotalInSet == 0 && !m->IsAnimated && !m->IsCustom && !m->IsDynamic && noFrames, m,
                "a field no loader stores was set");
        f.check(!m->FlavorText.contains('<') && !m->FlavorText.contains('\n') && m->FlavorText.size() <= 135, m,
                "flavour is not one plain line of at most 135 characters");
    }
}

// Bit 0 of the ability words.
void abilityWords(const Catalogue& c, Faults& f)
{
    for (const TMiniatureData* m : c.later) {
        const uint64_t a3 = m->AbilitiesMask3;
        f.check((m->AbilitiesMask1 & 1) && (m->AbilitiesMask2 & 1), m, "bit 0 of the first two words missing");
        // The third word is either 0, or has bit 0 together with at least one other bit. For
        // example, 0x1 fails and 0x5 passes.
        f.check(a3 == 0 || ((a3 & 1) && (a3 & ~1ULL)), m, "third word without bit 0, or bit 0 alone");
    }
}

// Unique and non-unique records.
void uniqueness(const Catalogue& c, Faults& f)
{
    for (const TMiniatureData* m : c.later) {
        const QString at = where(m);
        const bool unique = has1(m, kUnique);
        f.check(unique != has1(m, kNonUnique), m, "not exactly one of Unique and Non-Unique");
        // This ties the ability bit to the mask. In counts(), 188 non-unique records must equal
        // the 188 records of UniqueIdentifier 0.
        f.check(unique == (m->UniqueIdentifier != 0), m, "Unique bit and unique-character mask disagree");
        const bool rareOrBetter = m->Type == 4 || m->Type == 8;
        // Unique exactly when the record is Type 4 or 8 and not one of the listed exceptions.
        f.check(unique == (rareOrBetter && !kNonUniqueRareOrBetter.contains(at)), m, "uniqueness by rarity");
        // For a Force user the list inverts the expectation: listed means non-unique. A record
        // with no Force points must not appear in the list at all.
        if (m->ForcePoints > 0)
            f.check(unique != kNonUniqueForceUsers.contains(at), m, "uniqueness of a Force user");
        else
            f.check(!kNonUniqueForceUsers.contains(at), m, "listed as a non-unique Force user");
    }
}

// Commanders: bit, effect and requirement agree; none is common.
void commanders(const Catalogue& c, Faults& f)
{
    for (const TMiniatureData* m : c.later) {
        const bool isCommander = commander(m);
        // A commander is a record whose effect differs from kDefaultCommander. counts() expects 64
        // of each, which ties the bit count to the effect count.
        f.check(isCommander == (m->CommanderEffect != kDefaultCommander), m, "commander bit and effect disagree");
        // Nethrisse 38 has a requirement without being a commander, which is why the totals are 65
        // requirements against 64 commanders.
        f.check((m->CELeadership != 0) == (isCommander || where(m) == "Nethrisse 38"), m,
                "requirement without being a commander");
        if (isCommander) {
            f.check(m->Type != 1, m, "a common commander");
            // The effect must start with the heading and carry text after it.
            f.check(m->CommanderEffect.startsWith(kCommanderHeading) && m->CommanderEffect.size() > kCommanderHeading.size(),
                    m, "commander effect without its heading or text");
        }
    }
}

// Force users: bit, points and the Force block of the card agree.
void forceUsers(const Catalogue& c, Faults& f)
{
    for (const TMiniatureData* m : c.later) {
        const bool force = has1(m, kForce);
        f.check(force == (m->ForcePoints > 0), m, "Force bit and Force points disagree");
        // The Force Powers entry appears exactly on records with the Force bit.
        f.check(m->SpecialAbilities.contains("<FONT SIZE=4><B>Force Powers</B></FONT>") == force, m, "Force Powers entry");
        // The digits in the pattern keep "Force Powers" from matching. For ForcePoints 3 the card
        // must contain "<FONT SIZE=4><B>Force 3</B></FONT>".
        static const QRegularExpression forceEntry(QStringLiteral("<FONT SIZE=4><B>Force (\\d+)</B></FONT>"));
        const auto entry = forceEntry.match(m->SpecialAbilities);
        f.check(entry.hasMatch() == force && (!force || entry.captured(1).toInt() == m->ForcePoints), m,
                "Force entry does not give the Force points");
    }
}

// Living and non-living records, droids.
void livingAndDroids(const Catalogue& c, Faults& f)
{
    for (const TMiniatureData* m : c.later) {
        const QString at = where(m);
        const bool living = has2(m, kLiving);
        // Exactly one of Living and Non-Living is set on every record of the six sets.
        f.check(living != has2(m, kNonLiving), m, "not exactly one of Living and Non-Living");
        // For droids, Living is set exactly on the listed droids. For all other records, Living is
        // expected unless the record is listed as non-living.
        if (droid(m))
            f.check(living == kLivingDroids.contains(at), m, living ? "a living droid" : "listed as a living droid");
        else
            f.check(living != kNonLivingNotDroids.contains(at), m,
                    living ? "listed as non-living" : "non-living without being a droid");
    }
}

// The abilities whose bit stands exactly when the card lists them; the
// traits no card lists.
void listedAbilities(const Catalogue& c, Faults& f)
{
    // Each row pairs a card caption with the word and bit that must be set exactly when listsEntry
    // finds that caption on the card.
    const struct { const char* caption; int word; uint64_t bit; } listed[] = {
        {"Unique", 1, kUnique},          {"Melee Attack", 1, kMelee},     {"Bounty Hunter", 1, kBountyHunter},
        {"Sniper", 1, kSniper},          {"Kessarion", 1, kKessarion},    {"Stealth", 1, kStealth},
        {"Flight", 1, 0x40},             {"Accurate Shot", 1, 0x80},      {"Cunning Attack", 1, 0x1000},
        {"Evade", 1, 0x10000000},        {"Mercenary", 2, kMercenary},    {"Twin Attack", 2, 0x1000000},
        {"Double Attack", 2, 0x40000},
    };
    for (const TMiniatureData* m : c.later) {
        for (const auto& l : listed)
            f.check((l.word == 1 ? has1(m, l.bit) : has2(m, l.bit)) == listsEntry(m->SpecialAbilities, l.caption), m,
                    QStringLiteral("the %1 bit and its entry disagree").arg(l.caption));
        // These traits are carried as bits but must not appear as entries on any card.
        for (const char* trait : {"Non-Unique", "Living", "Non-Living"})
            f.check(!listsEntry(m->SpecialAbilities, trait), m, QStringLiteral("lists the trait %1").arg(trait));
    }
}

// The unique-character mask.
void characterMask(const Catalogue& c, Faults& f)
{
    const uint64_t allowed = allowedCharacterBits();
    for (const TMiniatureData* m : c.later) {
        const uint64_t uid = m->UniqueIdentifier;
        // Values 0 and 1 name no character, so only named records are examined here.
        if (uid <= 1)
            continue;
        // Bit 0 means unique by itself and must not combine with character bits.
        f.check(!(uid & 1), m, "unique by itself and a named character at once");
        // Two character bits are allowed only on the three listed records. No record may have more
        // than two.
        f.check((std::popcount(uid) == 2) == kTwoCharacters.contains(where(m)) && std::popcount(uid) <= 2, m,
                QStringLiteral("%1 character bits").arg(std::popcount(uid)));
        f.check(!(uid & ~allowed), m, QStringLiteral("a character bit these sets do not use: 0x%1").arg(uid & ~allowed, 0, 16));
    }
    // Unique by itself only under a name that occurs once; a character
    // bit has another version somewhere in the whole catalogue.
    for (const TMiniatureData* m : c.later)
        if (m->UniqueIdentifier == 1)
            f.check(c.nameCount.value(m->Name) == 1, m, "unique by itself under a repeated name");
    // For each character bit of a record, every record of the whole catalogue carrying that bit is
    // counted, including the record itself. So 2 or more means another version exists somewhere.
    // The scan starts at bit 1 because bit 0 is not a character.
    for (const TMiniatureData* m : c.later) {
        for (int bit = 1; bit < 64; ++bit) {
            if (!(uint64_t(m->UniqueIdentifier) >> bit & 1))
                continue;
            int carriers = 0;
            for (int i = 0; i < c.all.Count(); ++i)
                carriers += (uint64_t(c.all[i]->UniqueIdentifier) >> bit & 1) ? 1 : 0;
            f.check(carriers >= 2, m, QStringLiteral("the only carrier of character bit %1").arg(bit));
        }
    }
}

// Records that share a name are one miniature: one character, and outside
// the fan-made collection one set of values.
void repeatedMiniatures(const Catalogue& c, Faults& f)
{
    // Grouping is over the whole catalogue, so namesakes in the earlier sets, the promotions and
    // the fan-made set are compared too.
    QHash<QString, QList<const TMiniatureData*>> byName;
    for (int i = 0; i < c.all.Count(); ++i)
        byName[c.all[i]->Name].append(c.all[i]);
    for (const TMiniatureData* m : c.later) {
        for (const TMiniatureData* other : byName.value(m->Name)) {
            if (other == m)
                continue;
            const QString pair = " and " + where(other);
            // The character mask must match even against a fan-made namesake.
            f.check(other->UniqueIdentifier == m->UniqueIdentifier, m, "character differs between" + pair);
            // SetID 0x10000 is the fan-made collection, which totals() counts as 20 records. Only
            // the seven listed names may share a name with it, and each must be a named character,
            // with UniqueIdentifier above 1.
            if (other->SetID == 0x10000) {
                f.check(kFanMadeNamesakes.contains(where(m)) && uint64_t(m->UniqueIdentifier) > 1, m,
                        "shares its name with the fan-made" + pair);
                continue;
            }
            // Sethmire 35 may differ in CEEligibility from namesakes outside the six sets, but not
            // from those inside them.
            const bool ceApart = where(m) == "Sethmire 35" && !isLaterSet(other);
            f.check(other->FactionID == m->FactionID && other->Base == m->Base && other->PlayCost == m->PlayCost
                        && other->HitPoints == m->HitPoints && other->Defense == m->Defense && other->Attack == m->Attack
                        && other->Damage == m->Damage && other->ForcePoints == m->ForcePoints
                        && other->AbilitiesMask1 == m->AbilitiesMask1 && other->AbilitiesMask2 == m->AbilitiesMask2
                        && other->AbilitiesMask3 == m->AbilitiesMask3 && other->CELeadership == m->CELeadership
                        && (ceApart || other->CEEligibility == m->CEEligibility),
                    m, "values differ between" + pair);
        }
        // The seven the fan-made set names after have a namesake there.
        if (kFanMadeNamesakes.contains(where(m))) {
            // The reverse direction: each listed record must actually have a fan-made namesake.
            const auto& same = byName.value(m->Name);
            f.check(std::any_of(same.begin(), same.end(), [](const TMiniatureData* o) { return o->SetID == 0x10000; }), m,
                    "no fan-made record of its name");
        }
    }
}

// The commander-effect groups that follow from a record's traits, faction
// and statistics, with their documented departures.
struct GroupRule {
    // A single CEEligibility bit.
    uint64_t group;
    const char* what;
    // Decides whether a record is of the kind that normally carries the group.
    std::function<bool(const TMiniatureData*)> carriedBy;
    Names absent;   // records of the kind that lack the group
    Names also;     // records outside the kind that carry it
    // Compared in counts() with the number of records carrying the bit. These follow from the kind
    // and the lists: 288+25+5 = 318 = 321-3 records carry one ally group, and Non-Unique is
    // 188-6+5 = 187.
    int records;    // records of the six sets that carry it
};

const std::vector<GroupRule>& groupRules()
{
    // The expected carrier counts follow from the kinds and departures. Pilots: counts() expects
    // 17 pilot carriers, minus 3 absent, giving 14. Troopers: 42 minus 6 gives 36. Non-Force
    // Users: 245 non-Force records minus 3 that cannot fight minus 4 absent gives 238.
    static const std::vector<GroupRule> rules = {
        {0x1, "Allies", allyKind, {}, {"Urvessin 8", "Nethrisse 26", "Obrastyn 33", "Obrastyn 25"}, 288},
        {0x20000000, "Droid Allies", droid, {"Urvessin 8", "Nethrisse 26", "Obrastyn 33"}, {}, 25},
        {0x10000000, "Savage allies", savage, {"Obrastyn 25"}, {}, 5},
        {0x10000, "Followers", [](auto m) { return allyKind(m) && !commander(m); }, {"Ixenvale 14", "Ixenvale 27"},
         {"Ixenvale 35", "Nethrisse 7", "Obrastyn 4", "Obrastyn 12", "Urvessin 8", "Obrastyn 25", "Obrastyn 33"}, 227},
        {0x20000, "Droid followers", [](auto m) { return droid(m) && !commander(m); }, {"Urvessin 8", "Obrastyn 33"}, {}, 24},
        {0x40000, "Savage followers", [](auto m) { return savage(m) && !commander(m); }, {"Obrastyn 25"}, {}, 5},
        {0x2, "Non Unique", [](auto m) { return m->UniqueIdentifier == 0; },
         {"Sethmire 20", "Sethmire 23", "Sethmire 55", "Ixenvale 28", "Urvessin 52", "Drummoral 36"},
         {"Sethmire 29", "Urvessin 1", "Urvessin 49", "Urvessin 54", "Obrastyn 15"}, 187},
        {0x2000, "Force Users", [](auto m) { return has1(m, kForce); }, {"Drummoral 44"}, {"Nethrisse 1"}, 76},
        {0x400000, "Non-Force Users", [](auto m) { return !has1(m, kForce); },
         {"Drummoral 51", "Drummoral 52", "Drummoral 55", "Nethrisse 1"}, {}, 238},
        {0x4, "Garrakins", [](auto m) { return has1(m, kGarrakin); }, {}, {}, 9},
        {0x40, "Pilots", [](auto m) { return has2(m, kPilot); }, {"Sethmire 3", "Nethrisse 4", "Obrastyn 16"}, {}, 14},
        {0x4000, "Troopers", [](auto m) { return has2(m, kTrooper); },
         {"Sethmire 35", "Ixenvale 31", "Ixenvale 35", "Drummoral 21", "Obrastyn 18", "Obrastyn 22"}, {}, 36},
        {0x8000, "Bounter Hunters", [](auto m) { return has1(m, kBountyHunter); }, {}, {"Obrastyn 5"}, 10},
        {0x100000, "Kessarion", [](auto m) { return has1(m, kKessarion); }, {"Urvessin 9"}, {}, 10},
        {0x40000000, "Mercenaries", [](auto m) { return has2(m, kMercenary); }, {}, {}, 6},
        {0x800, "Vorkellans", [](auto m) { return m->FactionID == 0x200; }, {}, {"Urvessin 9"}, 11},
        {0x8000000, "Sarnethi", [](auto m) { return m->FactionID == 0x40; }, {}, {}, 7},
        {0x4000000000ULL, "Olviks", [](auto m) { return has2(m, kOlvik); }, {"Obrastyn 34"}, {}, 4},
        {0x10, "stealth users", [](auto m) { return has1(m, kStealth); }, {"Urvessin 13"}, {}, 50},
        {0x200, "snipers", [](auto m) { return has1(m, kSniper); }, {"Nethrisse 23", "Obrastyn 11", "Obrastyn 39"}, {}, 2},
        {0x2000000, "mobile attackers", [](auto m) { return has1(m, kMobile); },
         {"Urvessin 38", "Nethrisse 7", "Obrastyn 37"}, {}, 25},
        {0x400, "Morrak troopers", [](auto m) { return m->FactionID == 0x100 && has2(m, kTrooper); }, {}, {}, 4},
        {0x80000000ULL, "Orrinth troopers", [](auto m) { return m->FactionID == 0x1 && has2(m, kTrooper); }, {}, {}, 7},
        {0x20, "grenadiers", [](auto m) { return m->SpecialAbilities.contains("Grenades 10"); },
         {"Sethmire 18", "Urvessin 9", "Urvessin 13", "Nethrisse 11"}, {}, 5},
        {0x10000000000ULL, "melee attackers of damage 10", [](auto m) { return has1(m, kMelee) && m->Damage == 10; },
         {"Ixenvale 56", "Ixenvale 60", "Drummoral 38", "Drummoral 48", "Nethrisse 38", "Nethrisse 40", "Obrastyn 14",
          "Obrastyn 40"}, {}, 22},
    };
    return rules;
}

// Groups tied to words of a name, and groups nothing else marks.
constexpr uint64_t kNameGroups = 0x8 | 0x80 | 0x100 | 0x1000 | 0x80000 | 0x4000000 | 0x100000000ULL | 0x200000000ULL
    | 0x400000000ULL | 0x800000000ULL | 0x2000000000ULL;
// Bits accepted in CEEligibility without any per-record rule. counts() checks only how many
// records carry them.
constexpr uint64_t kUnmarkedGroups = 0x20000000000ULL | 0x40000000000ULL | 0x1000000000000ULL | 0x20000000000000ULL
    | 0x400000000000000ULL;

void commanderGroups(const Catalogue& c, Faults& f)
{
    // Every bit a record may carry: name groups, unmarked groups and each rule's group.
    uint64_t known = kNameGroups | kUnmarkedGroups;
    for (const GroupRule& g : groupRules())
        known |= g.group;
    for (const TMiniatureData* m : c.later) {
        const QString at = where(m);
        const uint64_t groups = m->CEEligibility;
        // Records that cannot fight must have no group, and are then skipped from the per-rule
        // checks.
        if (!fighting(m)) {
            f.check(groups == 0, m, "cannot fight, yet belongs to a group");
            continue;
        }
        f.check(!(groups & ~known), m, QStringLiteral("group 0x%1 that no rule gives").arg(groups & ~known, 0, 16));
        for (const GroupRule& g : groupRules()) {
            const bool kind = g.carriedBy(m);
            // Absent takes precedence over also, which takes precedence over the kind. For
            // Urvessin 8, a living droid, Droid Allies lists it as absent and Allies lists it in
            // also. So it must carry Allies and not Droid Allies.
            const bool expected = g.absent.contains(at) ? false : g.also.contains(at) ? true : kind;
            f.check(bool(groups & g.group) == expected, m,
                    QStringLiteral("%1 the %2 group").arg(expected ? "lacks" : "carries").arg(g.what));
            // A departure is accepted only when it departs. A record listed as absent must be of
            // the kind, and one listed in also must not be.
            if (g.absent.contains(at))
                f.check(kind, m, QStringLiteral("listed as lacking the %1 group, yet not of its kind").arg(g.what));
            if (g.also.contains(at))
                f.check(!kind, m, QStringLiteral("listed as carrying the %1 group from outside, yet of its kind").arg(g.what));
        }
    }
    // At most one follower group and exactly one ally group on every
    // record of the catalogue that can fight.
    for (int i = 0; i < c.all.Count(); ++i) {
        // This part runs over the whole catalogue, not only the six sets. Every fighting record
        // anywhere needs exactly one of Allies (0x1), Droid Allies (0x20000000) or Savage allies
        // (0x10000000).
        const TMiniatureData* m = c.all[i];
        const uint64_t groups = m->CEEligibility;
        const int followers = bool(groups & 0x10000) + bool(groups & 0x20000) + bool(groups & 0x40000);
        const int allies = bool(groups & 0x1) + bool(groups & 0x20000000) + bool(groups & 0x10000000);
        f.check(followers <= 1, m, "more than one follower group");
        // Only records named in kNotFighting are exempt. Any zero-hit-point record outside that
        // list still needs one ally group.
        f.check(allies == (kNotFighting.contains(where(m)) ? 0 : 1), m, "not exactly one ally group");
    }
}

// What a commander requires.
void commanderRequirements(const Catalogue& c, Faults& f)
{
    // The union of every group carried in the whole catalogue. A requirement bit outside it could
    // not be met by any record.
    uint64_t carried = 0;
    for (int i = 0; i < c.all.Count(); ++i)
        carried |= c.all[i]->CEEligibility;
    for (const TMiniatureData* m : c.later) {
        if (!commander(m))
            continue;
        const QString at = where(m);
        const uint64_t lead = m->CELeadership;
        // A commander must require between one and six groups.
        f.check(std::popcount(lead) >= 1 && std::popcount(lead) <= 6, m,
                QStringLiteral("requires %1 groups").arg(std::popcount(lead)));
        f.check(!(lead & ~carried), m, QStringLiteral("requires group 0x%1, which no record carries").arg(lead & ~carried, 0, 16));
        // Allies is required unless the commander is in kLeadWithoutAllies, in which case it must
        // not be.
        f.check(bool(lead & 0x1) != kLeadWithoutAllies.contains(at), m, "Allies in the requirement");
        f.check(bool(lead & ~kBoxGroups) == kLeadOutsideTheBoxes.contains(at), m, "requires a group without a check box");
        if (at == "Ixenvale 29")
            f.check(has(lead, 0x10000 | 0x20000 | 0x40000), m, "does not require all three follower groups");
    }
}

// The card texts.
void texts(const Catalogue& c, Faults& f)
{
    for (const TMiniatureData* m : c.later) {
        const QString at = where(m);
        const QString& t = m->SpecialAbilities;
        const QList<int> ids = c.textIds.value(at);
        f.check(t.startsWith(kAbilitiesHeading), m, "card without its heading");
        // Joined cards of two ids occur only in Sethmire, which is the only row with a nonzero
        // twoIds column, 11.
        f.check(ids.size() != 2 || m->Set == "Sethmire", m, "a card joined from two ids outside Sethmire");
        for (int i = 0; i < ids.size(); ++i) {
            const int id = ids[i];
            for (int offset : {0, 10000})
                f.check(!qv::stringTableText(id + offset).isEmpty(), m, QStringLiteral("no text %1").arg(id + offset));
            // A text at id+20000 exists exactly for ids 2500 to 2999, the same range this rule and
            // languages() treat as Spanish.
            f.check(qv::stringTableText(id + 20000).isEmpty() == (id < 2500 || id > 2999), m,
                    QStringLiteral("Spanish text of %1").arg(id));
            // Only the first piece carries the heading, so a joined card such as [[a]][[b]] has
            // one heading, from a.
            f.check(qv::stringTableText(id).startsWith(kAbilitiesHeading) == (i == 0), m,
                    QStringLiteral("heading of the piece %1").arg(id));
        }
        const bool spanish = std::any_of(ids.begin(), ids.end(), [](int id) { return id >= 2500 && id <= 2999; });
        f.check(spanish == kSpanishCards.contains(at), m, spanish ? "a card with a Spanish text" : "no Spanish text");
        // The card ends with the commander entry and a copy of the effect.
        const bool isCommander = commander(m);
        // Ixenvale 59 heads the entry as a section.
        const QString entry = at == "Ixenvale 59" ? kCommanderHeading.chopped(4) : kCommanderEntry;
        // The last occurrence is taken, so the copy is the text that follows the final entry and
        // its "<BR>".
        const int entryAt = t.lastIndexOf(entry + "<BR>");
        f.check((entryAt >= 0) == isCommander, m, "Commander Effect entry");
        if (!isCommander)
            f.check(!t.contains(kCommanderEntry), m, "commander entry on a record that is no commander");
        if (isCommander && entryAt >= 0) {
            // Skips the entry and the four characters of "<BR>". What remains, to the end of the
            // card, is the copy.
            const QString copy = t.mid(entryAt + entry.size() + 4);
            const QString effect = m->CommanderEffect.mid(kCommanderHeading.size());
            // The copy must equal the effect without its heading, and for the listed records must
            // differ from it.
            f.check((copy == effect) != kCopyDiffers.contains(at), m,
                    kCopyDiffers.contains(at) ? "the card's copy should differ from the effect" : "the card's copy differs from the effect");
        }
        f.check(m->SquadSuggestions.startsWith(kSuggestionHeading) && m->SquadSuggestions.size() > kSuggestionHeading.size(),
                m, "squad suggestions heading or text");
        f.check(m->Description.startsWith(kDescriptionHeading) && m->Description.size() > kDescriptionHeading.size(), m,
                "description heading or text");
    }
    // The placeholders: one text of each, the suggestion none in Sethmire.
    QSet<QString> suggestions, descriptions;
    for (const TMiniatureData* m : c.later) {
        // A suggestion of exactly 115 characters is treated as the placeholder, as a description
        // of 109 is. counts() expects 179 and 200 of them, 157 on the same records.
        if (m->SquadSuggestions.size() == 115) {
            suggestions.insert(m->SquadSuggestions);
            f.check(m->Set != "Sethmire", m, "the placeholder suggestion in Sethmire");
        }
        if (m->Description.size() == 109)
            descriptions.insert(m->Description);
    }
    // Each length must hold a single text, so two distinct texts of the same length fail once for
    // the whole six sets.
    if (suggestions.size() > 1 || descriptions.size() > 1)
        f.add("six sets", "more than one placeholder text of one length");
}

// The identifiers and the values between them that no record holds.
void identifiers(const Catalogue& c, Faults& f)
{
    for (const TMiniatureData* m : c.later) {
        const QString at = where(m);
        const int n = m->Number, set = m->SetID;
        // The usual identifier is (number << 16) | set. For Ixenvale 5 that is (5 << 16) | 0x100 =
        // 0x50100.
        const int word = (n << 16) | set;
        // The byte form packs the faction's low byte, the set's low byte and the number. For
        // Sethmire 31 (Dravik 0x2, set 0x80): 0x20000 | 0x8000 | 0x1F = 0x2801F.
        const int byte = ((m->FactionID & 0xFF) << 16) | ((set & 0xFF) << 8) | (n & 0xFF);
        // The three later sets count on from a base: Drummoral 1 gets 0x40003D and Drummoral 60
        // gets 0x400078. Nethrisse runs from 0x40007D to 0x4000A4, and Obrastyn starts at
        // 0x4000BD.
        int expected = word;
        if (at == "Sethmire 31" || at == "Sethmire 60" || at == "Urvessin 60")
            expected = byte;
        else if (set == 0x400)
            expected = 0x40003C + n;
        else if (set == 0x800)
            expected = 0x40007C + n;
        else if (set == 0x1000)
            expected = 0x4000BC + n;
        f.check(m->MiniID == expected, m, QStringLiteral("identifier 0x%1, expected 0x%2").arg(m->MiniID, 0, 16).arg(expected, 0, 16));
    }
    // Sethmire 31, Sethmire 60 and Urvessin 60 in their byte forms.
    const std::map<QString, int> byteForms = {{"Sethmire 31", 0x2801F}, {"Sethmire 60", 0x40803C}, {"Urvessin 60", 0x40003C}};
    for (const TMiniatureData* m : c.later)
        if (const auto b = byteForms.find(where(m)); b != byteForms.end())
            f.check(m->MiniID == b->second, m, "byte form");
    // Distinct over every miniature, ship, map and tile of the catalogue.
    QHash<int, QString> owners;
    // owners keeps only the last holder of an id, while uses counts every holder, so a shared id
    // is found through uses.
    QHash<int, int> uses;
    const auto own = [&](int id, const QString& owner) {
        owners.insert(id, owner);
        ++uses[id];
    };
    // Miniatures, starships and media all go into one table, so an identifier must be distinct
    // across all three lists.
    for (int i = 0; i < c.all.Count(); ++i)
        own(c.all[i]->MiniID, where(c.all[i]));
    for (int i = 0; i < c.ships.Count(); ++i)
        own(c.ships[i]->MiniID, QStringLiteral("starship %1").arg(c.ships[i]->Number));
    for (int i = 0; i < c.media.Count(); ++i)
        own(c.media[i]->MiniID, QStringLiteral("media %1").arg(c.media[i]->Number));
    for (const TMiniatureData* m : c.later)
        f.check(uses.value(m->MiniID) == 1, m, QStringLiteral("identifier 0x%1 shared").arg(m->MiniID, 0, 16));
    // The first three values are the word forms of Sethmire 31, Sethmire 60 and Urvessin 60, which
    // take byte forms instead. The two ranges are the gaps between Drummoral 60 and Nethrisse 1,
    // and between Nethrisse 40 and Obrastyn 1.
    QList<int> free = {0x1F0080, 0x3C0080, 0x3C0200};
    for (int id = 0x400079; id <= 0x40007C; ++id)
        free.append(id);
    for (int id = 0x4000A5; id <= 0x4000BC; ++id)
        free.append(id);
    for (int id : free)
        if (uses.contains(id))
            f.add(owners.value(id), QStringLiteral("holds 0x%1, which belongs to no record").arg(id, 0, 16));
}

} // namespace

class TestLaterSetRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rules_data();
    void rules();
    void counts();
    void languages();
    void sharedCards();
    void totals_data();
    void totals();
};

// Each rule becomes one data row of rules(), so a failure names the rule and lists every record
// that breaks it.
const struct { const char* name; Rule rule; } kRules[] = {
    {"fields and value sets", fieldsAndValues},
    {"ability words", abilityWords},
    {"uniqueness", uniqueness},
    {"commanders", commanders},
    {"Force users", forceUsers},
    {"living and droids", livingAndDroids},
    {"listed abilities", listedAbilities},
    {"unique-character mask", characterMask},
    {"repeated miniatures", repeatedMiniatures},
    {"commander-effect groups", commanderGroups},
    {"commander requirements", commanderRequirements},
    {"card texts", texts},
    {"identifiers", identifiers},
};

void TestLaterSetRules::rules_data()
{
    QTest::addColumn<int>("rule");
    for (int i = 0; i < int(std::size(kRules)); ++i)
        QTest::newRow(kRules[i].name) << i;
}

void TestLaterSetRules::rules()
{
    QFETCH(int, rule);
    const Catalogue& c = catalogue();
    // The row fails before the rule runs if the full 846-record catalogue is not present.
    QVERIFY2(c.whole, "the whole catalogue is not carried");
    Faults f;
    kRules[rule].rule(c, f);
    QVERIFY2(f.empty(), qPrintable(f.report()));
}

// The counts of the six sets, per set and together.
void TestLaterSetRules::counts()
{
    // Sets that were not loaded are skipped, so the per-set counts can pass before all six are
    // present. The allSix check comes after them.
    const Catalogue& c = catalogue();
    Faults f;
    // Each carried set on its own.
    for (const LaterSet& s : kSets) {
        std::vector<const TMiniatureData*> rec;
        for (const TMiniatureData* m : c.later)
            if (m->Set == QLatin1String(s.set))
                rec.push_back(m);
        if (rec.empty())
            continue;
        // Each tally adds a bool, so every matching record adds 1.
        int rarity[4] = {}, small = 0, large = 0, huge = 0, commanders = 0, force = 0, byItself = 0, named = 0;
        int literal = 0, oneId = 0, twoIds = 0, thirdWords = 0, requirements = 0;
        for (const TMiniatureData* m : rec) {
            thirdWords += m->AbilitiesMask3 != 0, requirements += m->CELeadership != 0;
            // A rarity that rarityIndex does not know, which gives a negative index, is clamped to
            // 0 and counted as common.
            ++rarity[std::max(0, rarityIndex(m->Type))];
            small += m->Base == 1, large += m->Base == 4, huge += m->Base == 8;
            commanders += commander(m), force += m->ForcePoints > 0;
            byItself += m->UniqueIdentifier == 1, named += uint64_t(m->UniqueIdentifier) > 1;
            // The number of ids the marker load found for the card: 0 for a literal, 1 or 2
            // otherwise.
            const int pieces = c.textIds.value(where(m)).size();
            literal += pieces == 0, oneId += pieces == 1, twoIds += pieces == 2;
        }
        const QString set = QString::fromLatin1(s.set);
        const struct { int got, expected; const char* what; } checks[] = {
            {int(rec.size()), s.records, "records"}, {rarity[0], s.rarity[0], "common"}, {rarity[1], s.rarity[1], "uncommon"},
            {rarity[2], s.rarity[2], "rare"},         {rarity[3], s.rarity[3], "very rare"}, {small, s.small, "small bases"},
            {large, s.large, "large bases"},          {huge, s.huge, "huge bases"},  {commanders, s.commanders, "commanders"},
            {force, s.forceUsers, "Force users"},     {byItself, s.uniqueByItself, "unique by themselves"},
            {named, s.uniqueNamed, "named characters"}, {literal, s.literal, "literal cards"},
            {oneId, s.oneId, "cards of one id"},      {twoIds, s.twoIds, "cards of two ids"},
            {thirdWords, s.thirdWords, "third ability words"}, {requirements, s.requirements, "commander requirements"},
        };
        for (const auto& k : checks)
            if (k.got != k.expected)
                f.add(set, QStringLiteral("%1 %2, expected %3").arg(k.got).arg(k.what).arg(k.expected));
    }
    QVERIFY2(f.empty(), qPrintable(f.report()));
    QVERIFY2(c.allSix, "the six later sets are not all carried");

    // The six sets together.
    std::map<QString, int> factions;
    std::map<int, int> forcePoints, damage;
    int unique = 0, nonUnique = 0, commanders = 0, force = 0, mask3 = 0, leadership = 0, effects = 0, base = 0,
        reinforcements = 0, living = 0, attackZero = 0, noFlavor = 0, uid0 = 0, uid1 = 0, oneBit = 0, twoBits = 0;
    int commandersByRarity[4] = {}, nonUniqueCommanders = 0, leadAlliesAlone = 0, leadAlliesFollowers = 0,
        leadAllies = 0, leadFollowers = 0, selfLed = 0;
    int placeholderSuggestions = 0, placeholderDescriptions = 0, bothPlaceholders = 0, credits = 0, byId = 0;
    std::map<QString, std::pair<int, int>> entryOnCarriers = {{"Trooper", {}}, {"Garrakin", {}}, {"Olvik", {}}, {"Pilot", {}}};
    const std::map<QString, std::pair<int, uint64_t>> traitBits = {
        {"Trooper", {2, kTrooper}}, {"Garrakin", {1, kGarrakin}}, {"Olvik", {2, kOlvik}}, {"Pilot", {2, kPilot}}};
    std::map<uint64_t, int> groupCarriers;
    std::map<int, int> characterCarriers;   // bit -> records of the six sets
    QList<int> lookups;
    int repeated = 0;
    // A credit line is the suggestion heading followed directly by bold text in parentheses.
    static const QRegularExpression credit("^" + QRegularExpression::escape(kSuggestionHeading) + "<B>\\([^<]+\\)</B>");
    for (const TMiniatureData* m : c.later) {
        const uint64_t uid = m->UniqueIdentifier;
        ++factions[m->Faction];
        unique += has1(m, kUnique), nonUnique += has1(m, kNonUnique);
        commanders += commander(m), force += has1(m, kForce), mask3 += m->AbilitiesMask3 != 0;
        leadership += m->CELeadership != 0, effects += m->CommanderEffect != kDefaultCommander;
        base += m->Base != 2, reinforcements += m->ReinforcementsAvailable != 0, living += has2(m, kLiving);
        attackZero += m->Attack == 0, noFlavor += m->FlavorText.isEmpty();
        if (m->ForcePoints)
            ++forcePoints[m->ForcePoints];
        ++damage[m->Damage];
        // twoBits needs no uid > 1 test, because a value with two bits is always above 1.
        uid0 += uid == 0, uid1 += uid == 1, oneBit += uid > 1 && std::popcount(uid) == 1, twoBits += std::popcount(uid) == 2;
        // Only named records contribute, so bit 0 and records unique by themselves add nothing to
        // the 42 bits.
        for (int bit = 1; bit < 64; ++bit)
            if (uid > 1 && (uid >> bit & 1))
                ++characterCarriers[bit];
        if (commander(m)) {
            ++commandersByRarity[std::max(0, rarityIndex(m->Type))];
            nonUniqueCommanders += m->UniqueIdentifier == 0;
            const uint64_t lead = m->CELeadership;
            leadAlliesAlone += lead == 0x1, leadAlliesFollowers += lead == (0x1 | 0x10000);
            leadAllies += bool(lead & 0x1), leadFollowers += bool(lead & 0x10000);
            selfLed += has(m->CEEligibility, lead);
        }
        for (const GroupRule& g : groupRules())
            groupCarriers[g.group] += bool(m->CEEligibility & g.group);
        const bool ps = m->SquadSuggestions.size() == 115, pd = m->Description.size() == 109;
        placeholderSuggestions += ps, placeholderDescriptions += pd, bothPlaceholders += ps && pd;
        credits += credit.match(m->SquadSuggestions).hasMatch();
        const QList<int> ids = c.textIds.value(where(m));
        byId += !ids.isEmpty();
        // lookups keeps repeated ids, and distinctIds removes them: 86 lookups against 78 distinct
        // ids, so some ids serve several cards.
        lookups += ids;
        // For each trait, the pair records how many cards list the trait and how many records
        // carry its bit.
        for (auto& [trait, counted] : entryOnCarriers) {
            const auto [word, bit] = traitBits.at(trait);
            if (word == 1 ? has1(m, bit) : has2(m, bit)) {
                ++counted.second;
                counted.first += listsEntry(m->SpecialAbilities, trait);
            }
        }
        repeated += c.nameCount.value(m->Name) > 1;
    }
    const auto total = [&](int got, int expected, const QString& what) { f.count(got, expected, what); };
    const QSet<int> distinctIds(lookups.begin(), lookups.end());
    const int spanishIds = int(std::count_if(distinctIds.begin(), distinctIds.end(), [](int id) { return id >= 2500 && id <= 2999; }));
    const std::map<QString, int> expectedFactions = {{"Ruskarel", 89}, {"Orrinth", 66},  {"Dravik", 58},    {"Veskaran", 31},
                                                     {"Morrak", 16},   {"Kholvaris", 15}, {"Kastovel", 15}, {"Aldrevin", 14},
                                                     {"Vorkellan", 10}, {"Sarnethi", 7}};
    if (factions != expectedFactions)
        f.add("six sets", "records by faction");
    // These add to 76, the number of Force users.
    if (forcePoints != std::map<int, int>{{1, 9}, {2, 35}, {3, 12}, {4, 15}, {5, 4}, {6, 1}})
        f.add("six sets", "records by Force points");
    // These add to 321, so every record falls in one of the five damage values.
    for (const auto& [value, records] : std::map<int, int>{{0, 15}, {10, 138}, {20, 156}, {30, 10}, {40, 2}})
        total(damage[value], records, QStringLiteral("records of damage %1").arg(value));
    // Many of these totals are sums of kSets columns. For example, 56 records unique by themselves
    // are 5+9+17+18+4+3, and 77 named records split into 74 with one bit and 3 with two.
    const struct { int got, expected; const char* what; } totals[] = {
        {unique, 133, "unique records"}, {nonUnique, 188, "non-unique records"}, {commanders, 64, "commanders"},
        {force, 76, "Force users"}, {mask3, 68, "third ability words"}, {leadership, 65, "requirements"},
        {effects, 64, "commander effects"}, {base, 40, "bases other than medium"}, {reinforcements, 1, "reinforcements"},
        {living, 290, "living records"}, {attackZero, 21, "records without attack"}, {noFlavor, 73, "empty flavour lines"},
        {uid0, 188, "records of no character"}, {uid1, 56, "records unique by themselves"},
        {oneBit, 74, "records of one named character"}, {twoBits, 3, "records of two named characters"},
        {int(characterCarriers.size()), 42, "named-character bits"},
        {int(std::count_if(characterCarriers.begin(), characterCarriers.end(), [](auto& e) { return e.second >= 2; })), 14,
         "named-character bits on two records or more"},
        {characterCarriers[3], 10, "records of the bit at position 3"},
        {commandersByRarity[0], 0, "common commanders"}, {commandersByRarity[1], 22, "uncommon commanders"},
        {commandersByRarity[2], 22, "rare commanders"}, {commandersByRarity[3], 20, "very rare commanders"},
        {nonUniqueCommanders, 22, "non-unique commanders"}, {leadAlliesAlone, 9, "commanders requiring Allies alone"},
        {leadAlliesFollowers, 20, "commanders requiring Allies and Followers"}, {leadAllies, 59, "commanders requiring Allies"},
        {leadFollowers, 40, "commanders requiring Followers"}, {selfLed, 17, "commanders meeting their own requirement"},
        {placeholderSuggestions, 179, "placeholder suggestions"}, {placeholderDescriptions, 200, "placeholder descriptions"},
        {bothPlaceholders, 157, "records with both placeholders"}, {credits, 51, "credit lines"},
        {byId, 75, "cards by id"}, {int(lookups.size()), 86, "text lookups"},
        {int(distinctIds.size()), 78, "distinct text ids"},
        {spanishIds, 14, "distinct ids with a Spanish text"},
    };
    for (const auto& t : totals)
        total(t.got, t.expected, QString::fromLatin1(t.what));
    // Carriers match the group rules plus their absent records. Troopers 42 = 36+6, Olviks 5 =
    // 4+1, Pilots 17 = 14+3. Few carriers list their trait on the card.
    const std::map<QString, std::pair<int, int>> expectedEntries = {
        {"Trooper", {2, 42}}, {"Garrakin", {1, 9}}, {"Olvik", {1, 5}}, {"Pilot", {15, 17}}};
    for (const auto& [trait, counted] : entryOnCarriers) {
        total(counted.second, expectedEntries.at(trait).second, QStringLiteral("carriers of the trait %1").arg(trait));
        total(counted.first, expectedEntries.at(trait).first, QStringLiteral("cards that list the trait %1").arg(trait));
    }
    for (const GroupRule& g : groupRules())
        total(groupCarriers[g.group], g.records, QStringLiteral("carriers of the %1 group").arg(g.what));
    // These groups are counted per record, so a record holding several name groups counts once.
    int nameGroups = 0, unmarked = 0, unmarkedTop = 0, unmarkedSecond = 0;
    for (const TMiniatureData* m : c.later) {
        nameGroups += bool(m->CEEligibility & kNameGroups);
        unmarked += bool(m->CEEligibility & kUnmarkedGroups);
        unmarkedTop += bool(m->CEEligibility & 0x400000000000000ULL);
        unmarkedSecond += bool(m->CEEligibility & 0x20000000000000ULL);
    }
    total(nameGroups, 30, "records of groups tied to names");
    total(unmarked, 38, "records of groups nothing marks");
    total(unmarkedTop, 22, "records of group 0x0400000000000000");
    total(unmarkedSecond, 10, "records of group 0x0020000000000000");
    total(repeated, 41, "records whose name another record bears");
    QVERIFY2(f.empty(), qPrintable(f.report()));
}

// Under French every card by id comes in French and every literal stays;
// under Spanish only the cards of ids 2500 to 2999 change.
void TestLaterSetRules::languages()
{
    // Each language reloads the whole catalogue and compares records by position with the English
    // load, which relies on the same order. The counts are checked first.
    const Catalogue& c = catalogue();
    for (int language : {French, Spanish}) {
        TextSource source(language);
        TMiniatureList list;
        loadCatalogue(&source, kMachine, &list, Exclusions{false, false, false});
        QCOMPARE(list.Count(), c.all.Count());
        Faults f;
        for (int i = 0; i < list.Count(); ++i) {
            const TMiniatureData* m = list[i];
            if (!isLaterSet(m))
                continue;
            const QList<int> ids = c.textIds.value(where(m));
            QString expected;
            // A card of ids is rebuilt from the pieces of the chosen language through shiftedId. A
            // literal card must keep its English text.
            for (int id : ids)
                expected += qv::stringTableText(shiftedId(id, language));
            if (ids.isEmpty())
                expected = c.all[i]->SpecialAbilities;
            f.check(m->SpecialAbilities == expected, m, "card not in the chosen language");
            // Under French every card of ids must change. Under Spanish only the cards in
            // kSpanishCards may change, the rest keeping their English text.
            const bool changes = language == French ? !ids.isEmpty() : kSpanishCards.contains(where(m));
            f.check((m->SpecialAbilities != c.all[i]->SpecialAbilities) == changes, m, "card follows the language");
        }
        QVERIFY2(f.empty(), qPrintable(f.report()));
    }
}

// Cards of the first sets that later records take by id: each has the
// number of entries its products fix, in every language it is written in,
// and every record that takes one carries the ability words of the card's
// own record.
void TestLaterSetRules::sharedCards()
{
    // Each row gives an id, the number of "<FONT SIZE=4><B>" entries its text must hold, and the
    // record whose card the id is.
    const struct { int id; int entries; const char* owner; } cards[] = {
        {2518, 1, "Calderune 18"}, {2533, 1, "Calderune 33"}, {2535, 1, "Calderune 35"}, {2536, 1, "Calderune 36"},
        {2541, 1, "Calderune 41"}, {3110, 1, "Pellaric 28"},  {3186, 3, "Pellaric 47"},  {3682, 1, "Tolvaran 46"},
        {4698, 1, "Wistraven 50"},
    };
    const Catalogue& c = catalogue();
    QHash<QString, const TMiniatureData*> byKey;
    for (int i = 0; i < c.all.Count(); ++i)
        byKey.insert(where(c.all[i]), c.all[i]);
    Faults f;
    for (const auto& card : cards) {
        const QString at = QStringLiteral("text %1").arg(card.id);
        for (int offset : {0, 10000, 20000}) {
            const QString text = qv::stringTableText(card.id + offset);
            // A missing text at id+20000 is skipped. A missing text at the other two offsets
            // counts 0 entries and fails unless 0 is expected.
            if (text.isEmpty() && offset == 20000)
                continue;
            const int entries = int(text.count(QStringLiteral("<FONT SIZE=4><B>")));
            if (entries != card.entries)
                f.add(at, QStringLiteral("%1 entries in text %2").arg(entries).arg(card.id + offset));
        }
        const TMiniatureData* owner = byKey.value(QString::fromLatin1(card.owner));
        if (!owner) {
            f.add(at, QStringLiteral("%1 is not loaded").arg(card.owner));
            continue;
        }
        const QString english = qv::stringTableText(card.id);
        // The owner's loaded card must be exactly the English text of the id.
        if (owner->SpecialAbilities != english)
            f.add(at, QStringLiteral("is not the card of %1").arg(card.owner));
        // A card without abilities serves other miniatures too.
        const bool none = english.endsWith(QStringLiteral("<FONT SIZE=4><B>None</B></FONT>"));
        for (const TMiniatureData* m : c.byTextId.value(card.id))
            if (m != owner && !none)
                f.check(m->AbilitiesMask1 == owner->AbilitiesMask1 && m->AbilitiesMask2 == owner->AbilitiesMask2
                            && m->AbilitiesMask3 == owner->AbilitiesMask3,
                        m, QStringLiteral("shows text %1 without the ability words of %2").arg(card.id).arg(card.owner));
    }
    QVERIFY2(f.empty(), qPrintable(f.report()));
}

// The miniatures of a catalogue load in each setting of the promotions and
// the fan-made collection: the twelve character sets (681) and the 74 pack
// records always, the 71 promotions and the 20 fan-made records where loaded.
void TestLaterSetRules::totals_data()
{
    QTest::addColumn<bool>("excludePromos");
    QTest::addColumn<bool>("excludeTavrelline");
    QTest::addColumn<int>("records");
    // The twelve character sets and the packs give 681+74 = 755. Promotions add 71 for 826, the
    // fan-made set adds 20 for 775, and both give 846, the same count as kWholeCatalogue.
    QTest::newRow("default settings") << true << true << 755;
    QTest::newRow("promotions on") << false << true << 826;
    QTest::newRow("Tavrelline on") << true << false << 775;
    QTest::newRow("both on") << false << false << 846;
}

void TestLaterSetRules::totals()
{
    QFETCH(bool, excludePromos);
    QFETCH(bool, excludeTavrelline);
    QFETCH(int, records);
    for (int language : {English, French, Spanish}) {
        TextSource source(language);
        TMiniatureList list;
        // The same counts must hold in all three languages, so the language must not change which
        // records load.
        loadCatalogue(&source, kMachine, &list, Exclusions{false, excludePromos, excludeTavrelline});
        QCOMPARE(list.Count(), records);
        const QSet<int> packBits = {0x20000, 0x40000, 0x80000, 0x100000, 0x200000, 0x400000, 0x800000, 0x1000000};
        int characterSets = 0, packs = 0, promotions = 0, fanMade = 0;
        for (int i = 0; i < list.Count(); ++i) {
            const int set = list[i]->SetID;
            // SetIDs from 0x1 to 0x1000 are the character sets, the last of them Obrastyn at
            // 0x1000. Packs, promotions (0x4000) and the fan-made set (0x10000) are told apart by
            // SetID alone.
            characterSets += set >= 0x1 && set <= 0x1000;
            packs += packBits.contains(set);
            promotions += set == 0x4000;
            fanMade += set == 0x10000;
        }
        QCOMPARE(characterSets, 681);
        QCOMPARE(packs, 74);
        QCOMPARE(promotions, excludePromos ? 0 : 71);
        QCOMPARE(fanMade, excludeTavrelline ? 0 : 20);
    }
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestLaterSetRules)
#include "tst_later_set_rules.moc"
