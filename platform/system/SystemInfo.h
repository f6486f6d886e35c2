#pragma once
// Facts about the machine and the program, asked in one place: the
// computer's name and the program's version and date for the main window's
// caption, the system and its memory for the about box, the program's and
// the player's folders, and the debugger output.
#include <QDateTime>
#include <QString>

namespace qv {

// The computer name; empty when it cannot be read.
QString computerName();

// The executable's directory without a trailing separator;
// $QUORVEX_APPDIR overrides it (tests, installs).
QString applicationDirectory();
// Tests stand in a folder of their own for the executable's directory, with
// $QUORVEX_APPDIR unset, so that the program folder and the player's folder
// are apart as on an installed system; an empty path ends the stand-in.
void setProgramDirectoryForTests(const QString& directory);
// The player's own files (custom miniatures, set-data files) live here, in
// the folder of the registry store, not among the files the program ships;
// no trailing separator. $QUORVEX_APPDIR overrides it as it does the
// application directory.
QString userDataDirectory();
// The executable's file name without directory ("Quorvex").
QString executableFileName();

// The program's version text ("1.0.0.0") and the executable file's date.
QString fileVersion();
QDateTime executableFileDate();

// What the system reports of its version in the Windows manner. Only the
// Windows NT line has one (platform 2); every other system, this one
// among them, reports platform 0 and nothing else, so the about box leaves
// its Windows line empty there.
struct WindowsVersion {
    quint32 platformId = 0;     // 2 for the NT line
    quint32 major = 0;
    quint32 minor = 0;
    quint32 build = 0;          // only the low 16 bits are shown
    QString servicePack;
};
inline constexpr quint32 PlatformWin32NT = 2;
WindowsVersion windowsVersion();

// The total physical memory in bytes; 0 when it cannot be read.
quint64 totalPhysicalMemory();

// The debugger output: a line on standard error. Tests can capture it.
void debugOutput(const QString& line);
void setDebugOutputSink(void (*sink)(const QString&));

} // namespace qv
