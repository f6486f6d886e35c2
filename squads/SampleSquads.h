#pragma once
// The sample squads that come with the program, written into the registry at
// every start where they are missing.
#include <QString>
#include <vector>

struct SampleSquadMember {
    int Position;           // the member's sub-key number, from 1
    const char* Set;        // the catalogue key of the record: set text ...
    int NumberInSet;        // ... and number in that set
    int MiniID;             // what the squad stores
};

struct SampleSquad {
    const char* Name;
    const char* Faction;
    int Value;
    QString Description;
    std::vector<SampleSquadMember> Members;   // by position; copies repeat
};

// The 17 sample squads in the order they are installed.
const std::vector<SampleSquad>& SampleSquads();

// Writes every sample squad whose key is missing, and rewrites one whose
// "Sample Squad" value is there but cannot be read as a number. A key that
// exists without a "Sample Squad" value is the player's squad (saved from the
// builder under that name) and is left alone, as is any squad whose value
// reads as a number. Write failures are ignored.
void InstallSampleSquads();
// The same for the given squads.
void InstallSampleSquads(const std::vector<SampleSquad>& squads);
