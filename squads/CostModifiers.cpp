/*
 * Prices a squad member by trying a fixed sequence of rules and returning the first one that
 * claims it. Most rules are rows in two tables. Each row names a member and one miniature whose
 * presence in the squad takes a point off. The remaining rules are written out because they match
 * by name fragment or ability bits, and several of them stack more than one discount. Pricing
 * bundles the member with its squad so every test reads the same list. A rule that claims a member
 * returns at once, so later rules never see that member.
 */
#include "squads/CostModifiers.h"

#include "model/CodeTables.h"
#include "squads/SquadRuleNames.h"
#include "squads/SquadRulesBits.h"

using namespace squadbits;

namespace {

// The character every version of which is halved beside its spirit.
constexpr int64_t kHalvedCharacter = 0x80;

// Holds the member and the squad by reference, so it must not outlive the ModifiedCost call that
// builds it.
struct Pricing {
    const TMiniatureData& m;
    const SquadMemberList& squad;

    bool has(RuleKey key) const { return IsInSquad(squad, RuleName(key)); }
    bool hasPart(RuleKey key) const { return IsInSquad(squad, RuleName(key), true); }
    bool is(RuleKey key) const { return NameEquals(m.Name, key); }
    // Tests AbilitiesMask1 only; rule 25 reads AbilitiesMask2 directly instead.
    bool bits(uint64_t b) const { return squadbits::has(m.AbilitiesMask1, b); }
    bool veskaranFollower() const
    {
        return bits(NonUnique) && m.FactionID == FactionIDBits::Veskaran
            && squadbits::has(m.CEEligibility, GroupFollowers);
    }
};

// One less when the squad holds the key: the plain form of most rules.
struct OneLessRule {
    RuleKey Member;
    RuleKey Needs;
    bool NeedsPart;
};

// Rules 1 to 4 and 6 to 18, in order; rule 5 goes between them.
const OneLessRule kLeadingRules[] = {
    {RuleKey::Myrkessel24, RuleKey::Myrkessel17, false},
    {RuleKey::SD08, RuleKey::Ixenvale16, false},
    {RuleKey::SD09, RuleKey::Ixenvale16, false},
    {RuleKey::Obrastyn16, RuleKey::Myrkessel34, false},
};
const OneLessRule kMiddleRules[] = {
    {RuleKey::Myrkessel52, RuleKey::SD13, false},
    {RuleKey::Myrkessel17, RuleKey::Myrkessel24, false},
    {RuleKey::Calderune46, RuleKey::Gorvantis53, true},
    {RuleKey::SD16, RuleKey::Gorvantis53, true},
    {RuleKey::Gorvantis32, RuleKey::Gorvantis53, true},
    {RuleKey::Gorvantis53, RuleKey::Gorvantis32, true},
    {RuleKey::SD17, RuleKey::Calderune46, true},
    {RuleKey::Wistraven20, RuleKey::Pellaric18, false},
    {RuleKey::Gorvantis46, RuleKey::Calderune50, false},
    {RuleKey::Gorvantis17, RuleKey::Calderune50, false},
    {RuleKey::Gorvantis51, RuleKey::Calderune50, false},
    {RuleKey::Ixenvale51, RuleKey::Ixenvale2, false},
    {RuleKey::Gorvantis33, RuleKey::Calderune50, false},
    {RuleKey::Gorvantis50, RuleKey::Calderune50, false},
    {RuleKey::Gorvantis43, RuleKey::Calderune50, false},
};

// Returns no value when the member is not the row's Member, so the caller goes on to the next row.
// Once the name matches, the row claims the member even if Needs is absent, and the cost then
// stays at PlayCost. Example: PlayCost 12 with Needs in the squad gives 11.
std::optional<int> oneLess(const Pricing& p, const OneLessRule& rule)
{
    if (!p.is(rule.Member))
        return std::nullopt;
    const bool present = rule.NeedsPart ? p.hasPart(rule.Needs) : p.has(rule.Needs);
    return p.m.PlayCost - (present ? 1 : 0);
}

} // namespace

std::optional<int> ModifiedCost(const TMiniatureData& member, const SquadMemberList& members,
                                CostRounding rounding)
{
    const Pricing p{member, members};
    const int cost = member.PlayCost;

    // Rows are tried in table order and the first match returns, so a row's position decides which
    // rule wins for a member.
    for (const OneLessRule& rule : kLeadingRules)
        if (auto c = oneLess(p, rule))
            return c;
    // 5
    if (member.UniqueIdentifier == kHalvedCharacter) {
        // Without Ixenvale7 the character is still claimed by this rule and keeps its full cost;
        // no later rule is tried.
        if (!p.has(RuleKey::Ixenvale7))
            return cost;
        // A PlayCost of 7 halves to 3 + 1 = 4 when rounding Up and to 3 when Down; an even cost
        // such as 8 gives 4 either way.
        return rounding == CostRounding::Up ? cost / 2 + cost % 2 : cost / 2;
    }
    for (const OneLessRule& rule : kMiddleRules)
        if (auto c = oneLess(p, rule))
            return c;
    // 19
    if (NameContains(member.Name, RuleKey::Myrkessel33))
        return cost - (p.has(RuleKey::Eskarune11) ? 10 : 0);
    const bool nonUnique = p.bits(NonUnique);
    // 20
    if (NameContains(member.Name, RuleKey::NP3)) {
        // Rule 20 folds in the droid discount of rule 22, because returning here means rule 22
        // never sees this member. With both miniatures present, a cost of 10 becomes 8.
        int c = cost - (p.has(RuleKey::Obrastyn15) ? 1 : 0);
        if (nonUnique && p.bits(Droid) && p.has(RuleKey::Nethrisse35))
            --c;
        return c;
    }
    // 21
    if (p.is(RuleKey::Pellaric6) || p.is(RuleKey::Promo16)) {
        // Up to three points come off, one for each condition that holds. The Wistraven31 point
        // stands in for rule 24, which this member would otherwise never reach.
        int c = cost;
        c -= p.has(RuleKey::Wistraven22) ? 1 : 0;
        c -= p.has(RuleKey::Drummoral29) ? 1 : 0;
        c -= p.veskaranFollower() && p.has(RuleKey::Wistraven31) ? 1 : 0;
        return c;
    }
    // 22
    if (nonUnique && p.bits(Droid))
        return cost - (p.has(RuleKey::Nethrisse35) ? 1 : 0);
    // 23
    if (nonUnique && p.bits(Garrakin)) {
        int c = cost - (p.has(RuleKey::Wistraven23) ? 1 : 0);
        // Matches veskaranFollower except for its NonUnique test, which the branch condition
        // already guarantees.
        const bool veskaranFollower = member.FactionID == FactionIDBits::Veskaran
            && squadbits::has(member.CEEligibility, GroupFollowers);
        c -= veskaranFollower && p.has(RuleKey::Wistraven31) ? 1 : 0;
        return c;
    }
    // 24
    if (p.veskaranFollower()) {
        // A Kessarion follower takes here the Drummoral29 point of rule 26, which it would
        // otherwise never reach. Wistraven31 can take off a second point.
        int c = cost - (p.has(RuleKey::Drummoral29) && p.bits(Kessarion) ? 1 : 0);
        c -= p.has(RuleKey::Wistraven31) ? 1 : 0;
        return c;
    }
    // 25
    if (squadbits::has(member.AbilitiesMask2, Mercenary))
        return cost - (p.has(RuleKey::Gorvantis44) ? 1 : 0);
    // 26
    if (p.bits(Kessarion))
        return cost - (p.has(RuleKey::Drummoral29) ? 1 : 0);
    // 27, 28
    if (p.is(RuleKey::SD18) || p.is(RuleKey::Wistraven46))
        return cost - (p.hasPart(RuleKey::NP2) ? 1 : 0);
    // No rule claimed the member, so the caller keeps the cost its row shows.
    return std::nullopt;
}

std::vector<std::optional<int>> ApplyCostModifiers(const SquadMemberList& members, CostRounding rounding)
{
    std::vector<std::optional<int>> costs;
    costs.reserve(members.size());
    for (const TMiniatureData* member : members)
        costs.push_back(member ? ModifiedCost(*member, members, rounding) : std::nullopt);
    return costs;
}
