#pragma once
// Registry export files (.reg), as the registry editor writes and reads them.
//
// Written: "Windows Registry Editor Version 5.00", UTF-16LE with a byte-order
// mark and CRLF line ends; a "[key]" line per key (root name first), then one
// line per value: "name"="text" for plain strings, dword:0000000a, hex: for
// binary data and hex(n): for every other type, long byte lists continued
// with a backslash and a two-blank indent, and an empty line after each key.
// A string that cannot be written between quotes and read back the same
// (line breaks, missing or inner terminators) is written as hex(1): so that
// nothing is lost.
//
// Read: that format (UTF-16LE with a byte-order mark, or 8-bit) and the older
// "REGEDIT4" (8-bit text, whose hex(1), hex(2) and hex(7) bytes are 8-bit
// text too), with "[-key]" (delete the tree) and "name"=- (delete the value),
// as hand-edited and older files have them: lines ending in CR LF, LF or CR
// alone; comment lines starting with ';' or '#'; a ';' comment behind a
// complete value and on the lines of a byte list; blank and comment lines
// inside a byte list's continuation (a line that starts a value or a key ends
// the list); a key path ending in a backslash. 8-bit text is the Windows ANSI
// code page throughout, or UTF-8 when the file starts with its byte-order mark.
// Refused, with the line: key names longer than 255 characters or nested more
// than 512 levels deep, and key or value names holding a lone UTF-16
// surrogate (names with line breaks cannot be written in the format at all).
#include "platform/store/Registry.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qv {

// The only root the store holds.
inline const QString& regRootName()
{
    static const QString name = QStringLiteral("HKEY_LOCAL_MACHINE");
    return name;
}

// The registry editor touches only this key and what lies below it.
inline const QString& regEditorSubtree()
{
    static const QString name = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Quorvex");
    return name;
}

struct RegFileValue {
    QString name;            // empty for the default value ("@")
    bool remove = false;     // "name"=-
    uint32_t type = RegNone;
    QByteArray data;         // as the store keeps it (REG_SZ in UTF-16LE)
};

struct RegFileKey {
    QString path;            // root name first: "HKEY_LOCAL_MACHINE\Software\..."
    bool remove = false;     // [-path]
    QList<RegFileValue> values;
    int line = 0;            // where the key stood in the file read (1-based)
};

// Why a registry editor run failed, as Win32 error codes so that the caller
// can show the system's text for them; also the editor's exit codes.
enum RegFileStatus : int {
    RegFileOk = 0,
    RegFileStoreError = 1,      // the store could not be read or written
    RegFileNotFound = 2,        // no such file or key
    RegFileAccessDenied = 5,    // a key outside the editor's subtree
    RegFileInvalidData = 13,    // malformed file
    RegFileBadArguments = 87,   // wrong command line
    RegFileWriteFault = 29,     // the export file could not be written
};

// Parses a whole .reg file. On failure, error says what is wrong and where
// ("line 12: ...").
bool parseRegFile(const QByteArray& bytes, QList<RegFileKey>* keys, QString* error);

// The file text for keys, as written by an export.
QByteArray formatRegFile(const QList<RegFileKey>& keys, QString* error = nullptr);

// The store's path for a full path ("HKEY_LOCAL_MACHINE\Software\X" gives
// "Software\X"); false for another root or a path with empty names.
bool regStorePath(const QString& fullPath, QString* storePath);

// True when fullPath is the editor's subtree or lies below it.
bool regInEditorSubtree(const QString& fullPath);

// The key at fullPath with its whole tree, parents before children and
// sub-keys in the store's order. A sub-key listed under a name that no key
// of a .reg file can have (empty, a line break, a backslash, past 255
// characters), or that leads to another key or to none (stores written by
// earlier versions hold such keys) is left out with its tree, its full path
// as listed added to *skipped. The export writes the rest and names those,
// counting every key it leaves out.
RegFileStatus regReadTree(RegistryStore& store, const QString& fullPath,
                          QList<RegFileKey>* keys, QString* error, QStringList* skipped = nullptr);

// Applies keys to the store as one transaction: all or nothing.
RegFileStatus regApplyKeys(RegistryStore& store, const QList<RegFileKey>& keys, QString* error);

// The editor's two commands. Both refuse keys outside regEditorSubtree();
// the export replaces the file whole or leaves it alone, the import applies
// the file whole or nothing of it.
RegFileStatus exportRegFile(RegistryStore& store, const QString& fileName,
                            const QString& fullKeyPath, QString* error);
// The import reads the file whole and checks it before it writes a thing,
// holding one key of it at a time beside the file's text.
RegFileStatus importRegFile(RegistryStore& store, const QString& fileName, QString* error);
// The same into the store at storePath, which is opened only once the file
// is known good; a store file that may not be written is refused before it
// is opened, and nothing is made beside it.
RegFileStatus importRegFile(const QString& storePath, const QString& fileName, QString* error);

} // namespace qv
