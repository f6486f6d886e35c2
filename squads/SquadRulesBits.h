/*
 * Named single bits of the records' ability masks and of the CEEligibility and CELeadership group
 * masks, plus the identifier of the six-activation miniature, for the squad rules to test. Each
 * constant is a plain mask, so several may be joined with | and tested together through has.
 */
#pragma once
// Bits of the records that the squad rules read (squads/ internal).
#include <cstdint>

namespace squadbits {

// AbilitiesMask1.
inline constexpr uint64_t Unique = uint64_t(1) << 1;
inline constexpr uint64_t NonUnique = uint64_t(1) << 2;
inline constexpr uint64_t MeleeAttack = uint64_t(1) << 3;
inline constexpr uint64_t CommanderEffect = uint64_t(1) << 4;
inline constexpr uint64_t Droid = uint64_t(1) << 5;
inline constexpr uint64_t Kessarion = uint64_t(1) << 15;
inline constexpr uint64_t Garrakin = uint64_t(1) << 27;
inline constexpr uint64_t Reinforcements = uint64_t(1) << 40;
// AbilitiesMask2.
inline constexpr uint64_t Mercenary = uint64_t(1) << 22;

// CEEligibility and CELeadership.
inline constexpr uint64_t GroupAllies = 0x1;
inline constexpr uint64_t GroupNonUnique = 0x2;
inline constexpr uint64_t GroupGarrakins = 0x4;
inline constexpr uint64_t GroupStealthUsers = 0x10;
inline constexpr uint64_t GroupGrenadiers = 0x20;
inline constexpr uint64_t GroupSoldiers = 0x100;
inline constexpr uint64_t GroupMyrkessel3 = 0x1000;
inline constexpr uint64_t GroupTroopers = 0x4000;
inline constexpr uint64_t GroupFollowers = 0x10000;
inline constexpr uint64_t GroupDroidFollowers = 0x20000;
inline constexpr uint64_t GroupKessarion = 0x100000;
inline constexpr uint64_t GroupNonForceUsers = 0x400000;
inline constexpr uint64_t GroupMobileAttackers = 0x2000000;
inline constexpr uint64_t GroupHadrithRaiders = 0x200000000;
inline constexpr uint64_t GroupOrrinthCommandos = 0x2000000000;

// The identifier of the set-data miniature that activates six times.
inline constexpr int SixActivationMiniID = 0x11000;

// True only when every bit of bits is set in mask, not merely one of them: has(m, Unique |
// NonUnique) needs both bits. With bits 0 it is always true.
inline bool has(uint64_t mask, uint64_t bits) { return (mask & bits) == bits; }

} // namespace squadbits
