#pragma once
// Which miniatures a commander's effect reaches, and the commander view of
// the squad builder's card: the effect text followed by the miniatures of the
// available list that it reaches.
#include "squads/SquadRules.h"

#include <QString>

// Does the commander's effect reach the candidate. Only a miniature with a
// commander effect reaches anyone. Twenty-six commanders, picked by their
// identifier, have tests of their own; any other reaches a candidate whose
// CEEligibility holds every bit of the commander's CELeadership, except
// itself, other versions of its own character, Kessarion followers for a
// Dravik commander not leading the Kessarion, and Garrakins for a Veskaran
// commander leading Orrinth miniatures.
bool IsCommanderEligible(const TMiniatureData& candidate, const TMiniatureData& commander);

// The commander's CommanderEffect text; for a miniature with a commander
// effect followed by the heading "Eligible Miniatures (n)" and one line per
// distinct name (without regard to case) of the available rows it reaches,
// sorted by lower-cased text, or "None".
QString BuildCommanderView(const TMiniatureData& commander, const SquadMemberList& available);
