/*
 * Holds the miniature list's column table and its optional-column table, turns a record into its
 * row texts, and compares two rows by a column. Numeric columns compare by the integer their text
 * parses to. Type and Base compare by the record's code. Text columns compare locale-aware on a
 * lowered, blank-stripped prefix. MiniatureTextOrder computes one collation key per row ahead of a
 * sort, so the sort compares keys; a row must be added before Compare is asked about it.
 */
#include "model/MiniatureList.h"

#include "model/CodeTables.h"
#include "model/MiniatureData.h"
#include "model/Utilities.h"

#include <algorithm>
#include <array>

namespace {
// Caption, width, smallest and largest width, in MiniatureColumn order.
const MiniatureListColumn kColumns[MiniatureColumn::Count] = {
    {"#", 34, 34, 34},         {"Set", 55, 50, 120},      {"Name", 230, 230, 230},
    {"Faction", 40, 40, 150},  {"Have", 38, 38, 38},      {"Type", 36, 36, 36},
    {"Cost", 33, 33, 33},      {"Base", 36, 36, 36},      {"Hit Pts", 43, 43, 43},
    {"HP/C", 40, 40, 40},      {"Force", 39, 39, 39},     {"Def", 32, 32, 32},
    {"Att", 32, 32, 32},       {"Dam", 34, 34, 34},
};

// Bit, column, menu item name, caption and shown width of each optional column. Columns 0 to 2
// have no entry.
const ColumnMaskEntry kMask[ColumnMaskEntryCount] = {
    {0x8, MiniatureColumn::Faction, "FactionColumnMMItem", "Faction", 0},
    {0x10, MiniatureColumn::Have, "HaveColumnMMItem", "Have", 38},
    {0x20, MiniatureColumn::Type, "TypeColumnMMItem", "Type", 36},
    {0x40, MiniatureColumn::Cost, "CostColumnMMItem", "Cost", 33},
    {0x80, MiniatureColumn::Base, "BaseColumnMMItem", "Base", 36},
    {0x100, MiniatureColumn::HitPoints, "HitPointsColumnMMItem", "Hit Points", 43},
    {0x200, MiniatureColumn::Force, "ForceColumnMMItem", "Force", 39},
    {0x400, MiniatureColumn::Defense, "DefenseColumnMMItem", "Defense", 32},
    {0x800, MiniatureColumn::Attack, "AttackColumnMMItem", "Attack", 32},
    {0x1000, MiniatureColumn::Damage, "DamageColumnMMItem", "Damage", 34},
    {0x2000, MiniatureColumn::HPC, "HPCColumnMMItem", "HP/Cost", 40},
};

// Text that does not parse, such as an empty cell, counts as 0 and sorts with real zeros.
// Surrounding blanks are ignored, and "-1" reads as -1.
int integerOf(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

int sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// A row's numbers as text. The list holds every row of the catalogue, a
// thousand of them with eight numbers each, and nearly all are small: one
// shared text per small value instead of a text of its own per cell.
QString numberText(int value)
{
    // The 512 texts are built on first use. Negative values and values of 512 or more get a new
    // text on each call.
    static const auto small = [] {
        std::array<QString, 512> texts;
        for (int i = 0; i < int(texts.size()); ++i)
            texts[size_t(i)] = QString::number(i);
        return texts;
    }();
    return value >= 0 && value < int(small.size()) ? small[size_t(value)] : QString::number(value);
}
// Gives 1, 0 or -1: order(3, 7) is 0 - 1 = -1.
int order(int a, int b) { return (a > b) - (a < b); }

// The part of a text cell that orders it: without leading blanks and case,
// of its first SortedTextLength characters (a pair of surrogates is kept
// whole).
QString sortedText(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    qsizetype length = std::min<qsizetype>(text.size() - i, SortedTextLength);
    // A cut that would end on the first half of a surrogate pair loses that half, so 256 becomes
    // 255. No cut is made when the rest of the text fits.
    if (length < text.size() - i && length > 0 && text.at(i + length - 1).isHighSurrogate())
        --length;
    return QStringView(text).sliced(i, length).toString().toLower();
}
} // namespace

const MiniatureListColumn& MiniatureListColumns(int index)
{
    // An out-of-range index is clamped: -1 gives the first column and 20 the last.
    return kColumns[qBound(0, index, MiniatureColumn::Count - 1)];
}

const ColumnMaskEntry& ColumnMaskTable(int index)
{
    return kMask[qBound(0, index, ColumnMaskEntryCount - 1)];
}

QString MiniatureRowText(const TMiniatureData& r, int column)
{
    namespace C = MiniatureColumn;
    switch (column) {
    case C::Number: return numberText(r.Number);
    case C::Set: return r.SetDisplay;
    case C::Name: return r.Name;
    case C::Faction: return r.Faction;
    case C::Have: return numberText(r.InventoryCount);
    case C::Type: return RarityToText(r.Type);
    case C::Cost: return numberText(r.PlayCost);
    case C::Base: return BaseToText(r.Base);
    case C::HitPoints: return numberText(r.HitPoints);
    // HP/C is formatted text, so CompareMiniatureCells orders it as text, not by value.
    case C::HPC: return FormatRatio(r.HitPoints, r.PlayCost);
    case C::Force: return numberText(r.ForcePoints);
    case C::Defense: return numberText(r.Defense);
    case C::Attack: return numberText(r.Attack);
    case C::Damage: return numberText(r.Damage);
    default: return QString();
    }
}

QStringList MiniatureRowTexts(const TMiniatureData& r)
{
    QStringList texts;
    texts.reserve(MiniatureColumn::Count);
    for (int column = 0; column < MiniatureColumn::Count; ++column)
        texts.append(MiniatureRowText(r, column));
    return texts;
}

int CompareMiniatureCells(const TMiniatureData& r1, const QString& text1,
                          const TMiniatureData& r2, const QString& text2, int column)
{
    switch (column) {
    case MiniatureColumn::Set:
    case MiniatureColumn::Name:
    case MiniatureColumn::Faction:
    case MiniatureColumn::HPC:
        // sign reduces localeAwareCompare's result, which may be any negative or positive number,
        // to -1, 0 or 1.
        return sign(QString::localeAwareCompare(sortedText(text1), sortedText(text2)));
    case MiniatureColumn::Type:
        return order(r1.Type, r2.Type);
    case MiniatureColumn::Base:
        return order(r1.Base, r2.Base);
    default:
        // Number, Have, Cost and the stat columns compare by the integer of their cell text.
        return order(integerOf(text1), integerOf(text2));
    }
}

bool IsTextColumn(int column)
{
    return column == MiniatureColumn::Set || column == MiniatureColumn::Name || column == MiniatureColumn::Faction
        || column == MiniatureColumn::HPC;
}

void MiniatureTextOrder::Add(const void* row, const QString& text)
{
    // The row maps to the index of its key in m_keys. Adding a row again points it at the new key.
    m_index.insert(row, qsizetype(m_keys.size()));
    m_keys.push_back(m_collator.sortKey(sortedText(text)));
}

int MiniatureTextOrder::Compare(const void* row1, const void* row2) const
{
    // Compares the two rows' stored keys and reduces the answer to -1, 0 or 1.
    return sign(m_keys[size_t(m_index.value(row1))].compare(m_keys[size_t(m_index.value(row2))]));
}

void MiniatureTextOrder::Clear()
{
    // Both containers are emptied together, so no index in m_index outlives its key.
    m_keys.clear();
    m_index.clear();
}
