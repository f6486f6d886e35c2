// The registry store: Win32 naming and ordering rules, tree operations,
// transactions, durability across connections and the data layouts.
#include "platform/files/AtomicFile.h"
#include "platform/store/NameFolding.h"
#include "platform/store/Registry.h"
#include "tests/support/FirstFormatStore.h"
#include "tests/support/PastedNames.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/StoreFaults.h"
#include "tests/support/Watchdog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include "tests/support/TestRunner.h"
#include "tests/support/AsPlayer.h"

namespace QV_UNIT {

using namespace qv;

namespace {

// Renders a value as "type:text" for comparison in the scripted cases.
QString describe(const RegValue& v)
{
    uint32_t dw = 0;
    switch (v.type) {
    case RegSz: return QStringLiteral("sz:") + regStringFromData(v.data);
    case RegDword:
        if (regDwordFromData(v.data, &dw))
            return QStringLiteral("dword:%1").arg(dw);
        break;
    default: break;
    }
    return QStringLiteral("hex(%1):%2").arg(v.type, 0, 16).arg(QString::fromLatin1(v.data.toHex()));
}

QString okText(bool ok) { return ok ? QStringLiteral("ok") : QStringLiteral("fail"); }

// Every key under `key` with its values, one line each, in store order: two
// stores hold the same tree exactly when their dumps are equal.
void dumpTree(RegistryStore& store, const QString& key, QStringList* out)
{
    out->append(QStringLiteral("[%1]").arg(key));
    QList<RegValue> values;
    if (!store.values(key, &values))
        out->append(QStringLiteral("  ! ") + store.lastError());
    for (const RegValue& v : values)
        out->append(QStringLiteral("  %1 %2 %3").arg(v.name).arg(v.type).arg(QString::fromLatin1(v.data.toHex())));
    QStringList children;
    store.subKeys(key, &children);
    for (const QString& c : children)
        dumpTree(store, key + QLatin1Char('\\') + c, out);
}

QStringList dump(RegistryStore& store, const QString& key = QStringLiteral("Software"))
{
    QStringList out;
    dumpTree(store, key, &out);
    return out;
}

// The layout number of the store file and the columns of its keys table.
QString layoutOf(const QString& path)
{
    sqlite3* db = nullptr;
    QString out;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT (SELECT user_version FROM pragma_user_version) || ':' || "
                               "(SELECT group_concat(name, ',') FROM pragma_table_info('keys'))",
                               -1, &st, nullptr)
                == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// A number the store's file reports of itself (freelist_count,
// page_count); -1 when it cannot be read.
qint64 pragmaOf(const QString& path, const char* name)
{
    sqlite3* db = nullptr;
    qint64 out = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QByteArray("PRAGMA ") + name;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

RegValue dwordValue(const QString& name, uint32_t v) { return RegValue{name, RegDword, regDwordData(v)}; }

// Sets the process's wait observer and busy timeout for one test and puts
// them back however it ends: a failed check returns at once, and an observer
// left behind would write to the ended test's list in the next one.
class WaitSettingsScope {
public:
    WaitSettingsScope(int busyTimeoutMs, RegistryStore::WaitObserver observer)
        : m_timeout(RegistryStore::busyTimeout())
    {
        RegistryStore::setBusyTimeout(busyTimeoutMs);
        RegistryStore::setWaitObserver(std::move(observer));
    }
    ~WaitSettingsScope()
    {
        RegistryStore::setWaitObserver({});
        RegistryStore::setBusyTimeout(m_timeout);
    }
    WaitSettingsScope(const WaitSettingsScope&) = delete;
    WaitSettingsScope& operator=(const WaitSettingsScope&) = delete;

private:
    int m_timeout;
};

// Takes the write lock of a store for another connection, as another
// program would, right after the store's own connection commits its first
// write: between the move of a store of the first layout and the room that
// move gives back. Connections opened while the object lives are watched,
// each statement of theirs as it starts.
class LockAfterFirstCommit {
public:
    explicit LockAfterFirstCommit(const QString& path)
    {
        s_self = this;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_other, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&LockAfterFirstCommit::onOpen));
        m_watching = true;
    }
    ~LockAfterFirstCommit()
    {
        if (m_watching)
            sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&LockAfterFirstCommit::onOpen));
        release();
        sqlite3_close_v2(m_other);
        s_self = nullptr;
    }
    LockAfterFirstCommit(const LockAfterFirstCommit&) = delete;
    LockAfterFirstCommit& operator=(const LockAfterFirstCommit&) = delete;

    bool watching() const { return m_watching; }
    bool tookLock() const { return m_took; }
    void release()
    {
        if (m_held)
            sqlite3_exec(m_other, "ROLLBACK", nullptr, nullptr, nullptr);
        m_held = false;
    }

private:
    static int onOpen(sqlite3* db, const char**, const void*)
    {
        if (s_self && db != s_self->m_other)
            sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &LockAfterFirstCommit::onStatement, s_self);
        return SQLITE_OK;
    }
    // Each statement of the store's connection as it starts: the first one
    // after its first commit takes the lock.
    static int onStatement(unsigned, void* self, void*, void* text)
    {
        auto* lock = static_cast<LockAfterFirstCommit*>(self);
        if (lock->m_committed && !lock->m_took
            && sqlite3_exec(lock->m_other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
            lock->m_took = lock->m_held = true;
        if (qstrnicmp(static_cast<const char*>(text), "COMMIT", 6) == 0)
            lock->m_committed = true;
        return 0;
    }

    static inline LockAfterFirstCommit* s_self = nullptr;
    sqlite3* m_other = nullptr;
    bool m_watching = false;
    bool m_committed = false;
    bool m_took = false;
    bool m_held = false;
};

} // namespace

class TestRegistry : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_serial = 0;
    QString freshPath() { return m_dir.filePath(QStringLiteral("r%1.db").arg(++m_serial)); }
    // Deep keys make a store of the first layout large: after its move to
    // today's layout most of the file is free. 1,200 keys of 3 values.
    static QString writeLargeFirstLayoutStore(const QString& path)
    {
        QList<qvtest::FirstFormatKey> keys;
        const QString deep = QStringLiteral("Software\\Quorvex\\Inventory\\") + QString(200, QLatin1Char('d'));
        for (int k = 0; k < 1200; ++k)
            keys.append({QStringLiteral("%1\\Box %2").arg(deep).arg(k),
                         {dwordValue(QStringLiteral("1"), uint32_t(k)), dwordValue(QStringLiteral("2"), 2)}, {}});
        return qvtest::writeFirstFormatStore(path, keys);
    }

private Q_SLOTS:
    void semantics_data();
    void semantics();
    void writesReachAnotherConnectionAtOnce();
    void transactionsNestAndRollBack();
    void treeOperationsAreAtomic();
    void unusableFileReportsFailure();
    void readOnlyStoreIsReadAsItStands();
    void storeHeldByAnotherProgram();
    void failedOpenIsTriedAgain();
    void readAfterThePauseDoesNotWaitForAnExclusiveHold();
    void twoWritersAtOnce();
    void waitingWriteGoesThroughOnceTheLockIsLetGo();
    void defaultPathAndReopen();
    void dataLayouts();
    void namesComeBackAsWritten_data();
    void namesComeBackAsWritten();
    void textWrittenByEarlierVersionsReadsTheSame();
    void firstLayoutOpensAsItIs();
    void firstLayoutMoveThatFailsLeavesItWhole();
    void firstLayoutMoveKilledLeavesItWhole();
    void roomAfterTheMoveWaitsForNoLock();
    void moveGivesTheRoomBack();
};

// Each step is "op|arguments...|expected". Operations:
//   w|key|name|dword|n   w|key|name|sz|text   w|key|name|raw:<type hex>|<hex bytes>
//   r|key|name|<describe() text or "-" for absent>
//   keys|key|a,b,c (or "-": the key is absent)     vals|key|n1,n2 (default: @)
//   kv|key|a[n1=<describe()>,n2=...];b[] (or "-"): the sub-keys with their values
//   kvr|key|sub-key|name|<describe() text or "-">: a value looked up in them
//   mk|key|ok   exists|key|yes/no   delv|key|name|ok/fail
//   del|key|ok/fail   tree|key|ok/fail   copy|from|to|ok/fail
void TestRegistry::semantics_data()
{
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("value names ignore case and keep it")
        << QStringList{"w|Software\\Q|Want|dword|5", "r|software\\q|WANT|dword:5",
                       "w|SOFTWARE\\Q|wANT|dword|7", "r|Software\\Q|want|dword:7",
                       "vals|Software\\Q|Want", "r|Software\\Q|Wants|-"};
    QTest::newRow("key names ignore case and keep it")
        << QStringList{"mk|Software\\Quorvex\\Inventory|ok", "mk|SOFTWARE\\QUORVEX\\INVENTORY\\Set|ok",
                       "keys|software\\quorvex|Inventory", "keys|software\\QUORVEX\\inventory|Set"};
    QTest::newRow("names beyond ASCII fold one letter at a time")
        << QStringList{"w|K\\Ärger|Größe|dword|1", "r|k\\äRGER|GRÖßE|dword:1", "r|K\\Ärger|GRÖSSE|-"};
    QTest::newRow("default value has the empty name")
        << QStringList{"w|K|Name|sz|n", "w|K||sz|hello", "r|K||sz:hello", "vals|K|Name,@"};
    QTest::newRow("values keep the order of their first write")
        << QStringList{"w|K|b|dword|1", "w|K|a|dword|2", "w|K|B|dword|3", "vals|K|b,a",
                       "delv|K|b|ok", "w|K|b|dword|4", "vals|K|a,b"};
    QTest::newRow("sub-keys in text order of folded names")
        << QStringList{"mk|K\\2|ok", "mk|K\\10|ok", "mk|K\\1|ok", "mk|K\\b|ok", "mk|K\\A|ok",
                       "mk|K\\_x|ok", "keys|K|1,10,2,A,b,_x"};
    QTest::newRow("sub-keys with their values in one read")
        << QStringList{"w|K\\b|v|dword|1", "w|K\\b|A|sz|x", "mk|K\\10|ok", "w|K\\2|v|dword|2",
                       "w|K\\2\\deep|v|dword|3", "w|K|own|dword|4", "w|K\\b|v|dword|5",
                       "kv|k|10[];2[v=dword:2];b[v=dword:5,A=sz:x]", "kv|K\\10|", "kv|Nope|-",
                       "kvr|K|b|a|sz:x", "kvr|K|b|V|dword:5", "kvr|K|2|deep|-", "kvr|K|10|v|-"};
    QTest::newRow("empty keys are kept")
        << QStringList{"mk|K\\Empty|ok", "exists|k\\empty|yes", "keys|K|Empty", "vals|K\\Empty|",
                       "keys|K\\Empty|"};
    QTest::newRow("a write creates the missing parents")
        << QStringList{"w|A\\B\\C|v|dword|1", "exists|A|yes", "exists|A\\B|yes", "keys|A|B",
                       "keys|A\\B|C", "vals|A\\B|"};
    QTest::newRow("separators are normalised")
        << QStringList{"w|\\K\\\\A\\|v|dword|9", "r|K\\A|v|dword:9", "r|\\\\k\\\\\\a\\\\|V|dword:9", "keys|K|A", "exists|K\\\\A\\|yes"};
    QTest::newRow("absent keys and values")
        << QStringList{"exists|Nope|no", "r|Nope|v|-", "keys|Nope|-", "delv|Nope|v|fail",
                       "mk|K|ok", "delv|K|v|fail", "exists||yes"};
    QTest::newRow("other types are kept as raw bytes")
        << QStringList{"w|K|odd|raw:12345|00ff10", "r|K|odd|hex(12345):00ff10",
                       "w|K|empty|raw:3|", "r|K|empty|hex(3):",
                       "w|K|short dword|raw:4|0102", "r|K|short dword|hex(4):0102"};
    QTest::newRow("a key with sub-keys is deleted only as a tree")
        << QStringList{"w|K\\A\\B|v|dword|1", "del|K\\A|fail", "exists|K\\A\\B|yes",
                       "del|K\\A\\B|ok", "del|K\\A|ok", "exists|K\\A|no", "keys|K|", "del|K\\A|fail",
                       "del||fail"};
    QTest::newRow("tree delete takes every level and spares look-alike siblings")
        << QStringList{"w|K\\S\\1\\2\\3|v|dword|1", "w|K\\S\\1|v|dword|1", "w|K\\S|v|dword|1",
                       "w|K\\SB|v|dword|2", "w|K\\S_|v|dword|3", "w|K\\S X|v|dword|4",
                       "tree|k\\s|ok", "exists|K\\S|no", "exists|K\\S\\1\\2\\3|no",
                       "keys|K|S X,SB,S_", "r|K\\SB|v|dword:2", "r|K\\S X|v|dword:4",
                       "w|K\\S\\1|v|dword|5", "keys|K\\S|1", "vals|K\\S|",
                       "tree|K\\Missing|ok", "tree||fail"};
    QTest::newRow("copy tree copies values and sub-keys, keeps the source")
        << QStringList{"w|Sq\\Old|Faction|sz|Rebel", "w|Sq\\Old\\1|Identifier|dword|11",
                       "w|Sq\\Old\\2|Identifier|dword|22", "mk|Sq\\Old\\2\\Empty|ok",
                       "copy|sq\\old|Sq\\New|ok", "keys|Sq|New,Old", "r|Sq\\New|faction|sz:Rebel",
                       "r|Sq\\New\\2|Identifier|dword:22", "keys|Sq\\New\\2|Empty",
                       "r|Sq\\Old\\1|Identifier|dword:11", "copy|Sq\\Gone|Sq\\X|fail",
                       "exists|Sq\\X|no"};
    QTest::newRow("copy tree over an existing key replaces same-named values")
        << QStringList{"w|A|v|dword|1", "w|A|w|dword|2", "w|B|v|dword|9", "w|B|z|dword|3",
                       "copy|A|B|ok", "vals|B|v,z,w", "r|B|v|dword:1", "r|B|z|dword:3"};
    QTest::newRow("copy tree into its own sub-tree copies it as it was")
        << QStringList{"w|A\\C|v|dword|1", "copy|A|A\\C\\D|ok", "r|A\\C\\D\\C|v|dword:1",
                       "keys|A\\C\\D\\C|"};
}

void TestRegistry::semantics()
{
    QFETCH(QStringList, steps);
    RegistryStore store(freshPath());
    QVERIFY2(store.isOpen(), qPrintable(store.lastError()));

    for (const QString& step : steps) {
        const QStringList a = step.split(QLatin1Char('|'));
        const QString& op = a.at(0);
        QString got, want = a.last();
        if (op == QLatin1String("w")) {
            QByteArray data;
            uint32_t type;
            if (a.at(3) == QLatin1String("dword")) {
                type = RegDword;
                data = regDwordData(a.at(4).toUInt());
            } else if (a.at(3) == QLatin1String("sz")) {
                type = RegSz;
                data = regStringData(a.at(4));
            } else {
                type = a.at(3).mid(4).toUInt(nullptr, 16);
                data = QByteArray::fromHex(a.at(4).toLatin1());
            }
            got = okText(store.writeValue(a.at(1), a.at(2), type, data));
            want = QStringLiteral("ok");
        } else if (op == QLatin1String("r")) {
            RegValue v;
            got = store.readValue(a.at(1), a.at(2), &v) ? describe(v) : QStringLiteral("-");
        } else if (op == QLatin1String("keys")) {
            QStringList names;
            got = store.subKeys(a.at(1), &names) ? names.join(QLatin1Char(',')) : QStringLiteral("-");
        } else if (op == QLatin1String("vals")) {
            QList<RegValue> vals;
            QStringList names;
            if (store.values(a.at(1), &vals)) {
                for (const RegValue& v : vals)
                    names.append(v.name.isEmpty() ? QStringLiteral("@") : v.name);
                got = names.join(QLatin1Char(','));
            } else {
                got = QStringLiteral("-");
            }
        } else if (op == QLatin1String("kv") || op == QLatin1String("kvr")) {
            QList<RegKeyValues> keys;
            if (!store.subKeysWithValues(a.at(1), &keys)) {
                got = QStringLiteral("-");
            } else if (op == QLatin1String("kvr")) {
                got = QStringLiteral("-");
                for (const RegKeyValues& k : keys)
                    if (k.name == a.at(2) && k.value(a.at(3)))
                        got = describe(*k.value(a.at(3)));
            } else {
                // The one read must give what subKeys() and values() give.
                QStringList names, parts;
                QVERIFY(store.subKeys(a.at(1), &names));
                QCOMPARE(keys.size(), names.size());
                for (int i = 0; i < keys.size(); ++i) {
                    QCOMPARE(keys.at(i).name, names.at(i));
                    QList<RegValue> vals;
                    QVERIFY(store.values(a.at(1) + QLatin1Char('\\') + names.at(i), &vals));
                    QStringList described;
                    for (int j = 0; j < vals.size(); ++j) {
                        QCOMPARE(keys.at(i).values.value(j).name, vals.at(j).name);
                        described << vals.at(j).name + QLatin1Char('=') + describe(keys.at(i).values.at(j));
                    }
                    QCOMPARE(keys.at(i).values.size(), vals.size());
                    parts << keys.at(i).name + QLatin1Char('[') + described.join(QLatin1Char(',')) + QLatin1Char(']');
                }
                got = parts.join(QLatin1Char(';'));
            }
        } else if (op == QLatin1String("mk")) {
            got = okText(store.createKey(a.at(1)));
        } else if (op == QLatin1String("exists")) {
            got = store.keyExists(a.at(1)) ? QStringLiteral("yes") : QStringLiteral("no");
        } else if (op == QLatin1String("delv")) {
            got = okText(store.deleteValue(a.at(1), a.at(2)));
        } else if (op == QLatin1String("del")) {
            got = okText(store.deleteKey(a.at(1)));
        } else if (op == QLatin1String("tree")) {
            got = okText(store.deleteTree(a.at(1)));
        } else if (op == QLatin1String("copy")) {
            got = okText(store.copyTree(a.at(1), a.at(2)));
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        if (got != want) {
            QFAIL(qPrintable(QStringLiteral("%1: got \"%2\", expected \"%3\" (%4)")
                                 .arg(step, got, want, store.lastError())));
        }
    }
}

// The program and the registry editor are separate processes on one file:
// a write must be visible to the other connection as soon as the call returns.
void TestRegistry::writesReachAnotherConnectionAtOnce()
{
    const QString path = freshPath();
    RegistryStore writer(path);
    RegistryStore reader(path);
    QVERIFY(writer.isOpen() && reader.isOpen());

    RegValue v;
    QVERIFY(!reader.readValue(QStringLiteral("K"), QStringLiteral("v"), &v));
    QVERIFY(writer.writeValue(QStringLiteral("K"), QStringLiteral("v"), RegDword, regDwordData(3)));
    QVERIFY(reader.readValue(QStringLiteral("K"), QStringLiteral("v"), &v));
    QCOMPARE(v.data, regDwordData(3));
    QVERIFY(reader.deleteTree(QStringLiteral("K")));
    QVERIFY(!writer.keyExists(QStringLiteral("K")));

    // A writer's open transaction keeps the other connection waiting on
    // writes, not failing at once; reads see the last commit.
    QVERIFY(writer.beginTransaction());
    QVERIFY(writer.writeValue(QStringLiteral("K"), QStringLiteral("v"), RegDword, regDwordData(4)));
    QVERIFY(!reader.keyExists(QStringLiteral("K")));
    QVERIFY(writer.commitTransaction());
    QVERIFY(reader.readValue(QStringLiteral("K"), QStringLiteral("v"), &v));
    QCOMPARE(v.data, regDwordData(4));
}

void TestRegistry::transactionsNestAndRollBack()
{
    RegistryStore store(freshPath());
    const auto has = [&](const char* key) { return store.keyExists(QString::fromLatin1(key)); };
    const auto put = [&](const char* key) {
        return store.writeValue(QString::fromLatin1(key), QStringLiteral("v"), RegDword, regDwordData(1));
    };

    // Outer rollback undoes an inner commit.
    QVERIFY(store.beginTransaction());
    QVERIFY(put("A"));
    QVERIFY(store.beginTransaction());
    QVERIFY(put("B"));
    QVERIFY(store.commitTransaction());
    store.rollbackTransaction();
    QVERIFY(!has("A"));
    QVERIFY(!has("B"));

    // Inner rollback undoes only the inner part.
    QVERIFY(store.beginTransaction());
    QVERIFY(put("A"));
    QVERIFY(store.beginTransaction());
    QVERIFY(put("B"));
    store.rollbackTransaction();
    QVERIFY(store.commitTransaction());
    QVERIFY(has("A"));
    QVERIFY(!has("B"));

    // A failing tree operation inside a transaction leaves the rest alone.
    QVERIFY(store.beginTransaction());
    QVERIFY(put("C"));
    QVERIFY(!store.copyTree(QStringLiteral("Missing"), QStringLiteral("D")));
    QVERIFY(store.commitTransaction());
    QVERIFY(has("C"));
    QVERIFY(!has("D"));

    QVERIFY(!store.commitTransaction());        // none open
    store.rollbackTransaction();                // harmless
    QVERIFY(put("E"));
    QVERIFY(has("E"));
}

// A write that fails half-way through a tree operation (forced here by a
// trigger on the file) must leave nothing of it behind.
void TestRegistry::treeOperationsAreAtomic()
{
    const QString path = freshPath();
    RegistryStore store(path);
    for (int i = 0; i < 20; ++i) {
        QVERIFY(store.writeValue(QStringLiteral("Src\\%1").arg(i), QStringLiteral("v"), RegDword,
                                 regDwordData(uint32_t(i))));
    }
    QVERIFY(store.writeValue(QStringLiteral("Src\\9"), QStringLiteral("poison"), RegDword,
                             regDwordData(0)));

    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db,
                          "CREATE TRIGGER no_poison BEFORE INSERT ON vals WHEN NEW.name = 'poison' "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                          "CREATE TRIGGER keep_seven BEFORE DELETE ON keys WHEN OLD.name = '7' "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(db);

    QVERIFY(!store.copyTree(QStringLiteral("Src"), QStringLiteral("Dst")));
    QVERIFY(!store.lastError().isEmpty());
    QVERIFY(!store.keyExists(QStringLiteral("Dst")));

    QVERIFY(!store.deleteTree(QStringLiteral("Src")));
    QStringList names;
    QVERIFY(store.subKeys(QStringLiteral("Src"), &names));
    QCOMPARE(names.size(), 20);
    RegValue v;
    QVERIFY(store.readValue(QStringLiteral("Src\\0"), QStringLiteral("v"), &v));

    // Without the obstacles both succeed.
    QVERIFY(store.deleteValue(QStringLiteral("Src\\9"), QStringLiteral("poison")));
    QVERIFY(store.copyTree(QStringLiteral("Src"), QStringLiteral("Dst")));
    QVERIFY(store.subKeys(QStringLiteral("Dst"), &names));
    QCOMPARE(names.size(), 20);
}

void TestRegistry::unusableFileReportsFailure()
{
    // A folder where a file should be: the store cannot open, and every call
    // says so instead of throwing.
    const QString path = m_dir.filePath(QStringLiteral("a-folder"));
    QVERIFY(QDir().mkpath(path));
    RegistryStore store(path);
    QVERIFY(!store.isOpen());
    QVERIFY(!store.lastError().isEmpty());
    RegValue v;
    QVERIFY(!store.readValue(QStringLiteral("K"), QStringLiteral("v"), &v));
    QVERIFY(!store.writeValue(QStringLiteral("K"), QStringLiteral("v"), RegDword, regDwordData(1)));
    QVERIFY(!store.keyExists(QStringLiteral("K")));
    QVERIFY(!store.copyTree(QStringLiteral("K"), QStringLiteral("L")));
    QVERIFY(!store.beginTransaction());
    QVERIFY(!store.lastError().isEmpty());

    // A file that is not a database.
    const QString junk = m_dir.filePath(QStringLiteral("junk.db"));
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    RegistryStore bad(junk);
    QVERIFY(!bad.isOpen());
    QVERIFY2(bad.lastError().contains(QStringLiteral("is not a registry file")), qPrintable(bad.lastError()));
    QVERIFY(!bad.writeValue(QStringLiteral("K"), QStringLiteral("v"), RegDword, regDwordData(1)));
    // Nothing was made beside it, and it is as it was.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("junk.db*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("junk.db")});
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray(4096, 'x'));
}

void TestRegistry::readOnlyStoreIsReadAsItStands()
{
    // The program started on a store the player may not write: it reads
    // the store, each write says why it fails, and nothing is made beside
    // the file, which would keep every later writer out. Once the file may
    // be written, writes go through.
    QV_RUN_ROW_AS_PLAYER();
    const QString folder = m_dir.filePath(QStringLiteral("shut %1").arg(++m_serial));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/registry.db");
    {
        RegistryStore store(path);
        QVERIFY(store.writeValue(QStringLiteral("Software\\Quorvex\\K"), QStringLiteral("v"), RegDword, regDwordData(7)));
    }
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const auto files = [&] { return QDir(folder).entryList(QDir::Files | QDir::Hidden); };
    const QStringList alone{QStringLiteral("registry.db")};
    {
        RegistryStore store(path);
        QVERIFY2(store.isOpen(), qPrintable(store.lastError()));
        RegValue v;
        QVERIFY(store.readValue(QStringLiteral("Software\\Quorvex\\K"), QStringLiteral("v"), &v));
        QCOMPARE(v.data, regDwordData(7));
        QVERIFY(!store.writeValue(QStringLiteral("Software\\Quorvex\\K"), QStringLiteral("v"), RegDword, regDwordData(8)));
        QVERIFY2(store.lastError().contains(QStringLiteral("registry.db is read-only")), qPrintable(store.lastError()));
        QVERIFY(!store.createKey(QStringLiteral("Software\\Quorvex\\L")));
        QCOMPARE(files(), alone);

        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY2(store.writeValue(QStringLiteral("Software\\Quorvex\\K"), QStringLiteral("v"), RegDword, regDwordData(8)),
                 qPrintable(store.lastError()));
        QVERIFY(store.readValue(QStringLiteral("Software\\Quorvex\\K"), QStringLiteral("v"), &v));
        QCOMPARE(v.data, regDwordData(8));
    }
    QCOMPARE(files(), alone);
}

void TestRegistry::storeHeldByAnotherProgram()
{
    const QString path = freshPath();
    {
        RegistryStore first(path);
        QVERIFY(first.writeValue(QStringLiteral("K"), QStringLiteral("v"), RegDword, regDwordData(1)));
    }
    QList<bool> notices;
    const WaitSettingsScope settings(250, [&](bool waiting) { notices << waiting; });
    {
        // Another program holds the write lock while the store opens: it
        // opens at once, and reads do not wait.
        qvtest::HeldWriteLock lock(path);
        QVERIFY(lock.isHeld());
        RegistryStore store(path);
        QVERIFY2(store.isOpen(), qPrintable(store.lastError()));
        RegValue v;
        QVERIFY(store.readValue(QStringLiteral("K"), QStringLiteral("v"), &v));
        QVERIFY(notices.isEmpty());

        // A write waits, and the wait is told while it lasts; when the lock
        // stays, the write fails with words that say why, and nothing of it
        // is kept.
        QVERIFY(!store.writeValue(QStringLiteral("K"), QStringLiteral("v"), RegDword, regDwordData(2)));
        QCOMPARE(notices, QList<bool>({true, false}));
        QVERIFY2(store.lastError().contains(QStringLiteral("did not let go of it within 0.25 seconds")),
                 qPrintable(store.lastError()));
        QVERIFY(!store.beginTransaction());
        QCOMPARE(notices.size(), 4);

        // Free again: the next write goes through without a wait.
        lock.release();
        notices.clear();
        QVERIFY(store.writeValue(QStringLiteral("K"), QStringLiteral("v"), RegDword, regDwordData(3)));
        QVERIFY(store.readValue(QStringLiteral("K"), QStringLiteral("v"), &v));
        QCOMPARE(v.data, regDwordData(3));
        QVERIFY(notices.isEmpty());
    }
}

void TestRegistry::failedOpenIsTriedAgain()
{
    // A file where the store's folder belongs: the store cannot open. Once
    // the file is gone, the next write opens the store and is kept.
    const QString blocker = m_dir.filePath(QStringLiteral("blocked"));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QString path = blocker + QStringLiteral("/registry.db");
    RegistryStore store(path);
    QVERIFY(!store.isOpen());
    QVERIFY(!store.writeValue(QStringLiteral("K"), QStringLiteral("v"), RegDword, regDwordData(1)));
    QVERIFY2(store.lastError().contains(QStringLiteral("Cannot create the folder")), qPrintable(store.lastError()));

    QVERIFY(QFile::remove(blocker));
    QVERIFY2(store.writeValue(QStringLiteral("K"), QStringLiteral("v"), RegDword, regDwordData(2)),
             qPrintable(store.lastError()));
    QVERIFY(store.isOpen());
    RegistryStore other(path);
    RegValue v;
    QVERIFY(other.readValue(QStringLiteral("K"), QStringLiteral("v"), &v));
    QCOMPARE(v.data, regDwordData(2));
}

void TestRegistry::readAfterThePauseDoesNotWaitForAnExclusiveHold()
{
    // Another program keeps the store in exclusive locking mode: the store
    // cannot open. A read that tries again after the pause fails at once,
    // without a wait, however long a write would wait.
    const QString path = freshPath();
    {
        RegistryStore first(path);
        QVERIFY(first.writeValue(QStringLiteral("K"), QStringLiteral("v"), RegDword, regDwordData(1)));
    }
    QList<bool> notices;
    const WaitSettingsScope settings(200, [&](bool waiting) { notices << waiting; });
    {
        qvtest::ExclusiveHold hold(path);
        QVERIFY(hold.isHeld());
        RegistryStore store(path);
        QVERIFY(!store.isOpen());
        // A write would wait ten minutes: a read that waited at all would
        // tell the observer, and one that waited out the time would meet
        // the watchdog, however busy the machine.
        RegistryStore::setBusyTimeout(600000);
        notices.clear();
        QTest::qWait(2200);             // past the pause between a read's tries
        RegValue v;
        {
            const qvtest::Watchdog bound(120, "a read from a store another program holds exclusively");
            QVERIFY(!store.readValue(QStringLiteral("K"), QStringLiteral("v"), &v));
        }
        QVERIFY(!store.isOpen());
        QVERIFY2(notices.isEmpty(), qPrintable(QStringLiteral("%1 wait notices").arg(notices.size())));
        QVERIFY2(store.lastError().contains(QStringLiteral("Another program")), qPrintable(store.lastError()));
    }
}

void TestRegistry::twoWritersAtOnce()
{
    // Two connections write transactions of five values at once, as the
    // program and the registry editor may: each waits for the other's
    // lock, none fails, and every transaction is there whole.
    const QString path = freshPath();
    constexpr int kRounds = 60;
    std::atomic<int> failures{0};
    const auto writer = [&](const QString& key) {
        RegistryStore store(path);
        for (int round = 0; round < kRounds; ++round) {
            bool ok = store.beginTransaction();
            for (int v = 0; ok && v < 5; ++v)
                ok = store.writeValue(key + QStringLiteral("\\%1").arg(round), QStringLiteral("V%1").arg(v),
                                      RegDword, regDwordData(uint32_t(round * 10 + v)));
            if (ok)
                ok = store.commitTransaction();
            else
                store.rollbackTransaction();
            if (!ok)
                ++failures;
        }
    };
    std::thread other(writer, QStringLiteral("Other"));
    writer(QStringLiteral("Own"));
    other.join();
    QCOMPARE(failures.load(), 0);
    RegistryStore check(path);
    for (const QString& key : {QStringLiteral("Own"), QStringLiteral("Other")}) {
        QStringList rounds;
        QVERIFY(check.subKeys(key, &rounds));
        QCOMPARE(rounds.size(), kRounds);
        QList<RegValue> values;
        QVERIFY(check.values(key + QStringLiteral("\\7"), &values));
        QCOMPARE(values.size(), 5);
        QCOMPARE(values.last().data, regDwordData(74));
    }
}

void TestRegistry::waitingWriteGoesThroughOnceTheLockIsLetGo()
{
    // Another program lets go of its lock after a while; the write waiting
    // for it goes through, however long the wait had lasted, and the
    // observer hears of each wait as it begins and as it ends. Twice: the
    // second wait of one store is its own. The hold lasts until the write
    // is seen waiting, and a while more, so that the wait has gone through
    // many of its steps. How closely the write follows the release is a
    // speed figure, measured by bench_lockwait.
    const QString path = freshPath();
    RegistryStore store(path);
    QVERIFY(store.writeValue(QStringLiteral("K"), QStringLiteral("v"), RegDword, regDwordData(0)));
    std::mutex mutex;
    std::condition_variable changed;
    QList<bool> notices;
    const WaitSettingsScope settings(60000, [&](bool waiting) {
        {
            const std::lock_guard hold(mutex);
            notices << waiting;
        }
        changed.notify_all();
    });
    for (const uint32_t round : {1u, 2u}) {
        qvtest::HeldWriteLock lock(path);
        QVERIFY(lock.isHeld());
        std::thread releaser([&] {
            std::unique_lock hold(mutex);
            // (Let go in any case once a generous bound has passed: a wait
            // nobody was told of fails on the notices, not on a hang.)
            changed.wait_for(hold, std::chrono::seconds(30), [&] { return notices.size() == int(round) * 2 - 1; });
            hold.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            lock.release();
        });
        const bool written =
            store.writeValue(QStringLiteral("K"), QStringLiteral("v"), RegDword, regDwordData(round));
        releaser.join();
        QVERIFY2(written, qPrintable(store.lastError()));
    }
    QCOMPARE(notices, (QList<bool>{true, false, true, false}));
    RegValue v;
    QVERIFY(RegistryStore(path).readValue(QStringLiteral("K"), QStringLiteral("v"), &v));
    QCOMPARE(v.data, regDwordData(2));
}

void TestRegistry::defaultPathAndReopen()
{
    const QByteArray saved = qgetenv("QUORVEX_REGISTRY");
    const QString nested = m_dir.filePath(QStringLiteral("new/folder/registry.db"));
    qputenv("QUORVEX_REGISTRY", nested.toUtf8());
    QCOMPARE(RegistryStore::defaultPath(), nested);

    RegistryStore& store = RegistryStore::instance();
    QVERIFY(store.reopen());
    QCOMPARE(store.path(), nested);
    QVERIFY(QFile::exists(nested));             // folder and file were created
    QVERIFY(store.writeValue(QStringLiteral("Software\\Quorvex"), QStringLiteral("Language"),
                             RegDword, regDwordData(2)));

    const QString other = freshPath();
    QVERIFY(store.reopen(other));
    QCOMPARE(&RegistryStore::instance(), &store);
    QVERIFY(!store.keyExists(QStringLiteral("Software")));
    QVERIFY(store.reopen(nested));
    RegValue v;
    QVERIFY(store.readValue(QStringLiteral("software\\quorvex"), QStringLiteral("language"), &v));
    QCOMPARE(v.data, regDwordData(2));
    qputenv("QUORVEX_REGISTRY", saved);
}

void TestRegistry::dataLayouts()
{
    QCOMPARE(regStringData(QStringLiteral("Aé")), QByteArray("A\0\xe9\0\0\0", 6));
    QCOMPARE(regStringFromData(QByteArray("A\0B\0\0\0C\0", 8)), QStringLiteral("AB"));
    QCOMPARE(regStringFromData(QByteArray("A\0B", 3)), QStringLiteral("A"));  // odd byte dropped
    QCOMPARE(regDwordData(0x0a0b0c0d), QByteArray("\x0d\x0c\x0b\x0a", 4));
    QCOMPARE(regQwordData(0x0102030405060708ull), QByteArray("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
    uint32_t dw = 99;
    QVERIFY(!regDwordFromData(QByteArray("\1\0\0", 3), &dw));
    QVERIFY(regDwordFromData(QByteArray("\xff\xff\xff\xff", 4), &dw));
    QCOMPARE(dw, 0xffffffffu);

    const QStringList list{QStringLiteral("one"), QStringLiteral("two")};
    QCOMPARE(regMultiStringData(list), QByteArray("o\0n\0e\0\0\0t\0w\0o\0\0\0\0\0", 18));
    QCOMPARE(regMultiStringFromData(regMultiStringData(list)), list);
    QCOMPARE(regMultiStringData({}), QByteArray("\0\0", 2));
    QVERIFY(regMultiStringFromData(QByteArray("\0\0", 2)).isEmpty());
    QCOMPARE(regMultiStringFromData(QByteArray("a\0\0\0\0\0b\0\0\0", 10)), QStringList{QStringLiteral("a")});
}

void TestRegistry::namesComeBackAsWritten_data()
{
    // Written beside the plain name (the default value when it is empty).
    qvtest::addPastedNameRows();
}

void TestRegistry::namesComeBackAsWritten()
{
    QFETCH(QString, name);
    QFETCH(QString, plain);
    const QString path = freshPath();
    const QString top = QStringLiteral("Software\\Quorvex\\Squads");
    const QString key = top + QLatin1Char('\\') + name;
    QStringList expectedKeys{name};
    {
        RegistryStore store(path);
        if (!plain.isEmpty()) {
            QVERIFY(store.writeValue(top + QLatin1Char('\\') + plain, name, RegDword, regDwordData(3)));
            expectedKeys << plain;
        }
        QVERIFY2(store.writeValue(key, name, RegDword, regDwordData(1)), qPrintable(store.lastError()));
        QVERIFY(store.writeValue(key, plain, RegDword, regDwordData(2)));
        QVERIFY(store.createKey(key + QLatin1Char('\\') + name));
        QVERIFY(store.copyTree(key, top + QStringLiteral("\\Copy\\") + name));
    }
    expectedKeys << QStringLiteral("Copy");
    std::sort(expectedKeys.begin(), expectedKeys.end());

    // A second connection reads the file as it is on disk.
    RegistryStore store(path);
    QStringList keys;
    QVERIFY(store.subKeys(top, &keys));
    std::sort(keys.begin(), keys.end());
    QCOMPARE(keys, expectedKeys);
    for (const QString& at : {key, top + QStringLiteral("\\Copy\\") + name}) {
        QList<RegValue> values;
        QVERIFY(store.values(at, &values));
        QCOMPARE(values.size(), 2);
        QCOMPARE(values.at(0).name, name);
        QCOMPARE(values.at(0).data, regDwordData(1));
        QCOMPARE(values.at(1).name, plain);
        QCOMPARE(values.at(1).data, regDwordData(2));
        RegValue v;
        QVERIFY(store.readValue(at, name, &v));
        QCOMPARE(v.name, name);
        QCOMPARE(v.data, regDwordData(1));
        QVERIFY(store.readValue(at, plain, &v));
        QCOMPARE(v.name, plain);
        QCOMPARE(v.data, regDwordData(2));
        QVERIFY(store.subKeys(at, &keys));
        QCOMPARE(keys, QStringList{name});
    }
    QList<RegKeyValues> listed;
    QVERIFY(store.subKeysWithValues(top, &listed));
    QStringList listedNames;
    for (const RegKeyValues& k : listed) {
        listedNames << k.name;
        if (k.name == name) {
            QVERIFY(k.value(name));
            QCOMPARE(k.value(name)->name, name);
            QCOMPARE(k.value(name)->data, regDwordData(1));
        }
    }
    std::sort(listedNames.begin(), listedNames.end());
    QCOMPARE(listedNames, expectedKeys);
    QVERIFY(store.deleteValue(key, name));
    QVERIFY(store.readValue(key, plain, nullptr));
    QVERIFY(store.deleteTree(key));
    QVERIFY(!store.keyExists(key));
}

void TestRegistry::textWrittenByEarlierVersionsReadsTheSame()
{
    // Earlier versions bound every text as UTF-16, which SQLite kept as
    // UTF-8: the store reads those rows as they were written.
    const QString path = freshPath();
    const QString name = QStringLiteral("Kılıç Straße \U0001F30A");
    const QString folded = foldName(name);
    QCOMPARE(qvtest::writeFirstFormatStore(path, {{QStringLiteral("Old"), {}, {}}}), QString());
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db,
                                "INSERT INTO keys(path, parent, leaf, name) VALUES (?1, 'OLD', ?2, ?3);"
                                , -1, &st, nullptr),
             SQLITE_OK);
    const QString keyPath = QStringLiteral("OLD\\") + folded;
    sqlite3_bind_text16(st, 1, keyPath.utf16(), int(keyPath.size() * 2), SQLITE_TRANSIENT);
    sqlite3_bind_text16(st, 2, folded.utf16(), int(folded.size() * 2), SQLITE_TRANSIENT);
    sqlite3_bind_text16(st, 3, name.utf16(), int(name.size() * 2), SQLITE_TRANSIENT);
    QCOMPARE(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    QCOMPARE(sqlite3_prepare_v2(db, "INSERT INTO vals(key, folded, name, type, data) VALUES ('OLD', ?1, ?2, 4, ?3)",
                                -1, &st, nullptr),
             SQLITE_OK);
    const QByteArray data = regDwordData(9);
    sqlite3_bind_text16(st, 1, folded.utf16(), int(folded.size() * 2), SQLITE_TRANSIENT);
    sqlite3_bind_text16(st, 2, name.utf16(), int(name.size() * 2), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 3, data.constData(), int(data.size()), SQLITE_TRANSIENT);
    QCOMPARE(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);

    RegistryStore store(path);
    QStringList keys;
    QVERIFY(store.subKeys(QStringLiteral("old"), &keys));
    QCOMPARE(keys, QStringList{name});
    QVERIFY(store.keyExists(QStringLiteral("Old\\") + name.toLower()));
    QList<RegValue> values;
    QVERIFY(store.values(QStringLiteral("Old"), &values));
    QCOMPARE(values.size(), 1);
    QCOMPARE(values.at(0).name, name);
    RegValue v;
    QVERIFY(store.readValue(QStringLiteral("OLD"), name, &v));
    QCOMPARE(v.data, data);
    QVERIFY(store.writeValue(QStringLiteral("Old"), folded, RegDword, regDwordData(10)));
    QVERIFY(store.values(QStringLiteral("Old"), &values));
    QCOMPARE(values.size(), 1);
    QCOMPARE(values.at(0).name, name);
    QCOMPARE(values.at(0).data, regDwordData(10));
}

void TestRegistry::firstLayoutOpensAsItIs()
{
    // A store written before keys were kept by their parent's row opens as
    // it is: every key, name, value and order of values is there, in a
    // store of today's layout, read-only as well as for writing.
    const QString odd = QStringLiteral("Kılıç Straße \U0001F30A %1 [=;]");
    QString deep = QStringLiteral("Software\\Quorvex\\Deep");
    for (int level = 1; level <= 40; ++level)       // past what one walk statement takes
        deep += QStringLiteral("\\L%1").arg(level);
    const QList<qvtest::FirstFormatKey> keys = {
        {QStringLiteral("Software\\Quorvex\\Inventory\\Calderune"),
         {dwordValue(QStringLiteral("7"), 3), dwordValue(QStringLiteral("10"), 4), dwordValue(QString(), 5)}, {}},
        {QStringLiteral("Software\\Quorvex\\Squads\\") + odd, {RegValue{odd, RegSz, regStringData(odd)}}, {}},
        {QStringLiteral("Software\\Quorvex\\Squads\\") + odd + QStringLiteral("\\Inner"),
         {dwordValue(QStringLiteral("1"), 1)}, {}},
        {QStringLiteral("Software\\Quorvex\\Squads\\Empty"), {}, {}},
        {deep, {dwordValue(QStringLiteral("Depth"), 43)}, {}},
    };
    const QString path = freshPath();
    QCOMPARE(qvtest::writeFirstFormatStore(path, keys), QString());
    // A key whose parent has no row of its own, and a value of a key with
    // none: found by their paths there, kept here under parents named as
    // their paths name them.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db,
                          "INSERT INTO keys VALUES ('SOFTWARE\\QUORVEX\\LOST\\FOUND', 'SOFTWARE\\QUORVEX\\LOST', "
                          "'FOUND', 'Found');"
                          "INSERT INTO vals(key, folded, name, type, data) VALUES "
                          "('SOFTWARE\\QUORVEX\\LOST\\FOUND', 'V', 'v', 4, x'02000000'),"
                          "('SOFTWARE\\QUORVEX\\ASTRAY', 'W', 'w', 4, x'03000000');",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(db);
    QVERIFY(layoutOf(path).startsWith(QStringLiteral("0:path,")));

    // The same tree written by today's store.
    RegistryStore reference(freshPath());
    for (const qvtest::FirstFormatKey& k : keys) {
        QVERIFY(reference.createKey(k.path));
        for (const RegValue& v : k.values)
            QVERIFY(reference.writeValue(k.path, v.name, v.type, v.data));
    }
    QVERIFY(reference.writeValue(QStringLiteral("Software\\Quorvex\\LOST\\Found"), QStringLiteral("v"), RegDword,
                                 regDwordData(2)));
    QVERIFY(reference.writeValue(QStringLiteral("Software\\Quorvex\\ASTRAY"), QStringLiteral("w"), RegDword,
                                 regDwordData(3)));
    const QStringList expected = dump(reference);

    // Read as it stands, changing nothing in the file.
    const QString copy = m_dir.filePath(QStringLiteral("first-layout-copy.db"));
    QVERIFY(QFile::copy(path, copy));
    QFile original(copy);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    {
        RegistryStore reader(freshPath());
        QVERIFY2(reader.reopenForReading(copy), qPrintable(reader.lastError()));
        QCOMPARE(dump(reader), expected);
        QVERIFY(!reader.writeValue(QStringLiteral("Software\\X"), QStringLiteral("x"), RegDword, regDwordData(1)));
    }
    QVERIFY(original.open(QIODevice::ReadOnly));
    QVERIFY(original.readAll() == bytes);
    original.close();

    {
        RegistryStore store(path);
        QVERIFY2(store.isOpen(), qPrintable(store.lastError()));
        QCOMPARE(dump(store), expected);
        RegValue v;
        QVERIFY(store.readValue(deep.toLower(), QStringLiteral("depth"), &v));
        QCOMPARE(v.data, regDwordData(43));
        QVERIFY(store.writeValue(QStringLiteral("Software\\Quorvex\\Squads\\Empty"), QStringLiteral("n"), RegDword,
                                 regDwordData(9)));
        QVERIFY(store.deleteTree(QStringLiteral("Software\\Quorvex\\Deep\\L1\\L2")));
    }
    QVERIFY(layoutOf(path).startsWith(QStringLiteral("2:id,parent,leaf,name")));
    RegistryStore again(path);
    QVERIFY(reference.writeValue(QStringLiteral("Software\\Quorvex\\Squads\\Empty"), QStringLiteral("n"), RegDword,
                                 regDwordData(9)));
    QVERIFY(reference.deleteTree(QStringLiteral("Software\\Quorvex\\Deep\\L1\\L2")));
    QCOMPARE(dump(again), dump(reference));
}

void TestRegistry::firstLayoutMoveThatFailsLeavesItWhole()
{
    // The move to today's layout is one transaction: where it cannot end
    // (here the disk has no room for it), the file keeps the first layout
    // whole, and the move is made on a later opening.
    const QString disk = m_dir.filePath(QStringLiteral("small disk"));
    const qvtest::SmallDisk small(disk, 2048);
    if (!small.mounted())
        QSKIP("no small file system can be mounted here");
    QList<qvtest::FirstFormatKey> keys;
    for (int k = 0; k < 4; ++k) {
        qvtest::FirstFormatKey key{QStringLiteral("Software\\Quorvex\\Squads\\S%1").arg(k), {}, {}};
        for (int v = 0; v < 60; ++v)
            key.values.append(RegValue{QStringLiteral("V%1").arg(v), RegSz,
                                       regStringData(QString(700, QLatin1Char('a' + (k + v) % 26)))});
        keys.append(key);
    }
    const QString path = disk + QStringLiteral("/registry.db");
    QCOMPARE(qvtest::writeFirstFormatStore(path, keys), QString());
    RegistryStore reference(freshPath());
    for (const qvtest::FirstFormatKey& k : keys)
        for (const RegValue& v : k.values)
            QVERIFY(reference.writeValue(k.path, v.name, v.type, v.data));

    // Leave the disk 96 KB: room for the store's index of shared memory,
    // none for the moved rows.
    QVERIFY(small.fill());
    QFile filler(disk + QStringLiteral("/filler"));
    QVERIFY(filler.resize(std::max<qint64>(0, filler.size() - 96 * 1024)));
    {
        RegistryStore store(path);
        QVERIFY(!store.isOpen());
        QVERIFY2(store.lastError().endsWith(fileErrorText(ENOSPC)), qPrintable(store.lastError()));
    }
    QVERIFY(layoutOf(path).startsWith(QStringLiteral("0:path,")));
    {
        RegistryStore reader(freshPath());
        QVERIFY2(reader.reopenForReading(path), qPrintable(reader.lastError()));
        QCOMPARE(dump(reader), dump(reference));
    }

    QVERIFY(filler.remove());
    RegistryStore store(path);
    QVERIFY2(store.isOpen(), qPrintable(store.lastError()));
    QVERIFY(layoutOf(path).startsWith(QStringLiteral("2:")));
    QCOMPARE(dump(store), dump(reference));
}

void TestRegistry::firstLayoutMoveKilledLeavesItWhole()
{
    // The registry editor moves a store of the first layout when it opens
    // it, and is killed at moments spread over the move and the room it
    // gives back after: each store opens whole afterwards.
    QList<qvtest::FirstFormatKey> keys;
    for (int k = 0; k < 1500; ++k)
        keys.append({QStringLiteral("Software\\Quorvex\\Inventory\\Set %1\\Box %2").arg(k / 30).arg(k),
                     {dwordValue(QStringLiteral("1"), uint32_t(k)), dwordValue(QStringLiteral("2"), 2),
                      RegValue{QStringLiteral("Note"), RegSz, regStringData(QString(200, QLatin1Char('n')))}},
                     {}});
    const QString original = freshPath();
    QCOMPARE(qvtest::writeFirstFormatStore(original, keys), QString());
    QStringList expected;
    {
        RegistryStore reader(freshPath());
        QVERIFY(reader.reopenForReading(original));
        expected = dump(reader);
    }
    QCOMPARE(expected.size(), 3 + 50 + 1500 * 4);      // keys and values
    const QString editor = qEnvironmentVariable("QUORVEX_BIN_DIR") + QStringLiteral("/regedit");
    QVERIFY2(QFile::exists(editor), qPrintable(editor));
    int stillFirst = 0;
    int moved = 0;
    for (int delay = 5; delay <= 305; delay += 25) {
        const QString path = freshPath();
        QVERIFY(QFile::copy(original, path));
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORVEX_REGISTRY"), path);
        run.setProcessEnvironment(env);
        run.start(editor, {QStringLiteral("/e"), path + QStringLiteral(".reg"),
                           QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Quorvex")});
        QVERIFY(run.waitForStarted());
        QThread::msleep(ulong(delay));
        run.kill();
        run.waitForFinished();
        (layoutOf(path).startsWith(QStringLiteral("0:")) ? stillFirst : moved) += 1;
        RegistryStore store(path);
        QVERIFY2(store.isOpen(), qPrintable(store.lastError()));
        QVERIFY2(dump(store) == expected, qPrintable(QStringLiteral("killed after %1 ms").arg(delay)));
    }
    qInfo("killed with the first layout still kept: %d, after the move: %d", stillFirst, moved);
}

void TestRegistry::roomAfterTheMoveWaitsForNoLock()
{
    // The move of a large store of the first layout leaves most of its file
    // free, and the store gives that room back after. That is only a
    // saving: where another program takes the store's lock between the two
    // (the registry editor at the program's start), the start does not wait
    // for it.
    const QString path = freshPath();
    QCOMPARE(writeLargeFirstLayoutStore(path), QString());
    QStringList expected;
    {
        RegistryStore reader(freshPath());
        QVERIFY(reader.reopenForReading(path));
        expected = dump(reader);
    }
    QCOMPARE(expected.size(), 4 + 1200 * 3);

    LockAfterFirstCommit other(path);
    QVERIFY(other.watching());
    bool waited = false;
    // Were the store to wait, the other program lets go at once: the check
    // fails, and nothing hangs.
    const WaitSettingsScope settings(60000, [&](bool waiting) {
        if (waiting) {
            waited = true;
            other.release();
        }
    });
    {
        RegistryStore store(path);
        QVERIFY2(store.isOpen(), qPrintable(store.lastError()));
        QVERIFY(other.tookLock());
        QVERIFY2(!waited, "the room given back after the move waited for another program's lock");
        other.release();
        QVERIFY(layoutOf(path).startsWith(QStringLiteral("2:")));
        QCOMPARE(dump(store), expected);
    }
}

void TestRegistry::moveGivesTheRoomBack()
{
    // Deep keys make a store of the first layout large, and after the move
    // to today's layout most of its file is free: the store gives that room
    // back to the disk, and keeps every key.
    const QString path = freshPath();
    QCOMPARE(writeLargeFirstLayoutStore(path), QString());
    const qint64 before = QFileInfo(path).size();
    QStringList expected;
    {
        RegistryStore reader(freshPath());
        QVERIFY(reader.reopenForReading(path));
        expected = dump(reader);
    }
    {
        RegistryStore store(path);
        QVERIFY2(store.isOpen(), qPrintable(store.lastError()));
        QCOMPARE(dump(store), expected);
    }
    QVERIFY(layoutOf(path).startsWith(QStringLiteral("2:")));
    const qint64 pages = pragmaOf(path, "page_count");
    const qint64 free = pragmaOf(path, "freelist_count");
    QVERIFY2(pages > 0 && free >= 0 && free * 10 < pages,
             qPrintable(QStringLiteral("%1 of %2 pages free").arg(free).arg(pages)));
    QVERIFY2(QFileInfo(path).size() < before,
             qPrintable(QStringLiteral("%1 bytes before the move, %2 after").arg(before).arg(QFileInfo(path).size())));
    qInfo("first layout %lld bytes, after the move %lld", before, QFileInfo(path).size());
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
