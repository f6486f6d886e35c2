/*
 * Typed accessors for the program's settings, each a REG_DWORD directly under Software\Quorvex,
 * read and written through the registry functions. Plain settings fall back to a default through
 * ReadSetting, while the Read... forms report absence as false. Window bounds are written and
 * cleared in one transaction each. For ColumnChoice, Load must come first: it sets m_known, which
 * decides whether Changed reads the store again and whether Save writes the shown mask outright or
 * merges in only the touched bits.
 */
#include "model/Settings.h"

#include "model/LocalizedText.h"
#include "model/MiniatureList.h"
#include "model/RegistryFunctions.h"
#include "platform/store/Registry.h"

namespace Settings {
namespace {

QString name(const char* valueName) { return QString::fromLatin1(valueName); }

// Unlike ReadSetting, this gives no default: false when nothing was read, so callers can tell
// absence from a stored 0.
bool readDword(const char* valueName, int* value)
{
    return RegReadDword(HKEY_LOCAL_MACHINE, QString::fromLatin1(QuorvexKeyPath), name(valueName), value);
}

// Any nonzero stored value counts as true; the fallback goes in as 1 or 0, so an absent value
// reads as it.
bool flag(const char* valueName, bool fallback) { return ReadSetting(name(valueName), fallback ? 1 : 0) != 0; }
void setFlag(const char* valueName, bool on) { WriteSetting(name(valueName), on ? 1 : 0); }

} // namespace

int Language() { return ReadSetting(name(LanguageName), LanguageCodes::English); }
void SetLanguage(int language) { WriteSetting(name(LanguageName), language); }

bool ExcludeCustoms() { return flag(ExcludeCustomsName, false); }
void SetExcludeCustoms(bool exclude) { setFlag(ExcludeCustomsName, exclude); }
bool ExcludePromos() { return flag(ExcludePromosName, true); }
void SetExcludePromos(bool exclude) { setFlag(ExcludePromosName, exclude); }
bool ExcludeTavrelline() { return flag(ExcludeTavrellineName, true); }
void SetExcludeTavrelline(bool exclude) { setFlag(ExcludeTavrellineName, exclude); }

bool ReadWindowBounds(WindowBounds* bounds)
{
    WindowBounds b;
    // The chain stops at the first missing value, and *bounds changes only when all four were
    // read, so the caller's bounds survive a partial store.
    const bool all = readDword(WidthName, &b.Width) && readDword(HeightName, &b.Height)
                     && readDword(TopName, &b.Top) && readDword(LeftName, &b.Left);
    if (all && bounds)
        *bounds = b;
    return all;
}

bool InScreenRange(const WindowBounds& bounds)
{
    const auto coordinate = [](int c) { return c >= -LargestScreenCoordinate && c <= LargestScreenCoordinate; };
    const auto size = [](int s) { return s >= 1 && s <= LargestScreenCoordinate; };
    return coordinate(bounds.Left) && coordinate(bounds.Top) && size(bounds.Width) && size(bounds.Height);
}

bool SetWindowBounds(const WindowBounds& bounds)
{
    // The four are read back only together: one transaction, so a failed
    // write never leaves a size from one session and a place from another.
    return RegWriteAtomically([&] {
        return WriteSetting(name(WidthName), bounds.Width) && WriteSetting(name(HeightName), bounds.Height)
            && WriteSetting(name(TopName), bounds.Top) && WriteSetting(name(LeftName), bounds.Left);
    });
}

bool ClearWindowBounds()
{
    // One transaction: a store another program holds is waited for once,
    // not once for each value.
    return RegWriteAtomically([] {
        // A delete that fails because the store reports nothing stored counts as removed; any
        // other failure returns false and undoes the whole transaction.
        for (const char* value : {WidthName, HeightName, TopName, LeftName})
            if (!RegDeleteValueAt(QString(), QString::fromLatin1(QuorvexKeyPath), name(value)) && !RegNothingStored())
                return false;
        return true;
    });
}

bool ReadColumns(int* mask) { return readDword(ColumnsName, mask); }
bool SetColumns(int mask) { return WriteSetting(name(ColumnsName), mask); }
bool ReadSquadColumns(int* mask) { return readDword(SquadColumnsName, mask); }
bool SetSquadColumns(int mask) { return WriteSetting(name(SquadColumnsName), mask); }

std::optional<unsigned> ColumnChoice::Load()
{
    int stored = 0;
    const bool read = m_read(&stored);
    // Absence also counts as known: the defaults shown are then the player's choice, and Save
    // writes them outright.
    m_known = read || RegNothingStored();
    if (!read)
        return std::nullopt;
    return EffectiveColumnMask(unsigned(stored));
}

std::optional<unsigned> ColumnChoice::readAgain(unsigned shown) const
{
    int value = 0;
    // With nothing stored, value stays 0 and the touched bits are merged onto that.
    if (!m_read(&value) && !RegNothingStored())
        return std::nullopt;
    return ColumnChoiceWithChanges(unsigned(value), m_touched, shown);
}

std::optional<unsigned> ColumnChoice::Changed(unsigned bit, unsigned shown)
{
    if (m_known)
        return std::nullopt;
    // Bits accumulate: setting columns 4 and then 1 leaves m_touched at 5.
    m_touched |= bit;
    return readAgain(shown);
}

bool ColumnChoice::Save(unsigned shown) const
{
    if (m_known)
        return m_write(int(shown));
    if (m_touched == 0)
        return true;
    // The store must open before the stored mask is read again for the merge; otherwise nothing is
    // written.
    if (!qv::RegistryStore::instance().ensureOpen())
        return false;
    const std::optional<unsigned> merged = readAgain(shown);
    return merged && m_write(int(*merged));
}

bool SampleSquadsVisible() { return flag(SampleSquadsVisibleName, false); }
void SetSampleSquadsVisible(bool visible) { setFlag(SampleSquadsVisibleName, visible); }

} // namespace Settings
