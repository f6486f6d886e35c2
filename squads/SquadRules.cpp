/*
 * Decides which miniatures may join a squad and keeps the squad and its candidate list consistent.
 * ComputeFactionMasks turns the squad's faction name into an allowed mask and an own mask.
 * IsFactionEligible tests a record's faction against a filter and those masks, then tries named
 * and trait-based exceptions. CanJoinSquad applies pairing rules that depend on the current
 * members. PruneAvailableList and RevalidateSquad remove candidates and members that no longer
 * qualify and report their original rows; the remaining helpers do clamped point arithmetic,
 * activation counts and the hit-points-per-cost text.
 */
#include "squads/SquadRules.h"

#include "model/CodeTables.h"
#include "squads/SquadRuleNames.h"
#include "squads/SquadRulesBits.h"

#include <QLocale>

#include <algorithm>
#include <limits>

using namespace squadbits;

namespace {

namespace F = FactionIDBits;

// True when the two values share at least one bit, so zero bits never hold.
bool holds(int mask, int bits) { return (mask & bits) != 0; }

// One named exception of the faction test: the name test, the factions one of
// which the squad's own mask must hold, the faction the filter must hold.
struct NamedFactionException {
    RuleKey Key;
    bool Contains;          // "contains" instead of "equals"
    int OwnAny;
    int Filter;
    // RuleKey::Count stands for no second key, since it names no miniature.
    RuleKey OrContainsKey = RuleKey::Count;   // a second "contains" key, or none
    uint64_t NeedsAbilities1 = 0;             // bits the first ability word must have
};

// Any matching row grants eligibility. For example, the first row admits a miniature named exactly
// as Wistraven30 resolves when the squad's own mask holds Dravik and the filter holds Veskaran.
const NamedFactionException kNamedExceptions[] = {
    {RuleKey::Wistraven30, false, F::Dravik, F::Veskaran},
    {RuleKey::SD01, false, F::Kastovel | F::Aldrevin, F::Veskaran},
    {RuleKey::Urvessin24, false, F::Aldrevin, F::Dravik},
    {RuleKey::SD02, false, F::Kastovel, F::Veskaran},
    {RuleKey::SD03, false, F::Aldrevin, F::Sarnethi},
    {RuleKey::SD04, false, F::Veskaran, F::Orrinth},
    {RuleKey::SD05, false, F::Veskaran, F::Kastovel},
    {RuleKey::SD06, false, F::Veskaran, F::Orrinth},
    {RuleKey::SD07, false, F::Veskaran, F::Orrinth},
    {RuleKey::SD08, false, F::Veskaran, F::Orrinth},
    {RuleKey::SD09, false, F::Veskaran, F::Orrinth},
    {RuleKey::Urvessin14, false, F::Aldrevin, F::Orrinth},
    {RuleKey::SD10, false, F::Aldrevin, F::Orrinth},
    {RuleKey::Ixenvale16, false, F::Veskaran, F::Orrinth},
    {RuleKey::Ixenvale2, false, F::Orrinth, F::Veskaran},
    {RuleKey::Ixenvale3, false, F::Orrinth, F::Veskaran},
    {RuleKey::Ixenvale45, false, F::Orrinth, F::Aldrevin, RuleKey::Count, Reinforcements},
    {RuleKey::Ixenvale1, true, F::Kastovel, F::Morrak, RuleKey::Wistraven11},
    {RuleKey::Wistraven19, false, F::Kastovel, F::Morrak},
    {RuleKey::Myrkessel52, false, F::Orrinth, F::Aldrevin},
    {RuleKey::Calderune20, false, F::Veskaran | F::Dravik, F::Orrinth},
    {RuleKey::Ixenvale44, false, F::Veskaran | F::Dravik, F::Dravik},
    {RuleKey::Ixenvale28, false, F::Veskaran | F::Dravik, F::Orrinth},
    {RuleKey::Drummoral12, false, F::Veskaran | F::Dravik, F::Kastovel},
    {RuleKey::Drummoral11, false, F::Veskaran | F::Dravik, F::Kastovel},
    {RuleKey::Tolvaran22, false, F::Veskaran | F::Dravik, F::Veskaran},
    {RuleKey::Tolvaran23, false, F::Veskaran | F::Dravik, F::Veskaran},
    {RuleKey::Sethmire23, false, F::Veskaran | F::Dravik, F::Orrinth},
};

// The own-mask, filter and ability tests must all pass before any name is compared; a "contains"
// row also accepts its second key.
bool namedExceptionHolds(const NamedFactionException& e, const SquadFactionMasks& masks, int filter,
                         const QString& name, uint64_t abilities1)
{
    if (!holds(masks.OwnFactions, e.OwnAny) || !holds(filter, e.Filter))
        return false;
    if (!has(abilities1, e.NeedsAbilities1))
        return false;
    if (e.Contains)
        return NameContains(name, e.Key) || (e.OrContainsKey != RuleKey::Count && NameContains(name, e.OrContainsKey));
    return NameEquals(name, e.Key);
}

// Trait-based exceptions: NonUnique miniatures crossing between Orrinth and Aldrevin in either
// direction, Kessarion Veskaran miniatures in a Dravik squad, Calderune7 or NP1 names from outside
// Aldrevin in an Aldrevin squad filtering on Orrinth, and Vorkellan miniatures in a Morrak squad.
bool traitExceptionHolds(const SquadFactionMasks& masks, int filter, const QString& name,
                         uint64_t abilities1, int factionId)
{
    const int own = masks.OwnFactions;
    if (has(abilities1, NonUnique)) {
        if (holds(factionId, F::Orrinth) && holds(own, F::Aldrevin) && holds(filter, F::Orrinth))
            return true;
        if (holds(factionId, F::Aldrevin) && holds(own, F::Orrinth) && holds(filter, F::Aldrevin))
            return true;
    }
    if (has(abilities1, Kessarion) && holds(factionId, F::Veskaran) && holds(own, F::Dravik)
        && holds(filter, F::Veskaran))
        return true;
    if ((NameContains(name, RuleKey::Calderune7) || NameContains(name, RuleKey::NP1)) && factionId != F::Aldrevin
        && holds(own, F::Aldrevin) && holds(filter, F::Orrinth))
        return true;
    return holds(factionId, F::Vorkellan) && holds(own, F::Morrak) && holds(filter, F::Vorkellan);
}

} // namespace

SquadFactionMasks ComputeFactionMasks(const QString& faction, bool excludeRuskarel)
{
    // Unless excluded, the Ruskarel bit joins both masks of every listed faction and of the
    // fallback.
    const int start = excludeRuskarel ? 0 : F::Ruskarel;
    struct Row {
        const char* Faction;
        int Own;
        int Allowed;
    };
    // Names match without regard to case. For example, "Kastovel" with excludeRuskarel false gives
    // allowed Ruskarel | 0x184 and own Ruskarel | Kastovel.
    static const Row rows[] = {
        {"orrinth", F::Orrinth, 0x25},   {"dravik", F::Dravik, 0x87},        {"aldrevin", F::Aldrevin, 0x67},
        {"sarnethi", F::Sarnethi, 0x40}, {"kastovel", F::Kastovel, 0x184},  {"morrak", F::Morrak, 0x300},
        {"vorkellan", F::Vorkellan, 0x200}, {"veskaran", F::Veskaran, 0x87}, {"kholvaris", F::Kholvaris, 8},
    };
    for (const Row& row : rows)
        if (faction.compare(QLatin1String(row.Faction), Qt::CaseInsensitive) == 0)
            return {start | row.Allowed, start | row.Own};
    // Ruskarel and "all factions" ignore excludeRuskarel; -1 sets every bit. An unknown name falls
    // through to start, which is 0 when Ruskarel is excluded, so the own-mask test then never
    // passes.
    if (faction.compare(QLatin1String("ruskarel"), Qt::CaseInsensitive) == 0)
        return {F::Ruskarel, F::Ruskarel};
    if (faction.compare(QLatin1String("all factions"), Qt::CaseInsensitive) == 0)
        return {-1, -1};
    return {start, start};
}

bool IsFactionEligible(const SquadFactionMasks& masks, int factionFilter, const QString& name,
                       uint64_t abilities1, int factionId)
{
    // The plain case: the record's faction shares a bit with both the filter and the own mask;
    // only otherwise are the exceptions tried.
    if (holds(factionId, factionFilter) && holds(factionId, masks.OwnFactions))
        return true;
    for (const NamedFactionException& e : kNamedExceptions)
        if (namedExceptionHolds(e, masks, factionFilter, name, abilities1))
            return true;
    return traitExceptionHolds(masks, factionFilter, name, abilities1, factionId);
}

bool CanJoinSquad(const SquadFactionMasks& masks, const SquadMemberList& members, const TMiniatureData& record)
{
    // An allowed mask of -1 ("all factions") skips every pairing rule.
    if (masks.AllowedFactions == -1)
        return true;
    const uint64_t a1 = record.AbilitiesMask1;
    // A Garrakin miniature joins whenever SD11 is a member, before any rule below can refuse it.
    if (has(a1, Garrakin) && IsInSquad(members, RuleName(RuleKey::SD11)))
        return true;

    const QString& name = record.Name;
    const int own = masks.OwnFactions;
    const int faction = record.FactionID;
    const bool kessarion = has(a1, Kessarion);
    auto inSquad = [&](RuleKey key) { return IsInSquad(members, RuleName(key)); };
    auto lacks = [&](RuleKey key) { return !inSquad(key); };

    // 1: a Kessarion miniature never serves beside their grandmaster or the two adepts.
    if (kessarion && (inSquad(RuleKey::Ixenvale16) || inSquad(RuleKey::SD08) || inSquad(RuleKey::SD09)))
        return false;
    // 2
    if (faction == F::Veskaran && kessarion && holds(own, F::Dravik) && lacks(RuleKey::Tolvaran59)
        && !(NameContains(name, RuleKey::NP4) && inSquad(RuleKey::SD12)))
        return false;
    // 3 to 5
    if (holds(own, F::Veskaran) && HasKessarionMember(members)
        && (NameContains(name, RuleKey::Ixenvale16) || NameContains(name, RuleKey::SD08)
            || NameContains(name, RuleKey::SD09)))
        return false;
    // 6, 7
    const bool nonUnique = has(a1, NonUnique);
    // Rules 6 and 7 let NonUnique miniatures cross between Orrinth and Aldrevin only while
    // Ixenvale45 is a member, matching the NonUnique exception in traitExceptionHolds.
    if (nonUnique && faction == F::Orrinth && holds(own, F::Aldrevin) && lacks(RuleKey::Ixenvale45))
        return false;
    if (nonUnique && faction == F::Aldrevin && holds(own, F::Orrinth) && lacks(RuleKey::Ixenvale45))
        return false;
    // 8
    if (NameContains(name, RuleKey::Myrkessel52) && holds(own, F::Orrinth) && lacks(RuleKey::SD13))
        return false;
    // 9
    if (NameContains(name, RuleKey::Wistraven19) && holds(own, F::Kastovel) && lacks(RuleKey::Urvessin1))
        return false;
    // 10
    if (!NameEquals(name, RuleKey::Urvessin35) && !NameEquals(name, RuleKey::SD14) && NameContains(name, RuleKey::NP1)
        && holds(own, F::Aldrevin) && lacks(RuleKey::Wistraven53))
        return false;
    // 11
    if ((NameContains(name, RuleKey::Ixenvale1) || NameContains(name, RuleKey::Wistraven11))
        && holds(own, F::Kastovel) && lacks(RuleKey::SD15))
        return false;
    // 12
    if (!NameEquals(name, RuleKey::Urvessin33) && NameContains(name, RuleKey::Calderune7) && holds(own, F::Aldrevin)
        && lacks(RuleKey::Wistraven54))
        return false;
    // 13
    if (faction == F::Vorkellan && holds(own, F::Morrak) && lacks(RuleKey::Wistraven19))
        return false;
    // 14 to 21: the officers who follow the high commodore.
    if (NameContains(name, RuleKey::Ixenvale44) && holds(own, F::Veskaran) && lacks(RuleKey::Wistraven23))
        return false;
    if ((NameContains(name, RuleKey::Tolvaran23) || NameContains(name, RuleKey::Tolvaran22)) && holds(own, F::Dravik)
        && lacks(RuleKey::Wistraven23))
        return false;
    static const RuleKey followers[] = {RuleKey::Calderune20, RuleKey::Ixenvale28, RuleKey::Sethmire23,
                                        RuleKey::Drummoral12, RuleKey::Drummoral11};
    // Holding either faction bit is enough here, since holds tests for any shared bit.
    if (holds(own, F::Veskaran | F::Dravik)) {
        for (RuleKey key : followers)
            if (NameContains(name, key) && lacks(RuleKey::Wistraven23))
                return false;
    }
    // A record that no rule refuses may join.
    return true;
}

// A uniqueId of 0 never conflicts. A member whose UniqueIdentifier is 1 conflicts only with the
// same MiniID, while any other member conflicts on any shared bit. For example, candidate 2
// against member 6 conflicts because 6 & 2 = 2; candidate 1 against member 6 does not, because 6 &
// 1 = 0.
bool HasUniqueConflict(const SquadMemberList& members, int miniId, int64_t uniqueId)
{
    if (uniqueId == 0)
        return false;
    for (const TMiniatureData* member : members) {
        if (!member)
            continue;
        if (member->UniqueIdentifier == 1) {
            if (member->MiniID == miniId)
                return true;
        } else if ((member->UniqueIdentifier & uniqueId) != 0) {
            return true;
        }
    }
    return false;
}

namespace {

int toIntRange(qint64 v)
{
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// The sum is taken in 64 bits and clamped, so AddToBudget(INT_MAX, 5) gives INT_MAX rather than
// wrapping to a negative value.
int AddToBudget(int budget, int change)
{
    return toIntRange(qint64(budget) + change);
}

int RemainingPoints(int budget, int cost)
{
    return toIntRange(qint64(budget) - cost);
}

// Compacts the list in place and keeps its order; removedRows receives indices into the list as it
// stood on entry. The walk stops at the first null entry. Cost 12 with 10 remaining and tolerance
// 2 is kept (12 > 12 is false), while cost 13 is removed.
bool PruneAvailableList(SquadMemberList& available, const SquadMemberList& members, int remainingPoints,
                        int tolerance, std::vector<int>* removedRows)
{
    if (removedRows)
        removedRows->clear();
    bool removed = false;
    size_t kept = 0;
    size_t i = 0;
    for (; i < available.size(); ++i) {
        const TMiniatureData* record = available[i];
        if (!record)
            break;
        // In 64 bits: a stored squad Value may lie near the int limit.
        if (qint64(record->PlayCost) > qint64(remainingPoints) + tolerance
            || HasUniqueConflict(members, record->MiniID, record->UniqueIdentifier)) {
            removed = true;
            if (removedRows)
                removedRows->push_back(int(i));
            continue;
        }
        available[kept++] = record;
    }
    // Rows after the end of the walk stay as they are.
    for (; i < available.size(); ++i)
        available[kept++] = available[i];
    available.resize(kept);
    return removed;
}

// Erases failing members one at a time, so later members are checked against the shortened list,
// but members already kept are not checked again. The walk stops at the first null. For members A,
// B and C with B failing, B is erased, C is then checked at index 1, and removedRows is [1].
bool RevalidateSquad(const SquadFactionMasks& masks, SquadMemberList& members, std::vector<int>* removedRows)
{
    if (removedRows)
        removedRows->clear();
    bool removed = false;
    int original = 0;
    // original advances on every pass and i only when a member is kept, so original keeps counting
    // rows of the list as it stood on entry.
    for (size_t i = 0; i < members.size(); ++original) {
        const TMiniatureData* record = members[i];
        if (!record)
            break;
        if (CanJoinSquad(masks, members, *record)) {
            ++i;
            continue;
        }
        members.erase(members.begin() + std::ptrdiff_t(i));
        removed = true;
        if (removedRows)
            removedRows->push_back(original);
    }
    return removed;
}

// An empty name never matches. The whole-name test ignores case; the part test, made only when
// allowPart is set, keeps case.
bool IsInSquad(const SquadMemberList& members, const QString& name, bool allowPart)
{
    if (name.isEmpty())
        return false;
    for (const TMiniatureData* member : members) {
        if (!member)
            continue;
        if (member->Name.compare(name, Qt::CaseInsensitive) == 0
            || (allowPart && member->Name.contains(name, Qt::CaseSensitive)))
            return true;
    }
    return false;
}

bool HasKessarionMember(const SquadMemberList& members)
{
    for (const TMiniatureData* member : members)
        if (member && has(member->AbilitiesMask1, Kessarion))
            return true;
    return false;
}

int CountActivations(const SquadMemberList& members)
{
    int count = 0;
    for (const TMiniatureData* member : members)
        count += member && member->MiniID == SixActivationMiniID ? 6 : 1;
    return count;
}

QString HitPointsPerCostText(int hitPoints, int cost)
{
    // A zero cost gives "0" instead of dividing. Otherwise the ratio is written in the default
    // locale with up to 15 significant digits and cut, not rounded, to five characters: 50 hit
    // points at cost 30 gives "1.666" (or "1,666" with a comma decimal).
    if (cost == 0)
        return QStringLiteral("0");
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(hitPoints) / double(cost), 'g', 15).left(5);
}
