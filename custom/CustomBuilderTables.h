#pragma once
// The constant tables of the custom builder's check boxes: the special
// abilities of page 4, the Force powers of page 5 and the commander groups
// of page 6. The pages make their check boxes from these rows, and Add walks
// them in table order. The mask bits are those of the one ability bit table
// that the query builder filters by, so a custom miniature is found by the
// abilities it was given. Rules texts come from the card glossary.
#include <QString>
#include <cstdint>
#include <span>

// What Add does beside appending the entry.
enum class AbilityRule { Bits, Droid, Cyborg };

struct SpecialAbilityRow {
    const char* ObjectName;    // "DroidCheck"
    const char* Caption;       // "Droid"
    int Sheet;                 // 1 "A - E", 2 "F - O", 3 "P - Z"
    int Column;                // 1 left, 2 right
    int Row;                   // from the top, 1 first
    uint64_t Word1;            // bits Add sets in AbilitiesMask1
    uint64_t Word2;            // bits Add sets in AbilitiesMask2
    AbilityRule Rule;
    const char* GlossaryKey;   // the glossary entry of its rules text; null: no text
    const char* Value;         // what stands for {v} in that text, or null
    const char* EntryName;     // the name in the entry when not the caption, or null
};

struct ForcePowerRow {
    const char* ObjectName;
    const char* Caption;
    int Tab;                   // 1 "A - K", 2 "L - Z"
    int Column;
    int Row;
    uint64_t Word1;
    uint64_t Word2;
    const char* GlossaryKey;
    const char* Value;
    const char* EntryName;
};

struct CommanderGroupRow {
    uint64_t Bit;              // the CELeadership bit
    const char* ObjectName;
    const char* Caption;
    int Column;
    int Row;
};

// The 103 special abilities in the order Add takes them.
std::span<const SpecialAbilityRow> SpecialAbilityTable();
// The 59 Force powers in the order Add takes them.
std::span<const ForcePowerRow> ForcePowerTable();
// The 20 groups a commander's effect may reach.
std::span<const CommanderGroupRow> CommanderGroupTable();

// The card entry of a row: "<BR><FONT SIZE=4><B>" + name + "</B></FONT> ("
// + rules text + ")"; a row without rules text gives only the name part.
QString SpecialAbilityEntry(const SpecialAbilityRow& row);
QString ForcePowerEntry(const ForcePowerRow& row);

// The English rules text of a glossary entry (abilities first, then
// powers) with {v} replaced by value; empty when the glossary has no such
// entry.
QString GlossaryRulesText(const QString& key, const QString& value = QString());
