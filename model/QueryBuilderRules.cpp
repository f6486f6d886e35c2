/*
 * Holds the check-box tables of the query builder's groups and turns the player's ticked choices
 * into a MiniatureQuery. The caller first asks FirstEmptyQueryGroup for a group with nothing
 * ticked, and builds the query only when it answers None. BuildMiniatureQuery then adjusts the
 * choices: all ten factions become -1, no ticked ability opens every ability word, and a short
 * phrase is dropped. Compile-time checks tie the faction table to AllQueryFactions and keep the
 * Voidclash and Dynamic bits out of the set boxes.
 */
#include "model/QueryBuilderRules.h"

#include "model/CodeTables.h"

#include <array>

namespace {

// Rows follow the boxes top to bottom, and captions are UTF-8. The last row contributes the
// SupplementalSets bits through a single box.
constexpr std::array<QueryBoxRow, 17> kSetBoxes{{
    {"CalderuneCheckBox", "Calderune\u00AE", SetIDBits::Calderune},
    {"PellaricCheckBox", "Pellaric\u00AE", SetIDBits::Pellaric},
    {"TolvaranCheckBox", "Tolvaran\u00AE", SetIDBits::Tolvaran},
    {"MyrkesselCheckBox", "Myrkessel\u00AE", SetIDBits::Myrkessel},
    {"WistravenCheckBox", "Wistraven\u00AE", SetIDBits::Wistraven},
    {"GorvantisCheckBox", "Gorvantis\u00AE", SetIDBits::Gorvantis},
    {"SethmireCheckBox", "Sethmire\u00AE", SetIDBits::Sethmire},
    {"IxenvaleCheckBox", "Ixenvale\u00AE", SetIDBits::Ixenvale},
    {"UrvessinCheckBox", "Urvessin\u00AE", SetIDBits::Urvessin},
    {"DRUMO1CheckBox", "Drummoral\u00AE", SetIDBits::Drummoral},
    {"NethrisseCheckBox", "Nethrisse\u00AE", SetIDBits::Nethrisse},
    {"ObrastynCheckBox", "Obrastyn\u00AE", SetIDBits::Obrastyn},
    {"LirrenholdCheckBox", "Lirrenhold\u00AE", SetIDBits::Lirrenhold},
    {"CaltherynCheckBox", "Caltheryn\u00AE", SetIDBits::Caltheryn},
    {"YarlondeCheckBox", "Yarlonde\u00AE", SetIDBits::Yarlonde},
    {"VelkarroCheckBox", "Velkarro\u00AE", SetIDBits::Velkarro},
    {"SupplementalCheckBox", "Supplemental", SupplementalSets},
}};

// The faction boxes' order differs from the colour table's row order, so neither can stand for the
// other's index.
constexpr std::array<QueryBoxRow, 10> kFactionBoxes{{
    {"OrrinthCheckBox", "Orrinth", FactionIDBits::Orrinth},
    {"VeskaranCheckBox", "Veskaran", FactionIDBits::Veskaran},
    {"KastovelCheckBox", "Kastovel", FactionIDBits::Kastovel},
    {"AldrevinCheckBox", "Aldrevin", FactionIDBits::Aldrevin},
    {"DravikCheckBox", "Dravik", FactionIDBits::Dravik},
    {"MorrakCheckBox", "Morrak", FactionIDBits::Morrak},
    {"KholvarisCheckBox", "Kholvaris", FactionIDBits::Kholvaris},
    {"VorkellanCheckBox", "Vorkellan", FactionIDBits::Vorkellan},
    {"SarnethiCheckBox", "Sarnethi", FactionIDBits::Sarnethi},
    {"RuskarelCheckBox", "Ruskarel", FactionIDBits::Ruskarel},
}};

constexpr std::array<QueryBoxRow, 4> kRarities{{
    {"CommonCheckBox", "Common", RarityBits::Common},
    {"UncommonCheckBox", "Uncommon", RarityBits::Uncommon},
    {"RareCheckBox", "Rare", RarityBits::Rare},
    {"VeryRareCheckBox", "Very Rare", RarityBits::VeryRare},
}};

constexpr std::array<QueryBoxRow, 5> kBases{{
    {"SmallBaseCheckBox", "Small Base", BaseSizeBits::Small},
    {"MediumBaseCheckBox", "Medium Base", BaseSizeBits::Medium},
    {"LargeBaseCheckBox", "Large Base", BaseSizeBits::Large},
    {"HugeBaseCheckBox", "Huge Base", BaseSizeBits::Huge},
    {"ColossalBaseCheckBox", "Colossal Base", BaseSizeBits::Colossal},
}};

// Being constexpr, this lets the static_asserts below run at compile time; rows with bits 1, 2 and
// 4 give 7.
constexpr int orOf(std::span<const QueryBoxRow> rows)
{
    int bits = 0;
    for (const QueryBoxRow& r : rows)
        bits |= r.Bits;
    return bits;
}
// A faction row added or changed without updating AllQueryFactions stops the build. That keeps the
// all-factions test in BuildMiniatureQuery in step with the boxes.
static_assert(orOf(kFactionBoxes) == AllQueryFactions);
// No set box may contribute the Voidclash or Dynamic bit.
static_assert((orOf(kSetBoxes) & (SetIDBits::Voidclash | SetIDBits::Dynamic)) == 0);

} // namespace

std::span<const QueryBoxRow> QuerySetBoxes() { return kSetBoxes; }
std::span<const QueryBoxRow> QueryFactionBoxes() { return kFactionBoxes; }
std::span<const QueryBoxRow> QueryRarityBoxes() { return kRarities; }
std::span<const QueryBoxRow> QueryBaseBoxes() { return kBases; }

QueryGroup FirstEmptyQueryGroup(const QueryChoices& choices)
{
    // Factions are tested before sets, so when both are empty the player is pointed to the
    // factions.
    if (choices.FactionMask == 0)
        return QueryGroup::Factions;
    if (choices.SetMask == 0)
        return QueryGroup::Sets;
    if (choices.RarityMask == 0)
        return QueryGroup::Rarities;
    if (choices.BaseMask == 0)
        return QueryGroup::Sizes;
    return QueryGroup::None;
}

MiniatureQuery BuildMiniatureQuery(const QueryChoices& choices)
{
    MiniatureQuery query;
    // Length counts UTF-16 units: "ab" is dropped, while "abc" is kept exactly as typed, blanks
    // included.
    query.Phrase = choices.Phrase.size() >= QueryPhraseMinLength ? choices.Phrase : QString();
    query.SetMask = choices.SetMask;
    // Only the full 1023 becomes -1, so records whose faction bits lie outside the ten also pass.
    // Any partial mask, such as 5, is kept as it is.
    query.FactionMask = choices.FactionMask == AllQueryFactions ? FactionIDBits::All : choices.FactionMask;
    const bool anyAbility = (choices.Abilities1 | choices.Abilities2 | choices.Abilities3) != 0;
    // The three filters are all ones only when nothing is ticked, so zero filters never reach the
    // match-any test from here.
    query.AbilityFilter1 = anyAbility ? choices.Abilities1 : AllAbilities;
    query.AbilityFilter2 = anyAbility ? choices.Abilities2 : AllAbilities;
    query.AbilityFilter3 = anyAbility ? choices.Abilities3 : AllAbilities;
    query.Ownership = choices.Ownership;
    query.RarityMask = choices.RarityMask;
    query.BaseMask = choices.BaseMask;
    // "And" with no ability ticked stays match-any, because match-all over all-ones filters would
    // demand every bit of every word.
    query.MatchAll = anyAbility && choices.AndChosen;
    return query;
}

int OwnershipFromChoice(bool ownedChosen, bool notOwnedChosen)
{
    // Owned wins when both are reported chosen.
    if (ownedChosen)
        return OwnershipFilter::Owned;
    if (notOwnedChosen)
        return OwnershipFilter::NotOwned;
    return OwnershipFilter::All;
}
