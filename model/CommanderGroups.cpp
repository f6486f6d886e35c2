/*
 * Holds the table of commander-effect group names and the table of name keywords, both exposed as
 * spans, and the function that turns a miniature's ability masks, faction bits, uniqueness,
 * damage, name and card text into group bits. DeriveCommanderGroups starts from 0 and only ORs
 * bits in, so the rules never remove one another's groups. It reads nothing but its input and
 * keeps no state.
 */
#include "model/CommanderGroups.h"

#include <array>

namespace {

using namespace CEGroupBits;

// The 41 entries run in bit order from 0x1 to 0x10000000000; the name texts follow the catalogue
// data's spelling, which is why "Hadrith Raiders" has a blank.
constexpr std::array<CEGroupName, 41> kGroups{{
    {"Allies", Allies}, {"NonUnique", NonUnique}, {"Garrakins", Garrakins},
    {"Moskrens", Moskrens}, {"StealthUsers", StealthUsers}, {"Grenadiers", Grenadiers},
    {"Pilots", Pilots}, {"Warriors", Warriors}, {"Soldiers", Soldiers}, {"Snipers", Snipers},
    {"MorrakTroopers", MorrakTroopers}, {"Vorkellans", Vorkellans},
    {"Myrkessel3Group", Myrkessel3Group}, {"ForceUsers", ForceUsers}, {"Troopers", Troopers},
    {"Gorvantis", Gorvantis}, {"Followers", Followers}, {"DroidFollowers", DroidFollowers},
    {"SavageFollowers", SavageFollowers}, {"Jorvanes", Jorvanes}, {"Kessarion", Kessarion},
    {"VeskaranCommandos", VeskaranCommandos}, {"NonForceUsers", NonForceUsers},
    {"IlmoraSoldiers", IlmoraSoldiers}, {"SeravothTroopers", SeravothTroopers},
    {"MobileAttackers", MobileAttackers}, {"Pellaric3Group", Pellaric3Group},
    {"Sarnethi", Sarnethi}, {"SavageAllies", SavageAllies}, {"DroidAllies", DroidAllies},
    {"Mercenaries", Mercenaries}, {"OrrinthTroopers", OrrinthTroopers},
    {"Myrkessel36Group", Myrkessel36Group}, {"Hadrith Raiders", HadrithRaiders},
    {"Bolmaris", Bolmaris}, {"Calderune9Group", Calderune9Group},
    {"Calderune32Group", Calderune32Group}, {"OrrinthCommandos", OrrinthCommandos},
    {"Olviks", Olviks}, {"Kithranis", Kithranis}, {"MeleeDamage10", MeleeDamage10},
}};

// Species, worlds and unit kinds of catalogue names, and the names (or the
// telling part of them) of the catalogue miniatures some commanders name.
constexpr std::array<CENameKeyword, 14> kKeywords{{
    {"Moskren", Moskrens},
    {"Jorvane", Jorvanes},
    {"Tamsin", Pellaric3Group},
    {"Ashfall Ranger", Myrkessel36Group},
    {"Hadrith Raider", HadrithRaiders},
    {"Bolmari", Bolmaris},
    {"Dravik Ashfront Trooper", Calderune32Group},
    {"Corvan Hale", Calderune9Group},
    {"Kithrani", Kithranis},
    {"Ilmora Soldier", IlmoraSoldiers},
    {"Seravoth Trooper", SeravothTroopers},
    {"Warrior", Warriors},
    {"Soldier", Soldiers},
    {"Myrkessel Reclaimer", Myrkessel3Group},
}};

// Bits of the ability masks the derivation reads.
constexpr uint64_t kMeleeAttack = 0x8;
constexpr uint64_t kCommander = 0x10;
constexpr uint64_t kDroid = 0x20;
constexpr uint64_t kForceUser = 0x100;
constexpr uint64_t kBountyHunter = 0x200;
constexpr uint64_t kSniper = 0x4000;
constexpr uint64_t kKessarion = 0x8000;
constexpr uint64_t kSavage = 0x40000;
constexpr uint64_t kMobileAttack = 0x200000;
constexpr uint64_t kGarrakin = 0x8000000;
constexpr uint64_t kStealth = 0x20000000;
// kMercenary tests the low 32 bits of Mask2, while the next three are shifted into its high 32
// bits.
constexpr uint64_t kMercenary = 0x400000;                 // word 2
constexpr uint64_t kTrooper = uint64_t(0x40000) << 32;    // word 2
constexpr uint64_t kOlvik = uint64_t(0x1000000) << 32;    // word 2
constexpr uint64_t kPilot = uint64_t(0x2000000) << 32;    // word 2

// Tested against FactionID, not against the ability masks.
constexpr int kOrrinth = 1, kVeskaran = 4, kSarnethi = 64, kMorrak = 256, kVorkellan = 512;

} // namespace

std::span<const CEGroupName> CEGroupNames()
{
    return kGroups;
}

std::span<const CENameKeyword> CENameKeywords()
{
    return kKeywords;
}

uint64_t DeriveCommanderGroups(const CommanderGroupInput& in)
{
    const auto has1 = [&](uint64_t bit) { return (in.Mask1 & bit) != 0; };
    const auto has2 = [&](uint64_t bit) { return (in.Mask2 & bit) != 0; };
    const bool commander = has1(kCommander);
    uint64_t groups = 0;

    // Exactly one kind of ally; a commander follows no one.
    if (has1(kDroid))
        groups |= DroidAllies | (commander ? 0 : DroidFollowers);
    else if (has1(kSavage))
        groups |= SavageAllies | (commander ? 0 : SavageFollowers);
    else
        groups |= Allies | (commander ? 0 : Followers);

    // A UniqueIdentifier of 0 marks the miniature as not unique.
    if (in.UniqueIdentifier == 0)
        groups |= NonUnique;

    const struct {
        bool present;
        uint64_t group;
    } byAbility[] = {
        {has1(kGarrakin), Garrakins},      {has1(kStealth), StealthUsers},
        {has1(kSniper), Snipers},          {has1(kBountyHunter), Gorvantis},
        {has2(kTrooper), Troopers},        {has2(kOlvik), Olviks},
        {has1(kMobileAttack), MobileAttackers}, {has2(kMercenary), Mercenaries},
        {has1(kKessarion), Kessarion},     {has2(kPilot), Pilots},
    };
    // Each ability adds its group on its own, so one miniature can collect several of these
    // groups.
    for (const auto& a : byAbility)
        if (a.present)
            groups |= a.group;
    // Exactly one of ForceUsers and NonForceUsers is always set.
    groups |= has1(kForceUser) ? ForceUsers : NonForceUsers;

    const auto faction = [&](int bit) { return (in.FactionID & bit) != 0; };
    if (faction(kVorkellan))
        groups |= Vorkellans;
    if (faction(kSarnethi))
        groups |= Sarnethi;
    // The faction's trooper groups also need the trooper bit of Mask2; the faction alone is not
    // enough.
    if (faction(kMorrak) && has2(kTrooper))
        groups |= MorrakTroopers;
    if (faction(kOrrinth) && has2(kTrooper))
        groups |= OrrinthTroopers;

    // Case-sensitive substring matches, and every keyword that matches adds its group: "Ilmora
    // Soldier" joins both IlmoraSoldiers and Soldiers.
    for (const CENameKeyword& k : kKeywords)
        if (in.Name.contains(QLatin1String(k.Keyword), Qt::CaseSensitive))
            groups |= k.Group;
    // A "Commando" name of neither faction joins neither commando group.
    if (in.Name.contains(QLatin1String("Commando"), Qt::CaseSensitive)) {
        if (faction(kOrrinth))
            groups |= OrrinthCommandos;
        if (faction(kVeskaran))
            groups |= VeskaranCommandos;
    }

    // Needs the melee bit and damage of exactly 10.
    if (has1(kMeleeAttack) && in.Damage == 10)
        groups |= MeleeDamage10;
    // A substring test, so "Grenades 100" also adds Grenadiers.
    if (in.SpecialAbilities.contains(QLatin1String("Grenades 10"), Qt::CaseSensitive))
        groups |= Grenadiers;
    return groups;
}
