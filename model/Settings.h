#pragma once
// The program's settings: REG_DWORD values directly under
// HKEY_LOCAL_MACHINE\Software\Quorvex, one typed accessor pair per setting.
// A read with no value stored gives the setting's default (or false for the
// Read... forms, whose callers then keep what they show). The writes of the
// window bounds and column choices tell whether they were stored, for the
// windows that write them as they close; the other writes are not reported.
#include <QString>

#include <optional>

namespace Settings {

// The value names, as the store and exported files hold them.
inline constexpr char LanguageName[] = "Language";
inline constexpr char ExcludeCustomsName[] = "Exclude Customs";
inline constexpr char ExcludePromosName[] = "Exclude Promos";
inline constexpr char ExcludeTavrellineName[] = "Exclude Tavrelline";
inline constexpr char WidthName[] = "Width";
inline constexpr char HeightName[] = "Height";
inline constexpr char TopName[] = "Top";
inline constexpr char LeftName[] = "Left";
inline constexpr char ColumnsName[] = "Columns";
inline constexpr char SquadColumnsName[] = "SquadColumns";
inline constexpr char SampleSquadsVisibleName[] = "Sample Squads Visible";

// A LanguageCodes value; English when none is stored.
int Language();
void SetLanguage(int language);

// The catalogue exclusions; customs are shown, promotions and the fan-made
// set left out when nothing is stored.
bool ExcludeCustoms();
void SetExcludeCustoms(bool exclude);
bool ExcludePromos();
void SetExcludePromos(bool exclude);
bool ExcludeTavrelline();
void SetExcludeTavrelline(bool exclude);

// The main window's bounds. True only when all four values are stored.
struct WindowBounds {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};
bool ReadWindowBounds(WindowBounds* bounds);
// The largest coordinate and size any screen can give a window (Qt's
// largest widget size). Bounds within it can be added and subtracted as
// ints without overflow.
inline constexpr int LargestScreenCoordinate = 16777215;
// True when the bounds could be a window's on some screen: a width and a
// height of 1 to LargestScreenCoordinate, a left and a top within
// LargestScreenCoordinate of 0 either way.
bool InScreenRange(const WindowBounds& bounds);
bool SetWindowBounds(const WindowBounds& bounds);
// Removes the four values: the next start opens the window maximised. True
// when none is left (none stored counts).
bool ClearWindowBounds();

// The column masks of the main list ("Columns") and the squad builder's
// lists ("SquadColumns"). False, with *mask 0, when none is stored.
bool ReadColumns(int* mask);
bool SetColumns(int mask);
bool ReadSquadColumns(int* mask);
bool SetSquadColumns(int mask);

// A list's column choice kept in one of those settings. Where the stored
// choice could not be read when the list opened, the ticks shown are the
// defaults, not the player's: the choice is read again as the player sets a
// column, and at the end only the columns the player ticked or unticked are
// written into it, every other bit as stored; while it still cannot be
// read, nothing is written.
class ColumnChoice {
public:
    ColumnChoice(bool (*read)(int*), bool (*write)(int))
        : m_read(read), m_write(write) {}
    // The stored choice to show; nothing when none is stored or it could
    // not be read (the defaults stay).
    std::optional<unsigned> Load();
    // The player set the column `bit` and the list now shows `shown`: the
    // choice to show instead, when the stored one could not be read at the
    // opening but can be now.
    std::optional<unsigned> Changed(unsigned bit, unsigned shown);
    // At the end, with the list showing `shown`. False when a choice to
    // write could not be written; nothing to write counts as written.
    bool Save(unsigned shown) const;

private:
    std::optional<unsigned> readAgain(unsigned shown) const;

    bool (*m_read)(int*);
    bool (*m_write)(int);
    bool m_known = false;      // the stored choice was read at opening (or none is stored)
    unsigned m_touched = 0;    // when it was not: the columns the player set since
};

// Whether the squad viewer lists the sample squads; false when none stored.
bool SampleSquadsVisible();
void SetSampleSquadsVisible(bool visible);

} // namespace Settings
