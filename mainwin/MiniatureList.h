#pragma once
// The rows of the catalogue list: the fourteen columns, the texts of a
// record's row, the optional-column table with its "Columns" bits, and the
// comparison of two rows by a column.
#include <QStringList>

class TMiniatureData;
class QTreeWidgetItem;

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

// The texts of a record's row, column 0 first.
QStringList MiniatureRowTexts(const TMiniatureData& record);

// The comparison of two rows by a column: integer of the text, text without
// leading blanks and case (locale aware), or the record's Type or Base. 0 when
// a row or its record is missing; negated when data is not 0.
int CompareMiniatureRows(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int column, int data);
