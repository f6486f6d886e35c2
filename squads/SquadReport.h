#pragma once
// The text listing of one saved squad, the same in a report file and on the
// clipboard: a heading with the squad's name, faction and value, a
// fixed-width table of the members with their catalogue costs (the cost
// modifiers are not applied) and the commander effects of the members that
// have one. Plain functions: the viewer reads the squad and writes the lines.
#include "model/MiniatureData.h"

#include <QString>
#include <QStringList>
#include <vector>

enum class SquadReportTarget {
    File,        // an empty line after each commander's text
    Clipboard,   // no such empty lines
};

inline constexpr char SquadReportTitle[] = "Astravel\u00AE Miniature Inventory Squad";
inline constexpr char SquadReportHeader[] =
    " #  Set               Name                      Faction    Cost   HP Def Att Dam";
inline constexpr char SquadReportRule[] =
    "-- ----- ------------------------------------ ------------ ----  --- --- --- ---";
inline constexpr char SquadCommanderEffectsHeading[] = "Squad Commander Effects";

// The first seven lines: title, an empty line, "Squad Name: ", "Squad
// Faction: " and "Squad Value: " with the texts as the saved-squad list shows
// them, two empty lines.
QStringList SquadReportHeading(const QString& name, const QString& faction, const QString& value);

// One member row: number, the five-character set code, the name padded or
// cut to 36 characters, the faction to 12, then cost, hit points, defense,
// attack and damage.
QString SquadReportRow(const TMiniatureData& member);

// The column header, the rule and one row per member, in the given order.
QStringList SquadReportTable(const std::vector<const TMiniatureData*>& members);

// Two empty lines, "Squad Commander Effects", an empty line, then per member
// with a commander effect its name and its commander text (and, in a file,
// an empty line).
QStringList SquadReportCommanderEffects(const std::vector<const TMiniatureData*>& members,
                                        SquadReportTarget target);

// The line under the table's rows that counts the members it does not list
// because their sets are not loaded; empty for none.
QString SquadReportNotListedLine(int notLoaded);

// The whole listing. A squad with members whose sets are not loaded
// (`notLoaded` of them) has SquadReportNotListedLine under its rows, so that
// the listing never passes for the whole squad.
QStringList SquadReport(const QString& name, const QString& faction, const QString& value,
                        const std::vector<const TMiniatureData*>& members, SquadReportTarget target,
                        int notLoaded = 0);

// The commander text of a CommanderEffect as one plain line: what follows
// the "Commander Effect" heading (or the 31st character on, without one),
// with every tag left out and character references kept as they are.
QString ExtractCommanderText(const QString& commanderHtml);
