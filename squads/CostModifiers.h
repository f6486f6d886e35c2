#pragma once
// The cost modifiers: some members cost less while certain other miniatures
// are in the same squad. The squad builder and the squad viewer price their
// member lists with the same rules; they differ only in how they round the
// halved cost of one character (up in the builder, down in the viewer).
#include "squads/SquadRules.h"

#include <optional>
#include <vector>

enum class CostRounding {
    Up,     // the squad builder: an odd cost halves to the larger half
    Down,   // the squad viewer: an odd cost halves to the smaller half
};

// The member's cost in this squad: the first rule whose member test fits
// computes it from the catalogue PlayCost (the member counts as in the
// squad). No value when no rule fits the member, which then keeps the cost
// its row shows. Applying the rules again gives the same cost.
std::optional<int> ModifiedCost(const TMiniatureData& member, const SquadMemberList& members,
                                CostRounding rounding);

// The cost of every row of the member list, in row order; no value for a
// row without a record or a member no rule fits.
std::vector<std::optional<int>> ApplyCostModifiers(const SquadMemberList& members, CostRounding rounding);
