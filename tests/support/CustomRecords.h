#pragma once
// A custom miniature with nothing but what the file needs to read it back:
// the tests that fill a custom file with a few of these only care which
// names and sections it holds, not what the miniatures can do.
#include "model/MiniatureData.h"

#include <QString>

namespace qvtest {

inline TMiniatureData plainCustom(const QString& name, int number)
{
    TMiniatureData custom;
    custom.Name = name;
    custom.Number = number;
    custom.Set = QStringLiteral("Custom");
    custom.SetDisplay = QStringLiteral("Custom");
    custom.Faction = QStringLiteral("Free Traders");
    custom.SetID = 0x8000;
    custom.FactionID = 32768;
    custom.Type = 8;
    custom.PlayCost = 20;
    custom.HitPoints = 50;
    custom.AbilitiesMask1 = 0x10;
    custom.IsCustom = true;
    return custom;
}

} // namespace qvtest
