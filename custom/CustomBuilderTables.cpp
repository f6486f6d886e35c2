/*
 * Holds the fixed rows behind pages 4 to 6 of the custom builder (special abilities, Force powers
 * and commander groups) and turns an ability or power row into the card-text entry that Add
 * appends. Each ability or power row carries two 64-bit bit values, an optional glossary key and
 * value, and an optional entry name. An entry is the bold name, followed, when a key is present,
 * by the English rules text for that key in parentheses with {v} replaced by the value. The
 * glossary is read from a resource file on the first lookup and kept for the rest of the run. The
 * tables are exposed as spans over static arrays, and the row indices the pages pass to Add are
 * positions in these spans.
 */
#include "custom/CustomBuilderTables.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>

namespace {

using R = AbilityRule;
// Returns its argument unchanged as a uint64_t, so w(0x8) in a row is the same value as a plain
// 0x8.
constexpr uint64_t w(uint64_t v) { return v; }

// Row order is the order Add walks and the index the pages pass in, so inserting or moving a row
// shifts every later index. Several rows share one bit value, such as the four Missiles rows, the
// five Speed rows, or Heal, Regeneration, Repair and Industrial Repair (0x2000 in the first bit
// column). Rows whose two bit values are both 0 add text only, except Droid and Cyborg, whose
// R::Droid and R::Cyborg rule marks them for the droid rule instead of plain bits. The Pilot row's
// second value, 0x200000000000000, equals CustomBits::Pilot, since 0x2000000 shifted left by 32 is
// 2 to the 57th.
constexpr std::array<SpecialAbilityRow, 103> kAbilities{{
    {"DroidCheck", "Droid", 1, 2, 14, 0, 0, R::Droid, "droid", nullptr, nullptr},
    {"CyborgCheck", "Cyborg", 1, 2, 1, 0, 0, R::Cyborg, "cyborg", nullptr, nullptr},
    {"MeleeAttackCheck", "Melee Attack", 2, 2, 2, w(0x8), 0, R::Bits, "melee_attack", nullptr, nullptr},
    {"DoubleAttackCheck", "Double Attack", 1, 2, 11, 0, w(0x40000), R::Bits, "double_attack", nullptr, nullptr},
    {"TripleAttackCheck", "Triple Attack", 3, 2, 12, 0, w(0x80000), R::Bits, "triple_attack", nullptr, nullptr},
    {"QuadrupleAttackCheck", "Quadruple Attack", 3, 1, 5, 0, w(0x100000), R::Bits, "quadruple_attack", nullptr, nullptr},
    {"TwinAttackCheck", "Twin Attack", 3, 2, 13, 0, w(0x1000000), R::Bits, "twin_attack", nullptr, nullptr},
    {"DeadlyAttackCheck", "Deadly Attack", 1, 2, 5, 0, w(0x8000), R::Bits, "deadly_attack", nullptr, nullptr},
    {"FlurryAttackCheck", "Flurry Attack", 2, 1, 4, 0, w(0x80000000000000), R::Bits, "flurry_attack", nullptr, nullptr},
    {"CunningAttackCheck", "Cunning Attack", 1, 1, 16, w(0x1000), 0, R::Bits, "cunning_attack", nullptr, nullptr},
    {"ChargingFireCheck", "Charging Fire", 1, 1, 14, w(0x200000000000000), 0, R::Bits, "charging_fire", nullptr, nullptr},
    {"ViciousAttackCheck", "Vicious Attack", 3, 2, 15, 0, w(0x1000000000000), R::Bits, "vicious_attack", nullptr, nullptr},
    {"CarefulShotCheck", "Careful Shot", 1, 1, 11, w(0x400000), 0, R::Bits, "careful_shot", "4", nullptr},
    {"AdvantageousAttackCheck", "Advantageous Attack", 1, 1, 3, 0, w(0x10000000), R::Bits, "advantageous_attack", nullptr, nullptr},
    {"StrafeAttackCheck", "Strafe Attack", 3, 2, 8, w(0x800000000000000), 0, R::Bits, "strafe_attack", nullptr, nullptr},
    {"BountyHunter4Check", "Bounty Hunter +4", 1, 1, 9, w(0x200), 0, R::Bits, "bounty_hunter", nullptr, nullptr},
    {"BountyHunter6Check", "Bounty Hunter +6", 1, 1, 10, w(0x200), 0, R::Bits, "bounty_hunter_6", nullptr, nullptr},
    {"LonerCheck", "Loner", 2, 1, 17, w(0x800), 0, R::Bits, "loner", nullptr, nullptr},
    {"MomemtumCheck", "Momentum", 2, 2, 12, w(0x100000), 0, R::Bits, "momentum", nullptr, nullptr},
    {"FlightCheck", "Flight", 2, 1, 3, w(0x40), 0, R::Bits, "flight", nullptr, nullptr},
    {"AccurateShotCheck", "Accurate Shot", 1, 1, 2, w(0x80), 0, R::Bits, "accurate_shot", nullptr, nullptr},
    {"SniperCheck", "Sniper", 3, 1, 18, w(0x4000), 0, R::Bits, "sniper", nullptr, nullptr},
    {"KessarionCheck", "Kessarion", 2, 2, 16, w(0x8000), 0, R::Bits, "kessarion", nullptr, nullptr},
    {"BodyguardCheck", "Bodyguard", 1, 1, 8, w(0x20000), 0, R::Bits, "bodyguard", nullptr, nullptr},
    {"SavageCheck", "Savage", 3, 1, 15, w(0x40000), 0, R::Bits, "savage", nullptr, nullptr},
    {"Grenades10Check", "Grenades 10", 2, 1, 6, w(0x80000), 0, R::Bits, "grenades", "10", nullptr},
    {"MobileAttackCheck", "Mobile Attack", 2, 2, 11, w(0x200000), 0, R::Bits, "mobile_attack", nullptr, nullptr},
    {"SelvarHunterCheck", "Selvar Hunter", 2, 1, 14, w(0x800000), 0, R::Bits, "selvar_hunter", nullptr, nullptr},
    {"MountedWeaponCheck", "Mounted Weapon", 2, 2, 13, w(0x1000000), 0, R::Bits, "mounted_weapon", nullptr, nullptr},
    {"Spotter10Check", "Spotter 10", 3, 2, 6, w(0x4000000), 0, R::Bits, "spotter", nullptr, nullptr},
    {"EvadeCheck", "Evade", 1, 2, 16, w(0x10000000), 0, R::Bits, "evade", nullptr, nullptr},
    {"StealthCheck", "Stealth", 3, 2, 7, w(0x20000000), 0, R::Bits, "stealth", nullptr, nullptr},
    {"AccelerateCheck", "Accelerate", 1, 1, 1, w(0x40000000), 0, R::Bits, "accelerate", nullptr, nullptr},
    {"RigidCheck", "Rigid", 3, 1, 12, w(0x80000000), 0, R::Bits, "rigid", nullptr, nullptr},
    {"DamageReduction10Check", "Damage Reduction 10", 1, 2, 2, w(0x40000000000), 0, R::Bits, "damage_reduction", "10", nullptr},
    {"ForceImmunityCheck", "Force Immunity", 2, 1, 5, w(0x1000000000000), 0, R::Bits, "force_immunity", nullptr, nullptr},
    {"ReconCheck", "Recon", 3, 1, 6, w(0x2000000000000), 0, R::Bits, "recon", nullptr, nullptr},
    {"WheeledCheck", "Wheeled", 3, 2, 18, w(0x10000000000000), 0, R::Bits, "wheeled", nullptr, nullptr},
    {"CleaveCheck", "Cleave", 1, 1, 15, w(0x20000000000000), 0, R::Bits, "cleave", nullptr, nullptr},
    {"OverrideCheck", "Override", 2, 2, 17, w(0x40000000000000), 0, R::Bits, "override", nullptr, nullptr},
    {"GunnerCheck", "Gunner", 2, 1, 9, w(0x80000000000000), 0, R::Bits, "gunner", "10", nullptr},
    {"SynchronizedFireCheck", "Synchronized Fire", 3, 2, 10, w(0x400000000000000), 0, R::Bits, "synchronized_fire", nullptr, nullptr},
    {"OpportunistCheck", "Opportunist", 2, 2, 15, w(0x1000000000000000), 0, R::Bits, "opportunist", nullptr, nullptr},
    {"MightySwingCheck", "Mighty Swing", 2, 2, 6, w(0x4000000000000000), 0, R::Bits, "mighty_swing", nullptr, nullptr},
    {"DeadeyeCheck", "Deadeye", 1, 2, 4, w(0x8000000000000000), 0, R::Bits, "deadeye", nullptr, nullptr},
    {"HeavyWeaponCheck", "Heavy Weapon", 2, 1, 11, 0, w(0x2), R::Bits, "heavy_weapon", nullptr, nullptr},
    {"SatchelChargeCheck", "Satchel Charge", 3, 1, 14, 0, w(0x8), R::Bits, "satchel_charge", "30", nullptr},
    {"Flamethrower10Check", "Flamethrower 10", 2, 1, 1, 0, w(0x10), R::Bits, "flamethrower", "10", nullptr},
    {"Shields2Check", "Shields 2", 3, 1, 17, 0, w(0x20), R::Bits, "shields", nullptr, nullptr},
    {"WallClimberCheck", "Wall Climber", 3, 2, 17, 0, w(0x80), R::Bits, "wall_climber", nullptr, nullptr},
    {"DoorGimmickCheck", "Door Gimmick", 1, 2, 10, 0, w(0x200), R::Bits, "door_gimmick", nullptr, nullptr},
    {"DarkArmorCheck", "Dark Armor", 1, 2, 3, 0, w(0x400), R::Bits, "dark_armor", nullptr, nullptr},
    {"EmpathyCheck", "Empathy", 1, 2, 15, 0, w(0x800), R::Bits, "empathy", nullptr, nullptr},
    {"DominateCheck", "Dominate", 1, 2, 9, 0, w(0x200000), R::Bits, "dominate", nullptr, nullptr},
    {"MercenaryCheck", "Mercenary", 2, 2, 4, 0, w(0x400000), R::Bits, "mercenary", nullptr, nullptr},
    {"TergavinCheck", "Tergavin", 1, 1, 7, 0, w(0x800000), R::Bits, "tergavin", nullptr, nullptr},
    {"ParalysisCheck", "Paralysis", 3, 1, 1, 0, w(0x2000000), R::Bits, "paralysis", nullptr, nullptr},
    {"Poison10Check", "Poison 10", 3, 1, 3, 0, w(0x20000000), R::Bits, "poison", "10", "Poison +10"},
    {"Poison20Check", "Poison 20", 3, 1, 4, 0, w(0x20000000), R::Bits, "poison", "20", "Poison +20"},
    {"NetGunCheck", "Net Gun", 2, 2, 14, 0, 0, R::Bits, "net_gun", nullptr, nullptr},
    {"DrawFireCheck", "Draw Fire", 1, 2, 13, 0, w(0x80000000), R::Bits, "draw_fire", nullptr, nullptr},
    {"DisintegrationCheck", "Disintegration", 1, 2, 7, 0, w(0x100000000), R::Bits, "disintegration", nullptr, nullptr},
    {"ImpulsiveSweepCheck", "Impulsive Sweep", 2, 1, 12, 0, w(0x2000000000), R::Bits, "impulsive_sweep", nullptr, nullptr},
    {"VirelanceCheck", "Virelance", 2, 1, 15, 0, w(0x4000000000), R::Bits, "virelance", nullptr, nullptr},
    {"AvoidDefeatCheck", "Avoid Defeat", 1, 1, 5, 0, w(0x8000000000), R::Bits, "avoid_defeat", nullptr, nullptr},
    {"DoubleClawAttackCheck", "Double Claw Attack", 1, 2, 12, 0, w(0x80000000000), R::Bits, "double_claw_attack", nullptr, nullptr},
    {"DisruptiveCheck", "Disruptive", 1, 2, 8, 0, w(0x100000000000), R::Bits, "disruptive", nullptr, nullptr},
    {"SelfDestructCheck", "Self Destruct 10", 3, 1, 16, 0, w(0x800000000000), R::Bits, "self_destruct", "10", nullptr},
    {"MasterTacticianCheck", "Master Tactician", 2, 2, 1, 0, w(0x8000000000000), R::Bits, "master_tactician", nullptr, nullptr},
    {"SwarmCheck", "Swarm +1", 3, 2, 9, 0, w(0x400000000000000), R::Bits, "swarm", nullptr, nullptr},
    {"DemolishCheck", "Demolish", 1, 2, 6, 0, w(0x800000000000000), R::Bits, "demolish", nullptr, nullptr},
    {"Missiles10Check", "Missiles 10", 2, 2, 7, w(0x100000000000000), 0, R::Bits, "missiles", "10", nullptr},
    {"Missiles20Check", "Missiles 20", 2, 2, 8, w(0x100000000000000), 0, R::Bits, "missiles", "20", nullptr},
    {"Missiles30Check", "Missiles 30", 2, 2, 9, w(0x100000000000000), 0, R::Bits, "missiles", "30", nullptr},
    {"Missiles40Check", "Missiles 40", 2, 2, 10, w(0x100000000000000), 0, R::Bits, "missiles", "40", nullptr},
    {"Grenades20Check", "Grenades 20", 2, 1, 7, w(0x80000), 0, R::Bits, "grenades", "20", nullptr},
    {"Grenades40Check", "Grenades 40", 2, 1, 8, w(0x80000), 0, R::Bits, "grenades", "40", nullptr},
    {"Heal10Check", "Heal 10", 2, 1, 10, w(0x2000), 0, R::Bits, "heal", "10", nullptr},
    {"Regeneration10Check", "Regeneration 10", 3, 1, 7, w(0x2000), 0, R::Bits, "regeneration", "10", nullptr},
    {"Repair10Check", "Repair 10", 3, 1, 10, w(0x2000), 0, R::Bits, "repair", "10", nullptr},
    {"Repair20Check", "Repair 20", 3, 1, 11, w(0x2000), 0, R::Bits, "repair", "20", nullptr},
    {"Flamethrower20Check", "Flamethrower 20", 2, 1, 2, 0, w(0x10), R::Bits, "flamethrower", "20", nullptr},
    {"Speed2Check", "Speed 2", 3, 2, 1, 0, w(0x1000), R::Bits, "speed", "2", nullptr},
    {"Speed4Check", "Speed 4", 3, 2, 2, 0, w(0x1000), R::Bits, "speed", "4", nullptr},
    {"Speed8Check", "Speed 8", 3, 2, 3, 0, w(0x1000), R::Bits, "speed", "8", nullptr},
    {"Speed12Check", "Speed 12", 3, 2, 4, 0, w(0x1000), R::Bits, "speed", "12", nullptr},
    {"Speed16Check", "Speed 16", 3, 2, 5, 0, w(0x1000), R::Bits, "speed", "16", nullptr},
    {"VirelanceDuelistCheck", "Virelance Duelist", 2, 1, 16, 0, w(0x4000), R::Bits, "virelance_duelist", nullptr, nullptr},
    {"KlemmetCheck", "Klemmet", 3, 2, 11, 0, 0, R::Bits, "klemmet", nullptr, nullptr},
    {"Rend10Check", "Rend +10", 3, 1, 8, 0, 0, R::Bits, "rend", "10", nullptr},
    {"Rend20Check", "Rend +20", 3, 1, 9, 0, 0, R::Bits, "rend", "20", nullptr},
    {"ChargingAssault10Check", "Charging Assault +10", 1, 1, 12, w(0x200000000000000), 0, R::Bits, "charging_assault", "10", nullptr},
    {"ChargingAssault20Check", "Charging Assault +20", 1, 1, 13, w(0x200000000000000), 0, R::Bits, "charging_assault", "20", nullptr},
    {"RollingCleaveCheck", "Rolling Cleave", 3, 1, 13, w(0x20000000000000), 0, R::Bits, "rolling_cleave", nullptr, nullptr},
    {"ExecuteKessarionCheck", "Execute Kessarion", 1, 2, 17, w(0x8000), 0, R::Bits, "execute_kessarion", nullptr, nullptr},
    {"MettleCheck", "Mettle", 2, 2, 5, 0, 0, R::Bits, "mettle", nullptr, nullptr},
    {"IndustrialRepair10Check", "Industrial Repair 10", 2, 1, 13, w(0x2000), 0, R::Bits, "industrial_repair", "10", nullptr},
    {"SkellarnArmor6Check", "Skellarn Armor 6", 3, 2, 16, 0, 0, R::Bits, "skellarn_armor", nullptr, nullptr},
    {"PilotCheck", "Pilot", 3, 1, 2, 0, w(0x200000000000000), R::Bits, nullptr, nullptr, nullptr},
    {"MeleeReach2Check", "Melee Reach 2", 2, 2, 3, 0, 0, R::Bits, "melee_reach", nullptr, nullptr},
    {"CorrivanStyleCheck", "Corrivan-Style Fighting", 3, 2, 14, w(0x400), 0, R::Bits, "corrivan_style", nullptr, nullptr},
    {"BetrayalCheck", "Betrayal", 1, 1, 6, 0, 0, R::Bits, "betrayal", nullptr, nullptr},
    {"AmbushCheck", "Ambush", 1, 1, 4, 0, 0, R::Bits, "ambush", nullptr, nullptr},
}};

// Power rows have no rule column. Force Heal 20, Force Heal 30 and Recovery 20 carry 0x2000 in the
// first bit column, the same value as the Heal and Repair ability rows. This is the case where
// FinishCustomMiniature keeps the bit of a dropped power because a listed special ability sets it
// as well. Every power row names a glossary key, so each power entry ends in parenthesised rules
// text.
constexpr std::array<ForcePowerRow, 59> kPowers{{
    {"ForceRenewal1Check", "Force Renewal 1", 1, 2, 1, w(0x2000000), 0, "force_renewal", "1", nullptr},
    {"ForceRenewal2Check", "Force Renewal 2", 1, 2, 2, w(0x2000000), 0, "force_renewal", "2", nullptr},
    {"ForceSpirit6Check", "Force Spirit 6", 1, 2, 5, 0, 0, "force_spirit", nullptr, nullptr},
    {"ForceSpirit8Check", "Force Spirit 8", 1, 2, 6, 0, 0, "force_spirit", nullptr, nullptr},
    {"TransferEssenceCheck", "Transfer Essence", 2, 2, 10, 0, 0, "transfer_essence", nullptr, nullptr},
    {"DarkForceSpiritCheck", "Dark Force Spirit 1", 1, 1, 6, 0, 0, "dark_force_spirit", nullptr, nullptr},
    {"MasteroftheForce2Check", "Master of the Force 2", 2, 1, 9, 0, w(0x8000000), "master_of_the_force", nullptr, nullptr},
    {"MasteroftheForce3Check", "Master of the Force 3", 2, 1, 10, 0, w(0x8000000), "master_of_the_force", nullptr, nullptr},
    {"PawnoftheGravundeCheck", "Pawn of the Gravunde", 2, 1, 13, 0, 0, "pawn_of_the_gravunde", nullptr, nullptr},
    {"AnticipationCheck", "Anticipation", 1, 1, 2, 0, w(0x1000000000), "anticipation", nullptr, nullptr},
    {"ForceHeal20Check", "Force Heal 20", 1, 1, 13, w(0x2000), 0, "force_heal", "20", nullptr},
    {"ForceHeal30Check", "Force Heal 30", 1, 1, 14, w(0x2000), 0, "force_heal", "30", nullptr},
    {"UsetheForceCheck", "Use the Force", 2, 2, 12, 0, 0, "use_the_force", nullptr, nullptr},
    {"AbsorbEnergyCheck", "Absorb Energy", 1, 1, 1, 0, 0, "absorb_energy", nullptr, nullptr},
    {"ForceAlterCheck", "Force Alter", 1, 1, 9, 0, w(0x400000000), "force_alter", nullptr, nullptr},
    {"ForceAbsorbCheck", "Force Absorb", 1, 1, 8, 0, w(0x10000000000), "force_absorb", nullptr, nullptr},
    {"ForceDefenseCheck", "Force Defense", 1, 1, 11, w(0x8000000000000), 0, "force_defense", nullptr, nullptr},
    {"ForceLightningCheck", "Force Lightning", 1, 1, 16, w(0x400000000), 0, "force_lightning", nullptr, "Force Lighting"},
    {"ForceLeapCheck", "Force Leap", 1, 1, 15, w(0x100000000), 0, "force_leap", nullptr, nullptr},
    {"ForceStrikeCheck", "Force Strike", 1, 2, 8, 0, 0, "force_strike", nullptr, nullptr},
    {"ForceStormCheck", "Force Storm", 1, 2, 7, w(0x10000), 0, "force_storm", nullptr, nullptr},
    {"ForceSenseCheck", "Force Sense", 1, 2, 3, 0, w(0x2000000000000000), "force_sense", nullptr, nullptr},
    {"ForceStunCheck", "Force Stun", 1, 2, 9, 0, w(0x200000000), "force_stun", nullptr, nullptr},
    {"SurpriseMoveCheck", "Surprise Move", 2, 2, 9, 0, 0, "surprise_move", nullptr, nullptr},
    {"DrainLife10Check", "Drain Life 10", 1, 1, 7, 0, 0, "drain_life", nullptr, nullptr},
    {"BattleMeditationCheck", "Battle Meditation", 1, 1, 3, 0, 0, "battle_meditation", nullptr, nullptr},
    {"ControlMindsCheck", "Control Minds", 1, 1, 5, 0, 0, "control_minds", nullptr, nullptr},
    {"ForceWeaponCheck", "Force Weapon", 1, 2, 12, 0, 0, "force_weapon", nullptr, nullptr},
    {"ForceWhirlwindCheck", "Force Whirlwind", 1, 2, 13, w(0x2000000000000000), 0, "force_whirlwind", nullptr, nullptr},
    {"ForceThrustCheck", "Force Thrust", 1, 2, 10, 0, 0, "force_thrust", nullptr, nullptr},
    {"ForceGripCheck", "Force Grip", 1, 1, 12, w(0x200000000), 0, "force_grip", nullptr, nullptr},
    {"ForceBurstCheck", "Force Burst", 1, 1, 10, w(0x4000000000000), 0, "force_burst", nullptr, nullptr},
    {"ForceSeverCheck", "Force Sever", 1, 2, 4, 0, 0, "force_sever", nullptr, nullptr},
    {"ForceValorCheck", "Force Valor", 1, 2, 11, 0, w(0x2000000000000), "force_valor", nullptr, nullptr},
    {"MorrakLightning30Check", "Morrak Lightning 30", 2, 2, 6, w(0x200000000000), 0, "morrak_lightning", "30", nullptr},
    {"MorrakLightning20Check", "Morrak Lightning 20", 2, 2, 5, w(0x200000000000), 0, "morrak_lightning", "20", nullptr},
    {"MorrakRageCheck", "Morrak Rage", 2, 2, 7, w(0x800000000000), 0, "morrak_rage", nullptr, nullptr},
    {"MorrakHatredCheck", "Morrak Hatred", 2, 2, 3, 0, 0, "morrak_hatred", nullptr, nullptr},
    {"WhirlwindAttackCheck", "Whirlwind Attack", 2, 2, 13, 0, 0, "whirlwind_attack", nullptr, nullptr},
    {"MorrakHungerCheck", "Morrak Hunger", 2, 2, 4, 0, 0, "morrak_hunger", nullptr, nullptr},
    {"MorrakGripCheck", "Morrak Grip", 2, 2, 2, w(0x400000000000), 0, "morrak_grip", nullptr, nullptr},
    {"MorrakSorceryCheck", "Morrak Sorcery", 2, 2, 8, 0, 0, "morrak_sorcery", nullptr, nullptr},
    {"OverwhelmingForceCheck", "Overwhelming Force", 2, 1, 12, 0, 0, "overwhelming_force", nullptr, nullptr},
    {"Recovery20Check", "Recovery 20", 2, 1, 14, w(0x2000), 0, "recovery", "20", nullptr},
    {"MasterSpeedCheck", "Master Speed", 2, 1, 11, 0, w(0x10000), "master_speed", nullptr, nullptr},
    {"KnightSpeedCheck", "Knight Speed", 1, 2, 15, 0, 0, "knight_speed", nullptr, nullptr},
    {"BlasterBarrageCheck", "Blaster Barrage", 1, 1, 4, 0, w(0x40000000), "blaster_barrage", nullptr, nullptr},
    {"VirelanceAssaultCheck", "Virelance Assault", 2, 1, 1, w(0x100000000000), 0, "virelance_assault", nullptr, nullptr},
    {"VirelanceRiposteCheck", "Virelance Riposte", 2, 1, 6, w(0x1000000000), 0, "virelance_riposte", nullptr, nullptr},
    {"VirelanceReflectCheck", "Virelance Reflect", 2, 1, 5, w(0x8000000000), 0, "virelance_reflect", nullptr, nullptr},
    {"VirelanceSweepCheck", "Virelance Sweep", 2, 1, 7, w(0x80000000000), 0, "virelance_sweep", nullptr, nullptr},
    {"VirelanceDeflectCheck", "Virelance Deflect", 2, 1, 3, w(0x800000000), 0, "virelance_deflect", nullptr, nullptr},
    {"VirelanceBlockCheck", "Virelance Block", 2, 1, 2, w(0x4000000000), 0, "virelance_block", nullptr, nullptr},
    {"VirelancePrecisionCheck", "Virelance Precision", 2, 1, 4, w(0x2000000000), 0, "virelance_precision", nullptr, nullptr},
    {"VirelanceThrowCheck", "Virelance Throw", 2, 1, 8, 0, w(0x4000000), "virelance_throw", nullptr, nullptr},
    {"ShockwaveCheck", "Shockwave", 2, 2, 1, 0, 0, "shockwave", nullptr, nullptr},
    {"UnleashtheForce60Check", "Unleash the Force 60", 2, 2, 11, 0, 0, "unleash_the_force", "60", nullptr},
    {"SelvarMindTrickCheck", "Selvar Mind Trick", 1, 2, 14, 0, w(0x200000000000), "selvar_mind_trick", nullptr, nullptr},
    {"DessaluneCheck", "Dessalune", 2, 1, 15, 0, 0, "dessalune", nullptr, nullptr},
}};

// Each row pairs one commander-group bit with a name, a caption and two numbers. No two rows share
// a bit, and each bit is a single power of two, so every checked group stays distinguishable in
// the combined leadership mask. Allies holds 0x1, the group AddCommanderGroups gives a mask that
// is still empty.
constexpr std::array<CommanderGroupRow, 20> kGroups{{
    {0x1, "AlliesCheck", "Allies", 1, 1},
    {0x2, "NonUniqueCheck", "Non Unique", 1, 4},
    {0x4, "GarrakinsCheck", "Garrakins", 1, 10},
    {0x40, "PilotsCheck", "Pilots", 2, 9},
    {0x800, "VorkellansCheck", "Vorkellans", 1, 6},
    {0x2000, "ForceUsersCheck", "Force Users", 2, 4},
    {0x4000, "TroopersCheck", "Troopers", 2, 7},
    {0x8000, "GorvantisCheck", "Bounter Hunters", 2, 8},
    {0x10000, "FollowersCheck", "Followers", 2, 1},
    {0x20000, "DroidFollowersCheck", "Droid followers", 2, 2},
    {0x40000, "SavageFollowersCheck", "Savage followers", 2, 3},
    {0x100000, "KessarionCheck", "Kessarion", 2, 6},
    {0x400000, "NonForceUsersCheck", "Non-Force Users", 2, 5},
    {0x8000000, "SarnethiCheck", "Sarnethi", 1, 5},
    {0x10000000, "SavageAlliesCheck", "Savage allies", 1, 3},
    {0x20000000, "DroidAlliesCheck", "Droid Allies", 1, 2},
    {0x40000000, "MercenariesCheck", "Mercenaries", 2, 10},
    {0x200000000, "HadrithRaidersCheck", "Hadrith Raiders", 1, 7},
    {0x400000000, "BolmarisCheck", "Bolmaris", 1, 8},
    {0x4000000000, "OlviksCheck", "Olviks", 1, 9},
}};

// The English rules texts of the glossary, read once.
const QHash<QString, QString>& englishRules()
{
    // The lambda runs only on the first call, and the static keeps its result. C++ guarantees that
    // this initialisation happens once even when threads make the first call together.
    static const QHash<QString, QString> rules = [] {
        QHash<QString, QString> out;
        // The ":/" prefix is a Qt resource path, so the JSON is read from data built into the
        // program rather than from disk.
        QFile file(QStringLiteral(":/catalogue/glossary.json"));
        // When the file cannot be opened, the hash stays empty for the whole run, because the
        // static is never initialised again. Every rules text is then empty, and each keyed entry
        // ends in " ()".
        if (!file.open(QIODevice::ReadOnly))
            return out;
        // JSON that does not parse, or whose root is not an object, gives an empty object here,
        // with the same outcome as a missing file.
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        // The builder's own variants, then powers, then abilities: an ability
        // of the same key wins.
        for (const char* kind : {"builder", "powers", "abilities"}) {
            // A kind absent from the root reads as an empty object and adds nothing.
            const QJsonObject entries = root.value(QLatin1String(kind)).toObject();
            // Each entry is read as an object holding an "en" array, and the rules text is that
            // array's second element (index 1). A missing "en", an array shorter than two, or a
            // non-string element yields an empty string, which is still inserted and can override
            // an earlier kind's text for the same key.
            for (auto it = entries.begin(); it != entries.end(); ++it)
                out.insert(it.key(),
                           it.value().toObject().value(QLatin1String("en")).toArray().at(1).toString());
        }
        // The local hash is returned by value into the static, so the lookups below read one
        // shared, never-modified table.
        return out;
    }();
    return rules;
}

// Builds one card-text entry: "<BR><FONT SIZE=4><B>" + name + "</B></FONT>", then " (" + rules
// text + ")" when a glossary key is given. For the Missiles 20 row, the name is its caption
// "Missiles 20" and the tail is the "missiles" rules text with each {v} replaced by "20". The four
// Missiles rows thus share one stored text.
QString entry(const char* caption, const char* entryName, const char* key, const char* value)
{
    // An entry name, when present, replaces the caption in the card text, so the Poison 20 row
    // shows as "Poison +20" while its caption stays "Poison 20". Captions are read as UTF-8, while
    // keys and values are read as Latin-1 below.
    const QString name = QString::fromUtf8(entryName ? entryName : caption);
    QString text = QStringLiteral("<BR><FONT SIZE=4><B>") + name + QStringLiteral("</B></FONT>");
    // With a null key, the entry is the bold name alone; the Pilot row is the ability row built
    // this way. A null value with a key becomes an empty string, so any {v} in that rules text
    // simply disappears.
    if (key)
        text += QStringLiteral(" (")
            + GlossaryRulesText(QString::fromLatin1(key), QString::fromLatin1(value ? value : ""))
            + QLatin1Char(')');
    // The entry starts with "<BR>", so appending entries one after another puts each on its own
    // line without a separator between them.
    return text;
}

} // namespace

// The span views the namespace-level array, so it stays valid for the whole run. Callers index it
// with the row numbers the pages report, and Add takes them in this order.
std::span<const SpecialAbilityRow> SpecialAbilityTable()
{
    return kAbilities;
}

// Same lifetime as the ability span. The power pages index this table the same way.
std::span<const ForcePowerRow> ForcePowerTable()
{
    return kPowers;
}

// The order here is the table's own, not sorted by bit: Allies (0x1) comes first, but Sarnethi
// (0x8000000) follows Non-Force Users (0x400000).
std::span<const CommanderGroupRow> CommanderGroupTable()
{
    return kGroups;
}

// Looks the key up in the English rules and replaces every "{v}" with value. An unknown key gives
// an empty string, and text without "{v}" is returned as stored. Example: a stored "Range {v}"
// with value "10" becomes "Range 10".
QString GlossaryRulesText(const QString& key, const QString& value)
{
    QString text = englishRules().value(key);
    // Every occurrence is replaced, not only the first, and an empty value removes the placeholder
    // entirely.
    text.replace(QLatin1String("{v}"), value);
    return text;
}

// Ability and power rows go through the same builder, so both kinds of entry share one format and
// the same glossary fallbacks.
QString SpecialAbilityEntry(const SpecialAbilityRow& row)
{
    return entry(row.Caption, row.EntryName, row.GlossaryKey, row.Value);
}

// Same as the ability entry. A power row's own entry name, when set, overrides its caption in the
// text.
QString ForcePowerEntry(const ForcePowerRow& row)
{
    return entry(row.Caption, row.EntryName, row.GlossaryKey, row.Value);
}
