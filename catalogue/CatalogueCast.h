#pragma once
// The named characters and the names the rules compare, read from the cast
// of the catalogue (":/catalogue/cast.json"), which every set takes its names
// from.
#include <QList>
#include <QString>
#include <cstdint>

// One row of the custom builder's list of named characters, in the order in
// which the match keys are tested.
struct TUniqueCharacterRow {
    int Row = 0;
    uint64_t Bit = 0;       // the UniqueIdentifier bit of the character
    QString Entry;          // the text the list shows
    QString MatchKey;       // lower-case part of Entry found in no earlier row
};

// The 35 rows in key order; empty when the cast cannot be read.
const QList<TUniqueCharacterRow>& UniqueCharacterRows();

// A name the squad rules compare: a set-data miniature ("SD01" to "SD18"), a
// shared name part ("NP1" to "NP4"), or a catalogue record by its key
// ("Ixenvale 16"). Empty for a key the cast does not hold.
QString SquadRuleName(const QString& key);

// The name keyword of a commander group that follows from a word in a
// miniature's name ("Jorvanes" -> "Jorvane"); empty for other groups.
QString GroupNameKeyword(const QString& group);
