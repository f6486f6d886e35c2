#pragma once
// The two kinds of INI file that add miniatures beside the catalogue: the
// custom-miniature file that the custom builder writes (one section per
// miniature, named by its Name), and the set-data files "*.qvx" that players
// drop into the program's directory (a "Set Data" section and one section per
// miniature). Every record read is appended to the miniature list; a section
// that fails to read is dropped and the others stay.
//
// The "form" argument of the loaders is the main window; they do not use it
// and it may be null.
#include "model/MiniatureData.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

class TLocalizedTextSource;
inline constexpr char CustomMiniatureFileName[] = "QuorvexCustoms.ini";
inline constexpr char DynamicSetFilePattern[] = "*.qvx";
inline constexpr char DynamicSetDataSection[] = "Set Data";
inline constexpr int DynamicSetDefaultTotal = 40;

// What the readers take of a player's file, which may be damaged or made
// to hold the program: a file larger than PlayerFileMaxBytes is not read;
// of one with more sections, only the first PlayerFileMaxSections are; a
// section without a single key is no miniature; a name, faction or set
// text longer than ListTextMaxLength is cut to that many characters (the
// builder's names have at most 64). Each file that broke a bound adds one
// message per bound to the problems, naming the file and the bound.
inline constexpr qint64 PlayerFileMaxBytes = 64 * 1024 * 1024;
inline constexpr int PlayerFileMaxSections = 20000;
inline constexpr int ListTextMaxLength = 256;

// directory + the separator when missing + "QuorvexCustoms.ini".
QString CustomMiniatureFilePath(const QString& directory);

// The section names of the custom-miniature file in the directory, in file
// order (the names of the custom miniatures); empty when there is no file.
// It lists every name the file keys apart, however many, once: the first of
// sections keyed alike stands for the others, which is all a check that a
// new name is free needs (the reader lists each of them).
QStringList CustomMiniatureNames(const QString& directory);
// The same names, false when the file exists but cannot be read (the names
// are then unknown, and nothing may be written over the file).
bool ReadCustomMiniatureNames(const QString& directory, QStringList* names);

struct CustomFileStamp;
// Runs ReadCustomMiniatureFile unless there is no list or excludeCustoms.
void LoadCustomMiniatures(TLocalizedTextSource* form, const QString& machineName,
                          const QString& programDirectory, bool excludeCustoms,
                          TMiniatureList* list, QStringList* problems = nullptr,
                          CustomFileStamp* stamp = nullptr);
// Reads every section of the custom-miniature file in programDirectory, in
// file order, into new records appended to the list, within the bounds of a
// player's file (above). Texts are read whole, however long: the builder's
// card texts may exceed the 2047 characters other INI values are cut to.
// `stamp`, when given, becomes the stamp of the very bytes read (see
// CustomFileStamp), so that no second read is needed to take it.
void ReadCustomMiniatureFile(TLocalizedTextSource* form, const QString& machineName,
                             const QString& programDirectory, TMiniatureList* list,
                             QStringList* problems = nullptr, CustomFileStamp* stamp = nullptr);
// Fills the record from the section of the custom-miniature file in the
// record's ApplicationDirectory; false on any error.
bool ReadCustomMiniature(TMiniatureData* record, const QString& sectionName);
// Writes the record as the section named by its Name in the custom-miniature
// file of its ApplicationDirectory (created when missing; the keys of an
// existing section are overwritten). The file is replaced as a whole, so a
// failed write leaves it as it was. False on failure, with the reason in
// *reason when given; never shows a message.
bool WriteCustomMiniature(TMiniatureData* record, QString* reason = nullptr);

// The custom-miniature file as the program last read it or wrote it: its
// length and a digest of its bytes, so that a change another program made
// since is told from the program's own. A file that is missing has a stamp
// of its own (Exists false); one that could not be read has none (Known
// false), and nothing is erased from it.
struct CustomFileStamp {
    bool Known = false;
    bool Exists = false;
    qint64 Size = 0;
    QByteArray Digest;
    friend bool operator==(const CustomFileStamp&, const CustomFileStamp&) = default;
};
// The stamp of the custom-miniature file of the directory as it is now.
CustomFileStamp ReadCustomFileStamp(const QString& directory);

enum class CustomErase {
    Erased,
    // Nothing erased: the file is not as the stamp has it (another program
    // changed it since the program read or wrote it), or it no longer holds
    // the record's section.
    FileChanged,
    // Nothing erased: the file could not be read or written (the reason
    // says why).
    Failed,
};

// Erases from the custom-miniature file of the directory the section the
// record was read from, and that one alone: the file may hold others it
// keys alike ("[Rex]", "[ REX ]", three times "[Rex]"), each listed as a
// miniature of its own. The section's lines (the comment lines right above
// its header, which speak of it, unless it is the first section, then its
// header up to the next section's comments or header, or the end) are cut
// out of the file's bytes; every other byte stays as it was (a byte-order
// mark, each line's own line end, a last line without one, letters in the
// Windows code page or UTF-16), and the file is replaced as a whole, so a
// failed write leaves it as it was. `stamp` is the file as the program last
// read or wrote it; on Erased it becomes the new file's. A record read by
// its section's name alone (ordinal -1) goes by that name, one not read from
// the file at all by its Name.
CustomErase EraseCustomMiniature(const QString& directory, const TMiniatureData& record,
                                 CustomFileStamp* stamp, QString* reason = nullptr);
// After the erased record's section left the file: every record of the list
// read from a later section of the same file keyed alike stands one place
// further up, so that each still names its own section.
void ForgetErasedSection(TMiniatureList* list, const TMiniatureData& erased);

// Runs ScanDynamicSetFiles unless there is no list.
void LoadDynamicSets(TLocalizedTextSource* form, const QString& machineName,
                     const QString& programDirectory, TMiniatureList* list);
// The paths of the "*.qvx" files of programDirectory, by name without
// regard to case.
QStringList DynamicSetFiles(const QString& programDirectory);
// Loads every "*.qvx" file of programDirectory with LoadDynamicSetFile.
void ScanDynamicSetFiles(TLocalizedTextSource* form, const QString& machineName,
                         const QString& programDirectory, TMiniatureList* list);
// One record per section other than "Set Data" (compared without case),
// within the bounds of a player's file (above).
void LoadDynamicSetFile(TLocalizedTextSource* form, const QString& filePath,
                        TMiniatureList* list, QStringList* problems = nullptr);
// Fills the record from one section of a set-data file; false on any error.
bool ReadDynamicMiniature(TMiniatureData* record, const QString& filePath,
                          const QString& sectionName);

// Reads a 64-bit word as the files hold it: leading blanks and tabs skipped,
// a leading "-" negates, every other non-digit is ignored, arithmetic wraps
// modulo 2^64. "18446744073709551615" gives all bits set, "1,024" 1024,
// "5-" 5, "" 0.
int64_t TextToInt64(const QString& text);
