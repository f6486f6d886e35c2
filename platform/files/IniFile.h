#pragma once
// INI files with the behaviour of the Windows profile functions: sections and
// keys compare without regard to case (by the registry store's rule for names,
// platform/store/NameFolding.h), a missing file reads as empty, values
// read are cut to 2047 characters. Changes are kept in memory until
// updateFile(), which writes a temporary file and renames it over the old one,
// so a file is never left half written.
//
// Values are stored as written by hand wherever they can be, so Windows paths
// keep their backslashes. A value with surrounding blanks or quotes is written
// in double quotes, which reading removes as the profile functions did. A value
// with line breaks is written on one line, quoted and escaped (\n, \r, \\,
// \"), and reads back whole; a quoted value is read as escaped only when every
// backslash in it starts one of those pairs, so a quoted path such as
// "C:\Program Files\x.jpg" reads unchanged. Files are read as UTF-8, or as
// the Windows ANSI code page when they are not valid UTF-8, or as UTF-16 after
// its byte order mark, and written with the line ends they had: a UTF-16 file
// as UTF-16 in its byte order (so that lines no write touched keep their
// bytes, even half a surrogate pair), any other as UTF-8.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace qv {

// One section of a file: the one its name finds (ordinal -1), or the
// ordinal-th, from 0 in file order, of the sections whose names the file
// keys alike (IniFile::sectionKey). A file edited by hand or written by
// another program may hold "[Rex]", "[ Rex ]" and "[REX]": a read by name
// finds the first of them only, a read by ordinal each in turn.
struct IniSection {
    QString name;
    int ordinal = -1;
};

class IniFile {
public:
    explicit IniFile(const QString& path);
    // The file at path as the caller read it: these bytes stand for its
    // content (a caller that took a stamp of the bytes reads the very bytes
    // it stamped, without a second read).
    IniFile(const QString& path, QByteArray bytes);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    QString fileName() const;

    QString readString(const QString& section, const QString& key, const QString& def) const;
    QString readString(const IniSection& section, const QString& key, const QString& def) const;
    // Decimal, or hexadecimal with 0x or $; anything else gives the default.
    int readInteger(const QString& section, const QString& key, int def) const;
    int readInteger(const IniSection& section, const QString& key, int def) const;
    bool sectionExists(const QString& section) const;
    bool sectionExists(const IniSection& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;                               // in file order
    // Every section of the file, in file order, each with its ordinal among
    // those keyed alike: none is left out, however its name is spelt.
    QList<IniSection> everySection() const;
    QStringList keys(const QString& section) const;             // in file order
    QStringList keys(const IniSection& section) const;

    // A section or key name that would not read back as written (a line
    // break or other control character in it; for a key also outer blanks,
    // "=" anywhere or a leading ";" or "["; an empty name) is refused: the
    // call returns false and changes nothing, and updateFile() then fails
    // without writing, so no part of a record reaches the file.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    static bool isWritableSectionName(const QString& section);
    // The key by which the file knows a section name: without its outer
    // blanks (spaces and tabs only, as a header line is read; a no-break or
    // other Unicode space is part of the name) and folded by the store's
    // name rule. Two names with the same key are one section: every read
    // and write finds a section by it, and so must any check that a name
    // is new.
    static QString sectionKey(const QString& name);
    static bool isWritableKeyName(const QString& key);
    // By name: the section the name finds and every other one keyed alike
    // that no exact name of its own finds.
    void eraseSection(const QString& section);
    // By ordinal: that one section alone; every other stays as it was.
    void eraseSection(const IniSection& section);
    void deleteKey(const QString& section, const QString& key);

    // True when the file exists but could not be read: it then reads as
    // empty, and updateFile() refuses to replace it.
    bool readFailed() const;
    // Values longer than this are cut when read (2047, as the profile
    // functions did); 0 reads every value whole.
    void setValueLengthLimit(int limit);

    // Writes the file atomically; false (and the file untouched) on failure,
    // also when the file could not be read and when a UTF-8 file would have
    // to hold half a surrogate pair; lastError() then says why.
    bool updateFile();
    QString lastError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qv
