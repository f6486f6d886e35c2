#pragma once
// The rows of the catalogue list, without a widget: the fourteen columns,
// the texts of a record's row, the optional-column table with its "Columns"
// bits, and the comparison of two rows' cells by a column. Every list of
// miniatures (the main list, query results, the squad builder's lists)
// shows and sorts its rows by these rules.
#include <QCollator>
#include <QHash>
#include <QStringList>

#include <vector>

class TMiniatureData;

namespace MiniatureColumn {
inline constexpr int Number = 0, Set = 1, Name = 2, Faction = 3, Have = 4, Type = 5, Cost = 6,
                     Base = 7, HitPoints = 8, HPC = 9, Force = 10, Defense = 11, Attack = 12,
                     Damage = 13, Count = 14;
}

struct MiniatureListColumn {
    const char* Caption;
    int Width;
    int MinWidth;
    int MaxWidth;
};
// The fourteen columns in order.
const MiniatureListColumn& MiniatureListColumns(int index);

// One optional column of the column choice.
struct ColumnMaskEntry {
    int Bit;               // the bit value in "Columns"
    int Column;            // list column index
    const char* MenuItem;  // component name of its menu item
    const char* Caption;   // menu item caption
    int Width;             // shown width (Faction: largest 150, smallest 40)
};
inline constexpr int ColumnMaskEntryCount = 11;
const ColumnMaskEntry& ColumnMaskTable(int index);
// A stored "Columns" of 0 means every column but HP/C.
inline constexpr unsigned DefaultColumnMask = 0xFFFFDFFFu;
inline unsigned EffectiveColumnMask(unsigned stored) { return stored == 0 ? DefaultColumnMask : stored; }
// The column choice to keep when the stored one could not be read at the
// start, so the ticks shown were the defaults: the choice stored now (read
// again; 0 when none is), with each column the player ticked or unticked
// (`changed`) as the player left it (`shown`) and every other bit as stored.
inline unsigned ColumnChoiceWithChanges(unsigned stored, unsigned changed, unsigned shown)
{
    return (EffectiveColumnMask(stored) & ~changed) | (shown & changed);
}

// The text of a record's row in a column; empty past the last column.
QString MiniatureRowText(const TMiniatureData& record, int column);
// The texts of a record's row, column 0 first.
QStringList MiniatureRowTexts(const TMiniatureData& record);

// The comparison of two rows by a column, given each row's record and the
// text its cell shows: integer of the text, text without leading blanks and
// case (locale aware, of its first SortedTextLength characters), or the
// record's Type or Base. -1, 0 or 1.
int CompareMiniatureCells(const TMiniatureData& record1, const QString& text1,
                          const TMiniatureData& record2, const QString& text2, int column);
// Whether a column's cells compare as texts.
bool IsTextColumn(int column);
// The characters of a text cell that order it: a text longer than any name
// the readers keep (ListTextMaxLength) orders by its first ones alone.
inline constexpr int SortedTextLength = 256;

// The order of a text column's cells, made once per row: each row's
// collation key of the text as CompareMiniatureCells takes it, so that a
// sort of many rows compares keys instead of lowering and collating two
// texts for every comparison. Rows are told apart by a pointer the caller
// chooses (its list row).
class MiniatureTextOrder {
public:
    void Add(const void* row, const QString& text);
    bool Contains(const void* row) const { return m_index.contains(row); }
    // CompareMiniatureCells's answer for the texts of the two rows, both
    // added: -1, 0 or 1.
    int Compare(const void* row1, const void* row2) const;
    void Clear();

private:
    QCollator m_collator;
    std::vector<QCollatorSortKey> m_keys;
    QHash<const void*, qsizetype> m_index;
};
