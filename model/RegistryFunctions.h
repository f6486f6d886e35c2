#pragma once
// Every access of the program to the registry store, and the stores of the
// player's data on top of it: owned counts (Inventory), trade values
// (Mercavia) and settings, all under HKEY_LOCAL_MACHINE\Software\Quorvex.
//
// Key paths are relative to the root and use backslashes. Key and value names
// compare without regard to case. No function throws: each reports success
// by its result; callers decide whether a failed write matters.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qv {
struct RegValue;
struct RegKeyValues;
} // namespace qv

// The root key. The program keeps all its data under one root.
enum class HKEY : int { LocalMachine = 2 };
inline constexpr HKEY HKEY_LOCAL_MACHINE = HKEY::LocalMachine;

// Key paths and value names of the stores.
inline constexpr char QuorvexKeyPath[] = "Software\\Quorvex";
inline constexpr char InventoryKeyPath[] = "Software\\Quorvex\\Inventory";
inline constexpr char MercaviaKeyPath[] = "Software\\Quorvex\\Mercavia";
inline constexpr char SquadsKeyPath[] = "Software\\Quorvex\\Squads";
namespace MercaviaValueNames {
inline constexpr char Bagged[] = "Bagged";
inline constexpr char Want[] = "Want";
inline constexpr char Price[] = "Price";
inline constexpr char ToSell[] = "To Sell";
inline constexpr char ToTrade[] = "To Trade";
} // namespace MercaviaValueNames

// Limits of the store's names and paths.
inline constexpr int RegMaxValueNameLength = 255;   // longer names are never found
inline constexpr int RegMaxSubKeyNameLength = 259;
inline constexpr int RegMaxDeletePathLength = 519;  // RegDeleteKeyTree, deepest path included

// Reads a value as text. *text is emptied first. REG_SZ and REG_EXPAND_SZ are
// read as text; REG_BINARY and REG_FULL_RESOURCE_DESCRIPTOR byte for byte
// (one character per byte). maxLength is the most characters (bytes) that
// come back, 0 for no limit: a text of exactly maxLength characters comes
// back whole, so callers pass the longest length they accept ("Faction" 256,
// "Description" 768). False for any other type, a missing key or value, or
// no text.
bool RegReadString(HKEY root, const QString& keyPath, const QString& valueName,
                   QString* text, int maxLength = 0);
// *value is set to 0 first; true only when a REG_DWORD was read into it.
bool RegReadDword(HKEY root, const QString& keyPath, const QString& valueName, int* value);
// Number of sub-keys; 0 when the key cannot be opened.
int RegCountSubKeys(HKEY root, const QString& keyPath);
// The name of the sub-key at index (0-based, the store's enumeration order).
// *name is emptied first; at most maxLength characters, 0 standing for
// RegMaxSubKeyNameLength. False without name, key or sub-key at that index.
bool RegSubKeyName(HKEY root, const QString& keyPath, int index, QString* name,
                   int maxLength = 0);
// The names of all the key's sub-keys in enumeration order, each cut to
// maxLength characters as RegSubKeyName cuts it: one read of the store, where
// RegSubKeyName reads the whole list again for each index. *names is emptied
// first; false when the key cannot be opened.
bool RegSubKeyNames(HKEY root, const QString& keyPath, QStringList* names, int maxLength = 0);
// The key's sub-keys in enumeration order, each with its own values, in one
// read of the store. Names come whole. *keys is emptied first; false when
// the key cannot be opened.
bool RegReadSubKeys(HKEY root, const QString& keyPath, QList<qv::RegKeyValues>* keys);
// A value already read, taken as RegReadString and RegReadDword take the
// value of that name: the same texts, numbers and falses. A null value (none
// of that name) gives false.
bool RegStringOf(const qv::RegValue* value, QString* text, int maxLength = 0);
bool RegDwordOf(const qv::RegValue* value, int* number);
// Creates the key (and missing parents) and stores the text as REG_SZ.
bool RegWriteString(HKEY root, const QString& keyPath, const QString& valueName,
                    const QString& text);
// Creates the key (and missing parents) and stores the number as REG_DWORD.
bool RegWriteDword(HKEY root, const QString& keyPath, const QString& valueName, int value);
// Whether HKEY_LOCAL_MACHINE\keyPath exists; an empty path gives false.
bool RegKeyExists(const QString& keyPath);
// Deletes the key with all its sub-keys and values, as one transaction: on
// failure nothing is deleted. True when the key does not exist. Paths longer
// than RegMaxDeletePathLength are refused (false).
bool RegDeleteKeyTree(HKEY root, const QString& keyPath);
// Deletes the key at *path and everything below it, deepest first. *path is
// used as working space and holds the original path again on return.
bool RegDeleteKeyRecursive(HKEY root, QString* path);
// Creates newKeyPath and copies every value and sub-key of sourceKeyPath into
// it, recursively, as one transaction; the source stays. False (and nothing
// written) when the source does not exist or the copy fails.
bool RegCopyKey(HKEY root, const QString& sourceKeyPath, const QString& newKeyPath);
// Deletes one value under HKEY_LOCAL_MACHINE without creating the key. The
// machine name is accepted for the callers' sake; the value is deleted in the
// one local store that every write goes to.
bool RegDeleteValueAt(const QString& machineName, const QString& keyPath,
                      const QString& valueName);

// Runs the writes as one transaction of the store: every write they make is
// kept, or none is. False when writes() gave false (its writes are undone)
// or the transaction could not begin or commit. Calls nest: an inner one
// becomes part of the caller's transaction.
bool RegWriteAtomically(const std::function<bool()>& writes);

// Why the last call of the functions above failed, in words for the player
// (another program holding the store's lock, a store that cannot be opened).
QString RegLastError();
// After a read above that gave nothing: true when the store answered that
// nothing is stored there (what is absent reads as 0, an empty text or the
// default); false when the store could not be read at all (shut, or held by
// another program past the wait), and then RegLastError() says why.
bool RegNothingStored();

// ---- Stores ----------------------------------------------------------------------
// A set text is the name of one key (qv::isRegKeyName): under a text that
// breaks that rule nothing is read (0) and nothing is written (false, with
// RegLastError() saying why).
// Inventory\<set text>, value <number>: a count other than 0 is written, a
// count of 0 deletes the value (the set's key stays). True when the store
// holds the new count afterwards (a value already absent counts as deleted).
bool WriteInventoryCount(const QString& machineName, const QString& setText, int number,
                         int count);
// The owned count; 0 when there is none. The machine name is not used.
int ReadInventoryCount(const QString& machineName, const QString& setText, int number);
// Every owned count of the set at once, by Number: what ReadInventoryCount
// reads for each Number (absent ones are 0). A load of a whole set reads its
// key once instead of once per record.
QHash<int, int> ReadInventoryCounts(const QString& machineName, const QString& setText);
// Mercavia\<set text>\<number>, value valueName (MercaviaValueNames): 0 is
// stored like any other value. The machine name is not used. True when it
// was written.
bool WriteMercaviaValue(const QString& machineName, const QString& valueName,
                        const QString& setText, int number, int value);
int ReadMercaviaValue(const QString& machineName, const QString& valueName,
                      const QString& setText, int number);
// A DWORD directly under Software\Quorvex; the default when there is none.
int ReadSetting(const QString& valueName, int defaultValue);
// True when it was written.
bool WriteSetting(const QString& valueName, int value);
