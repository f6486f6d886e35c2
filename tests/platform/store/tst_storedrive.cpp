// The registry store on drives that refuse what it usually has: a FAT stick
// that gives no shared memory map of a file, and one that refuses a rollback
// journal's file as well. The store is kept there in a way that works, or
// says in plain words why it cannot be.
#include "platform/store/Registry.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/StoreFaults.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include "tests/support/TestRunner.h"

#include <sqlite3.h>

#include <cerrno>

namespace QV_UNIT {

using namespace qv;

namespace {

const QString kKey = QStringLiteral("Software\\Quorvex\\Inventory\\Calderune");

// The drive of every store opened while it lives refuses to map shared
// memory and, when asked, to make a rollback journal: SQLite's own file
// system layer with those two calls failing as such a drive fails them.
class DriveWithoutSharedMemory {
public:
    explicit DriveWithoutSharedMemory(bool refuseJournal)
    {
        s_real = sqlite3_vfs_find(nullptr);
        s_refuseJournal = refuseJournal;
        m_vfs = *s_real;
        m_vfs.zName = "quorvex-test-no-shared-memory";
        m_vfs.pNext = nullptr;
        m_vfs.xOpen = &open;
        m_registered = sqlite3_vfs_register(&m_vfs, 1) == SQLITE_OK;
    }
    ~DriveWithoutSharedMemory()
    {
        if (!m_registered)
            return;
        sqlite3_vfs_register(s_real, 1);
        sqlite3_vfs_unregister(&m_vfs);
    }
    DriveWithoutSharedMemory(const DriveWithoutSharedMemory&) = delete;
    DriveWithoutSharedMemory& operator=(const DriveWithoutSharedMemory&) = delete;

    bool isSet() const { return m_registered; }

private:
    static int refusedMap(sqlite3_file*, int, int, int, void volatile**)
    {
        errno = EPERM;
        return SQLITE_IOERR_SHMOPEN;
    }
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        if (s_refuseJournal && (flags & SQLITE_OPEN_MAIN_JOURNAL)) {
            file->pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
        const int rc = s_real->xOpen(s_real, name, file, flags, outFlags);
        if (rc == SQLITE_OK && file->pMethods && (flags & SQLITE_OPEN_MAIN_DB)) {
            static sqlite3_io_methods methods;
            methods = *file->pMethods;
            methods.xShmMap = &refusedMap;
            file->pMethods = &methods;
        }
        return rc;
    }

    static inline sqlite3_vfs* s_real = nullptr;
    static inline bool s_refuseJournal = false;
    sqlite3_vfs m_vfs{};
    bool m_registered = false;
};

// The journal mode the file is kept in, as another program opening it finds.
QString journalMode(const QString& path)
{
    sqlite3* db = nullptr;
    QString mode;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return mode;
}

QString dwordAt(RegistryStore& store, const QString& name)
{
    RegValue value;
    uint32_t n = 0;
    if (!store.readValue(kKey, name, &value) || !regDwordFromData(value.data, &n))
        return store.lastError();
    return QString::number(n);
}

} // namespace

class TestStoreDrive : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The program and the registry editor keep one store on the drive:
    // each sees what the other wrote, and the store closed and opened again
    // still holds it all. A store kept in WAL mode elsewhere and brought
    // there opens with what it held.
    static void checkKeptBeside(const QString& path)
    {
        RegistryStore program(path);
        QVERIFY2(program.isOpen(), qPrintable(program.lastError()));
        QCOMPARE(dwordAt(program, "7"), QString("3"));
        QVERIFY(program.writeValue(kKey, "8", RegDword, regDwordData(5)));
        {
            RegistryStore editor(path);
            QVERIFY2(editor.isOpen(), qPrintable(editor.lastError()));
            QCOMPARE(dwordAt(editor, "8"), QString("5"));
            QVERIFY(editor.writeValue(kKey, "9", RegDword, regDwordData(11)));
            QVERIFY(program.writeValue(kKey, "8", RegDword, regDwordData(6)));
            QCOMPARE(dwordAt(editor, "8"), QString("6"));
        }
        QCOMPARE(dwordAt(program, "9"), QString("11"));
        QVERIFY(program.reopen(path));
        QCOMPARE(dwordAt(program, "7") + dwordAt(program, "8") + dwordAt(program, "9"), QString("3611"));
    }

    QString walStore(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        RegistryStore store(path);
        if (!store.writeValue(kKey, "7", RegDword, regDwordData(3)))
            return store.lastError();
        return journalMode(path) == "wal" ? path : QStringLiteral("not in WAL mode");
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void withoutSharedMemory_data()
    {
        QTest::addColumn<bool>("refuseJournal");
        QTest::addColumn<bool>("walBefore");
        QTest::newRow("new store") << false << false;
        QTest::newRow("store kept in WAL mode before") << false << true;
        QTest::newRow("rollback journal refused too") << true << false;
        QTest::newRow("rollback journal refused too, WAL store") << true << true;
    }
    void withoutSharedMemory()
    {
        QFETCH(bool, refuseJournal);
        QFETCH(bool, walBefore);
        const QString name = QStringLiteral("drive %1 %2.db").arg(int(refuseJournal)).arg(int(walBefore));
        const QString path = walBefore ? walStore(name) : m_dir.filePath(name);
        QVERIFY2(QFileInfo(path).isAbsolute(), qPrintable(path));
        const DriveWithoutSharedMemory drive(refuseJournal);
        QVERIFY(drive.isSet());
        if (refuseJournal) {
            RegistryStore store(path);
            QVERIFY(!store.isOpen());
            QCOMPARE(store.lastError(),
                     QStringLiteral("The collection cannot be kept in the folder %1: its drive does not give the "
                                    "shared access that the collection store needs.")
                         .arg(QDir::toNativeSeparators(m_dir.path())));
            QVERIFY(!store.writeValue(kKey, "8", RegDword, regDwordData(5)));
            return;
        }
        if (!walBefore) {
            RegistryStore store(path);
            QVERIFY2(store.writeValue(kKey, "7", RegDword, regDwordData(3)), qPrintable(store.lastError()));
        }
        checkKeptBeside(path);
        QCOMPARE(journalMode(path), QString("delete"));
    }

    // A store opened to read only (an export) reads it as another program
    // left it, and never past that program's lock while it holds the store.
    void readingOnly()
    {
        const QString path = walStore("read only.db");
        QVERIFY2(QFileInfo(path).isAbsolute(), qPrintable(path));
        RegistryStore store(m_dir.filePath("other.db"));
        QVERIFY(store.reopenForReading(path));
        QCOMPARE(dwordAt(store, "7"), QString("3"));
        QVERIFY(!store.writeValue(kKey, "8", RegDword, regDwordData(5)));
        QVERIFY(store.reopen(path));
        QVERIFY(store.writeValue(kKey, "7", RegDword, regDwordData(4)));
        QVERIFY(store.reopen(m_dir.filePath("other.db")));

        const int timeout = RegistryStore::busyTimeout();
        RegistryStore::setBusyTimeout(200);
        {
            qvtest::ExclusiveHold hold(path);
            QVERIFY(hold.isHeld());
            const bool opened = store.reopenForReading(path);
            RegistryStore::setBusyTimeout(timeout);
            QVERIFY(!opened);
            QVERIFY2(store.lastError().contains("Another program"), qPrintable(store.lastError()));
        }
        QVERIFY(store.reopenForReading(path));
        QCOMPARE(dwordAt(store, "7"), QString("4"));
    }

    // The same on a real FAT file system, where one can be mounted.
    void realFatDrive()
    {
        const QString dir = m_dir.filePath("fat");
        const qvtest::FatDisk disk(dir, 8192);
        if (!disk.mounted())
            QSKIP(qPrintable("no FAT file system can be mounted here: " + disk.why()));
        const QString wal = walStore("brought.db");
        QVERIFY2(QFileInfo(wal).isAbsolute(), qPrintable(wal));
        QVERIFY(QFile::copy(wal, dir + "/brought.db"));
        {
            RegistryStore store(dir + "/registry.db");
            QVERIFY2(store.writeValue(kKey, "7", RegDword, regDwordData(3)), qPrintable(store.lastError()));
        }
        for (const char* name : {"/registry.db", "/brought.db"}) {
            checkKeptBeside(dir + name);
            QCOMPARE(journalMode(dir + name), QString("delete"));
        }
    }
};

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestStoreDrive)
#include "tst_storedrive.moc"
