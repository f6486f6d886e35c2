#pragma once
// A custom miniature as a player typically builds one, made by the builder's
// own rules, for the benchmarks that need a file of customs.
#include "custom/CustomBuilderRules.h"
#include "custom/CustomBuilderTables.h"
#include "model/MiniatureData.h"

#include <QString>

namespace bench {

// One run of the builder's rules with the values a player typically picks;
// `serial` gives the miniature its number. The record belongs in `dir`.
inline TMiniatureData typicalCustom(const QString& dir, const QString& name, int serial)
{
    TMiniatureData r;
    r.ApplicationDirectory = dir + QLatin1Char('/');
    CustomFragments f;
    ApplyNameAndSet(r, name, QStringLiteral("Home Brew"));
    StatisticsInput stats;
    stats.FactionTag = 4;
    stats.Faction = QStringLiteral("Veskaran");
    stats.Number = QString::number(serial % 9999 + 1);
    stats.PlayCost = QStringLiteral("32");
    stats.HitPoints = QStringLiteral("90");
    stats.Defense = QStringLiteral("17");
    stats.Attack = QStringLiteral("9");
    stats.Damage = QStringLiteral("20");
    stats.Force = QStringLiteral("3");
    ApplyStatistics(r, stats, f.ForceHeading);
    TraitsInput traits;
    traits.Unique = Uniqueness::Single;
    traits.Commander = true;
    traits.Living = true;
    traits.FlavorText = QStringLiteral("Keeps the ferry lanes open through the storm months.");
    ApplyTraits(r, traits, f.Uniqueness, f.CommanderHeading, f.CommanderEffect);
    AddSpecialAbilities({2, 12, 19, 25, 30}, f.SpecialAbilities, r.AbilitiesMask1, r.AbilitiesMask2);
    AddForcePowers({0, 17, 30}, f.ForcePowers, r.AbilitiesMask1, r.AbilitiesMask2);
    f.CommanderEffect = CommanderEffectFragment(QStringLiteral("Veskaran followers within 6 squares gain +3 Attack."));
    r.CELeadership = AddCommanderGroups(0, 0x10800);
    r.CommanderEffect += f.CommanderEffect;
    FinishCustomMiniature(r, f);
    return r;
}

} // namespace bench
