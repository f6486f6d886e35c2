/*
 * A plain record of one starship card: identity, set and faction fields, then hull, command, point
 * defense and text at full strength and again reduced; TStarshipList holds them in a TObjectList.
 */
#pragma once
// One starship of the starship set or of its promotions.
#include "model/ObjectList.h"
#include <QString>

class TStarshipData {
public:
    QString Name;
    QString Faction;
    QString Set;
    QString SetDisplay;
    QString FlavorText;
    int Type = 0;
    int Number = 0;
    int MiniID = 0;
    int IsUnique = 0;
    int SetID = 0;
    int FactionID = 0;
    QString ImageName;
    // Class and PlayCost start at -1, while the other numbers start at 0.
    int Class = -1;
    int PlayCost = -1;
    int InventoryCount = 0;
    int Hull = 0;
    QString Command;
    QString PointDefense = QStringLiteral("None");
    QString FullStrengthText;
    int ReducedHull = 0;
    QString ReducedCommand;
    QString ReducedPointDefense = QStringLiteral("None");
    QString ReducedText;
};

using TStarshipList = TObjectList<TStarshipData>;
