#pragma once
// One character miniature of the catalogue, of a set-data file or of the
// custom-miniature file. A plain record: its users read and write the fields.
#include "model/ObjectList.h"
#include <QString>
#include <array>
#include <cstdint>

class TMiniatureData {
public:
    // Fills the defaults, the machine name and the application directory.
    TMiniatureData();

    int InventoryCount = 0;
    int Damage = -1;
    int PlayCost = -1;
    int Attack = -1;
    int HitPoints = -1;
    int Defense = -1;
    int ForcePoints = 0;
    QString Name;
    QString Faction;
    QString Set;
    QString SetDisplay;
    QString FlavorText;
    int Type = 0;
    int Base = 2;
    int Number = 0;
    int MiniID = 0;
    int TotalInSet = 0;
    int64_t UniqueIdentifier = 0;
    int SetID = 0;
    int FactionID = 0;
    QString CharacterJPGImage;
    std::array<QString, 12> AnimationFrames;
    QString SpecialAbilities;
    QString CommanderEffect;
    uint64_t AbilitiesMask1 = 0;
    uint64_t AbilitiesMask2 = 0;
    uint64_t AbilitiesMask3 = 0;
    uint64_t CEEligibility = 0;
    uint64_t CELeadership = 0;
    bool IsAnimated = false;
    bool IsCustom = false;
    bool IsDynamic = false;
    // The section of the custom-miniature file a custom record was read
    // from; its Name key may be missing or differ from it.
    QString SectionName;
    int ReinforcementsAvailable = 0;
    QString SquadSuggestions;
    QString Description;
    QString MachineName;
    // The executable's directory, ending with a separator so that a file name
    // can be appended directly.
    QString ApplicationDirectory;
};

using TMiniatureList = TObjectList<TMiniatureData>;
