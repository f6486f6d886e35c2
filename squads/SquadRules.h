#pragma once
// The rules that decide which catalogue miniatures a squad may take: the
// faction masks a squad's faction gives, the faction test with its
// exceptions for named miniatures, the add test with its prerequisites and
// exclusions, the uniqueness test, the pruning of the available list after an
// add, the re-check of the squad after a removal, and the member-name test.
//
// Plain functions over plain lists: a list is one entry per row of the
// window's list, in row order, and a null entry stands for a row without a
// record. The squad builder and the squad viewer call the same functions over
// their own lists. Nothing here throws or needs a widget.
#include "model/MiniatureData.h"

#include <QString>
#include <cstdint>
#include <vector>

// The members of a squad, or the rows of an available list.
using SquadMemberList = std::vector<const TMiniatureData*>;

// The factions a squad may show (AllowedFactions) and its own factions
// (OwnFactions): masks of faction bits, -1 for an all-factions squad.
struct SquadFactionMasks {
    int AllowedFactions = 0;
    int OwnFactions = 0;
};

// Points by which an available miniature may cost more than the remaining
// points and still stay listed after an add; 0 while a random squad is drawn.
inline constexpr int DefaultPruneTolerance = 10;
// A fresh fill of the available list admits records up to this many points
// above the remaining points.
inline constexpr int AvailableFillAllowance = 5;

// The squad's point budget after adding change, and the points left of a
// budget after cost, held to the int range: a stored Value may lie anywhere
// in it (an imported file), and a sum past the limit must not wrap round.
int AddToBudget(int budget, int change);
int RemainingPoints(int budget, int cost);

// From the squad's "Faction" text (compared without regard to case) and its
// "Exclude Ruskarel" flag. A faction text that names no squad faction gives
// Ruskarel only (nothing when excluding).
SquadFactionMasks ComputeFactionMasks(const QString& faction, bool excludeRuskarel);

// May a miniature with this name, first ability word and faction bit be
// listed under the faction filter (the list's own faction mask) in a squad
// with these masks: the faction bit shares a bit with the filter and the own
// factions, or one of the named or trait exceptions applies.
bool IsFactionEligible(const SquadFactionMasks& masks, int factionFilter, const QString& name,
                       uint64_t abilities1, int factionId);

// May the record join the squad as it stands. An all-factions squad takes
// everything; otherwise the prerequisites and exclusions of named members
// decide. The record may itself be a member (during a re-check) and then
// counts like any other.
bool CanJoinSquad(const SquadFactionMasks& masks, const SquadMemberList& members,
                  const TMiniatureData& record);

// Would a miniature with these identifiers clash with a member: a member
// unique by itself (UniqueIdentifier exactly 1) clashes with a second copy of
// the same MiniID, any other unique member with a miniature whose
// UniqueIdentifier shares a bit with its own. A non-unique miniature
// (uniqueId 0) never clashes.
bool HasUniqueConflict(const SquadMemberList& members, int miniId, int64_t uniqueId);

// Removes the available rows that no longer fit after an add: those costing
// more than remainingPoints + tolerance and those with a uniqueness conflict.
// The walk ends at the first row without a record. *removedRows (when given)
// receives the original indices of the removed rows, ascending. True when a
// row was removed.
bool PruneAvailableList(SquadMemberList& available, const SquadMemberList& members,
                        int remainingPoints, int tolerance = DefaultPruneTolerance,
                        std::vector<int>* removedRows = nullptr);

// Removes the members that may no longer be in the squad, each judged by
// CanJoinSquad against the members still present at that moment, so removing
// one can make a later one fail in the same walk. The walk ends at the first
// row without a record. *removedRows receives the original indices of the
// removed members, ascending. True when a member was removed.
bool RevalidateSquad(const SquadFactionMasks& masks, SquadMemberList& members,
                     std::vector<int>* removedRows = nullptr);

// Does a member bear this name: the whole name without regard to case, or,
// with allowPart, a name containing it (with case). An empty name is in no
// squad.
bool IsInSquad(const SquadMemberList& members, const QString& name, bool allowPart = false);

// Does a member have the "Kessarion" bit.
bool HasKessarionMember(const SquadMemberList& members);

// Activations of the members: one each, six for the miniature of identifier
// 0x11000 (a set-data record; no catalogue record has it).
int CountActivations(const SquadMemberList& members);

// The hit points per point of cost as the totals show it: the quotient in
// general form with up to 15 significant digits and the locale's decimal
// separator, cut to its first 5 characters; "0" when the cost is 0.
QString HitPointsPerCostText(int hitPoints, int cost);
