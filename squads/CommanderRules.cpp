/*
 * Decides whether a miniature comes under a commander's effect, and builds the rich text that
 * shows the effect with the eligible miniatures listed. IsCommanderEligible first requires the
 * commander to have the CommanderEffect ability. It then lets ownTest settle the commanders it
 * names by identifier. For the rest it applies a few general exclusions and then matches the
 * candidate's eligibility bits against the commander's leadership bits. BuildCommanderView runs
 * that test on each available record, drops lines that repeat regardless of case, and appends the
 * rest under a count heading, ordered by their lower-cased text.
 */
#include "squads/CommanderRules.h"

#include "model/CodeTables.h"
#include "squads/SquadRuleNames.h"
#include "squads/SquadRulesBits.h"

#include <QSet>
#include <algorithm>

using namespace squadbits;

namespace {

namespace F = FactionIDBits;

// The own characters of two commanders, whose effects skip their other versions.
constexpr int64_t kSethmire29Character = 0x20000000;
constexpr int64_t kSethmire16Character = 0x40;

// Holds references to the two records, so it must not outlive them; it only keeps the tests below
// short.
struct Candidate {
    const TMiniatureData& c;
    const TMiniatureData& commander;

    bool group(uint64_t bits) const { return squadbits::has(c.CEEligibility, bits); }
    bool ability(uint64_t bits) const { return squadbits::has(c.AbilitiesMask1, bits); }
    // Any faction bit shared with the mask is enough here.
    bool faction(int bits) const { return (c.FactionID & bits) != 0; }
    // Records are matched by MiniID, so the commander's own record counts as itself.
    bool itself() const { return c.MiniID == commander.MiniID; }
};

// The commanders with tests of their own, by identifier. False in *decided
// means the general rule applies.
bool ownTest(const Candidate& k, bool* decided)
{
    *decided = true;
    // Every case sets *decided to true, even when it returns false. A commander named here
    // therefore never reaches the general rules: the itself, unique identifier and faction
    // exclusions hold only where a case spells them out.
    switch (k.commander.MiniID) {
    case 0x100819: // Myrkessel 25
        return k.group(GroupAllies) && (k.group(GroupStealthUsers) || k.group(GroupGrenadiers)) && !k.itself();
    case 0x400043: // Drummoral 7
        return k.group(GroupFollowers) && k.faction(F::Kastovel);
    case 0x2E0080: // Sethmire 46
        return k.group(GroupFollowers) && k.faction(F::Ruskarel) && k.c.UniqueIdentifier == 0;
    case 0x40008D: // Nethrisse 17
        return k.group(GroupFollowers) && k.ability(Unique) && !k.itself();
    case 0x290080: // Sethmire 41
        return k.group(GroupFollowers) && k.faction(F::Ruskarel) && !k.itself();
    case 0x1D0080: // Sethmire 29
        return k.group(GroupAllies) && k.ability(CommanderEffect) && k.c.UniqueIdentifier != kSethmire29Character;
    case 0x120080: // Sethmire 18
        return k.group(GroupAllies) && !k.itself() && k.group(GroupOrrinthCommandos)
            && (k.group(GroupStealthUsers) || k.group(GroupGrenadiers));
    case 0x100080: // Sethmire 16
        return k.group(GroupFollowers) && k.faction(F::Orrinth) && k.c.UniqueIdentifier != kSethmire16Character;
    case 0x150010: // Wistraven 21
        return k.group(GroupAllies)
            && (k.group(GroupTroopers | GroupKessarion) || k.group(GroupStealthUsers | GroupKessarion)
                || k.group(GroupMyrkessel3));
    case 0x170010: // Wistraven 23
        return k.group(GroupAllies)
            && (k.group(GroupNonUnique | GroupGarrakins) || k.group(GroupKessarion | GroupMobileAttackers)
                || k.group(GroupTroopers | GroupFollowers) || k.group(GroupSoldiers));
    case 0x1F0010: // Wistraven 31
        return k.group(GroupFollowers) && !k.itself() && k.group(GroupNonUnique) && k.faction(F::Veskaran);
    case 0x100100: // Ixenvale 16
        return k.group(GroupFollowers) && !k.itself() && k.faction(F::Ruskarel);
    case 0x2011B: // Calderune 27
        return !k.group(GroupKessarion);
    case 0x80425:  // Tolvaran 37
    case 0xE0200:  // Urvessin 14
    case 0x1A0200: // Urvessin 26
    case 0x1D0100: // Ixenvale 29
        // No general exclusion follows, so these commanders take every candidate, themselves
        // included.
        return true;
    case 0x70000: // set-data records from here on, except where named
        return (k.group(GroupFollowers) || k.group(GroupDroidFollowers)) && !k.itself() && k.group(GroupNonUnique);
    case 0x140000:
        return k.group(GroupAllies) && (k.group(GroupFollowers | GroupHadrithRaiders) || k.itself());
    case 0xB0000:
        return k.group(GroupAllies | GroupNonUnique) && k.faction(F::Orrinth);
    case 0x50010: // Wistraven 5
        return k.group(GroupAllies) && !k.itself()
            && ((k.group(GroupSoldiers) && k.faction(F::Kastovel)) || NameEquals(k.c.Name, RuleKey::Drummoral8));
    case 0xB0010: // Wistraven 11
        return k.group(GroupFollowers) && !k.itself() && !k.ability(MeleeAttack);
    case 0x20822: // Myrkessel 34
        return k.group(GroupFollowers) && !k.group(GroupKessarion) && !k.itself() && !k.ability(MeleeAttack);
    case 0x90000:
        return k.group(GroupAllies)
            && (k.group(GroupNonUnique | GroupOrrinthCommandos) || (k.group(GroupGrenadiers) && k.faction(F::Orrinth)));
    case 0xC0000:
        return k.group(GroupAllies) && !k.group(GroupKessarion) && !k.itself() && k.group(GroupNonForceUsers);
    case 0x400839: // Myrkessel 57
        return k.group(GroupAllies | GroupStealthUsers);
    default:
        *decided = false;
        return false;
    }
}

} // namespace

bool IsCommanderEligible(const TMiniatureData& candidate, const TMiniatureData& commander)
{
    // Without the ability no candidate qualifies, and ownTest is not asked.
    if (!has(commander.AbilitiesMask1, CommanderEffect))
        return false;
    const Candidate k{candidate, commander};
    bool decided = false;
    const bool own = ownTest(k, &decided);
    if (decided)
        return own;

    if (k.itself())
        return false;
    // Unique identifiers 0 and 1 never exclude. Any other value the two records share does: for
    // example, 5 on both means false, while 1 on both passes on to the next test.
    if (commander.UniqueIdentifier != 0 && commander.UniqueIdentifier != 1
        && commander.UniqueIdentifier == candidate.UniqueIdentifier)
        return false;
    // FactionID is compared whole here, so this exclusion applies only when each record holds
    // exactly that single faction value.
    if (commander.FactionID == F::Dravik && candidate.FactionID == F::Veskaran
        && !has(commander.CELeadership, GroupKessarion) && has(candidate.CEEligibility, GroupKessarion))
        return false;
    if (commander.FactionID == F::Veskaran && candidate.FactionID == F::Orrinth
        && has(candidate.CEEligibility, GroupGarrakins))
        return false;
    // Reached only by commanders that ownTest leaves undecided and that pass the exclusions above.
    return has(candidate.CEEligibility, commander.CELeadership);
}

QString BuildCommanderView(const TMiniatureData& commander, const SquadMemberList& available)
{
    // Without the ability the effect text is returned alone, with no list and no count.
    QString text = commander.CommanderEffect;
    if (!has(commander.AbilitiesMask1, CommanderEffect))
        return text;

    // Each line with its lower-cased text, which both the duplicate test and
    // the order use.
    std::vector<std::pair<QString, QString>> lines;
    QSet<QString> seen;
    for (const TMiniatureData* record : available) {
        // Null entries in the list are skipped.
        if (!record || !IsCommanderEligible(*record, commander))
            continue;
        QString line = QStringLiteral("<FONT SIZE=3>") + record->Name + QStringLiteral("</FONT><BR>");
        QString folded = line.toLower();
        // The whole line is compared in lower case. Names "Trooper" and "TROOPER" give one line,
        // the first one met, so the count becomes 1, not 2.
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        lines.emplace_back(std::move(folded), std::move(line));
    }
    // The count is taken after duplicates are dropped, so it matches the lines listed.
    text += QStringLiteral("<BR><BR><FONT SIZE=4><B>Eligible Miniatures (%1)</B></FONT><BR>").arg(lines.size());
    if (lines.empty())
        return text + QStringLiteral("<FONT SIZE=3>None</FONT><BR>");
    // Every line starts with the same markup, so the order follows the lower-cased names. The seen
    // set makes the keys unique, so the unstable sort still gives one fixed order.
    std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& line : lines)
        text += line.second;
    return text;
}
