// The registry functions and the stores of owned counts, trade values and
// settings, on a registry store of the test's own.
#include "model/RegistryFunctions.h"
#include "platform/store/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {
// Key paths use backslash separators and carry no root; the functions take the root, here always
// HKEY_LOCAL_MACHINE, as a separate argument.
const QString kBase = QStringLiteral("Software\\Quorvex");
const QString kTest = QStringLiteral("Software\\Quorvex\\Test");

// Returns the single process-wide store. Raw writes through it and the Reg* functions see the same
// data, which lets the tests plant values of any type.
qv::RegistryStore& store()
{
    return qv::RegistryStore::instance();
}
} // namespace

class TestRegistryFunctions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void readStringByType_data();
    void readStringByType();
    void readStringLimit_data();
    void readStringLimit();
    void readStringFailures();
    void valueNamesIgnoreCase();
    void readDwordFailures();
    void subKeys();
    void keyExists();
    void deleteKeyTree();
    void deleteKeyTreeMissingAndLimits();
    void copyKey();
    void deleteValueAt();
    void inventoryCounts();
    void mercaviaValues();
    void settings();
    void refusedWritesReportFailure();
    void runByHandLeavesTheNamedStoreAlone();

private:
    // Lives as long as the test object, so the store file it holds stays in place for every test
    // function.
    QTemporaryDir m_dir;
};

// Runs before the first init, so the path is set before any test asks for the store. A path the
// caller already set is kept.
void TestRegistryFunctions::initTestCase()
{
    // Never touch the machine's own store when run by hand.
    if (qEnvironmentVariableIsEmpty("QUORVEX_REGISTRY")) {
        QVERIFY(m_dir.isValid());
        qputenv("QUORVEX_REGISTRY", m_dir.filePath("registry.db").toLocal8Bit());
    }
}

// Fails with the store's own error if it could not open. It then removes the whole Software tree
// so each function starts from an empty store; subKeys and keyExists rely on this.
void TestRegistryFunctions::init()
{
    QVERIFY2(store().isOpen(), qPrintable(store().lastError()));
    store().deleteTree(QStringLiteral("Software"));
}

// Text types come back as text. Binary and type 9 values come back byte for byte as Latin-1 with
// embedded zeros kept, so "AB\0C" gives four characters. DWORD and multi-string values fail with
// empty text.
void TestRegistryFunctions::readStringByType_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    QTest::newRow("REG_SZ") << uint(qv::RegSz) << qv::regStringData("Orrinth Raiders") << true
                            << "Orrinth Raiders";
    QTest::newRow("REG_EXPAND_SZ") << uint(qv::RegExpandSz) << qv::regStringData("%HOME%") << true
                                   << "%HOME%";
    QTest::newRow("REG_BINARY byte for byte")
        << uint(qv::RegBinary) << QByteArray("AB\0C", 4) << true << QString::fromLatin1("AB\0C", 4);
    QTest::newRow("type 9 byte for byte")
        << uint(qv::RegFullResourceDescriptor) << QByteArray("xyz") << true << "xyz";
    QTest::newRow("REG_DWORD is not text") << uint(qv::RegDword) << qv::regDwordData(5) << false
                                           << "";
    QTest::newRow("REG_MULTI_SZ is not text")
        << uint(qv::RegMultiSz) << qv::regMultiStringData({"a", "b"}) << false << "";
}

void TestRegistryFunctions::readStringByType()
{
    QFETCH(uint, type);
    QFETCH(QByteArray, data);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    // A raw write with the row's type, so types that RegWriteString never writes can still be read
    // back.
    QVERIFY(store().writeValue(kTest, "Value", type, data));
    // Preset so the row shows that the output is always replaced, and emptied on failure.
    QString read = QStringLiteral("stale");
    QCOMPARE(RegReadString(HKEY_LOCAL_MACHINE, kTest, "Value", &read), ok);
    QCOMPARE(read, text);
}

// A maxLength of 0 means no limit; otherwise the text is cut to maxLength characters, so 769
// characters read back as 768.
void TestRegistryFunctions::readStringLimit_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("expected");
    QTest::newRow("longer text is cut") << 300 << 256 << 256;
    QTest::newRow("no limit") << 3000 << 0 << 3000;
    // The longest squad description a caller accepts reads back whole.
    QTest::newRow("description of exactly 768") << 768 << 768 << 768;
    QTest::newRow("description of 769") << 769 << 768 << 768;
    QTest::newRow("shorter text") << 10 << 256 << 10;
}

void TestRegistryFunctions::readStringLimit()
{
    QFETCH(int, length);
    QFETCH(int, maxLength);
    QFETCH(int, expected);
    QString text;
    // Cycles a to z so that a cut in the wrong place gives a different string.
    for (int i = 0; i < length; ++i)
        text += QChar(u'a' + i % 26);
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, kTest, "Description", text));
    QString read;
    QVERIFY(RegReadString(HKEY_LOCAL_MACHINE, kTest, "Description", &read, maxLength));
    QCOMPARE(read, text.left(expected));

    // A binary value is cut to the same limit. Its text is plain letters, so only its size is
    // checked.
    QVERIFY(store().writeValue(kTest, "Blob", qv::RegBinary, text.toLatin1()));
    QVERIFY(RegReadString(HKEY_LOCAL_MACHINE, kTest, "Blob", &read, maxLength));
    QCOMPARE(read.size(), expected);
}

void TestRegistryFunctions::readStringFailures()
{
    // A missing key or a missing value returns false and empties the output, so "stale" becomes an
    // empty string.
    QString read = "stale";
    QVERIFY(!RegReadString(HKEY_LOCAL_MACHINE, "Software\\Quorvex\\Nothing", "Faction", &read));
    QCOMPARE(read, QString());
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, kTest, "Faction", "Dravik"));
    read = "stale";
    QVERIFY(!RegReadString(HKEY_LOCAL_MACHINE, kTest, "Missing", &read));
    QCOMPARE(read, QString());
    // A null output pointer fails even though the value exists.
    QVERIFY(!RegReadString(HKEY_LOCAL_MACHINE, kTest, "Faction", nullptr));
    // A key without values.
    QVERIFY(store().createKey(kTest + "\\Empty"));
    QVERIFY(!RegReadString(HKEY_LOCAL_MACHINE, kTest + "\\Empty", "Faction", &read));
    // Names longer than 255 characters are never found.
    const QString longName(256, QLatin1Char('n'));
    // The 256-character name is stored without complaint; only the read refuses it.
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, kTest, longName, "x"));
    QVERIFY(!RegReadString(HKEY_LOCAL_MACHINE, kTest, longName, &read));
    // 255 characters is the longest name that reads back.
    const QString longest(255, QLatin1Char('m'));
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, kTest, longest, "y"));
    QVERIFY(RegReadString(HKEY_LOCAL_MACHINE, kTest, longest, &read));
    QCOMPARE(read, QString("y"));
}

// Key paths and value names match regardless of case: "want" is read as "Want", and a key written
// upper-cased is read with its original spelling.
void TestRegistryFunctions::valueNamesIgnoreCase()
{
    const QString key = kBase + "\\Mercavia\\Pellaric\\4";
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, key, "want", 3));
    int value = -1;
    QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, key, "Want", &value));
    QCOMPARE(value, 3);
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, key.toUpper(), "NOTE", "kept"));
    QString text;
    QVERIFY(RegReadString(HKEY_LOCAL_MACHINE, key, "note", &text));
    QCOMPARE(text, QString("kept"));
}

void TestRegistryFunctions::readDwordFailures()
{
    // On failure the output becomes 0, so the preset 42 shows that it was overwritten.
    int value = 42;
    QVERIFY(!RegReadDword(HKEY_LOCAL_MACHINE, "Software\\Quorvex\\Nothing", "Width", &value));
    QCOMPARE(value, 0);
    // A value of the wrong type counts as absent.
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, kTest, "Width", "800"));
    value = 42;
    QVERIFY(!RegReadDword(HKEY_LOCAL_MACHINE, kTest, "Width", &value));
    QCOMPARE(value, 0);
    QVERIFY(!RegReadDword(HKEY_LOCAL_MACHINE, kTest, "Width", nullptr));
    // All 32 bits come back.
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, kTest, "Columns", -1));
    QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, kTest, "Columns", &value));
    QCOMPARE(value, -1);
}

void TestRegistryFunctions::subKeys()
{
    // Writing a value creates any missing sub-key, so the three writes below give three sub-keys.
    const QString squads = kBase + "\\Squads";
    QCOMPARE(RegCountSubKeys(HKEY_LOCAL_MACHINE, squads), 0);
    for (const char* name : {"Alpha", "Bravo", "Charlie"})
        QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, squads + "\\" + name, "Value", 100));
    QCOMPARE(RegCountSubKeys(HKEY_LOCAL_MACHINE, squads), 3);
    QStringList names;
    QString name;
    for (int i = 0; i < 3; ++i) {
        // Index i returns the i-th sub-key; here that is Alpha, Bravo, Charlie.
        QVERIFY(RegSubKeyName(HKEY_LOCAL_MACHINE, squads, i, &name));
        names << name;
    }
    QCOMPARE(names, QStringList({"Alpha", "Bravo", "Charlie"}));

    name = "stale";
    // Index 3 equals the count, so it fails and clears the name. An index of -1, a null output and
    // a missing parent fail as well.
    QVERIFY(!RegSubKeyName(HKEY_LOCAL_MACHINE, squads, 3, &name));
    QCOMPARE(name, QString());
    QVERIFY(!RegSubKeyName(HKEY_LOCAL_MACHINE, squads, -1, &name));
    QVERIFY(!RegSubKeyName(HKEY_LOCAL_MACHINE, squads, 0, nullptr));
    QVERIFY(!RegSubKeyName(HKEY_LOCAL_MACHINE, squads + "\\Nothing", 0, &name));
    // A limit of 4 cuts "Charlie" to "Char" and the call still succeeds.
    QVERIFY(RegSubKeyName(HKEY_LOCAL_MACHINE, squads, 2, &name, 4));
    QCOMPARE(name, QString("Char"));
}

void TestRegistryFunctions::keyExists()
{
    QVERIFY(!RegKeyExists(kTest));
    // An empty path never names a key.
    QVERIFY(!RegKeyExists(QString()));
    // The deep write creates every key on the way, so kTest exists even though it holds no value;
    // the lookup ignores case.
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, kTest + "\\Deep\\Deeper", "x", 1));
    QVERIFY(RegKeyExists(kTest));
    QVERIFY(RegKeyExists("software\\QUORVEX\\test\\deep"));
}

void TestRegistryFunctions::deleteKeyTree()
{
    // Three levels, values on each, and a sibling that must stay.
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, kTest, "a", 1));
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, kTest + "\\One", "b", 2));
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, kTest + "\\One\\Two", "c", 3));
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, kTest + "\\One\\Two\\Three", "d", 4));
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, kTest + "\\Other", "e", 5));
    // kTest + "Sibling" gives Software\Quorvex\TestSibling. It shares kTest's text as a prefix but
    // is not beneath it, so the delete must match whole key names.
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, kTest + "Sibling", "f", 6));

    QVERIFY(RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kTest));
    QVERIFY(!RegKeyExists(kTest));
    QVERIFY(!RegKeyExists(kTest + "\\One\\Two\\Three"));
    int value = 0;
    QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, kTest + "Sibling", "f", &value));
    QCOMPARE(value, 6);

    // The working path comes back as it was given.
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, kTest + "\\One\\Two", "c", 3));
    QString path = kTest + "\\";
    // The pointer is the walk's working path. A trailing separator is accepted, and the string is
    // back as given when the call returns.
    QVERIFY(RegDeleteKeyRecursive(HKEY_LOCAL_MACHINE, &path));
    QCOMPARE(path, kTest + "\\");
    QVERIFY(!RegKeyExists(kTest));
}

void TestRegistryFunctions::deleteKeyTreeMissingAndLimits()
{
    // Deleting a key that is not there counts as success; an empty path or a null path fails.
    QVERIFY(RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kTest + "\\Nothing"));
    QVERIFY(!RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QString()));
    QVERIFY(!RegDeleteKeyRecursive(HKEY_LOCAL_MACHINE, nullptr));

    // A path longer than the working space is refused and nothing goes.
    const QString tooLong = kTest + "\\" + QString(520, QLatin1Char('k'));
    // kTest is 21 characters, so this path is 542. The store accepts the write, but the delete
    // refuses it.
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, tooLong, "x", 1));
    QVERIFY(!RegDeleteKeyTree(HKEY_LOCAL_MACHINE, tooLong));
    QVERIFY(RegKeyExists(tooLong));

    // A sub-key too deep for the working space stays, and so does its parent;
    // the sibling the walk reached first is not lost either.
    const QString parent = kTest + "\\Parent";
    // The a-level key path is 289 characters and the b-level path is 548; the delete fails at the
    // b-level key.
    const QString deep = parent + "\\" + QString(259, QLatin1Char('a')) + "\\"
                         + QString(259, QLatin1Char('b'));
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, deep, "x", 1));
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, parent + "\\1", "Identifier", 7));
    QVERIFY(!RegDeleteKeyTree(HKEY_LOCAL_MACHINE, parent));
    QVERIFY(RegKeyExists(deep));
    int value = 0;
    QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, parent + "\\1", "Identifier", &value));
    QCOMPARE(value, 7);
}

void TestRegistryFunctions::copyKey()
{
    const QString from = kBase + "\\Squads\\Old Name";
    const QString to = kBase + "\\Squads\\New Name";
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, from, "Faction", "Ruskarel"));
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, from, "Value", 150));
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, from + "\\1", "Identifier", 0x10001));
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, from + "\\2", "Identifier", -65536));

    // The source stays in place, and the copy's values and sub-keys match it.
    QVERIFY(RegCopyKey(HKEY_LOCAL_MACHINE, from, to));
    QVERIFY(RegKeyExists(from));
    QString text;
    QVERIFY(RegReadString(HKEY_LOCAL_MACHINE, to, "Faction", &text, 256));
    QCOMPARE(text, QString("Ruskarel"));
    int value = 0;
    QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, to, "Value", &value));
    QCOMPARE(value, 150);
    QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, to + "\\2", "Identifier", &value));
    // Reading back -65536 shows that all 32 bits survive the copy.
    QCOMPARE(value, -65536);
    QCOMPARE(RegCountSubKeys(HKEY_LOCAL_MACHINE, to), 2);

    // A missing source fails and leaves no destination behind.
    QVERIFY(!RegCopyKey(HKEY_LOCAL_MACHINE, kBase + "\\Squads\\Nothing", kBase + "\\Squads\\X"));
    QVERIFY(!RegKeyExists(kBase + "\\Squads\\X"));

    // A copy that fails half-way (here the store refuses the members' values)
    // leaves no new key behind, so a rename cannot make an empty squad.
    sqlite3* db = nullptr;
    // Opens the store's SQLite file directly. As the trigger shows, keys are rows of keys (id,
    // parent, leaf), and values are rows of vals tied to a key.
    QCOMPARE(sqlite3_open(QFile::encodeName(store().path()).constData(), &db), SQLITE_OK);
    // The guard drops the trigger and closes the connection even when a check below ends the
    // function early, so later functions see a normal store.
    const auto closeDb = qScopeGuard([&] {
        sqlite3_exec(db, "DROP TRIGGER IF EXISTS refuse_members", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    // Refuses only values whose key's parent has the leaf BROKEN, that is, the member sub-keys 1
    // and 2 under the new key. The new key's own Faction and Value are still allowed.
    QCOMPARE(sqlite3_exec(db,
                          "CREATE TRIGGER refuse_members BEFORE INSERT ON vals "
                          "WHEN (SELECT parent FROM keys WHERE id = NEW.key) IN (SELECT id FROM keys WHERE leaf = 'BROKEN') "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    QVERIFY(!RegCopyKey(HKEY_LOCAL_MACHINE, from, kBase + "\\Squads\\Broken"));
    QVERIFY(!RegKeyExists(kBase + "\\Squads\\Broken"));
    // The failed copy leaves the source's members untouched.
    QVERIFY(RegKeyExists(from + "\\2"));
}

void TestRegistryFunctions::deleteValueAt()
{
    const QString key = kBase + "\\Inventory\\Tolvaran";
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, key, "5", 2));
    // The host argument does not select another store: the value written locally is gone
    // afterwards.
    QVERIFY(RegDeleteValueAt("\\\\SOMEHOST", key, "5"));
    int value = 0;
    QVERIFY(!RegReadDword(HKEY_LOCAL_MACHINE, key, "5", &value));
    // Deleting the value leaves its key in place.
    QVERIFY(RegKeyExists(key));
    // A second delete of the same value fails.
    QVERIFY(!RegDeleteValueAt("\\\\SOMEHOST", key, "5"));
    // The key is not created by a delete.
    QVERIFY(!RegDeleteValueAt("\\\\SOMEHOST", kBase + "\\Inventory\\Nothing", "5"));
    QVERIFY(!RegKeyExists(kBase + "\\Inventory\\Nothing"));
}

// Counts are DWORDs under Software\Quorvex\Inventory\<set>, each named by its decimal Number.
void TestRegistryFunctions::inventoryCounts()
{
    // Whatever machine name the record carries, a removal reaches the value
    // the add wrote.
    const QString machine = "\\\\ANOTHER-MACHINE";
    QCOMPARE(ReadInventoryCount(machine, "Calderune", 7), 0);
    WriteInventoryCount(machine, "Calderune", 7, 3);
    // Any machine name reaches the same value: here it is written under one name and read under
    // another.
    QCOMPARE(ReadInventoryCount("\\\\LocalMachine", "Calderune", 7), 3);
    int raw = 0;
    QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, kBase + "\\Inventory\\Calderune", "7", &raw));
    QCOMPARE(raw, 3);

    // Writing 0 deletes the value instead of storing 0, and the set's key stays.
    WriteInventoryCount(machine, "Calderune", 7, 0);
    QCOMPARE(ReadInventoryCount(machine, "Calderune", 7), 0);
    QVERIFY(!RegReadDword(HKEY_LOCAL_MACHINE, kBase + "\\Inventory\\Calderune", "7", &raw));
    QVERIFY(RegKeyExists(kBase + "\\Inventory\\Calderune"));

    // Set texts with blanks are key names as they stand; a non-DWORD reads 0.
    WriteInventoryCount(machine, "The Nethrisse Map Packs", 6, 1);
    // Set names with blanks work as key names and are matched regardless of case.
    QCOMPARE(ReadInventoryCount(machine, "the nethrisse map packs", 6), 1);
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, kBase + "\\Inventory\\Media", "12", "4"));
    // A string value reads as a count of 0.
    QCOMPARE(ReadInventoryCount(machine, "Media", 12), 0);

    // A set's counts read at once hold what each read by Number finds: the
    // string above, a name no Number is written under and a value of another
    // key stay out; a set without a key has none.
    const QString media = kBase + "\\Inventory\\Media";
    WriteInventoryCount(machine, "Media", 3, 2);
    WriteInventoryCount(machine, "Media", 120, 7);
    WriteInventoryCount(machine, "Media", -4, 1);
    // Number 7 is written as "7", not "07", so reading Number 7 looks for "7" and finds nothing.
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, media, "07", 9));
    // "Count" is not a Number, and the value 5 below sits under a sub-key of the set's key.
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, media, "Count", 5));
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, media + "\\5", "5", 6));
    // Only 3, 120 and -4 come back. The loop checks each listed Number against a single read, with
    // a missing entry counting as 0.
    const QHash<int, int> counts = ReadInventoryCounts("\\\\LocalMachine", "MEDIA");
    QCOMPARE(counts, (QHash<int, int>{{3, 2}, {120, 7}, {-4, 1}}));
    for (int n : {-4, 3, 5, 7, 12, 120})
        QCOMPARE(counts.value(n), ReadInventoryCount(machine, "Media", n));
    // A set with no key gives an empty hash.
    QVERIFY(ReadInventoryCounts(machine, "No Such Set").isEmpty());
}

// Trade values live under Software\Quorvex\Mercavia\<set>\<Number>, one value per name; ToSell is
// stored as "To Sell".
void TestRegistryFunctions::mercaviaValues()
{
    const QString machine = "\\\\LocalMachine";
    QCOMPARE(ReadMercaviaValue(machine, MercaviaValueNames::Want, "Pellaric", 4), 0);
    WriteMercaviaValue(machine, MercaviaValueNames::Want, "Pellaric", 4, 5);
    WriteMercaviaValue(machine, MercaviaValueNames::ToSell, "Pellaric", 4, 0);
    // The value name is matched regardless of case.
    QCOMPARE(ReadMercaviaValue(machine, "WANT", "Pellaric", 4), 5);
    // 0 is stored like any other value.
    int raw = -1;
    QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, kBase + "\\Mercavia\\Pellaric\\4", "To Sell", &raw));
    QCOMPARE(raw, 0);
    // Unlike inventory counts, writing 0 stores a 0 instead of deleting the value.
    WriteMercaviaValue(machine, MercaviaValueNames::Want, "Pellaric", 4, 0);
    QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, kBase + "\\Mercavia\\Pellaric\\4", "Want", &raw));
    QCOMPARE(raw, 0);
    // A Number that was never written reads as 0.
    QCOMPARE(ReadMercaviaValue(machine, MercaviaValueNames::Price, "Pellaric", 5), 0);
}

// Settings are DWORDs directly under Software\Quorvex; the second argument is returned when the
// value is absent.
void TestRegistryFunctions::settings()
{
    QCOMPARE(ReadSetting("Exclude Promos", 1), 1);
    WriteSetting("Exclude Promos", 0);
    // The lookup ignores case.
    QCOMPARE(ReadSetting("exclude promos", 1), 0);
    int raw = -1;
    QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, kBase, "Exclude Promos", &raw));
    QCOMPARE(raw, 0);
    // A value of the wrong type gives the default.
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, kBase, "Width", "800"));
    QCOMPARE(ReadSetting("Width", 640), 640);
}


// A store that refuses changes (a locked or full disk, forced here by
// triggers): every store write says so, so a window can tell the player
// instead of showing a count that was never kept.
void TestRegistryFunctions::refusedWritesReportFailure()
{
    const QString machine = QStringLiteral("\\\\LocalMachine");
    // Before the triggers every write succeeds; writing 0 for an absent Number succeeds with
    // nothing to delete.
    QVERIFY(WriteInventoryCount(machine, "Media", 4, 2));
    QVERIFY(WriteInventoryCount(machine, "Media", 5, 0));     // absent: nothing to delete
    QVERIFY(WriteMercaviaValue(machine, MercaviaValueNames::Want, "Media", 4, 1));
    QVERIFY(WriteSetting("Refusal Test", 1));

    // Each call opens its own connection to the store file, runs the SQL and closes the
    // connection.
    auto exec = [](const char* sql) {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(store().path()).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    // With these three triggers every insert, update and delete on vals aborts, so every value
    // change fails.
    exec("CREATE TRIGGER no_insert BEFORE INSERT ON vals BEGIN SELECT RAISE(ABORT, 'refused'); END;"
         "CREATE TRIGGER no_update BEFORE UPDATE ON vals BEGIN SELECT RAISE(ABORT, 'refused'); END;"
         "CREATE TRIGGER no_delete BEFORE DELETE ON vals BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    // Updating Number 4 from 2 to 3 is refused.
    QVERIFY(!WriteInventoryCount(machine, "Media", 4, 3));
    QVERIFY(!WriteInventoryCount(machine, "Media", 4, 0));    // the value stays
    // Adding a new Number is refused.
    QVERIFY(!WriteInventoryCount(machine, "Media", 6, 1));
    QVERIFY(!WriteMercaviaValue(machine, MercaviaValueNames::Want, "Media", 4, 2));
    QVERIFY(!WriteSetting("Refusal Test", 2));
    // The refused writes left the 2 in place.
    QCOMPARE(ReadInventoryCount(machine, "Media", 4), 2);
    // Returns success without touching vals, so the delete trigger never fires.
    QVERIFY(WriteInventoryCount(machine, "Media", 5, 0));     // still nothing to delete

    exec("DROP TRIGGER no_insert; DROP TRIGGER no_update; DROP TRIGGER no_delete;");
    // Once the triggers are gone, the removal goes through.
    QVERIFY(WriteInventoryCount(machine, "Media", 4, 0));
    QCOMPARE(ReadInventoryCount(machine, "Media", 4), 0);
}

void TestRegistryFunctions::runByHandLeavesTheNamedStoreAlone()
{
    // A test program run by hand with QUORVEX_REGISTRY naming a store (the
    // player's own) writes only a store of its own: this one wipes its
    // store's Software tree before each function.
    QTemporaryDir dir(qEnvironmentVariable("QUORVEX_TEST_WORKDIR", QDir::tempPath()) + "/by-hand-XXXXXX");
    QVERIFY(dir.isValid());
    const QString players = dir.filePath("registry.db");
    const QString key = QStringLiteral("Software\\Quorvex\\Inventory\\Calderune");
    {
        // The block ends this handle's life before the child starts, leaving a count of 3 for
        // Number 7 of Calderune in the named store.
        qv::RegistryStore player(players);
        QVERIFY2(player.writeValue(key, "7", qv::RegDword, qv::regDwordData(3)), qPrintable(player.lastError()));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removes the runner's variables so the child runs as a plain hand run, with only the named
    // store and TMPDIR set.
    for (const char* set : {"QUORVEX_TEST_WORKDIR", "QUORVEX_TEST_RUN", "QUORVEX_INSTANCE_NAME"})
        env.remove(QString::fromLatin1(set));
    env.insert(QStringLiteral("QUORVEX_REGISTRY"), players);
    // The child's temporary files land in dir, which the last check expects to find empty.
    env.insert(QStringLiteral("TMPDIR"), dir.path());
    QProcess run;
    run.setProcessEnvironment(env);
#ifdef QUORVEX_TEST_RUNNER
    // Under QUORVEX_TEST_RUNNER the child is also given the test class name ahead of the function
    // name.
    const QStringList args{QStringLiteral("tst_RegistryFunctions"), QStringLiteral("keyExists")};
#else
    const QStringList args{QStringLiteral("keyExists")};
#endif
    // keyExists is enough here, because its init wipes the Software tree of whatever store the
    // child uses.
    run.start(QCoreApplication::applicationFilePath(), args);
    // Waits up to 60 seconds; on timeout the child is killed and reaped before the test fails.
    if (!run.waitForFinished(60000)) {
        run.kill();
        run.waitForFinished();
        QFAIL("the test run by hand did not end");
    }
    // On failure the child's output becomes the message.
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
             run.readAllStandardOutput() + run.readAllStandardError());
    qv::RegistryStore player(players);
    qv::RegValue value;
    // The count of 3 written before the run must still be there.
    QVERIFY2(player.readValue(key, "7", &value), qPrintable(player.lastError()));
    QCOMPARE(value.data, qv::regDwordData(3));
    // The run's own folder went with it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestRegistryFunctions)
#include "tst_RegistryFunctions.moc"
