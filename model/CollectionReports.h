#pragma once
// The layouts of the collection windows' reports: the trade list
// ("Astravel® Mercavia Data"), the inventory as text and as CSV, and the
// starship set. Each gives the report's lines; model/ReportWriter.h writes
// them. Names, factions and types are padded and cut by characters.
#include "model/MiniatureData.h"
#include "model/StarshipData.h"
#include <QList>
#include <QString>
#include <QStringList>

// ---- Trade list ---------------------------------------------------------------
// The columns of one trade-list row, in the list's column order.
namespace MercaviaColumn {
enum : int { Number, Set, Name, Faction, Type, Have, Bag, Want, ToTrade, ToSell, Price, Count };
}
// Title, empty line, 90-character header and dash line, then one line per
// row (texts as the list shows them, MercaviaColumn order; a short row
// counts its missing texts as empty). Numbers are the texts read as whole
// numbers (0 when not one); the values follow the header's order Have, Want,
// Bag, Trade, Sell, Price.
QStringList MercaviaReportLines(const QList<QStringList>& rows);

// ---- Inventory ------------------------------------------------------------------
// Title, empty line, 80-character header and rule, then one line per record
// of the list, in list order, whose SetID shares a bit with setMask; an
// empty line after each record numbered 60.
QStringList InventoryReportLines(const TMiniatureList& list, int setMask);
// One line per record as above, 13 fields separated by ", ", never quoted.
// Commas are taken out of every text field (set, name, faction, type) so
// that no field can split, and the hit-points-per-point ratio always has a
// '.' whatever the locale.
QStringList InventoryCsvLines(const TMiniatureList& list, int setMask);

// The text with every comma removed.
QString RemoveCommas(const QString& text);
// a / b with two decimals and '.' as separator; "0.00" when b is 0 or the
// ratio is not a finite number.
QString PlainRatio(double a, double b);

// ---- Starship set -------------------------------------------------------------------
// Title, empty line, 70-character header and rule, then one line per ship
// of the starship set (SetID 0x40) in list order, whatever side is shown and
// never a promotional ship; an empty line after the ship numbered 60.
QStringList VoidclashReportLines(const TStarshipList& list);
