#pragma once
// Saved squads in the registry: one key per squad under Software\Quorvex\Squads,
// named by the squad, with its faction, point budget, options and description
// as values and one numbered sub-key per member holding the member's MiniID.
// Every access goes through the registry functions; nothing here throws.
#include "model/MiniatureData.h"

#include <QString>
#include <QStringList>
#include <vector>

inline constexpr int SquadNameMaxLength = 40;
inline constexpr int SquadFactionMaxLength = 256;
inline constexpr int SquadDescriptionMaxLength = 768;

namespace SquadValueNames {
inline constexpr char Faction[] = "Faction";
inline constexpr char Value[] = "Value";
inline constexpr char ExcludeRuskarel[] = "Exclude Ruskarel";
inline constexpr char Description[] = "Description";
inline constexpr char SampleSquad[] = "Sample Squad";
inline constexpr char Identifier[] = "Identifier";     // in each member sub-key
} // namespace SquadValueNames

// The columns of a list of saved squads, the squad viewer's and the squad
// builder's alike: the name, the faction and the value.
enum SavedColumn { SavedNameColumn, SavedFactionColumn, SavedValueColumn };

// "Software\\Quorvex\\Squads\\<name>".
QString SquadKeyPathOf(const QString& squadName);
// "<squad path>\\<position>", the position in decimal without leading zeros.
QString SquadMemberKeyPathOf(const QString& squadPath, int position);

// One saved squad as the readers see it.
struct SavedSquad {
    QString Name;
    QString Faction;                // as builder page 2 shows it ("Orrinth", "All Factions", ...)
    int Value = 0;                  // the point budget, members' reinforcements included
    bool ExcludeRuskarel = false;
    QString Description;            // at most SquadDescriptionMaxLength characters
    bool IsSample = false;          // a readable "Sample Squad" other than 0
    // Members' identifiers in the store's order of the sub-key names, which is
    // text order ("1", "10", "2"); an identifier stands once per copy.
    std::vector<int> MemberIds;
};

// The names of the keys under Squads, in the store's enumeration order, read
// in one pass; none when the key cannot be opened. *read, when given, is
// false when the store could not be read (shut, or held by another
// program): no names then are not a store without squads, and
// RegLastError() says why.
QStringList SavedSquadNames(bool* read = nullptr);

// The squads the lists show, in the store's enumeration order, read in one
// pass over the store however many squads there are: the fields
// ReadSavedSquad fills, but not the members (MemberIds stays empty). A squad
// for which ReadSavedSquad gives false is left out. *read as for
// SavedSquadNames.
std::vector<SavedSquad> ListSavedSquads(bool* read = nullptr);

// Reads the squad of that name. False when the key lacks "Faction" or
// "Value": such a squad is not listed; the fields that could be read are
// filled all the same. *read, when given, is false when the store could not
// be read (shut, or held by another program): the fields left empty are then
// not the stored ones, and RegLastError() says why.
bool ReadSavedSquad(const QString& squadName, SavedSquad* squad, bool* read = nullptr);

// The identifiers of the squad's members; member sub-keys without a readable
// "Identifier" are left out. *read as for ReadSavedSquad: no members read
// from a store that could not be read are not a squad without members.
std::vector<int> ReadSquadMemberIds(const QString& squadName, bool* read = nullptr);

// Replaces the squad's key: deletes its tree, then writes "Faction", "Value",
// "Exclude Ruskarel" and "Description" and the members as sub-keys "1" to "n"
// in the order given, all as one transaction: the store holds the new squad
// whole or, when any step fails (false), the old one as it was. "Sample
// Squad" is never written here, so a sample squad saved this way becomes an
// ordinary squad. A name no key may have (qv::isRegKeyName) is refused.
bool WriteSavedSquad(const SavedSquad& squad);

// Deletes the squad's key tree; true when it is gone.
bool DeleteSavedSquad(const QString& squadName);

// Moves the squad's tree to the new name: the copy and the deletion of the
// old key are one transaction, so on failure (false) the squad stays under
// its old name alone. A new name that differs only in case re-spells the
// key; a new name another squad already has is refused, never merged into,
// and so is a name no key may have.
bool RenameSavedSquad(const QString& oldName, const QString& newName);

// A name a squad may take: 1 to 40 characters, none of \ / : * ? " < > |, no
// control character or half of a surrogate pair without its other half, and
// different, without regard to case, from every saved squad but `ownName`
// (the squad's current name when renaming; empty for a new squad). A squad
// whose name cannot be read counts as taking any name.
bool IsAcceptableSquadName(const QString& name, const QString& ownName = QString());
// The two checks of the name boxes: no other saved squad bears the name
// without regard to case (a squad whose name cannot be read counts as
// bearing it), and none of the nine forbidden characters, no control
// character and no lone surrogate is in it. An empty name passes both.
// *read, when given, is false when the saved names could not be read at all
// (the store shut or held): the name then counts as taken, and
// RegLastError() says why.
bool IsSquadNameUnique(const QString& name, const QString& ownName = QString(), bool* read = nullptr);
bool HasNoForbiddenCharacters(const QString& name);

// The first record in list order with that identifier; null when none.
TMiniatureData* FindMiniatureById(const TMiniatureList& list, int miniId);

// The records of the members, one per identifier (copies repeat); an
// identifier that matches no loaded record is left out. *notLoaded, when
// given, receives those identifiers in their order: members of sets that
// are not loaded now (a setting hides them, or their set-data file is
// gone), which stay in the squad all the same.
std::vector<TMiniatureData*> ResolveSquadMembers(const std::vector<int>& memberIds,
                                                 const TMiniatureList& list,
                                                 std::vector<int>* notLoaded = nullptr);

// What a window that lists a squad's members says of the members it cannot
// show because their sets are not loaded; empty for none. `kept` adds that
// saving the squad keeps them.
QString MembersNotShownText(int count, bool kept = false);
