// .reg files: the exact export format, round trips through an empty store,
// hand-written files of both formats, refusal of foreign keys, malformed
// files, and the registry editor run as a real process.
#include "platform/files/AtomicFile.h"
#include "platform/store/RegFile.h"
#include "platform/store/Registry.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <unistd.h>
#include "tests/support/TestRunner.h"
#include "tests/support/AsPlayer.h"
#include "tests/support/FirstFormatStore.h"
#include "tests/support/PastedNames.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/Utf16Files.h"

namespace QV_UNIT {

using namespace qv;

namespace {

// The Inventory key as the store names it, with no root in front; kFullInv below is the same key
// as a .reg file names it, behind HKEY_LOCAL_MACHINE. Tests write and read the store with the
// short form and put the long form in file text.
const QString kInv = QStringLiteral("Software\\Quorvex\\Inventory");
const QString kFullInv = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Inventory");

using qvtest::utf16File;

// Decodes an exported file for comparison. It requires the two-byte little-endian UTF-16 mark FF
// FE, then reads the rest as UTF-16 code units. A file without the mark gives a marker text
// instead, so a comparison fails visibly rather than matching decoded noise.
QString fromUtf16File(const QByteArray& bytes)
{
    if (!bytes.startsWith("\xff\xfe"))
        return QStringLiteral("<no byte-order mark>");
    // The count is halved after the mark is skipped: a 7-byte file gives (7 - 2) / 2 = 2 units,
    // and a trailing odd byte is dropped.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

// Every key under `key` with its values, one line each, in store order: two
// stores hold the same tree exactly when their dumps are equal.
void dumpTree(RegistryStore& store, const QString& key, QStringList* out)
{
    out->append(QStringLiteral("[%1]").arg(key));
    QList<RegValue> values;
    store.values(key, &values);
    for (const RegValue& v : values) {
        // One line per value: name, type in hex, data in hex. A value v holding dword 4 comes out
        // as "  v 4 04000000", as deletingTheWholeOwnKeyIsAllowed expects.
        out->append(QStringLiteral("  %1 %2 %3").arg(v.name).arg(v.type, 0, 16)
                        .arg(QString::fromLatin1(v.data.toHex())));
    }
    // Sub-keys are visited after the key's own values, depth first. A key's line therefore always
    // comes before its children's lines, and the order of siblings is the order subKeys returns.
    QStringList children;
    store.subKeys(key, &children);
    for (const QString& c : children)
        dumpTree(store, key + QLatin1Char('\\') + c, out);
}

// A missing key gives an empty list rather than a lone "[key]" line. Tests compare dumps taken
// before and after a failed import, so an import that creates the key would change the dump.
QStringList dump(RegistryStore& store, const QString& key = QStringLiteral("Software"))
{
    QStringList out;
    if (store.keyExists(key))
        dumpTree(store, key, &out);
    return out;
}

// True only when the file opens and every byte is written. Opening with WriteOnly replaces an
// existing file. An empty array still creates an empty file, which the "empty file" rows rely on.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // f.write returns the count written, so a short write fails the check as well as a failed
    // open.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A missing or unreadable file reads as an empty array, the same as an empty file. The comparisons
// of a store's "-wal" log before and after an export rely on this when no log exists.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A store holding every kind of value the export must carry.
void fillEveryKind(RegistryStore& store)
{
    const QString set = kInv + QStringLiteral("\\Calderune");
    // Two dword values named "7" and "10". The second, near the top of the 32-bit range, shows all
    // four bytes survive the round trip.
    store.writeValue(set, QStringLiteral("7"), RegDword, regDwordData(3));
    store.writeValue(set, QStringLiteral("10"), RegDword, regDwordData(0xfffffffe));
    // The null name is the key's default value, which the file writes as @.
    store.writeValue(set, QString(), RegSz, regStringData(QStringLiteral("default")));
    // Quotes and backslashes in both name and text exercise the escaping of quoted strings. The
    // non-Latin characters exercise the UTF-16 path.
    store.writeValue(set, QStringLiteral("Quote \"and\" \\slash"), RegSz,
                     regStringData(QStringLiteral("C:\\path \"quoted\" ünïcödé ☃")));
    store.writeValue(set, QStringLiteral("Empty"), RegSz, regStringData(QString()));
    // A text holding CR LF cannot stand in a quoted string. roundTripThroughAnEmptyStore checks
    // that it goes out as hex(1) bytes.
    store.writeValue(set, QStringLiteral("Lines"), RegSz, regStringData(QStringLiteral("one\r\ntwo")));
    // A string value whose bytes do not end in a terminator: "a" and "b" as UTF-16 units with
    // nothing after them. The export must carry the bytes exactly, not as re-encoded text.
    store.writeValue(set, QStringLiteral("No terminator"), RegSz, QByteArray("a\0b\0", 4));
    // A terminator in the middle of the data, followed by more text. Writing this as a quoted
    // string would lose the part after it.
    store.writeValue(set, QStringLiteral("Inner terminator"), RegSz, QByteArray("a\0\0\0b\0\0\0", 8));
    // A string value with no bytes at all, which differs from the empty string on the line above.
    store.writeValue(set, QStringLiteral("Nothing"), RegSz, QByteArray());
    store.writeValue(set, QStringLiteral("Expand"), RegExpandSz, regStringData(QStringLiteral("%HOME%\\x")));
    store.writeValue(set, QStringLiteral("Multi"), RegMultiSz,
                     regMultiStringData({QStringLiteral("alpha"), QStringLiteral("beta")}));
    store.writeValue(set, QStringLiteral("Qword"), RegQword, regQwordData(0x0123456789abcdefull));
    // 300 bytes of char(i * 7), which wraps modulo 256. That is long enough to need several
    // continuation lines, and the values vary from byte to byte.
    QByteArray blob;
    for (int i = 0; i < 300; ++i)
        blob.append(char(i * 7));
    store.writeValue(set, QStringLiteral("Blob"), RegBinary, blob);
    // A dword value of only two bytes. It must come back as those two bytes, not padded to four.
    store.writeValue(set, QStringLiteral("Short dword"), RegDword, QByteArray("\1\2", 2));
    store.writeValue(set, QStringLiteral("None"), RegNone, QByteArray());
    // A type number outside the named constants. It must still be exported and imported with its
    // type intact.
    store.writeValue(set, QStringLiteral("Odd type"), 0x12345u, QByteArray("\xde\xad", 2));
    // A key with no values, which must still appear in the file as its own key line.
    store.createKey(kInv + QStringLiteral("\\Empty set"));
    // Sibling keys "2" and "10". roundTripThroughAnEmptyStore checks that "10" is written first,
    // in text order rather than numeric order.
    store.writeValue(kInv + QStringLiteral("\\2"), QStringLiteral("1"), RegDword, regDwordData(1));
    store.writeValue(kInv + QStringLiteral("\\10"), QStringLiteral("1"), RegDword, regDwordData(1));
    // A second tree beside Inventory, so that the export of Software\Quorvex covers more than one
    // branch.
    store.writeValue(QStringLiteral("Software\\Quorvex\\Squads\\Mine"), QStringLiteral("Value"),
                     RegDword, regDwordData(150));
}

} // namespace

// Each test slot builds its own stores and files under m_dir, so slots do not depend on one
// another's state.
class TestRegFile : public QObject {
    Q_OBJECT

private:
    // The one temporary folder for the whole run. QTemporaryDir removes it, with everything
    // created in it, when the test object is destroyed.
    QTemporaryDir m_dir;
    int m_serial = 0;
    // A new file name on each call. After fresh("db") and fresh("reg"), the next call gives
    // "f3.<ext>". m_serial is shared with the per-row folder names ("store N", "small disk N"), so
    // no two files or folders collide.
    QString fresh(const char* ext) { return m_dir.filePath(QStringLiteral("f%1.%2").arg(++m_serial).arg(QLatin1String(ext))); }

private Q_SLOTS:
    void exportWritesTheWindowsFormat();
    void roundTripThroughAnEmptyStore();
    void importsHandWrittenWindowsFile();
    void importsRegedit4WithDeletions();
    // Qt Test runs a slot once for each row that its _data slot adds, and QFETCH reads that row's
    // columns.
    void refusesKeysOutsideTheSubtree_data();
    void refusesKeysOutsideTheSubtree();
    void rejectsMalformedFiles_data();
    void rejectsMalformedFiles();
    void importIsOneTransaction();
    void acceptsWhatWindowsAccepts();
    void deletingTheWholeOwnKeyIsAllowed();
    void eightBitFilesReadOneWay();
    void refusesBadNames_data();
    void refusesBadNames();
    void deepTreeRoundTrip();
    void editorProcess();
    void editorExportChangesNothing_data();
    void editorExportChangesNothing();
    void editorImportLeavesTheFolderAsFound_data();
    void editorImportLeavesTheFolderAsFound();
    void namesComeBackThroughTheEditor_data();
    void namesComeBackThroughTheEditor();
    void exportEndsWhateverTheStoreHolds();
    void exportLeavesOutKeysItCannotWrite_data();
    void importOnAFullDisk_data();
    void deepKeyCostsItsNamesOnly();
    void importOnAFullDisk();
    void exportLeavesOutKeysItCannotWrite();
    void utf8FileMarksOnlyItsStart();
    void largeFilesReadWholeInEveryEncoding_data();
    void largeFilesReadWholeInEveryEncoding();
};

// The exact bytes: byte-order mark, CRLF, header, blank lines, escapes,
// dword:, hex(n): and the continuation of long byte lists.
void TestRegFile::exportWritesTheWindowsFormat()
{
    RegistryStore store(fresh("db"));
    // A key name containing quotes. The expected text shows that a key line carries the quotes
    // unescaped inside its brackets, unlike a value name or quoted text.
    const QString key = QStringLiteral("Software\\Quorvex\\Mercavia\\Set \"Q\"");
    // Writing under "...\12" first also makes Set "Q" and Mercavia exist. The expected text lists
    // Mercavia with no values as a bare key line.
    store.writeValue(key + QStringLiteral("\\12"), QStringLiteral("Want"), RegDword, regDwordData(10));
    store.writeValue(key, QString(), RegSz, regStringData(QStringLiteral("a\\b\"c")));
    store.writeValue(key, QStringLiteral("Multi"), RegMultiSz, regMultiStringData({QStringLiteral("x")}));
    // Bytes 0 through 49. The expected output wraps them as 23 bytes on the first line, 25 on the
    // next and 2 on the last. The first line is 10 characters of "\"Bin\"=hex:" plus 23 × 3, plus
    // the trailing backslash: 80 characters.
    QByteArray blob;
    for (int i = 0; i < 50; ++i)
        blob.append(char(i));
    store.writeValue(key, QStringLiteral("Bin"), RegBinary, blob);

    const QString file = fresh("reg");
    QString error;
    // The export root is given with the HKEY_LOCAL_MACHINE prefix, as a .reg file names keys, and
    // the file names every key under that same root.
    QCOMPARE(exportRegFile(store, file, QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Mercavia"),
                           &error),
             RegFileOk);
    const QByteArray bytes = readFile(file);
    // The mark FF FE followed by "W" as a little-endian UTF-16 unit: the mark, then the header
    // text with no bytes between them.
    QVERIFY(bytes.startsWith("\xff\xfe" "W\0"));
    // Every key block, the last one included, ends with a blank line, so the file ends in two CR
    // LFs. The default value's text a\b"c is written "a\\b\"c". A dword is eight lowercase hex
    // digits, so 10 becomes 0000000a. The multi-string "x" is 78,00, then its terminator and the
    // list's terminator.
    const QString expected = QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Mercavia]\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Mercavia\\Set \"Q\"]\r\n"
        "@=\"a\\\\b\\\"c\"\r\n"
        "\"Multi\"=hex(7):78,00,00,00,00,00\r\n"
        "\"Bin\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\\r\n"
        "  17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,2f,\\\r\n"
        "  30,31\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Mercavia\\Set \"Q\"\\12]\r\n"
        "\"Want\"=dword:0000000a\r\n"
        "\r\n");
    QCOMPARE(fromUtf16File(bytes), expected);
    // The line length is checked on every line, the continuation lines included. Splitting on CR
    // LF also yields empty strings for the blank lines, which pass trivially.
    for (const QString& line : fromUtf16File(bytes).split(QStringLiteral("\r\n")))
        QVERIFY2(line.size() <= 80, qPrintable(line));
}

void TestRegFile::roundTripThroughAnEmptyStore()
{
    RegistryStore source(fresh("db"));
    fillEveryKind(source);
    const QString file = fresh("reg");
    QString error;
    // Exporting from Software\Quorvex takes both the Inventory and the Squads trees written by
    // fillEveryKind.
    QCOMPARE(exportRegFile(source, file, QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Quorvex"), &error),
             RegFileOk);

    RegistryStore target(fresh("db"));
    QCOMPARE(importRegFile(target, file, &error), RegFileOk);
    // A successful import leaves the error text empty, not holding warnings.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QStringList before = dump(source);
    // A floor on the dump's size, so that two empty or near-empty dumps cannot pass the comparison
    // below.
    QVERIFY(before.size() > 20);
    QCOMPARE(dump(target), before);

    // Exporting the copy gives the same file again.
    const QString again = fresh("reg");
    // The root is spelled in other letter cases here and is still accepted as the same key.
    QCOMPARE(exportRegFile(target, again, QStringLiteral("hkey_local_machine\\SOFTWARE\\quorvex"), &error),
             RegFileOk);
    // section("\r\n", 3) keeps everything from the fourth line on. The header, the blank line and
    // the line of the exported root are left out. Every deeper key line and value must match the
    // first export exactly.
    QCOMPARE(fromUtf16File(readFile(again)).section(QStringLiteral("\r\n"), 3),
             fromUtf16File(readFile(file)).section(QStringLiteral("\r\n"), 3));

    // Numbered sub-keys come out in the store's text order.
    const QString text = fromUtf16File(readFile(file));
    // "10" sorts before "2" in text order, and the export follows the store's order.
    QVERIFY(text.indexOf(QStringLiteral("Inventory\\10]")) < text.indexOf(QStringLiteral("Inventory\\2]")));
    // The CR LF text goes out as hex(1) with its UTF-16 bytes, continued with a trailing comma.
    QVERIFY(text.contains(QStringLiteral("\"Lines\"=hex(1):6f,00,6e,00,65,00,0d,00,0a,00,")));
}

void TestRegFile::importsHandWrittenWindowsFile()
{
    // The file mixes: a comment line; dword in lower case, upper case and a single digit; escapes
    // in the default value; a non-Latin value name; hex(2), hex(7), hex(b), hex(0) and hex(9); a
    // byte list continued on an indented line; an empty byte list; and spaces around '=' and after
    // the value.
    const QString text = QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "; inventory and a squad\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Inventory\\Ærøskøbing]\r\n"
        "\"1\"=dword:00000002\r\n"
        "\"2\"=dword:FFFFFFFF\r\n"
        "\"3\"=dword:7\r\n"
        "@=\"Default \\\"text\\\" C:\\\\dir\"\r\n"
        "\"Näme\"=\"ünïcödé ☃\"\r\n"
        "\"Expand\"=hex(2):25,00,48,00,00,00\r\n"
        "\"Multi\"=hex(7):61,00,00,00,62,00,63,00,00,00,00,00\r\n"
        "\"Bin\"=hex:de,ad,\\\r\n"
        "    be,ef\r\n"
        "\"Empty bin\"=hex:\r\n"
        "\"Qword\"=hex(b):ef,cd,ab,89,67,45,23,01\r\n"
        "\"None\"=hex(0):\r\n"
        "\"Res\"=hex(9):01,02\r\n"
        "\"Spaces\" = \"x\"   \r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Squads\\Empty]\r\n"
        "\r\n");
    const QString file = fresh("reg");
    // utf16File gives the version-5 form of the text: UTF-16 behind its mark.
    QVERIFY(writeFile(file, utf16File(text)));
    RegistryStore store(fresh("db"));
    QString error;
    QCOMPARE(importRegFile(store, file, &error), RegFileOk);

    // The key is read back in lower case although the file spells it with a capital. Lookups of
    // key names ignore case, for non-ASCII letters as well.
    const QString key = kInv + QStringLiteral("\\ærøskøbing");
    struct Expect { const char* name; uint32_t type; QByteArray data; };
    const QList<Expect> expected = {
        {"1", RegDword, regDwordData(2)},
        {"2", RegDword, regDwordData(0xffffffff)},
        {"3", RegDword, regDwordData(7)},
        {"", RegSz, regStringData(QStringLiteral("Default \"text\" C:\\dir"))},
        {"näme", RegSz, regStringData(QStringLiteral("ünïcödé ☃"))},
        {"Expand", RegExpandSz, regStringData(QStringLiteral("%H"))},
        {"Multi", RegMultiSz, regMultiStringData({QStringLiteral("a"), QStringLiteral("bc")})},
        {"Bin", RegBinary, QByteArray("\xde\xad\xbe\xef")},
        {"Empty bin", RegBinary, QByteArray()},
        {"Qword", RegQword, regQwordData(0x0123456789abcdefull)},
        {"None", RegNone, QByteArray()},
        {"Res", RegFullResourceDescriptor, QByteArray("\1\2")},
        {"Spaces", RegSz, regStringData(QStringLiteral("x"))},
    };
    QList<RegValue> values;
    QVERIFY(store.values(key, &values));
    // The counts must match, so the comment line and the spaced line add no extra values.
    QCOMPARE(values.size(), expected.size());
    for (const Expect& e : expected) {
        RegValue v;
        // "näme" is found although the file writes "Näme": value names also ignore case.
        QVERIFY2(store.readValue(key, QString::fromUtf8(e.name), &v), e.name);
        QCOMPARE(v.type, e.type);
        QCOMPARE(v.data, e.data);
    }
    QStringList names;
    QVERIFY(store.subKeys(kInv, &names));
    // Listing the sub-keys gives the name as the file spelled it, capital included, even though
    // lookups ignore case.
    QCOMPARE(names, QStringList{QStringLiteral("Ærøskøbing")});
    // A key line with no values still creates the key.
    QVERIFY(store.keyExists(QStringLiteral("Software\\Quorvex\\Squads\\Empty")));
}

void TestRegFile::importsRegedit4WithDeletions()
{
    RegistryStore store(fresh("db"));
    // Old has a sub-key Deep, so deleting Old must remove its whole tree.
    store.writeValue(kInv + QStringLiteral("\\Old\\Deep"), QStringLiteral("1"), RegDword, regDwordData(1));
    store.writeValue(kInv + QStringLiteral("\\Keep"), QStringLiteral("1"), RegDword, regDwordData(1));
    store.writeValue(kInv + QStringLiteral("\\Keep"), QStringLiteral("2"), RegDword, regDwordData(2));

    // 8-bit text in the Windows ANSI code page ("Café", a curly apostrophe),
    // and hex(2)/hex(7) as 8-bit bytes.
    const QByteArray file8 =
        "REGEDIT4\n"
        "\n"
        "[-HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Inventory\\Old]\n"
        "\"ignored\"=dword:00000001\n"
        "\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Inventory\\Keep]\n"
        "\"1\"=-\n"
        "\"absent\"=-\n"
        "\"Name\"=\"Caf\xe9\"\n"
        "\"Note\"=\"It\x92s mine\"\n"
        "\"Expand\"=hex(2):25,41,25,00\n"
        "\"Multi\"=hex(7):61,00,62,00,00\n"
        "\n"
        "[-HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Inventory\\Never there]\n";
    const QString file = fresh("reg");
    QVERIFY(writeFile(file, file8));
    QString error;
    QCOMPARE(importRegFile(store, file, &error), RegFileOk);

    QVERIFY(!store.keyExists(kInv + QStringLiteral("\\Old")));
    QVERIFY(!store.keyExists(kInv + QStringLiteral("\\Never there")));
    const QString keep = kInv + QStringLiteral("\\Keep");
    RegValue v;
    QVERIFY(!store.readValue(keep, QStringLiteral("1"), &v));
    // A key block without '-' merges into the key: value "2", which the file does not name, is
    // still there.
    QVERIFY(store.readValue(keep, QStringLiteral("2"), &v));
    QVERIFY(store.readValue(keep, QStringLiteral("Name"), &v));
    QCOMPARE(regStringFromData(v.data), QStringLiteral("Café"));
    QVERIFY(store.readValue(keep, QStringLiteral("Note"), &v));
    QCOMPARE(regStringFromData(v.data), QStringLiteral("It\u2019s mine"));
    QVERIFY(store.readValue(keep, QStringLiteral("Expand"), &v));
    QCOMPARE(v.type, uint32_t(RegExpandSz));
    QCOMPARE(v.data, regStringData(QStringLiteral("%A%")));
    QVERIFY(store.readValue(keep, QStringLiteral("Multi"), &v));
    QCOMPARE(regMultiStringFromData(v.data), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

void TestRegFile::refusesKeysOutsideTheSubtree_data()
{
    QTest::addColumn<QString>("key");
    // Each row's key line must be refused for import and export alike. "QuorvexTools" begins with
    // the allowed path's text but is not under it. The parent, the root and a deletion of the
    // parent are all outside. The short root name HKLM is not accepted for the long one.
    QTest::newRow("another root") << QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorvex");
    QTest::newRow("another program") << QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Other");
    QTest::newRow("a look-alike name") << QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\QuorvexTools");
    QTest::newRow("the parent") << QStringLiteral("HKEY_LOCAL_MACHINE\\Software");
    QTest::newRow("deleting the parent") << QStringLiteral("-HKEY_LOCAL_MACHINE\\Software");
    QTest::newRow("the root") << QStringLiteral("HKEY_LOCAL_MACHINE");
    QTest::newRow("an abbreviated root") << QStringLiteral("HKLM\\Software\\Quorvex");
}

void TestRegFile::refusesKeysOutsideTheSubtree()
{
    QFETCH(QString, key);
    RegistryStore store(fresh("db"));
    // Data outside the allowed subtree, so the dump shows the refused import touched nothing there
    // either.
    store.writeValue(QStringLiteral("Software\\Other"), QStringLiteral("v"), RegDword, regDwordData(1));
    const QStringList before = dump(store);

    // A good key first: it must not be applied either.
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                        "[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Inventory\\A]\r\n"
                                        "\"1\"=dword:00000001\r\n\r\n[%1]\r\n\"v\"=dword:00000002\r\n")
                             .arg(key);
    const QString file = fresh("reg");
    QVERIFY(writeFile(file, utf16File(text)));
    QString error;
    // The whole file is refused. Key A, though allowed and coming first, is not written, as the
    // dump comparison shows.
    QCOMPARE(importRegFile(store, file, &error), RegFileAccessDenied);
    QVERIFY2(error.contains(QStringLiteral("outside HKEY_LOCAL_MACHINE\\Software\\Quorvex"))
                 && error.contains(QStringLiteral("line 6")),
             qPrintable(error));
    QCOMPARE(dump(store), before);

    // Export of such a key is refused too.
    QString name = key;
    // A leading '-' marks a deletion in a file only. It is stripped so that the same key is
    // offered to the export by name.
    name.remove(QRegularExpression(QStringLiteral("^-")));
    QCOMPARE(exportRegFile(store, fresh("reg"), name, &error), RegFileAccessDenied);
}

void TestRegFile::rejectsMalformedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");    // part of the error text
    const QString head = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                        "[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Inventory\\A]\r\n"
                                        "\"ok\"=dword:00000001\r\n");
    const auto with = [&](const char* line) { return utf16File(head + QString::fromUtf8(line) + QStringLiteral("\r\n")); };

    // An empty file fails with its own message, not a missing-header error.
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("empty");
    QTest::newRow("no header") << utf16File(QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Quorvex]\r\n"))
                               << QStringLiteral("line 1: not a registry file");
    // Only the version-5 header and REGEDIT4 are accepted; a 4.00 version number is not.
    QTest::newRow("old version number") << QByteArray("Windows Registry Editor Version 4.00\r\n")
                                        << QStringLiteral("not a registry file");
    // chopped(1) leaves an odd number of bytes, half a UTF-16 unit at the end.
    QTest::newRow("cut-off UTF-16") << utf16File(head).chopped(1) << QStringLiteral("cut off");
    // A big-endian mark followed by "W" is refused with a message naming the byte order.
    QTest::newRow("big-endian UTF-16") << QByteArray("\xfe\xff\0W", 4) << QStringLiteral("big-endian");
    // Nine hex digits exceed a dword's eight.
    QTest::newRow("dword too long") << with("\"x\"=dword:123456789") << QStringLiteral("line 5: dword:");
    QTest::newRow("dword not hex") << with("\"x\"=dword:12g4") << QStringLiteral("line 5: dword:");
    QTest::newRow("dword empty") << with("\"x\"=dword:") << QStringLiteral("line 5: dword:");
    QTest::newRow("bad hex byte") << with("\"x\"=hex:01,zz,03") << QStringLiteral("line 5: \"zz\"");
    // A byte written with three hex digits is refused.
    QTest::newRow("hex byte too long") << with("\"x\"=hex:012") << QStringLiteral("line 5");
    QTest::newRow("bad hex type") << with("\"x\"=hex(q):01") << QStringLiteral("line 5: hex(n)");
    QTest::newRow("hex without colon") << with("\"x\"=hex 01") << QStringLiteral("line 5");
    // The bad byte is on the continuation line, and the error names that line, 6, not the value's
    // first line.
    QTest::newRow("bad continued byte") << with("\"x\"=hex:01,\\\r\n  0x") << QStringLiteral("line 6: \"0x\"");
    QTest::newRow("unterminated name") << with("\"x=dword:1") << QStringLiteral("line 5");
    QTest::newRow("unterminated text") << with("\"x\"=\"abc") << QStringLiteral("no closing quote");
    QTest::newRow("text after the string") << with("\"x\"=\"abc\" junk") << QStringLiteral("after the closing quote");
    QTest::newRow("unknown escape") << with("\"x\"=\"a\\tb\"") << QStringLiteral("unknown escape");
    QTest::newRow("no equals sign") << with("\"x\" dword:1") << QStringLiteral("'='");
    // "qword:" is not a form the file has; a qword is written as hex(b).
    QTest::newRow("unknown value kind") << with("\"x\"=qword:1") << QStringLiteral("line 5");
    // After "=-" nothing may follow but a comment.
    QTest::newRow("text after delete") << with("\"x\"=-1") << QStringLiteral("line 5");
    QTest::newRow("key without bracket") << with("[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\B")
                                         << QStringLiteral("line 5: a key line must end");
    // A doubled backslash in the middle of a key path leaves an empty name between them. Trailing
    // backslashes, by contrast, are accepted in acceptsWhatWindowsAccepts.
    QTest::newRow("empty key name") << with("[HKEY_LOCAL_MACHINE\\Software\\\\Quorvex]")
                                    << QStringLiteral("empty name");
    QTest::newRow("empty brackets") << with("[]") << QStringLiteral("empty");
    // Names are limited to 255 characters, so 256 is one too many.
    QTest::newRow("key name too long")
        << with(("[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\" + QByteArray(256, 'k') + "]").constData())
        << QStringLiteral("longer than 255");
    QTest::newRow("stray line") << with("hello") << QStringLiteral("line 5: expected a [key]");
    QTest::newRow("value before any key")
        << utf16File(QStringLiteral("Windows Registry Editor Version 5.00\r\n\"x\"=dword:1\r\n"))
        << QStringLiteral("line 2: a value comes before any key");
}

void TestRegFile::rejectsMalformedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QList<RegFileKey> keys;
    QString error;
    // parseRegFile checks the bytes alone, with no store, and returns false with the message.
    QVERIFY(!parseRegFile(bytes, &keys, &error));
    QVERIFY2(error.contains(message), qPrintable(error));

    RegistryStore store(fresh("db"));
    const QString file = fresh("reg");
    QVERIFY(writeFile(file, bytes));
    // The same bytes through importRegFile are reported as invalid data, and the message adds that
    // nothing was imported.
    QCOMPARE(importRegFile(store, file, &error), RegFileInvalidData);
    QVERIFY2(error.contains(QStringLiteral("nothing was imported")), qPrintable(error));
    // The store was opened fresh and empty, so even a Software key would show that something was
    // written.
    QVERIFY(!store.keyExists(QStringLiteral("Software")));
}

// A store failure in the middle of an import (forced by a trigger on the
// file) leaves nothing of the import behind.
void TestRegFile::importIsOneTransaction()
{
    const QString path = fresh("db");
    RegistryStore store(path);
    store.writeValue(kInv + QStringLiteral("\\A"), QStringLiteral("1"), RegDword, regDwordData(5));
    const QStringList before = dump(store);

    // Opens the store's file directly through SQLite and adds a trigger to it. The trigger makes
    // any insert into table vals of a value named "poison" abort, so the failure comes from the
    // store in the middle of the import, not from parsing.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db,
                          "CREATE TRIGGER no_poison BEFORE INSERT ON vals WHEN NEW.name = 'poison' "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(db);

    // The file first deletes A, which holds data, then adds B, then adds C with the poison value.
    // A whole-transaction import must undo the deletion and the addition as well.
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                        "[-HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Inventory\\A]\r\n\r\n"
                                        "[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Inventory\\B]\r\n"
                                        "\"1\"=dword:00000001\r\n\r\n"
                                        "[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Inventory\\C]\r\n"
                                        "\"poison\"=dword:00000001\r\n");
    const QString file = fresh("reg");
    QVERIFY(writeFile(file, utf16File(text)));
    QString error;
    QCOMPARE(importRegFile(store, file, &error), RegFileStoreError);
    QVERIFY2(error.contains(QStringLiteral("line 8")), qPrintable(error));
    // A is still there and B is absent, so nothing of the import remains.
    QCOMPARE(dump(store), before);
}

namespace {

// Key T inside Inventory, short and long form, which the import tests below write into.
const QString kT = kInv + QStringLiteral("\\T");
const QString kFullT = kFullInv + QStringLiteral("\\T");

// A store that already holds data an import must leave alone.
void fillSomeData(RegistryStore& store)
{
    // Old and Keep in T let a file delete one value and leave the other. U and Software\Other lie
    // outside anything the files name.
    store.writeValue(kT, QStringLiteral("Old"), RegDword, regDwordData(1));
    store.writeValue(kT, QStringLiteral("Keep"), RegDword, regDwordData(2));
    store.writeValue(kInv + QStringLiteral("\\U"), QStringLiteral("1"), RegDword, regDwordData(3));
    store.writeValue(QStringLiteral("Software\\Other"), QStringLiteral("v"), RegDword, regDwordData(4));
}

// "name=sz:text", "name=dword:hex", "name=hex:bytes" or "name=absent" for a
// value of key T; "@" is the default value.
QString checkValue(RegistryStore& store, const QString& wanted)
{
    // The text is split at its first '='. "B=hex:0102030405" gives name "B", kind "hex", data
    // "0102030405".
    const qsizetype eq = wanted.indexOf(QLatin1Char('='));
    // "@" stands for the default value, whose name is the null string.
    const QString name = wanted.left(eq) == QLatin1String("@") ? QString() : wanted.left(eq);
    // The kind is the text before the first ':', and the data is everything after it, so
    // "A=sz:x;y" keeps "x;y" whole.
    const QString kind = wanted.mid(eq + 1).section(QLatin1Char(':'), 0, 0);
    const QString data = wanted.mid(eq + 1).section(QLatin1Char(':'), 1);
    RegValue v;
    const bool found = store.readValue(kT, name, &v);
    if (kind == QLatin1String("absent"))
        return found ? QStringLiteral("%1 is still there").arg(wanted) : QString();
    if (!found)
        return QStringLiteral("%1 is missing").arg(wanted);
    RegValue want;
    if (kind == QLatin1String("sz"))
        want = {name, RegSz, regStringData(data)};
    else if (kind == QLatin1String("dword"))
        want = {name, RegDword, regDwordData(data.toUInt(nullptr, 16))};
    else
        want = {name, RegBinary, QByteArray::fromHex(data.toLatin1())};
    if (v.type != want.type || v.data != want.data)
        return QStringLiteral("%1 holds type %2, %3").arg(wanted).arg(v.type).arg(QString::fromLatin1(v.data.toHex()));
    return QString();
}

} // namespace

// Forms that hand-edited and older files use, in both headers and both
// encodings, imported over a store with data.
void TestRegFile::acceptsWhatWindowsAccepts()
{
    struct Case {
        const char* name;
        // In body, each "\n" is replaced by the case's line end, and each "[K" by "[" and the full
        // name of key T.
        const char* body;        // '\n' stands for the case's line end; K is key T
        const char* lineEnd;
        // Each entry is in checkValue's form and names a value of T after the import.
        QStringList expect;
    };
    // Among the forms: comments at the start of a line, after a value and inside a byte list; a
    // ';' inside quotes, which stays text; a blank line inside a byte list; byte lists that end
    // early because a value or key line follows; trailing backslashes on a key path; and lone CR
    // or LF line ends.
    const QList<Case> cases = {
        {"comment lines", "; a note\n# another note\n[K]\n  ; indented\n\"A\"=\"x\"\n", "\r\n",
         {"A=sz:x", "Keep=dword:2", "Old=dword:1"}},
        {"comments behind values",
         "[K]\n\"A\"=\"x;y\" ;note\n\"D\"=dword:1234 ;note\n\"Old\"=-  ;note\n@=\"z\"\t; note\n", "\r\n",
         {"A=sz:x;y", "D=dword:1234", "Old=absent", "@=sz:z", "Keep=dword:2"}},
        {"comments in and behind a byte list",
         "[K]\n\"B\"=hex:01,02,\\\n; inside\n  03,04,\\ ;after\n  05 ;end\n\"C\"=dword:1\n", "\r\n",
         {"B=hex:0102030405", "C=dword:1"}},
        {"blank line in a byte list", "[K]\n\"B\"=hex:01,\\\n\n  02\n\"C\"=dword:1\n", "\r\n",
         {"B=hex:0102", "C=dword:1"}},
        {"a byte list ends before a value or a key",
         "[K]\n\"A\"=hex:11,22,\\\n@=\"x\"\n\"E\"=hex:33,\\\n\n[K]\n\"F\"=dword:2\n", "\r\n",
         {"A=hex:1122", "@=sz:x", "E=hex:33", "F=dword:2"}},
        {"key path ending in a backslash", "[K\\]\n\"A\"=\"x\"\n", "\r\n", {"A=sz:x"}},
        {"key path ending in several backslashes", "[K\\\\]\n\"A\"=\"x\"\n[K\\\\\\]\n\"B\"=\"y\"\n", "\r\n",
         {"A=sz:x", "B=sz:y", "Keep=dword:2"}},
        {"CR line ends", "; note\n[K]\n\"A\"=\"x\"\n\"B\"=hex:01,\\\n  02\n\"Old\"=-\n", "\r",
         {"A=sz:x", "B=hex:0102", "Old=absent"}},
        {"LF line ends", "[K]\n\"A\"=\"x\"\n\"B\"=hex:01,\\\n  02\n", "\n", {"A=sz:x", "B=hex:0102"}},
    };
    // Each header with each encoding: true writes UTF-16 behind its mark, false writes 8-bit
    // Latin-1 bytes.
    const QList<QPair<const char*, bool>> forms = {
        {"Windows Registry Editor Version 5.00", true},
        {"Windows Registry Editor Version 5.00", false},
        {"REGEDIT4", false},
        {"REGEDIT4", true},
    };
    // Nine cases, each in four forms, make 36 imports, each into a fresh store filled by
    // fillSomeData.
    for (const Case& c : cases) {
        for (const auto& form : forms) {
            const QString label = QStringLiteral("%1 (%2, %3)")
                                      .arg(QLatin1String(c.name), QLatin1String(form.first),
                                           form.second ? QStringLiteral("UTF-16") : QStringLiteral("8-bit"));
            QString text = QLatin1String(form.first) + QStringLiteral("\n\n") + QString::fromLatin1(c.body);
            // The "[K" replacement runs before line ends are changed. It also catches "[K\\]" and
            // similar, keeping their trailing backslashes.
            text.replace(QStringLiteral("[K"), QStringLiteral("[") + kFullT);
            text.replace(QLatin1Char('\n'), QLatin1String(c.lineEnd));
            const QString file = fresh("reg");
            // The bodies are plain ASCII, so toLatin1 loses nothing.
            QVERIFY(writeFile(file, form.second ? utf16File(text) : text.toLatin1()));

            RegistryStore store(fresh("db"));
            fillSomeData(store);
            QString error;
            // The label names the case, header and encoding, so a failure shows which of the 36
            // imports it was.
            QVERIFY2(importRegFile(store, file, &error) == RegFileOk, qPrintable(label + QStringLiteral(": ") + error));
            for (const QString& wanted : c.expect) {
                const QString wrong = checkValue(store, wanted);
                QVERIFY2(wrong.isEmpty(), qPrintable(label + QStringLiteral(": ") + wrong));
            }
            // Nothing else was touched.
            RegValue v;
            // U and Software\Other are not named by any case, and they must survive every import.
            QVERIFY2(store.readValue(kInv + QStringLiteral("\\U"), QStringLiteral("1"), &v), qPrintable(label));
            QVERIFY2(store.readValue(QStringLiteral("Software\\Other"), QStringLiteral("v"), &v), qPrintable(label));
        }
    }
}

// The editor may clear everything of ours at once, and nothing beside it.
void TestRegFile::deletingTheWholeOwnKeyIsAllowed()
{
    RegistryStore store(fresh("db"));
    fillSomeData(store);
    const QString file = fresh("reg");
    // The deletion names exactly the root of the allowed subtree. Deleting its parent, Software,
    // is refused in refusesKeysOutsideTheSubtree.
    QVERIFY(writeFile(file, utf16File(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                                     "[-HKEY_LOCAL_MACHINE\\Software\\Quorvex]\r\n"))));
    QString error;
    QCOMPARE(importRegFile(store, file, &error), RegFileOk);
    QVERIFY(!store.keyExists(QStringLiteral("Software\\Quorvex")));
    // Software remains, holding only Other. Removing Quorvex does not remove the now-shorter
    // parent.
    QCOMPARE(dump(store), (QStringList{QStringLiteral("[Software]"), QStringLiteral("[Software\\Other]"),
                                       QStringLiteral("  v 4 04000000")}));
}

// An 8-bit file is read in one encoding throughout, quoted texts and 8-bit
// byte lists alike: the Windows code page, or UTF-8 behind its byte-order
// mark. Bytes that happen to form UTF-8 do not change how a line is read.
void TestRegFile::eightBitFilesReadOneWay()
{
    // A holds one code-page byte. B holds bytes that also form UTF-8. C holds the same pair as a
    // hex(1) byte list. D holds bytes from the code page's upper range. The header is prepended
    // per case, and each value lands in key T.
    const QByteArray body = "\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Inventory\\T]\r\n"
                            "\"A\"=\"Caf\xe9\"\r\n"
                            "\"B\"=\"\xc3\xa9t\xc3\xa9\"\r\n"
                            "\"C\"=hex(1):c3,a9,00\r\n"
                            "\"D\"=\"\x80\x81\x9f\"\r\n";
    struct Case {
        QByteArray bytes;
        QStringList texts;     // A, B, C and D as read
    };
    // In REGEDIT4, C's bytes are code-page text like the quoted ones.
    const QList<Case> cases = {
        {"REGEDIT4" + body,
         {QStringLiteral("Caf\u00e9"), QStringLiteral("\u00c3\u00a9t\u00c3\u00a9"), QStringLiteral("\u00c3\u00a9"),
          QStringLiteral("\u20ac\u0081\u0178")}},
        // Version 5 byte lists hold the stored UTF-16 bytes themselves.
        {"Windows Registry Editor Version 5.00" + body,
         {QStringLiteral("Caf\u00e9"), QStringLiteral("\u00c3\u00a9t\u00c3\u00a9"), QString(QChar(0xa9c3)),
          QStringLiteral("\u20ac\u0081\u0178")}},
    };
    for (const Case& c : cases) {
        const QString file = fresh("reg");
        QVERIFY(writeFile(file, c.bytes));
        RegistryStore store(fresh("db"));
        QString error;
        QCOMPARE(importRegFile(store, file, &error), RegFileOk);
        const QStringList names{"A", "B", "C", "D"};
        for (int i = 0; i < names.size(); ++i) {
            RegValue v;
            QVERIFY(store.readValue(kT, names[i], &v));
            QCOMPARE(regStringFromData(v.data), c.texts[i]);
        }
    }

    // Behind a UTF-8 byte-order mark, quoted texts and REGEDIT4's string
    // bytes are UTF-8.
    const QString file = fresh("reg");
    // The same kind of bytes behind the three-byte UTF-8 mark. The quoted text and REGEDIT4's
    // hex(2) bytes are now read as UTF-8, so c3,a9 is é.
    QVERIFY(writeFile(file, "\xef\xbb\xbfREGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Inventory\\T]\r\n"
                            "\"A\"=\"\xc3\xa9t\xc3\xa9\"\r\n\"C\"=hex(2):c3,a9,00\r\n"));
    RegistryStore store(fresh("db"));
    QString error;
    QCOMPARE(importRegFile(store, file, &error), RegFileOk);
    RegValue v;
    QVERIFY(store.readValue(kT, QStringLiteral("A"), &v));
    QCOMPARE(regStringFromData(v.data), QStringLiteral("\u00e9t\u00e9"));
    QVERIFY(store.readValue(kT, QStringLiteral("C"), &v));
    QCOMPARE(v.type, uint32_t(RegExpandSz));
    QCOMPARE(v.data, regStringData(QStringLiteral("\u00e9")));
}

void TestRegFile::refusesBadNames_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    // kFullT is four levels below the root: Software, Quorvex, Inventory, T. The loop adds 509
    // more, making 513, one past the 512-level limit.
    QString deep = kFullT;                                  // Software\Quorvex\Inventory\T: 4 levels
    for (int level = 5; level <= 513; ++level)
        deep += QStringLiteral("\\k");
    // A lone surrogate cannot be kept as a name. The file written by utf16File carries it as a
    // single unpaired unit.
    QTest::newRow("lone high surrogate in a key name")
        << QStringLiteral("[%1\\a%2b]").arg(kFullT).arg(QChar(0xd800)) << QStringLiteral("line 5: the key name");
    QTest::newRow("lone low surrogate in a value name")
        << QStringLiteral("\"a%1\"=dword:1").arg(QChar(0xdc00)) << QStringLiteral("line 5: the value name");
    // A low surrogate then a high one are two lone surrogates, not a pair.
    QTest::newRow("surrogates in the wrong order")
        << QStringLiteral("\"a%1%2\"=dword:1").arg(QChar(0xdc00)).arg(QChar(0xd800)) << QStringLiteral("lone UTF-16 surrogate");
    // A bare CR ends a line in these files, so a CR inside a key or value name cuts that line
    // short. The message says so.
    QTest::newRow("bare CR in a key name")
        << QStringLiteral("[%1\\a\rb]").arg(kFullT) << QStringLiteral("line 5: a key line must end with ']' (a carriage return");
    QTest::newRow("bare CR in a value name")
        << QStringLiteral("\"a\rb\"=dword:1") << QStringLiteral("line 5: a quoted text has no closing quote (a carriage return");
    QTest::newRow("513 levels") << QStringLiteral("[%1]").arg(deep) << QStringLiteral("nested more than 512 levels");
    QTest::newRow("a key name of 256 characters")
        << QStringLiteral("[%1\\%2]").arg(kFullT, QString(256, QLatin1Char('k'))) << QStringLiteral("longer than 255");
}

// Names the store cannot keep, or a later export could not write, refuse the
// whole file with the line, and the store stays as it was.
void TestRegFile::refusesBadNames()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    RegistryStore store(fresh("db"));
    fillSomeData(store);
    const QStringList before = dump(store);
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[%1]\r\n\"New\"=dword:00000001\r\n%2\r\n")
                             .arg(kFullT, line);
    const QString file = fresh("reg");
    QVERIFY(writeFile(file, utf16File(text)));
    QString error;
    QCOMPARE(importRegFile(store, file, &error), RegFileInvalidData);
    QVERIFY2(error.contains(message) && error.contains(QStringLiteral("nothing was imported")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("line 5")), qPrintable(error));
    // The dump equals the one taken before, so neither New nor anything from the bad line reached
    // the store.
    QCOMPARE(dump(store), before);
}

// A tree as deep as a key may be (512 levels) goes out and comes back whole.
void TestRegFile::deepTreeRoundTrip()
{
    QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n");
    // kFullInv is three levels deep. The loop adds levels 4 to 512, 509 keys each one level
    // deeper, and gives each a Depth value equal to its level.
    QString path = kFullInv;                                // 3 levels
    for (int level = 4; level <= 512; ++level) {
        path += QStringLiteral("\\L%1").arg(level);
        // Depth is written as eight hex digits: level 512 becomes dword:00000200.
        text += QStringLiteral("[%1]\r\n\"Depth\"=dword:%2\r\n\r\n").arg(path).arg(level, 8, 16, QLatin1Char('0'));
    }
    const QString file = fresh("reg");
    QVERIFY(writeFile(file, utf16File(text)));
    RegistryStore source(fresh("db"));
    fillSomeData(source);
    QString error;
    // The deep tree is imported over existing data, so the export below carries both.
    QVERIFY2(importRegFile(source, file, &error) == RegFileOk, qPrintable(error));

    const QString exported = fresh("reg");
    QVERIFY2(exportRegFile(source, exported, regEditorSubtree(), &error) == RegFileOk, qPrintable(error));
    RegistryStore target(fresh("db"));
    QVERIFY2(importRegFile(target, exported, &error) == RegFileOk, qPrintable(error));
    const QStringList before = dump(source, QStringLiteral("Software\\Quorvex"));
    // Each of the 509 deep keys gives at least a key line and a value line, so a dump shorter than
    // that could not hold the tree.
    QVERIFY(before.size() > 2 * 509);
    QCOMPARE(dump(target, QStringLiteral("Software\\Quorvex")), before);
    RegValue v;
    // Removing the root name and the backslash after it turns a file path into the store's path,
    // "Software\...".
    QVERIFY(target.readValue(path.mid(regRootName().size() + 1), QStringLiteral("Depth"), &v));
    QCOMPARE(v.data, regDwordData(512));
}

void TestRegFile::editorProcess()
{
    // QUORVEX_BIN_DIR names the folder holding the built editor. Without it the path is just
    // "/regedit", and the existence check fails with that path.
    const QString editor = qEnvironmentVariable("QUORVEX_BIN_DIR") + QStringLiteral("/regedit");
    QVERIFY2(QFile::exists(editor), qPrintable(editor));
    const QString dbPath = fresh("db");
    // The test's own store stays open while the editor process exports from and imports into the
    // same file.
    RegistryStore store(dbPath);        // held open while the editor works on the file
    fillEveryKind(store);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The editor uses the store file named by QUORVEX_REGISTRY, so each run works on this test's
    // file.
    env.insert(QStringLiteral("QUORVEX_REGISTRY"), dbPath);
    struct Run { int code; QString err; };
    // The exit code is the RegFile result value. -1 means the editor did not finish within 30
    // seconds, and -2 means it did not exit normally.
    const auto run = [&](const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(editor, args);
        if (!p.waitForFinished(30000))
            return Run{-1, QStringLiteral("did not finish")};
        return Run{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2,
                   QString::fromUtf8(p.readAllStandardError())};
    };

    // Export, wipe, import: the same tree comes back.
    const QStringList before = dump(store);
    const QString file = fresh("reg");
    // /e writes the named key to the file, and /s imports the file.
    Run r = run({QStringLiteral("/e"), file, kFullInv});
    QCOMPARE(r.code, 0);
    QVERIFY(r.err.isEmpty());
    // The tree is deleted from the test's open store, so the editor's import is the only way it
    // can come back.
    QVERIFY(store.deleteTree(kInv));
    r = run({QStringLiteral("/s"), file});
    QCOMPARE(r.code, 0);
    QCOMPARE(dump(store), before);

    // Failures: a non-zero exit, a message, nothing written.
    const QString bad = fresh("reg");
    QVERIFY(writeFile(bad, utf16File(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                                    "[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\New]\r\n"
                                                    "\"x\"=dword:zz\r\n"))));
    const QString outside = fresh("reg");
    QVERIFY(writeFile(outside, utf16File(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                                        "[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\New]\r\n\r\n"
                                                        "[HKEY_LOCAL_MACHINE\\System]\r\n"))));
    const QString kept = fresh("reg");
    // A file with known contents, which every failed export below must leave as it was.
    QVERIFY(writeFile(kept, "keep me"));
    struct Failure { QStringList args; int code; const char* message; };
    const QList<Failure> failures = {
        {{QStringLiteral("/s"), bad}, RegFileInvalidData, "line 4"},
        {{QStringLiteral("/s"), outside}, RegFileAccessDenied, "outside HKEY_LOCAL_MACHINE\\Software\\Quorvex"},
        {{QStringLiteral("/s"), m_dir.filePath(QStringLiteral("missing.reg"))}, RegFileNotFound, "does not exist"},
        {{QStringLiteral("/e"), kept, kFullInv + QStringLiteral("\\Nope")}, RegFileNotFound, "does not exist"},
        {{QStringLiteral("/e"), kept, QStringLiteral("HKEY_LOCAL_MACHINE\\Software")}, RegFileAccessDenied, "outside"},
        {{QStringLiteral("/e"), m_dir.filePath(QStringLiteral("no/such/dir/x.reg")), kFullInv}, RegFileWriteFault,
         "cannot write"},
        {{QStringLiteral("/e"), kept}, RegFileBadArguments, "usage"},
        {{}, RegFileBadArguments, "usage"},
        {{QStringLiteral("/x"), kept}, RegFileBadArguments, "usage"},
    };
    for (const Failure& f : failures) {
        r = run(f.args);
        QVERIFY2(r.code == f.code, qPrintable(f.args.join(QLatin1Char(' ')) + QStringLiteral(": exit %1, ").arg(r.code) + r.err));
        QVERIFY2(r.err.contains(QString::fromUtf8(f.message)), qPrintable(r.err));
    }
    // An export into a folder that is not there names the folder.
    r = run({QStringLiteral("/e"), m_dir.filePath(QStringLiteral("no/such/dir/x.reg")), kFullInv});
    QVERIFY2(r.err.contains(QStringLiteral("the folder %1 does not exist")
                                .arg(QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("no/such/dir"))))),
             qPrintable(r.err));
    // None of the failed imports created New, the export target kept its bytes, and the store
    // still holds the tree from before.
    QVERIFY(!store.keyExists(QStringLiteral("Software\\Quorvex\\New")));
    QCOMPARE(readFile(kept), QByteArray("keep me"));
    QCOMPARE(dump(store), before);
}

namespace {

// The files of a folder with their sizes and permissions.
QStringList folderListing(const QString& folder)
{
    QStringList out;
    // Hidden entries are included, and the list is sorted by name, so two listings compare equal
    // only if no file appeared, vanished or changed size or permissions. Folders count as size 0.
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                                         QDir::Name))
        out << QStringLiteral("%1 %2 %3").arg(f.fileName()).arg(f.isDir() ? 0 : f.size())
                   .arg(QString::number(f.permissions(), 16));
    return out;
}

struct EditorRun {
    // -1 stays when the process did not finish or did not exit normally.
    int code = -1;
    QString said;
};

EditorRun runEditor(const QString& db, const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVEX_REGISTRY"), db);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("QUORVEX_BIN_DIR") + QStringLiteral("/regedit"), args);
    // The wait has no time limit here, unlike the editor runs elsewhere that allow 20 or 30
    // seconds.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit)
        return {-1, QStringLiteral("did not finish")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

// A picture's first bytes, as a file the player picked by mistake holds.
QByteArray pictureBytes()
{
    // Sixteen leading bytes and 4000 filler bytes, 4016 in all, so the file is neither empty nor a
    // store.
    return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + QByteArray(4000, '\x7f');
}

} // namespace

void TestRegFile::editorExportChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    // Rows with a shut folder take away the folder's write permission after the listing is taken.
    QTest::addColumn<bool>("folderShut");   // the store's folder may not be written
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");   // in what the editor says; empty for success
    // Each row names what stands at the store's path and the exit code and phrase expected. An
    // unreadable store is a store error. A read-only store and the killed writer's files export
    // normally.
    QTest::newRow("empty file") << "empty" << false << int(RegFileStoreError) << "holds no keys";
    QTest::newRow("not a store") << "other" << false << int(RegFileStoreError) << "is not a registry file";
    QTest::newRow("not a store, folder shut") << "other" << true << int(RegFileStoreError) << "is not a registry file";
    QTest::newRow("a picture") << "picture" << false << int(RegFileStoreError) << "is not a registry file";
    QTest::newRow("a folder") << "folder" << false << int(RegFileStoreError) << "is a folder, not a file";
    QTest::newRow("no folder") << "no folder" << false << int(RegFileStoreError) << "there is no folder";
    QTest::newRow("no store") << "missing" << false << int(RegFileStoreError) << "registry.db does not exist";
    QTest::newRow("read-only store") << "read-only" << false << int(RegFileOk) << "";
    QTest::newRow("unread log, folder shut") << "log" << true << int(RegFileStoreError)
                                             << "holds changes that cannot be read";
    // A program killed before it closed the store leaves its log and the
    // log's index: the export reads what they hold, and folds nothing in.
    QTest::newRow("killed writer's log") << "killed" << false << int(RegFileOk) << "";
    QTest::newRow("killed writer's log, store read-only") << "killed read-only" << false << int(RegFileOk) << "";
}

void TestRegFile::editorExportChangesNothing()
{
    // An export reads the store; it changes nothing of what it reads, and
    // says what stands in the way when it cannot read it.
    QFETCH(QString, kind);
    QFETCH(bool, folderShut);
    QFETCH(int, code);
    QFETCH(QString, message);
    // What a player meets where a file or folder is shut, the super-user
    // never meets.
    if (folderShut || kind.contains(QLatin1String("read-only")))
        QV_RUN_ROW_AS_PLAYER();
    const QString editor = qEnvironmentVariable("QUORVEX_BIN_DIR") + QStringLiteral("/regedit");
    QVERIFY2(QFile::exists(editor), qPrintable(editor));
    // Each row has its own folder named with the shared serial, so listings of one row never see
    // another's files.
    const QString folder = m_dir.filePath(QStringLiteral("store %1").arg(++m_serial));
    QVERIFY(QDir().mkpath(folder));
    QString db = folder + QStringLiteral("/registry.db");
    // Runs on every exit from the row, failed checks included. It gives the owner full rights on
    // the folder and store again, so later steps and the removal of the temporary folder are not
    // blocked.
    const auto reopen = qScopeGuard([&] {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    });
    // Opens a store, writes one value under Inventory and closes it when the lambda returns.
    const auto writeStore = [&](const QString& path) {
        RegistryStore store(path);
        return store.writeValue(kInv + QStringLiteral("\\Lirrenhold"), QStringLiteral("7"), RegDword, regDwordData(3));
    };
    if (kind == QLatin1String("empty")) {
        QVERIFY(writeFile(db, QByteArray()));
    } else if (kind == QLatin1String("other")) {
        QVERIFY(writeFile(db, QByteArray("Inventory of the club night\n").repeated(200)));
    } else if (kind == QLatin1String("picture")) {
        QVERIFY(writeFile(db, pictureBytes()));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(db));
    } else if (kind == QLatin1String("no folder")) {
        // For "no folder" the store's path lies in a sub-folder that does not exist. For "missing"
        // nothing is made at all.
        db = folder + QStringLiteral("/gone/registry.db");
    } else if (kind == QLatin1String("missing")) {
    } else if (kind == QLatin1String("read-only")) {
        QVERIFY(writeStore(db));
        QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else {
        // A program that ended without closing the store leaves its log of
        // changes, and where it was killed, the log's index as well.
        const QString source = fresh("db");
        RegistryStore store(source);
        QVERIFY(store.writeValue(kInv + QStringLiteral("\\Lirrenhold"), QStringLiteral("7"), RegDword, regDwordData(3)));
        QVERIFY(QFileInfo(source + QStringLiteral("-wal")).size() > 0);
        QVERIFY(QFile::copy(source, db));
        QVERIFY(QFile::copy(source + QStringLiteral("-wal"), db + QStringLiteral("-wal")));
        if (kind.startsWith(QLatin1String("killed")))
            QVERIFY(QFile::copy(source + QStringLiteral("-shm"), db + QStringLiteral("-shm")));
        if (kind.endsWith(QLatin1String("read-only")))
            QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    // Bytes, log and listing are taken before the folder is shut. Afterwards the folder cannot be
    // written, and no new file or changed byte may appear.
    const QByteArray bytesBefore = readFile(db);
    const QByteArray logBefore = readFile(db + QStringLiteral("-wal"));
    const QStringList before = folderListing(folder);
    if (folderShut)
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    const QString out = fresh("reg");
    const EditorRun run = runEditor(db, {QStringLiteral("/e"), out, kFullInv});
    // The folder listing must be unchanged: the export may not leave a new "-wal" or "-shm" beside
    // the store, nor remove one.
    QCOMPARE(folderListing(folder), before);
    QCOMPARE(readFile(db), bytesBefore);
    QCOMPARE(readFile(db + QStringLiteral("-wal")), logBefore);
    QVERIFY2(run.code == code, qPrintable(QStringLiteral("exit %1: %2").arg(run.code).arg(run.said)));
    if (message.isEmpty()) {
        QVERIFY2(run.said.isEmpty(), qPrintable(run.said));
    } else {
        // In the player's words, never SQLite's.
        QVERIFY2(run.said.contains(message) && !run.said.contains(QLatin1String("Access is denied"))
                     && !run.said.contains(QLatin1String("database")) && !run.said.contains(QLatin1String("I/O")),
                 qPrintable(run.said));
    }
    if (code != RegFileOk)
        return;
    // What the log holds is in the file.
    QVERIFY(QString::fromUtf16(reinterpret_cast<const char16_t*>(readFile(out).constData()), readFile(out).size() / 2)
                .contains(QStringLiteral("Lirrenhold")));
    if (kind != QLatin1String("read-only"))
        return;
    // The next import, into the store made writable again, is not kept out.
    QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner));
    const EditorRun import = runEditor(db, {QStringLiteral("/s"), out});
    QVERIFY2(import.code == 0, qPrintable(import.said));
}

void TestRegFile::editorImportLeavesTheFolderAsFound_data()
{
    QTest::addColumn<QString>("kind");      // what stands at the store's path
    QTest::addColumn<bool>("goodFile");     // the .reg file imports cleanly
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Each row names what stands at the store's path. A refused import must leave the folder's
    // listing and the store's bytes as they were, and its message must name the cause.
    QTest::newRow("read-only store") << "read-only" << true << int(RegFileStoreError) << "registry.db is read-only";
    QTest::newRow("a text file") << "text" << true << int(RegFileStoreError) << "is not a registry file";
    QTest::newRow("a picture") << "picture" << true << int(RegFileStoreError) << "is not a registry file";
    QTest::newRow("a folder") << "folder" << true << int(RegFileStoreError) << "is a folder, not a file";
    // An earlier version left a read-only index beside a read-only store;
    // the store, made writable, is kept out by it, and the message says so.
    QTest::newRow("read-only index left beside") << "shut index" << true << int(RegFileStoreError)
                                                  << "registry.db-shm beside the registry file is read-only";
    // A file that is refused makes no store where there was none.
    QTest::newRow("bad file, no store") << "missing" << false << int(RegFileInvalidData) << "line 4";
}

void TestRegFile::editorImportLeavesTheFolderAsFound()
{
    // An import that fails leaves the folder as it found it, and its message
    // names the real cause; a store that can be written again takes the
    // import then.
    QFETCH(QString, kind);
    QFETCH(bool, goodFile);
    QFETCH(int, code);
    QFETCH(QString, message);
    if (kind == QLatin1String("read-only") || kind == QLatin1String("shut index"))
        QV_RUN_ROW_AS_PLAYER();
    const QString folder = m_dir.filePath(QStringLiteral("store %1").arg(++m_serial));
    QVERIFY(QDir().mkpath(folder));
    const QString db = folder + QStringLiteral("/registry.db");
    // Restores write permission to the store and its "-shm" index on every exit, so the temporary
    // folder can be removed.
    const auto reopen = qScopeGuard([&] {
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        QFile::setPermissions(db + QStringLiteral("-shm"), QFile::ReadOwner | QFile::WriteOwner);
    });
    const QString file = fresh("reg");
    QVERIFY(writeFile(file, utf16File(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                                     "[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\New]\r\n")
                                      + (goodFile ? QStringLiteral("\"x\"=dword:00000001\r\n")
                                                  : QStringLiteral("\"x\"=dword:zz\r\n")))));
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    if (kind == QLatin1String("read-only") || kind == QLatin1String("shut index")) {
        {
            RegistryStore store(db);
            QVERIFY(store.writeValue(kInv, QStringLiteral("7"), RegDword, regDwordData(3)));
        }
        QVERIFY(QFile::setPermissions(db, readOnly));
        if (kind == QLatin1String("shut index")) {
            // A 32768-byte index of zeros, made read-only beside a store that is made writable
            // again. Only the index stands in the way.
            QVERIFY(writeFile(db + QStringLiteral("-shm"), QByteArray(32768, '\0')));
            QVERIFY(QFile::setPermissions(db + QStringLiteral("-shm"), readOnly));
            QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner));
        }
    } else if (kind == QLatin1String("text")) {
        QVERIFY(writeFile(db, QByteArray("Trade list for the club night\n").repeated(100)));
    } else if (kind == QLatin1String("picture")) {
        QVERIFY(writeFile(db, pictureBytes()));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(db));
    }
    // A folder or missing path has no bytes to compare. Only a regular file's bytes are taken.
    const QByteArray bytesBefore = QFileInfo(db).isFile() ? readFile(db) : QByteArray();
    const QStringList before = folderListing(folder);

    const EditorRun run = runEditor(db, {QStringLiteral("/s"), file});
    QCOMPARE(folderListing(folder), before);
    if (QFileInfo(db).isFile())
        QCOMPARE(readFile(db), bytesBefore);
    QVERIFY2(run.code == code, qPrintable(QStringLiteral("exit %1: %2").arg(run.code).arg(run.said)));
    // The message must name the cause, not repeat SQLite's wording.
    QVERIFY2(run.said.contains(message) && !run.said.contains(QLatin1String("database"))
                 && !run.said.contains(QLatin1String("shared access")),
             qPrintable(run.said));
    if (kind != QLatin1String("read-only"))
        return;
    // Made writable, the store takes the same import.
    QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner));
    const EditorRun again = runEditor(db, {QStringLiteral("/s"), file});
    QVERIFY2(again.code == 0, qPrintable(again.said));
    RegistryStore store(db);
    RegValue v;
    QVERIFY2(store.readValue(QStringLiteral("Software\\Quorvex\\New"), QStringLiteral("x"), &v),
             qPrintable(store.lastError()));
}

void TestRegFile::namesComeBackThroughTheEditor_data()
{
    // Names a hand-written or another player's file may carry: the file's
    // own byte-order mark is the only one, and every other U+FEFF, U+FFFE,
    // U+FFFF is a character of the name it stands in. Each is written
    // beside the plain name (the default value when it is empty).
    qvtest::addPastedNameRows();
}

void TestRegFile::namesComeBackThroughTheEditor()
{
    QFETCH(QString, name);
    QFETCH(QString, plain);
    const QString editor = qEnvironmentVariable("QUORVEX_BIN_DIR") + QStringLiteral("/regedit");
    QVERIFY2(QFile::exists(editor), qPrintable(editor));
    // A 20-second limit. A process still running is killed and waited for, so no editor outlives
    // the row. Returns "ok" on a normal exit with code 0, otherwise the code and what the editor
    // wrote to standard error.
    const auto run = [&](const QString& dbPath, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORVEX_REGISTRY"), dbPath);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(editor, args);
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished();
            return QStringLiteral("did not finish");
        }
        const QString err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
                   ? QStringLiteral("ok")
                   : QStringLiteral("exit %1: %2").arg(p.exitCode()).arg(err);
    };

    const QString squads = QStringLiteral("Software\\Quorvex\\Squads");
    const QString fullSquads = QStringLiteral("HKEY_LOCAL_MACHINE\\") + squads;
    // The empty name is written @, the default value; any other name goes in quotes.
    const auto quoted = [](const QString& n) {
        return n.isEmpty() ? QStringLiteral("@") : QLatin1Char('"') + n + QLatin1Char('"');
    };
    // Key Squads\<name> holds the value <name> = 1 and the value <plain> = 2, and has a sub-key of
    // the same name with no values. When plain is empty, the second value is the default value.
    QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[%1\\%2]\r\n%3=dword:00000001\r\n"
                                  "%4=dword:00000002\r\n\r\n[%1\\%2\\%2]\r\n\r\n")
                       .arg(fullSquads, name, quoted(name), quoted(plain));
    // A sibling key named plain holds the value <name> = 3, so keys and values that differ only by
    // the pasted character must stay apart.
    if (!plain.isEmpty())
        text += QStringLiteral("[%1\\%2]\r\n%3=dword:00000003\r\n\r\n").arg(fullSquads, plain, quoted(name));
    const QString written = fresh("reg");
    QVERIFY(writeFile(written, utf16File(text)));

    const auto expectTree = [&](const QString& dbPath) {
        RegistryStore store(dbPath);
        QStringList keys;
        QVERIFY(store.subKeys(squads, &keys));
        QStringList expected{name};
        if (!plain.isEmpty())
            expected << plain;
        // Both lists are sorted, since the store's order of the two sibling keys may differ from
        // the file's.
        std::sort(keys.begin(), keys.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(keys, expected);
        QList<RegValue> values;
        QVERIFY(store.values(squads + QLatin1Char('\\') + name, &values));
        // The checks use positions 0 and 1, so the store must list the two values in the file's
        // order.
        QCOMPARE(values.size(), 2);
        QCOMPARE(values.at(0).name, name);
        QCOMPARE(values.at(0).data, regDwordData(1));
        QCOMPARE(values.at(1).name, plain);
        QCOMPARE(values.at(1).data, regDwordData(2));
        QVERIFY(store.subKeys(squads + QLatin1Char('\\') + name, &keys));
        QCOMPARE(keys, QStringList{name});
        if (!plain.isEmpty()) {
            QVERIFY(store.values(squads + QLatin1Char('\\') + plain, &values));
            QCOMPARE(values.size(), 1);
            QCOMPARE(values.at(0).name, name);
            QCOMPARE(values.at(0).data, regDwordData(3));
        }
    };

    const QString first = fresh("db");
    QCOMPARE(run(first, {QStringLiteral("/s"), written}), QStringLiteral("ok"));
    expectTree(first);
    // A failed check inside expectTree returns only from the lambda. This check stops the row
    // before the export is tested on a wrong tree.
    if (QTest::currentTestFailed())
        return;
    const QString exported = fresh("reg");
    QCOMPARE(run(first, {QStringLiteral("/e"), exported, fullSquads}), QStringLiteral("ok"));
    // The export writes the file's mark once, and the names as they are.
    const QByteArray bytes = readFile(exported);
    QVERIFY(bytes.startsWith("\xff\xfe"));
    // mid(2) drops the mark that utf16File puts before the snippet. The nested key's line is then
    // searched as plain UTF-16 bytes in the middle of the file.
    QVERIFY2(bytes.contains(utf16File(QStringLiteral("[%1\\%2\\%2]\r\n").arg(fullSquads, name)).mid(2)),
             "the nested key's line");
    const QString second = fresh("db");
    QCOMPARE(run(second, {QStringLiteral("/s"), exported}), QStringLiteral("ok"));
    expectTree(second);
}

void TestRegFile::exportEndsWhateverTheStoreHolds()
{
    // Earlier versions dropped a leading U+FEFF from a key's listed name but
    // not from its path: a key named only U+FEFF was listed with no name,
    // and "<U+FEFF>Calderune" as "Calderune" beside the real one. The export
    // walks such a store to its end, leaves those keys out and says so.
    const QString dbPath = fresh("db");
    // Builds a dword value named n holding v, for the store entries below.
    const auto dword = [](const char* n, uint32_t v) { return RegValue{QString::fromLatin1(n), RegDword, regDwordData(v)}; };
    // Each entry gives a key's path, its values and the name the store lists it under; an empty
    // brace list leaves that name null. An empty result means the store was written.
    QCOMPARE(qvtest::writeFirstFormatStore(
                 dbPath, {{kInv + QStringLiteral("\\Calderune"), {dword("7", 3)}, {}},
                          {kInv + QStringLiteral("\\\uFEFFCalderune"), {dword("7", 5)}, QStringLiteral("Calderune")},
                          {kInv + QStringLiteral("\\\uFEFF"), {dword("1", 1)}, QStringLiteral("")},
                          {kInv + QStringLiteral("\\Yarlonde"), {dword("2", 2)}, {}}}),
             QString());

    RegistryStore store(dbPath);
    QStringList listed;
    QVERIFY(store.subKeys(kInv, &listed));
    // The store lists four keys under Inventory, but only two of them can be written to the file.
    QCOMPARE(listed.size(), 4);
    const QString file = fresh("reg");
    QString error;
    // The file is still written, but the result is invalid data because keys were left out.
    QCOMPARE(exportRegFile(store, file, kFullInv, &error), RegFileInvalidData);
    // The key left out is told from the one written under the same name.
    QCOMPARE(error, file + QStringLiteral(" was written without 2 keys that the store lists under a name leading to "
                                         "no key of its own or to another key (an earlier version wrote them so): "
                                         "\"\" in %1; another key listed as \"Calderune\" in %1").arg(kFullInv));
    // Everything else is in the file, each key once.
    const QString text = fromUtf16File(readFile(file));
    // The real Calderune appears once, with value 3, not the 5 of the key listed under the same
    // name.
    QCOMPARE(text.count(QStringLiteral("\\Calderune]")), 1);
    QVERIFY(text.contains(QStringLiteral("\"7\"=dword:00000003")));
    QVERIFY(!text.contains(QStringLiteral("\"7\"=dword:00000005")));
    QVERIFY(text.contains(QStringLiteral("\\Yarlonde]\r\n\"2\"=dword:00000002")));

    // The registry editor ends as well, and says so with its exit code.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVEX_REGISTRY"), dbPath);
    QProcess editor;
    editor.setProcessEnvironment(env);
    const QString byEditor = fresh("reg");
    editor.start(qEnvironmentVariable("QUORVEX_BIN_DIR") + QStringLiteral("/regedit"),
                 {QStringLiteral("/e"), byEditor, kFullInv});
    QVERIFY(editor.waitForFinished(20000));
    QCOMPARE(editor.exitCode(), int(RegFileInvalidData));
    QVERIFY(QString::fromUtf8(editor.readAllStandardError()).contains(QStringLiteral("was written without 2 keys")));
    // The editor's file must match the library's byte for byte, and its exit code is the same
    // result value.
    QCOMPARE(readFile(byEditor), readFile(file));
}

void TestRegFile::exportLeavesOutKeysItCannotWrite_data()
{
    // Keys a store may hold under names no key of a .reg file can have, or
    // under a name leading to no key: each is left out with its tree and
    // named, and the rest of the store is written.
    QTest::addColumn<QString>("name");          // the key's own name in its path
    QTest::addColumn<QString>("listed");        // the name the store lists it under
    QTest::newRow("listed with U+FFFD for the U+FFFF of its path")
        << QStringLiteral("A\uFFFFB") << QStringLiteral("A\uFFFDB");
    QTest::newRow("line break") << QStringLiteral("Line\nBreak") << QString();
    QTest::newRow("carriage return") << QStringLiteral("Cr\rName") << QString();
    QTest::newRow("256 characters") << QString(256, QLatin1Char('n')) << QString();
    // A listed name containing a backslash would make the file name a key path of two levels.
    QTest::newRow("listed with a backslash") << QStringLiteral("Bs") << QStringLiteral("Back\\slash");
}

void TestRegFile::exportLeavesOutKeysItCannotWrite()
{
    QFETCH(QString, name);
    QFETCH(QString, listed);
    const QString squads = QStringLiteral("Software\\Quorvex\\Squads");
    const QString fullSquads = QStringLiteral("HKEY_LOCAL_MACHINE\\") + squads;
    const QString dbPath = fresh("db");
    const auto dword = [](const char* n, uint32_t v) { return RegValue{QString::fromLatin1(n), RegDword, regDwordData(v)}; };
    // The bad key has Under and Under\Deeper below it. Leaving it out costs 1 + 2 = 3 keys, the
    // count the message must give.
    const QString bad = squads + QLatin1Char('\\') + name;
    QCOMPARE(qvtest::writeFirstFormatStore(dbPath, {{squads + QStringLiteral("\\Alpha"), {dword("1", 1)}, {}},
                                                    {bad, {dword("9", 9)}, listed},
                                                    {bad + QStringLiteral("\\Under"), {dword("8", 8)}, {}},
                                                    {bad + QStringLiteral("\\Under\\Deeper"), {dword("6", 6)}, {}},
                                                    {squads + QStringLiteral("\\Zeta"), {dword("2", 2)}, {}}}),
             QString());
    // The name the store lists is the one messages and the children list show.
    const QString shown = listed.isNull() ? name : listed;

    RegistryStore store(dbPath);
    QStringList children;
    QVERIFY2(store.subKeys(squads, &children), qPrintable(store.lastError()));
    // Alpha, the bad key and Zeta.
    QCOMPARE(children.size(), 3);
    QVERIFY(children.contains(shown));
    const QString file = fresh("reg");
    QString error;
    QCOMPARE(exportRegFile(store, file, fullSquads, &error), RegFileInvalidData);
    // The key is named whole, and its tree counted with it.
    QVERIFY2(error.startsWith(file + QStringLiteral(" was written without 3 keys: 1 key that")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("and the 2 keys below it: ")), qPrintable(error));
    // The message ends with the name as regNameForMessage shows it and the key it was found in.
    QVERIFY2(error.endsWith(QStringLiteral("\"%1\" in %2").arg(regNameForMessage(shown), fullSquads)), qPrintable(error));
    const QString text = fromUtf16File(readFile(file));
    QVERIFY2(text.contains(QStringLiteral("\\Alpha]\r\n\"1\"=dword:00000001")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\\Zeta]\r\n\"2\"=dword:00000002")), qPrintable(text));
    // The values 9, 8 and 6 belong to the bad key and its two sub-keys, so none may appear in the
    // file.
    QVERIFY(!text.contains(QStringLiteral("dword:00000009")));
    QVERIFY(!text.contains(QStringLiteral("dword:00000008")));
    QVERIFY(!text.contains(QStringLiteral("dword:00000006")));

    // The registry editor writes the same file and ends with the same code.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVEX_REGISTRY"), dbPath);
    QProcess editor;
    editor.setProcessEnvironment(env);
    const QString byEditor = fresh("reg");
    editor.start(qEnvironmentVariable("QUORVEX_BIN_DIR") + QStringLiteral("/regedit"),
                 {QStringLiteral("/e"), byEditor, fullSquads});
    QVERIFY(editor.waitForFinished(20000));
    const QString said = QString::fromUtf8(editor.readAllStandardError());
    // The editor's exit code and file match the library's, as in exportEndsWhateverTheStoreHolds.
    QVERIFY2(editor.exitCode() == int(RegFileInvalidData), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("was written without 3 keys")), qPrintable(said));
    QCOMPARE(readFile(byEditor), readFile(file));
}

void TestRegFile::importOnAFullDisk_data()
{
    // SQLite keeps a transaction's pages in memory (2 MB) until the commit
    // writes them; a larger one writes some out while a statement runs. The
    // full disk is told in the same words wherever it is met.
    QTest::addColumn<int>("values");
    QTest::addColumn<bool>("atAStatement");
    // Each value's text is 1000 characters, about 2 KB as UTF-16 with its terminator. 300 values
    // come to about 600 KB, under the 2 MB cache. 2500 values come to about 5 MB, over it.
    QTest::newRow("full at the commit") << 300 << false;
    QTest::newRow("full at a statement") << 2500 << true;
}

void TestRegFile::importOnAFullDisk()
{
    QFETCH(int, values);
    QFETCH(bool, atAStatement);
    const QString disk = m_dir.filePath(QStringLiteral("small disk %1").arg(++m_serial));
    // SmallDisk mounts a small file system at the path for this row. Where none can be mounted,
    // the row is skipped.
    const qvtest::SmallDisk small(disk, 512);
    if (!small.mounted())
        QSKIP("no small file system can be mounted here");
    QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[%1\\Calderune]\r\n").arg(kFullInv);
    for (int i = 0; i < values; ++i)
        text += QStringLiteral("\"%1\"=\"%2\"\r\n").arg(i).arg(QString(1000, QLatin1Char('a' + i % 26)));
    const QString file = fresh("reg");
    QVERIFY(writeFile(file, utf16File(text)));

    RegistryStore store(disk + QStringLiteral("/registry.db"));
    // A value written before the import shows that the store itself works on the small disk, and
    // gives the dump something to compare.
    QVERIFY(store.writeValue(kInv + QStringLiteral("\\Yarlonde"), QStringLiteral("2"), RegDword, regDwordData(2)));
    const QStringList before = dump(store);
    QString error;
    QCOMPARE(importRegFile(store, file, &error), RegFileStoreError);
    // fileErrorText gives the library's wording for the system's out-of-space error, which the
    // import's message must end with.
    const QString noSpace = fileErrorText(ENOSPC);
    QVERIFY2(error.endsWith(QStringLiteral(": %1; nothing was imported").arg(noSpace)), qPrintable(error));
    QVERIFY2(!error.contains(QStringLiteral("database or disk is full")), qPrintable(error));
    // Which step met it: a statement's failure names the file's line.
    QVERIFY2(error.contains(QStringLiteral("line ")) == atAStatement, qPrintable(error));
    if (atAStatement)
        QVERIFY2(error.contains(QStringLiteral(": Cannot write a registry value: %1;").arg(noSpace)), qPrintable(error));
    // The failed import leaves the store as it was.
    QCOMPARE(dump(store), before);
}

void TestRegFile::deepKeyCostsItsNamesOnly()
{
    // A file of one key as deep as a key may be, each name as long as a
    // name may be: the store grows with the names it holds, not with the
    // square of the key's depth.
    QByteArray text = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Quorvex";
    // Levels 4 to 512 give 509 names of 255 letters each. Level 4's name is 255 'E's. The file is
    // about 509 × 256 bytes, roughly 130 KB.
    for (int level = 4; level <= 512; ++level)
        text += '\\' + QByteArray(255, char('A' + level % 26));
    // 0x200 is 512, the key's depth.
    text += "]\r\n\"Depth\"=dword:00000200\r\n";
    const QString file = fresh("reg");
    QVERIFY(writeFile(file, text));
    const QString dbPath = fresh("db");
    {
        RegistryStore store(dbPath);
        QString error;
        QVERIFY2(importRegFile(store, file, &error) == RegFileOk, qPrintable(error));
    }
    // The store and its log together, after the store object closed. Storing each level's full
    // path would cost about 256 × 509 × 510 / 2 bytes, some 33 MB. The limit of six times the
    // file's size is under 1 MB.
    const qint64 size = QFileInfo(dbPath).size() + QFileInfo(dbPath + QStringLiteral("-wal")).size();
    QVERIFY2(size < 6 * text.size(), qPrintable(QStringLiteral("a %1-byte file made a %2-byte store")
                                                    .arg(text.size()).arg(size)));
    RegistryStore store(dbPath);
    QString key = QStringLiteral("Software\\Quorvex");
    for (int level = 4; level <= 512; ++level) {
        QStringList children;
        QVERIFY(store.subKeys(key, &children));
        // Each level has exactly one child, the 255-letter name written for it.
        QCOMPARE(children, QStringList{QString(255, QLatin1Char('A' + level % 26))});
        key += QLatin1Char('\\') + children.first();
    }
    RegValue v;
    // The full path and the value name, both in lower case, still find the value.
    QVERIFY(store.readValue(key.toLower(), QStringLiteral("depth"), &v));
    QCOMPARE(v.data, regDwordData(512));
}

void TestRegFile::utf8FileMarksOnlyItsStart()
{
    // Behind a UTF-8 file's own byte-order mark, a U+FEFF that begins a
    // name or REGEDIT4's string bytes is a character of them.
    const QString file = fresh("reg");
    // The key name and the first value name begin with the UTF-8 form of U+FEFF after the file's
    // own mark. The second name is the UTF-8 form of U+FFFE. In REGEDIT4, the hex(1) and hex(2)
    // bytes are UTF-8 as well.
    QVERIFY(writeFile(file, "\xef\xbb\xbfREGEDIT4\r\n\r\n"
                            "[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Inventory\\\xef\xbb\xbfStorm]\r\n"
                            "\"\xef\xbb\xbf\"=hex(1):ef,bb,bf,53,00\r\n"
                            "\"\xef\xbf\xbe\"=hex(2):ef,bf,bf,00\r\n"));
    RegistryStore store(fresh("db"));
    QString error;
    QVERIFY2(importRegFile(store, file, &error) == RegFileOk, qPrintable(error));
    QStringList keys;
    QVERIFY(store.subKeys(kInv, &keys));
    // The U+FEFF at the start of the key name is kept as part of the name, not dropped as a second
    // mark.
    QCOMPARE(keys, QStringList{QStringLiteral("\uFEFFStorm")});
    QList<RegValue> values;
    QVERIFY(store.values(kInv + QStringLiteral("\\\uFEFFStorm"), &values));
    QCOMPARE(values.size(), 2);
    QCOMPARE(values.at(0).name, QStringLiteral("\uFEFF"));
    // The hex(1) bytes read as UTF-8 give U+FEFF then "S", with the U+FEFF kept.
    QCOMPARE(values.at(0).data, regStringData(QStringLiteral("\uFEFFS")));
    QCOMPARE(values.at(1).name, QStringLiteral("\uFFFE"));
    QCOMPARE(values.at(1).data, regStringData(QStringLiteral("\uFFFF")));
}

void TestRegFile::largeFilesReadWholeInEveryEncoding_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::newRow("UTF-16") << "utf16";
    QTest::newRow("UTF-8 with its mark") << "utf8";
    QTest::newRow("the Windows code page") << "ansi";
}

void TestRegFile::largeFilesReadWholeInEveryEncoding()
{
    // A file of some megabytes, read in pieces: no character is cut where
    // one piece ends and the next begins, whatever line ends the file uses,
    // and a value as large as a piece reads whole.
    QFETCH(QString, encoding);
    const QString accents = QStringLiteral("Gr\u00FC\u00DFe \u20AC ");
    // UTF-16 files get the version-5 header; the UTF-8 and code-page files get REGEDIT4.
    QString text = encoding == QLatin1String("utf16") ? QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n")
                                                      : QStringLiteral("REGEDIT4\n\n");
    // The key line ends with a lone CR, so the file mixes line ends from its first key line on.
    text += QLatin1Char('[') + kFullInv + QStringLiteral("\\Gro\u00DFe]\r");
    constexpr int kValues = 60000;
    const QStringList ends{QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")};
    // Value i is named accents, a space and i. Its text is accents repeated i % 3 + 1 times, then
    // i. It ends with CR LF, LF or CR in turn. Multi-byte characters land at many offsets, so a
    // piece boundary falls inside some of them.
    for (int i = 0; i < kValues; ++i)
        text += QLatin1Char('"') + accents + QLatin1Char(' ') + QString::number(i) + QStringLiteral("\"=\"")
                + accents.repeated(i % 3 + 1) + QString::number(i) + QLatin1Char('"') + ends.at(i % 3);
    // 1.2 million é characters: 2.4 MB in UTF-8 or UTF-16, 1.2 MB in the code page.
    const QString large = QStringLiteral("\u00E9").repeated(1200 * 1000);
    text += QStringLiteral("\"large\"=\"") + large + QStringLiteral("\"\r\n");
    QByteArray bytes;
    if (encoding == QLatin1String("utf16")) {
        bytes = utf16File(text);
    } else if (encoding == QLatin1String("utf8")) {
        bytes = "\xef\xbb\xbf" + text.toUtf8();
    } else {
        // U+20AC is 0x80 in the code page; the rest is Latin-1.
        bytes.reserve(text.size());
        // Every character of the text other than U+20AC fits in one Latin-1 byte, so
        // char(c.unicode()) is that byte.
        for (const QChar c : text)
            bytes.append(c == QChar(0x20AC) ? '\x80' : char(c.unicode()));
    }
    // More than 3 MB in each encoding, so the file is read in more than one piece.
    QVERIFY(bytes.size() > 3 * 1024 * 1024);
    const QString file = fresh("reg");
    QVERIFY(writeFile(file, bytes));
    RegistryStore store(fresh("db"));
    QString error;
    QVERIFY2(importRegFile(store, file, &error) == RegFileOk, qPrintable(error));
    QList<RegValue> values;
    QVERIFY(store.values(kInv + QStringLiteral("\\Gro\u00DFe"), &values));
    // 60000 values plus the large one, in the file's order.
    QCOMPARE(values.size(), kValues + 1);
    for (int i = 0; i < kValues; ++i) {
        QCOMPARE(values.at(i).name, accents + QLatin1Char(' ') + QString::number(i));
        QCOMPARE(values.at(i).data, regStringData(accents.repeated(i % 3 + 1) + QString::number(i)));
    }
    QCOMPARE(values.last().data, regStringData(large));
}

} // namespace QV_UNIT

// The moc include that follows supplies the meta-object code for TestRegFile, which declares
// Q_OBJECT in this .cpp file.
QV_TEST_GUILESS_MAIN(TestRegFile)
#include "tst_regfile.moc"
