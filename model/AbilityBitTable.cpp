/*
 * Holds the fixed table of 151 ability rows and 6 tabs and checks its layout rules when the
 * program is built. It also builds a reverse index from word and bit to row at compile time, and
 * answers lookups by bit and by caption. Every function hands out views of, or pointers into, the
 * same static arrays, so the results stay valid for the whole run. Each row's Tab is an index into
 * kTabs, and the rows are ordered by that index.
 */
#include "AbilityBitTable.h"

#include <array>
#include <cstring>

namespace {

// Position here is the Tab number the rows use: for example, rows with Tab 3 fall on "Attack".
constexpr std::array<AbilityTab, AbilityTabCount> kTabs{{
    {"BasicTabSheet", "Basic"},
    {"Abilities1TabSheet", "Abilities (A-K)"},
    {"Abilities2TabSheet", "Abilities (L-Z)"},
    {"AttackTabSheet", "Attack"},
    {"Force1TabSheet", "Force (A-F)"},
    {"Force2TabSheet", "Force (G-Z)"},
}};

// Each row is object name, caption, word, bit and tab. For example, Droid is bit 5 of word 1, so
// its Mask() is 32, on tab 0. The AbilityRole constants in the header match rows here: Unique is
// (1,1), Non-Unique (1,2), Commander Effect (1,4) and Force Powers (1,8). Moving a row to another
// tab must keep the tab numbers non-decreasing, or the static_assert below fails.
constexpr std::array<AbilityBitRow, AbilityBitCount> kRows{{
    {"AffinityCheckBox", "Affinity", 2, 8, 0},
    {"TergavinCheckBox", "Tergavin", 2, 23, 0},
    {"BountyHunterCheckBox", "Bounty Hunter", 1, 9, 0},
    {"CommanderEffectCheckBox", "Commander Effect", 1, 4, 0},
    {"CyborgCheckBox", "Cyborg", 2, 13, 0},
    {"DisruptiveCheckBox", "Disruptive", 2, 44, 0},
    {"DroidCheckBox", "Droid", 1, 5, 0},
    {"EmpathyCheckBox", "Empathy", 2, 11, 0},
    {"OlvikCheckBox", "Olvik", 2, 56, 0},
    {"FollowerCheckBox", "Follower", 2, 17, 0},
    {"HealerCheckBox", "Healer", 1, 13, 0},
    {"IndustrialRepairCheckBox", "Industrial Repair", 2, 53, 0},
    {"SelvarHunterCheckBox", "Selvar Hunter", 1, 23, 0},
    {"LivingCheckBox", "Living", 2, 41, 0},
    {"LonerCheckBox", "Loner", 1, 11, 0},
    {"MercenaryCheckBox", "Mercenary", 2, 22, 0},
    {"NonLivingCheckBox", "Non-Living", 2, 42, 0},
    {"NonUniqueCheckBox", "Non-Unique", 1, 2, 0},
    {"KessarionCheckBox", "Kessarion", 1, 15, 0},
    {"PilotCheckBox", "Pilot", 2, 57, 0},
    {"RapportCheckBox", "Rapport", 2, 2, 0},
    {"ReinforcementsCheckBox", "Reinforcements", 1, 40, 0},
    {"RepairCheckBox", "Repair", 2, 35, 0},
    {"ReservesCheckBox", "Reserves", 1, 41, 0},
    {"RigidCheckBox", "Rigid", 1, 31, 0},
    {"SavageCheckBox", "Savage", 1, 18, 0},
    {"SynergyCheckBox", "Synergy", 2, 6, 0},
    {"TrooperCheckBox", "Trooper", 2, 50, 0},
    {"UniqueCheckBox", "Unique", 1, 1, 0},
    {"WheeledCheckBox", "Wheeled", 1, 52, 0},
    {"GarrakinCheckBox", "Garrakin", 1, 27, 0},
    {"AccelerateCheckBox", "Accelerate", 1, 30, 1},
    {"AmbushCheckBox", "Ambush", 3, 2, 1},
    {"OstaviStyleCheckBox", "Ostavi Style", 3, 14, 1},
    {"AvoidDefeatCheckBox", "Avoid Defeat", 2, 39, 1},
    {"BattleMeditationCheckBox", "Battle Meditation", 3, 3, 1},
    {"BetrayalCheckBox", "Betrayal", 3, 1, 1},
    {"BodyguardCheckBox", "Bodyguard", 1, 17, 1},
    {"CleaveCheckBox", "Cleave", 1, 53, 1},
    {"CloakedCheckBox", "Cloaked", 3, 19, 1},
    {"DamageReductionCheckBox", "Damage Reduction", 1, 42, 1},
    {"DarkArmorCheckBox", "Dark Armor", 2, 10, 1},
    {"DeadeyeCheckBox", "Deadeye", 1, 63, 1},
    {"DemolishCheckBox", "Demolish", 2, 59, 1},
    {"BrellikStyleCheckBox", "Brellik Style", 3, 15, 1},
    {"DominateCheckBox", "Dominate", 2, 21, 1},
    {"DoorGimmickCheckBox", "Door Gimmick", 2, 9, 1},
    {"DrawFireCheckBox", "Draw Fire", 2, 31, 1},
    {"EvadeCheckBox", "Evade", 1, 28, 1},
    {"ForcePowersCheckBox", "Force Powers", 1, 8, 1},
    {"FlightCheckBox", "Flight", 1, 6, 1},
    {"GregariousCheckBox", "Gregarious", 3, 17, 1},
    {"IntuitionCheckBox", "Intuition", 3, 12, 1},
    {"IonGunCheckBox", "Ion Gun", 3, 6, 1},
    {"PellquistCheckBox", "Pellquist!", 3, 7, 1},
    {"LightSpiritCheckBox", "Light Spirit", 3, 18, 2},
    {"VirelanceCheckBox", "Virelance", 2, 38, 2},
    {"VirelanceDuelistCheckBox", "Virelance Duelist", 2, 14, 2},
    {"PevraniStyleCheckBox", "Pevrani Style", 3, 27, 2},
    {"MasterTacticianCheckBox", "Master Tactician", 2, 51, 2},
    {"MeleeReachCheckBox", "Melee Reach", 3, 4, 2},
    {"MettleCheckBox", "Mettle", 3, 16, 2},
    {"MomentumCheckBox", "Momentum", 1, 20, 2},
    {"OpportunistCheckBox", "Opportunist", 1, 60, 2},
    {"OverrideCheckBox", "Override", 1, 54, 2},
    {"ParryCheckBox", "Parry", 3, 5, 2},
    {"PenetrationCheckBox", "Penetration", 2, 46, 2},
    {"ReconCheckBox", "Recon", 1, 49, 2},
    {"SatchelChargeCheckBox", "Satchel Charge", 2, 3, 2},
    {"SelfDestructCheckBox", "Self Destruct", 2, 47, 2},
    {"ShieldsCheckBox", "Shields", 2, 5, 2},
    {"SniperCheckBox", "Sniper", 1, 14, 2},
    {"ElmquarStyleCheckBox", "Elmquar Style Mastery", 3, 26, 2},
    {"SpeedCheckBox", "Speed", 2, 12, 2},
    {"SplashCheckBox", "Splash", 3, 11, 2},
    {"SpotterCheckBox", "Spotter", 1, 26, 2},
    {"StealthCheckBox", "Stealth", 1, 29, 2},
    {"SwarmCheckBox", "Swarm", 2, 58, 2},
    {"CorrivanStyleCheckBox", "Corrivan Style", 1, 10, 2},
    {"WallClimberCheckBox", "Wall Climber", 2, 7, 2},
    {"AdvantageousAttackCheckBox", "Advantageous Attack", 2, 28, 3},
    {"AccurateShotCheckBox", "Accurate Shot", 1, 7, 3},
    {"CarefulShotCheckBox", "Careful Shot", 1, 22, 3},
    {"ChargingAttacksCheckBox", "Charging Attacks", 1, 57, 3},
    {"CunningAttackCheckBox", "Cunning Attack", 1, 12, 3},
    {"DeadlyAttackCheckBox", "Deadly Attack", 2, 15, 3},
    {"DisintegrationCheckBox", "Disintegration", 2, 32, 3},
    {"DoubleAttackCheckBox", "Double Attack", 2, 18, 3},
    {"DoubleClawAttackCheckBox", "Double Claw Attack", 2, 43, 3},
    {"FlamethrowerCheckBox", "Flamethrower", 2, 4, 3},
    {"FlurryAttackCheckBox", "Flurry Attack", 2, 55, 3},
    {"GallopingAttackCheckBox", "Galloping Attack", 3, 10, 3},
    {"GrenadesCheckBox", "Grenades", 1, 19, 3},
    {"GunnerCheckBox", "Gunner", 1, 55, 3},
    {"HeavyWeaponCheckBox", "Heavy Weapon", 2, 1, 3},
    {"ImpulsiveAttacksCheckBox", "Impulsive Attacks", 2, 37, 3},
    {"MeleeAttackCheckBox", "Melee Attack", 1, 3, 3},
    {"MightySwingCheckBox", "Mighty Swing", 1, 62, 3},
    {"MissilesCheckBox", "Missiles", 1, 56, 3},
    {"MobileAttackCheckBox", "Mobile Attack", 1, 21, 3},
    {"MountedWeaponCheckBox", "Mounted Weapon", 1, 24, 3},
    {"NonMeleeAttackCheckBox", "Non-Melee Attack", 2, 52, 3},
    {"ParalysisCheckBox", "Paralysis", 2, 25, 3},
    {"PoisonCheckBox", "Poison", 2, 29, 3},
    {"QuadrupleAttackCheckBox", "Quadruple Attack", 2, 20, 3},
    {"SonicAttackCheckBox", "Sonic Attack", 2, 54, 3},
    {"StrafeAttackCheckBox", "Strafe Attack", 1, 59, 3},
    {"SynchronizedFireCheckBox", "Synchronized Fire", 1, 58, 3},
    {"TripleAttackCheckBox", "Triple Attack", 2, 19, 3},
    {"TwinAttackCheckBox", "Twin Attack", 2, 24, 3},
    {"ViciousAttackCheckBox", "Vicious Attack", 2, 48, 3},
    {"AnticipationCheckBox", "Anticipation", 2, 36, 4},
    {"BlasterBarrageCheckBox", "Blaster Barrage", 2, 30, 4},
    {"DrainLifeCheckBox", "Drain Life", 3, 8, 4},
    {"ForceAbsorbCheckBox", "Force Absorb", 2, 40, 4},
    {"ForceAlterCheckBox", "Force Alter", 2, 34, 4},
    {"ForceBurstCheckBox", "Force Burst", 1, 50, 4},
    {"ForceCloakCheckBox", "Force Cloak", 3, 9, 4},
    {"ForceDefenseCheckBox", "Force Defense", 1, 51, 4},
    {"ForceGripCheckBox", "Force Grip", 1, 33, 4},
    {"ForceImmunityCheckBox", "Force Immunity", 1, 48, 4},
    {"ForceLeapCheckBox", "Force Leap", 1, 32, 4},
    {"ForceLightningCheckBox", "Force Lightning", 1, 34, 4},
    {"ForcePushCheckBox", "Force Push", 2, 60, 4},
    {"ForceRenewalCheckBox", "Force Renewal", 1, 25, 4},
    {"ForceRepulseCheckBox", "Force Repulse", 3, 13, 4},
    {"ForceSenseCheckBox", "Force Sense", 2, 61, 4},
    {"ForceSpiritCheckBox", "Force Spirit", 3, 23, 4},
    {"ForceStormCheckBox", "Force Storm", 1, 16, 4},
    {"ForceStunCheckBox", "Force Stun", 2, 33, 4},
    {"ForceThrustCheckBox", "Force Thrust", 3, 20, 4},
    {"ForceValorCheckBox", "Force Valor", 2, 49, 4},
    {"ForceWhirlwindCheckBox", "Force Whirlwind", 1, 61, 4},
    {"SelvarMindTrickCheckBox", "Selvar Mind Trick", 2, 45, 5},
    {"KnightSpeedCheckBox", "Knight Speed", 3, 21, 5},
    {"VirelanceAssaultCheckBox", "Virelance Assault", 1, 44, 5},
    {"VirelanceBlockCheckBox", "Virelance Block", 1, 38, 5},
    {"VirelanceDeflectCheckBox", "Virelance Deflect", 1, 35, 5},
    {"VirelancePrecisionCheckBox", "Virelance Precision", 1, 37, 5},
    {"VirelanceReflectCheckBox", "Virelance Reflect", 1, 39, 5},
    {"VirelanceRiposteCheckBox", "Virelance Riposte", 1, 36, 5},
    {"VirelanceSweepCheckBox", "Virelance Sweep", 1, 43, 5},
    {"VirelanceThrowCheckBox", "Virelance Throw", 2, 26, 5},
    {"MasterForceCheckBox", "Master of the Force", 2, 27, 5},
    {"MasterSpeedCheckBox", "Master Speed", 2, 16, 5},
    {"MorrakLightningCheckBox", "Morrak Lightning", 1, 45, 5},
    {"MorrakGripCheckBox", "Morrak Grip", 1, 46, 5},
    {"MorrakRageCheckBox", "Morrak Rage", 1, 47, 5},
    {"MorrakSorceryCheckBox", "Morrak Sorcery", 3, 25, 5},
    {"SurpriseMoveCheckBox", "Surprise Move", 3, 22, 5},
    {"UseTheForceCheckBox", "Use The Force", 3, 24, 5},
}};

// Word w bit b -> row index, built once; -1 where a bit has no name.
struct BitIndex {
    // Three words of 64 slots, one for each possible bit, including the unnamed ones. A short
    // holds any row index up to 150.
    std::array<std::array<short, 64>, 3> Rows{};
    // Every slot is first set to -1, so bits no row claims read as "no name". Each row then writes
    // its own index. The subscripts rely on Word being 1 to 3 and Bit being 0 to 63, which
    // RowsAreSound also demands.
    constexpr BitIndex()
    {
        for (auto& word : Rows)
            for (auto& r : word)
                r = -1;
        for (int i = 0; i < AbilityBitCount; ++i)
            Rows[kRows[i].Word - 1][kRows[i].Bit] = short(i);
    }
};
// Built as a constant expression, so the index costs nothing at start-up and is ready before any
// lookup.
constexpr BitIndex kIndex;

// The table's own promises, checked when the program is built.
constexpr bool RowsAreSound()
{
    // One bitset for each word, recording the bits already claimed by earlier rows.
    std::array<uint64_t, 3> seen{};
    for (int i = 0; i < AbilityBitCount; ++i) {
        const AbilityBitRow& r = kRows[i];
        // The highest legal bit for each word: 63 for word 1, 61 for word 2 and 27 for word 3.
        const int top = r.Word == 1 ? 63 : r.Word == 2 ? 61 : 27;
        // Bit 0 is rejected here, so no row can claim it.
        if (r.Word < 1 || r.Word > 3 || r.Bit < 1 || r.Bit > top)
            return false;
        // A second row on a bit already seen fails the check, so two rows can never share a bit.
        if (seen[r.Word - 1] & r.Mask())
            return false;
        seen[r.Word - 1] |= r.Mask();
        // Tabs must be in range and never go down from one row to the next. A Basic row (tab 0)
        // placed after an Attack row (tab 3) would fail.
        if (r.Tab < 0 || r.Tab >= AbilityTabCount || (i > 0 && r.Tab < kRows[i - 1].Tab))
            return false;
    }
    return true;
}
// Any edit to kRows that breaks these rules stops the build instead of producing wrong masks at
// run time.
static_assert(RowsAreSound(), "every ability row owns one named bit of its word");

} // namespace

// A view of the static array in table order, so rows come grouped by tab.
std::span<const AbilityBitRow> AbilityBitTable() { return kRows; }

std::span<const AbilityTab> AbilityTabs() { return kTabs; }

// The range check comes before the index is read. A bit that is in range but unnamed reads -1 and
// gives nullptr: for example, (2,62) gives nullptr and (1,5) gives the Droid row.
const AbilityBitRow* FindAbilityBit(int word, int bit)
{
    if (word < 1 || word > 3 || bit < 0 || bit > 63)
        return nullptr;
    const int i = kIndex.Rows[word - 1][bit];
    return i < 0 ? nullptr : &kRows[i];
}

// A null caption is turned away before strcmp, which must not receive a null pointer.
const AbilityBitRow* FindAbilityCaption(const char* caption)
{
    if (!caption)
        return nullptr;
    // A linear scan over the 151 rows. The first row in table order whose caption matches exactly
    // is returned.
    for (const AbilityBitRow& r : kRows)
        if (std::strcmp(r.Caption, caption) == 0)
            return &r;
    return nullptr;
}
