#pragma once
// What the trade list, the inventory overview and the starship-set window
// count, sort and format, without a widget: the list comparisons by column
// kind, the trade values of a record, the pie chart's counts, labels and foot
// text, the pie's turn, and the starship filter and set size.
#include "model/MiniatureData.h"
#include "model/StarshipData.h"
#include <QString>

// ---- Sorting the list windows by a column's texts ----------------------------------
enum class ColumnSort {
    Number,   // whole numbers (a text that is no number counts as 0), smaller first
    Text,     // leading blanks dropped, without regard to case in the locale's order
    Rarity,   // rarity texts by value, the rarest first
    None,     // every row equal
};
// -1, 0 or 1 for text1 against text2; negated when the sort's data is not 0.
int CompareListCells(ColumnSort kind, const QString& text1, const QString& text2, int data);

// ---- Trade values -------------------------------------------------------------------
struct TradeValues {
    int Bagged = 0;
    int Want = 0;
    int ToTrade = 0;
    int ToSell = 0;
    int Price = 0;
    bool operator==(const TradeValues&) const = default;
};
// The five values stored under the record's Set text and Number (absent ones
// 0). *read, when given, is false when the store could not be read (shut, or
// held by another program): the five 0 are then not the stored values, and
// RegLastError() says why.
TradeValues ReadTradeValues(const QString& machineName, const QString& setText, int number,
                            bool* read = nullptr);
// Writes the five values in the order Bagged, Want, Price, To Sell, To Trade,
// as one transaction: true when all five were stored; false when any could
// not be, and then the store keeps the five values it held before.
bool WriteTradeValues(const QString& machineName, const QString& setText, int number,
                      const TradeValues& values);

// ---- Owned counts -------------------------------------------------------------------
// The count after the player adds (delta 1) or removes (delta -1) a figure:
// never below 0, and a count a .reg file set to the largest int stays there
// instead of wrapping round to a negative one.
int OwnedCountAfter(int before, int delta);

// ---- The inventory pie ---------------------------------------------------------------
struct InventoryCounts {
    int Total = 0;     // records of the chosen sets and factions
    int Owned = 0;     // of them, those owned at least once
    // The sum of their owned counts: each may be any 32-bit value a .reg
    // file stores, and 64 bits hold the sum of any number of them.
    qint64 Figures = 0;
    int OwnedPercent() const;     // whole percent, remainder dropped; 0 without records
    int MissingPercent() const;
};
// One pass over the list: the records whose SetID shares a bit with setMask
// and whose FactionID shares a bit with factionMask.
InventoryCounts CountInventory(const TMiniatureList& list, int setMask, int factionMask);
// "Owned       (33%)" and "Not Owned (66%)".
QString OwnedSliceLabel(int percent);
QString MissingSliceLabel(int percent);
// The set part ("Calderune®, ", "All Sets, ", "Supplemental, " for any
// other mask) and the faction part ("Orrinth Faction", "All Factions").
QString ChartFootPrefix(int setMask, int factionMask);
// ChartFootPrefix + ", " + figures + " Total Miniatures".
QString ChartFootText(int setMask, int factionMask, qint64 figures);
// The pie's rotation after one more tick: 3 degrees less, 357 after 0.
int NextPieAngle(int angle);

// ---- Starships ---------------------------------------------------------------------
// Whether the ship shows under the set, side and rarity masks.
bool StarshipMatches(const TStarshipData& ship, int setMask, int sideMask, int rarityMask);
// The set size on the ship's card: 60 for the starship set, 0 for any other.
int StarshipSetSize(int setId);
