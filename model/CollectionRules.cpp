/*
 * Implements, without widgets, what the trade list, the inventory pie and the starship window
 * compute: cell comparisons for sorting, trade values read from and written to the registry store,
 * and the inventory counts, percentages, labels, foot text, pie rotation and starship filter. The
 * comparison and counting helpers are pure functions of their arguments. The two trade functions
 * go through qv::RegistryStore, and the write runs its five writes inside RegWriteAtomically.
 */
#include "model/CollectionRules.h"

#include "model/CodeTables.h"
#include "model/RegistryFunctions.h"
#include "platform/store/Registry.h"

#include <algorithm>
#include <limits>

namespace {

// Trims blanks first; any text that is not a whole number within int range gives 0, so " 12 " is
// 12 and "12a" is 0.
int numberOf(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// localeAwareCompare may return any negative or positive value; this folds it to -1, 0 or 1.
int orderSign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

} // namespace

int CompareListCells(ColumnSort kind, const QString& text1, const QString& text2, int data)
{
    int result = 0;
    switch (kind) {
    case ColumnSort::Number: {
        const int a = numberOf(text1);
        const int b = numberOf(text2);
        result = a > b ? 1 : a < b ? -1 : 0;
        break;
    }
    case ColumnSort::Text: {
        // Drops only leading spaces, not tabs, and lowercases both texts so the locale order
        // ignores case.
        auto stripped = [](const QString& t) {
            int i = 0;
            while (i < t.size() && t.at(i) == QLatin1Char(' '))
                ++i;
            return t.mid(i).toLower();
        };
        result = orderSign(QString::localeAwareCompare(stripped(text1), stripped(text2)));
        break;
    }
    case ColumnSort::Rarity: {
        const int a = TextToRarity(text1);
        const int b = TextToRarity(text2);
        // The larger TextToRarity value sorts first, the reverse of the Number case.
        result = a > b ? -1 : a < b ? 1 : 0;
        break;
    }
    case ColumnSort::None:
        break;
    }
    // One negation at the end flips every kind, so a nonzero data turns each order round; None
    // stays 0 either way.
    return data != 0 ? -result : result;
}

TradeValues ReadTradeValues(const QString& /*machineName*/, const QString& setText, int number, bool* read)
{
    // One read of the record's key with all its values: the trade list reads
    // the values of every row it fills.
    namespace N = MercaviaValueNames;
    TradeValues v;
    QList<qv::RegValue> values;
    // For set "Calderune" and number 7 the key is MercaviaKeyPath + "\Calderune\7".
    const QString key = QString::fromLatin1(MercaviaKeyPath) + QLatin1Char('\\') + setText + QLatin1Char('\\')
                        + QString::number(number);
    const bool found = qv::RegistryStore::instance().values(key, &values);
    // A key that is not found still sets *read to true when RegNothingStored() is true.
    if (read)
        *read = found || RegNothingStored();
    if (!found)
        return v;
    // Only DWORD values whose data converts are taken, names are matched without regard to case,
    // unknown names are skipped, and of two values with one name the later wins.
    for (const qv::RegValue& value : values) {
        uint32_t dword = 0;
        if (value.type != qv::RegDword || !qv::regDwordFromData(value.data, &dword))
            continue;
        const int n = int(dword);
        auto is = [&value](const char* name) {
            return value.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        if (is(N::Bagged))
            v.Bagged = n;
        else if (is(N::Want))
            v.Want = n;
        else if (is(N::ToTrade))
            v.ToTrade = n;
        else if (is(N::ToSell))
            v.ToSell = n;
        else if (is(N::Price))
            v.Price = n;
    }
    return v;
}

bool WriteTradeValues(const QString& machineName, const QString& setText, int number,
                      const TradeValues& values)
{
    namespace N = MercaviaValueNames;
    // One edit is one transaction: a store that fails half-way keeps the
    // old five values, never a mix of old and new.
    return RegWriteAtomically([&] {
        const auto write = [&](const char* name, int value) {
            return WriteMercaviaValue(machineName, QString::fromLatin1(name), setText, number, value);
        };
        // && stops at the first write that fails, so the later values are not attempted.
        return write(N::Bagged, values.Bagged) && write(N::Want, values.Want) && write(N::Price, values.Price)
            && write(N::ToSell, values.ToSell) && write(N::ToTrade, values.ToTrade);
    });
}

// Integer division drops the remainder: with Owned 1 and Total 3 the owned share is 33 and the
// missing share is 66, which sum to 99.
int InventoryCounts::OwnedPercent() const { return Total ? Owned * 100 / Total : 0; }
int InventoryCounts::MissingPercent() const { return Total ? (Total - Owned) * 100 / Total : 0; }

int OwnedCountAfter(int before, int delta)
{
    // The sum is taken in 64 bits before clamping to 0..INT_MAX, so INT_MAX + 1 stays INT_MAX and
    // 0 - 1 gives 0.
    return int(std::clamp<qint64>(qint64(before) + delta, 0, std::numeric_limits<int>::max()));
}

InventoryCounts CountInventory(const TMiniatureList& list, int setMask, int factionMask)
{
    InventoryCounts counts;
    for (const auto& owned : list) {
        const TMiniatureData* r = owned.get();
        // Null entries are skipped, and a record must share a bit with both masks.
        if (!r || !(r->SetID & setMask) || !(r->FactionID & factionMask))
            continue;
        ++counts.Total;
        // Any nonzero count, a negative one included, counts the record as owned and is added to
        // Figures as it stands.
        if (r->InventoryCount != 0) {
            ++counts.Owned;
            counts.Figures += qint64(r->InventoryCount);
        }
    }
    return counts;
}

QString OwnedSliceLabel(int percent)
{
    return QStringLiteral("Owned       (") + QString::number(percent) + QStringLiteral("%)");
}

QString MissingSliceLabel(int percent)
{
    return QStringLiteral("Not Owned (") + QString::number(percent) + QStringLiteral("%)");
}

QString ChartFootPrefix(int setMask, int factionMask)
{
    QString set;
    // Only a mask equal to one listed set gets its name with "®"; any other value, a combination
    // of sets included, reads "Supplemental".
    switch (setMask) {
    case SetIDBits::All: set = QStringLiteral("All Sets"); break;
    case SetIDBits::Calderune: case SetIDBits::Pellaric: case SetIDBits::Tolvaran:
    case SetIDBits::Myrkessel: case SetIDBits::Wistraven: case SetIDBits::Gorvantis:
    case SetIDBits::Sethmire: case SetIDBits::Ixenvale: case SetIDBits::Urvessin:
    case SetIDBits::Drummoral: case SetIDBits::Nethrisse: case SetIDBits::Obrastyn:
    case SetIDBits::Lirrenhold: case SetIDBits::Caltheryn: case SetIDBits::Yarlonde:
    case SetIDBits::Velkarro:
        set = SetNameOf(setMask) + QStringLiteral("®");
        break;
    default: set = QStringLiteral("Supplemental"); break;
    }
    QString faction = QStringLiteral("All Factions");
    // Only a mask equal to a single faction's bit names that faction; a combination or an unknown
    // mask keeps "All Factions".
    for (int id = 1; id <= FactionIndex::Count; ++id)
        if (factionMask == FactionBitFromId(id))
            faction = FactionText(id) + QStringLiteral(" Faction");
    return set + QStringLiteral(", ") + faction;
}

QString ChartFootText(int setMask, int factionMask, qint64 figures)
{
    return ChartFootPrefix(setMask, factionMask) + QStringLiteral(", ") + QString::number(figures)
           + QStringLiteral(" Total Miniatures");
}

// Starting from a multiple of 3 the angle stays within 0..357: 3, 0, 357, 354 and so on.
int NextPieAngle(int angle) { return angle == 0 ? 357 : angle - 3; }

bool StarshipMatches(const TStarshipData& ship, int setMask, int sideMask, int rarityMask)
{
    // A mask of 0 hides every ship.
    return (ship.SetID & setMask) && (ship.FactionID & sideMask) && (ship.Type & rarityMask);
}

// Only the exact Voidclash value gets 60; a mask combining it with other bits gets 0.
int StarshipSetSize(int setId) { return setId == SetIDBits::Voidclash ? 60 : 0; }
