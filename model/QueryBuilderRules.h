#pragma once
// What the query builder turns its boxes into: the plain rules that make a
// MiniatureQuery out of the player's choices, and the tables the builder's
// set, faction, rarity and size boxes are made from. No widget here, so the
// trade list, the inventory overview and the squad builder can rely on the
// same rules and tests can check them alone.
#include "model/MiniatureFilter.h"

#include <QString>
#include <cstdint>
#include <span>

// One check box of a group: object name, caption and the bits it contributes.
struct QueryBoxRow {
    const char* ObjectName;
    const char* Caption;   // UTF-8
    int Bits;
};

// The 17 set boxes, top to bottom ("Supplemental" last, contributing all of
// SupplementalSets). Never the starship set nor the other-set-data bit.
std::span<const QueryBoxRow> QuerySetBoxes();
// The ten faction boxes, top to bottom.
std::span<const QueryBoxRow> QueryFactionBoxes();
// The four rarity boxes and the five base-size boxes.
std::span<const QueryBoxRow> QueryRarityBoxes();
std::span<const QueryBoxRow> QueryBaseBoxes();

// The OR of all ten faction bits.
inline constexpr int AllQueryFactions = 1023;
// A phrase shorter than this is dropped; one longer than the maximum cannot
// be typed.
inline constexpr int QueryPhraseMinLength = 3;
inline constexpr int QueryPhraseMaxLength = 64;

// The player's choices as the boxes show them.
struct QueryChoices {
    int SetMask = 0;        // OR of the ticked set boxes
    int FactionMask = 0;    // OR of the ticked faction boxes (0 to 1023)
    int RarityMask = 0;     // OR of the ticked rarity boxes
    int BaseMask = 0;       // OR of the ticked size boxes
    int Ownership = OwnershipFilter::All;
    uint64_t Abilities1 = 0;   // the ticked bits of each ability word
    uint64_t Abilities2 = 0;
    uint64_t Abilities3 = 0;
    bool AndChosen = false; // "And" (match all) rather than "Or"
    QString Phrase;         // as typed
};

// The groups that must each have a ticked box, in the order they are tested.
enum class QueryGroup { None, Factions, Sets, Rarities, Sizes };
// The first group without a ticked box; None when the query can be built.
QueryGroup FirstEmptyQueryGroup(const QueryChoices& choices);

// The query of the choices: a faction OR of all ten becomes -1, no ticked
// ability leaves all three filters all ones and match-all false, "And"
// gives match-all only with a ticked ability box, and a phrase under three
// characters is dropped (kept exactly as typed otherwise). Only meaningful
// when FirstEmptyQueryGroup() is None.
MiniatureQuery BuildMiniatureQuery(const QueryChoices& choices);

// The ownership filter of the three radio buttons: owned 1, else not owned
// 2, else all -1.
int OwnershipFromChoice(bool ownedChosen, bool notOwnedChosen);
