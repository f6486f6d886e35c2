#pragma once
// The custom builder without its windows: the page flow, the six card-text
// fragments and their join, what each page writes into the record from the
// plain values of its controls, the table-driven Add of pages 4 to 6 with
// the droid rule, the derivation of the commander eligibility, and the
// finishing of the record before it is saved. The pages and the launcher
// call these; tests drive them alone.
#include "model/MiniatureData.h"

#include <QList>
#include <QString>
#include <cstdint>

// What a page of the custom builder returns.
namespace CustomPage {
inline constexpr int Cancel = 1, Back = 2, Next = 3, Finish = 4;
}

// Ability-mask bits the builder reads and writes.
namespace CustomBits {
inline constexpr uint64_t Unique = 0x2;                  // word 1
inline constexpr uint64_t NonUnique = 0x4;
inline constexpr uint64_t Commander = 0x10;
inline constexpr uint64_t Droid = 0x20;
inline constexpr uint64_t ForceUser = 0x100;
inline constexpr uint64_t Garrakin = 0x8000000;
inline constexpr uint64_t Cyborg = 0x2000;               // word 2
inline constexpr uint64_t Follower = 0x20000;
inline constexpr uint64_t Living = uint64_t(0x200) << 32;
inline constexpr uint64_t NonLiving = uint64_t(0x400) << 32;
inline constexpr uint64_t Trooper = uint64_t(0x40000) << 32;
inline constexpr uint64_t Olvik = uint64_t(0x1000000) << 32;
inline constexpr uint64_t Pilot = uint64_t(0x2000000) << 32;
// What every custom miniature starts from (page 1).
inline constexpr uint64_t StartMask1 = 0x1;
inline constexpr uint64_t StartMask2 = 0x0010000000000001;
} // namespace CustomBits

// ---- Page flow ------------------------------------------------------------------
inline constexpr int FlowEnd = 0;       // stop without saving
inline constexpr int FlowFinish = -1;   // finish and save
// The page that follows `page` (1 to 6) left with `result`, given
// AbilitiesMask1 as the record holds it then: 1 to 6, FlowEnd or FlowFinish.
int NextCustomPage(int page, int result, uint64_t mask1);

// ---- The card-text fragments ---------------------------------------------------
struct CustomFragments {
    QString Uniqueness;          // 1, page 3
    QString SpecialAbilities;    // 2, page 4
    QString ForceHeading;        // 3, page 2
    QString ForcePowers;         // 4, page 5
    QString CommanderHeading;    // 5, page 3
    QString CommanderEffect;     // 6, page 6
    // The six in slot order, without separators: the SpecialAbilities text.
    QString Joined() const;
};

// ---- Page 1: name and set ------------------------------------------------------
inline constexpr int NameMinLength = 3, NameMaxLength = 64;
inline constexpr int SetMinLength = 3, SetMaxLength = 30;
// The name has 3 to 64 characters and the set 3 to 30, counted as typed:
// blanks count like any other character and nothing is trimmed.
bool IsNameAndSetValid(const QString& name, const QString& set);
// Empty when the name and set can be stored and read back as typed, else the
// message that says why not. The custom file keeps the name on a line of its
// own, as a section header, and the set names a key of the registry store: a
// line break, tab or other control character has no place in either, nor a
// backslash (the store's key separator) in the set; and a name of blanks
// alone would head no section.
QString NameAndSetProblem(const QString& name, const QString& set);
// Name and set as typed, and the starting values of every custom miniature.
void ApplyNameAndSet(TMiniatureData& record, const QString& name, const QString& set);

// ---- Page 2: statistics ----------------------------------------------------------
struct StatisticsInput {
    int FactionTag = 1;          // the faction bit of the checked radio button
    QString Faction;             // its caption, or the custom faction's name
    int Rarity = 8;
    int Base = 2;
    QString Number, PlayCost, HitPoints, Defense, Attack, Damage, Force;
};
// "<BR><BR><FONT SIZE=4><B>Force Powers</B></FONT><BR><FONT SIZE=4><B>Force N</B></FONT>"
// for a rating above 0, else empty.
QString ForceHeadingText(int forcePoints);
void ApplyStatistics(TMiniatureData& record, const StatisticsInput& input, QString& forceHeading);

// ---- Page 3: picture, texts, traits ----------------------------------------------
enum class Uniqueness { NonUnique, Single, Repeat };
struct TraitsInput {
    QString ImageFile, FlavorText, Description, SquadSuggestions;
    Uniqueness Unique = Uniqueness::NonUnique;
    QString Character;           // the chosen entry of the character list
    bool Garrakin = false, Trooper = false, Olvik = false, Living = false, Pilot = false,
         Commander = false;
};
// The named characters of the list: entry text, match key, bit.
struct UniqueCharacter {
    QString Entry;
    QString Key;
    int64_t Bit = 0;
};
// The 35 rows in the order their keys are tested.
const QList<UniqueCharacter>& UniqueCharacters();
// The bit of the first row whose key occurs in the lower-cased entry; 1 when
// none does.
int64_t UniqueIdentifierOf(const QString& entry);
void ApplyTraits(TMiniatureData& record, const TraitsInput& input, QString& uniqueness,
                 QString& commanderHeading, QString& commanderEffect);

// ---- Pages 4 to 6: Add -------------------------------------------------------------
// Appends the entries of the checked rows (indices into SpecialAbilityTable,
// any order; Add takes them in table order) and applies their bits, the
// droid rule for Droid and Cyborg.
void AddSpecialAbilities(const QList<int>& checkedRows, QString& fragment, uint64_t& mask1,
                         uint64_t& mask2);
void AddForcePowers(const QList<int>& checkedRows, QString& fragment, uint64_t& mask1,
                    uint64_t& mask2);
// Droid: Non-Living, or the cyborg state when Cyborg is already there.
void ApplyDroid(uint64_t& mask1, uint64_t& mask2);
// Cyborg: Cyborg, Living and Droid, Non-Living cleared.
void ApplyCyborg(uint64_t& mask1, uint64_t& mask2);
// The checked groups are added; a mask that is still empty leads Allies.
uint64_t AddCommanderGroups(uint64_t leadership, uint64_t checkedBits);
// "<BR>" + the effect as typed.
QString CommanderEffectFragment(const QString& memoText);
// A free-text ability or power: "<BR><FONT SIZE=4><B>" + title +
// "</B></FONT> " + definition, both as typed.
QString FreeTextEntry(const QString& title, const QString& definition);

// ---- Finish ---------------------------------------------------------------------
// Fills CEEligibility from the record alone (replacing it).
void DeriveKeywordFlags(TMiniatureData& record);
// Makes the record whole before it is saved: Force powers left from a
// dropped Force rating (the fragment and the bits of the powers it lists,
// except bits a listed special ability sets as well) and the groups of a
// dropped commander role are cleared; the droid state page 4 chose stands
// over page 3's Living choice; SpecialAbilities is the join; CEEligibility
// is derived.
void FinishCustomMiniature(TMiniatureData& record, CustomFragments& fragments);
