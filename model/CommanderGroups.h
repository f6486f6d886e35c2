#pragma once
// The commander-effect groups (one 64-bit space shared by CEEligibility and
// CELeadership) and the one rule that derives the groups a miniature belongs
// to from its role, ability and trait bits, its faction, its uniqueness, its
// damage, keywords of its name and its card text. The custom builder applies
// it to a new custom miniature; the catalogue generator applies it to every
// catalogue record before a record's own additions and removals. Needs Qt
// Core only, so the build-time generator compiles it as well.
#include <QString>
#include <cstdint>
#include <span>

namespace CEGroupBits {
inline constexpr uint64_t Allies = 0x1;
inline constexpr uint64_t NonUnique = 0x2;
inline constexpr uint64_t Garrakins = 0x4;
inline constexpr uint64_t Moskrens = 0x8;
inline constexpr uint64_t StealthUsers = 0x10;
inline constexpr uint64_t Grenadiers = 0x20;
inline constexpr uint64_t Pilots = 0x40;
inline constexpr uint64_t Warriors = 0x80;
inline constexpr uint64_t Soldiers = 0x100;
inline constexpr uint64_t Snipers = 0x200;
inline constexpr uint64_t MorrakTroopers = 0x400;
inline constexpr uint64_t Vorkellans = 0x800;
inline constexpr uint64_t Myrkessel3Group = 0x1000;
inline constexpr uint64_t ForceUsers = 0x2000;
inline constexpr uint64_t Troopers = 0x4000;
inline constexpr uint64_t Gorvantis = 0x8000;
inline constexpr uint64_t Followers = 0x10000;
inline constexpr uint64_t DroidFollowers = 0x20000;
inline constexpr uint64_t SavageFollowers = 0x40000;
inline constexpr uint64_t Jorvanes = 0x80000;
inline constexpr uint64_t Kessarion = 0x100000;
inline constexpr uint64_t VeskaranCommandos = 0x200000;
inline constexpr uint64_t NonForceUsers = 0x400000;
inline constexpr uint64_t IlmoraSoldiers = 0x800000;
inline constexpr uint64_t SeravothTroopers = 0x1000000;
inline constexpr uint64_t MobileAttackers = 0x2000000;
inline constexpr uint64_t Pellaric3Group = 0x4000000;
inline constexpr uint64_t Sarnethi = 0x8000000;
inline constexpr uint64_t SavageAllies = 0x10000000;
inline constexpr uint64_t DroidAllies = 0x20000000;
inline constexpr uint64_t Mercenaries = 0x40000000;
inline constexpr uint64_t OrrinthTroopers = 0x80000000;
inline constexpr uint64_t Myrkessel36Group = 0x100000000;
inline constexpr uint64_t HadrithRaiders = 0x200000000;
inline constexpr uint64_t Bolmaris = 0x400000000;
inline constexpr uint64_t Calderune9Group = 0x800000000;
inline constexpr uint64_t Calderune32Group = 0x1000000000;
inline constexpr uint64_t OrrinthCommandos = 0x2000000000;
inline constexpr uint64_t Olviks = 0x4000000000;
inline constexpr uint64_t Kithranis = 0x8000000000;
inline constexpr uint64_t MeleeDamage10 = 0x10000000000;
} // namespace CEGroupBits

// One named group of the derivation: its name as the catalogue data spells
// it ("Hadrith Raiders" with its blank) and its bit.
struct CEGroupName {
    const char* Name;
    uint64_t Bit;
};
// The 41 groups the derivation sets, in bit order.
std::span<const CEGroupName> CEGroupNames();

// A keyword searched in a miniature's name (exact case, anywhere) and the
// group a name holding it joins.
struct CENameKeyword {
    const char* Keyword;
    uint64_t Group;
};
// The keywords that need nothing but the name: species, worlds, unit kinds
// and the names of a few catalogue miniatures. ("Commando" depends on the
// faction and is not among them.)
std::span<const CENameKeyword> CENameKeywords();

// What the derivation reads of a miniature.
struct CommanderGroupInput {
    uint64_t Mask1 = 0;              // AbilitiesMask1
    uint64_t Mask2 = 0;              // AbilitiesMask2
    int FactionID = 0;
    int64_t UniqueIdentifier = 0;
    int Damage = 0;
    QString Name;
    QString SpecialAbilities;        // searched for "Grenades 10"
};

// The commander-effect eligibility of a miniature: exactly one kind of ally
// (droid, else savage, else plain; followers only for a non-commander), the
// groups of its abilities and traits, of its faction, of its name's
// keywords, MeleeDamage10 and Grenadiers. Pure; never fails.
uint64_t DeriveCommanderGroups(const CommanderGroupInput& input);
