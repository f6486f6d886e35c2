#pragma once
// The HTML fragments that the card texts of the records are made of: a
// section heading, entries (a name, optionally its rule in parentheses) and
// free text with <B> and <I> markup. The cards show the texts unchanged,
// whoever wrote them: a set-data file or custom miniature is card HTML like
// the catalogue's, and its markup takes effect on the card.
#include <QString>

// Section titles.
inline constexpr char CardTitleSpecialAbilities[] = "Special Abilities";
inline constexpr char CardTitleCommanderEffect[] = "Commander Effect";
inline constexpr char CardTitleSquadSuggestions[] = "Squad Suggestions";
inline constexpr char CardTitleDescription[] = "Description";
inline constexpr char CardTitleDefense[] = "Defense";
inline constexpr char CardTitleWeaponSystems[] = "Weapon Systems";
inline constexpr char CardTitleForcePowers[] = "Force Powers";

// The commander text of a miniature without a commander effect (the record's
// default).
inline constexpr char DefaultCommanderEffect[] =
    "<FONT SIZE=5><B>Commander Effect</B></FONT><BR><FONT SIZE=4><B>None</B></FONT>";

// "<FONT SIZE=5><B>" + title + "</B></FONT><BR>"
QString CardHeading(const QString& title);

// "<FONT SIZE=4><B>" + name + "</B></FONT>", then " (" + rule + ")" when the
// rule is not empty, then "<BR>" to end the line.
QString CardEntry(const QString& name, const QString& rule = QString());

// The custom builder's form of an entry: "<BR>" in front instead of behind.
QString CardEntryLeadingBreak(const QString& name, const QString& rule = QString());

// A size-4 group heading inside a SpecialAbilities text ("Force Powers",
// "Commander Effect"): an empty line, then the heading on a line of its own:
// "<BR><FONT SIZE=4><B>" + title + "</B></FONT><BR>". (A starship side
// separates its size-5 sections with "<BR>" + CardHeading(title).)
QString CardGroup(const QString& title);

// A whole commander-effect text: the heading, then the effect as free text.
QString CardCommanderEffect(const QString& effectText);
