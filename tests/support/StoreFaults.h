#pragma once
// Faults of the registry store file, made from outside the program the way a
// failing disk or another program makes them: the program's own store object
// meets them on its next call.
//
// RefusedWrites: from the n-th write on (a value written or deleted, a key
// deleted), the store refuses every write until the object goes. Triggers in
// the file do it, so the program's code runs unchanged. A refused write is
// undone with its statement, and so is its count: the n-th write of a
// transaction that was rolled back is again the n-th.
//
// HeldWriteLock: another connection holds the store's write lock (as the
// registry editor does during an import) until release() or the end.
//
// ShutStore: the program's store cannot be opened (a file stands where its
// folder belongs) until comeBack() takes the file away; at the end the
// program's store is opened again where it was.
//
// ExclusiveHold: another program has the store open in exclusive locking
// mode: no other connection may open, read or write it until release() or
// the end.
//
// HeldStore: the same hold taken while the program runs: the program's
// store finds it on its next call (with a short wait) and stays shut until
// release(); at the end the program's store is opened again where it was.
//
// ReadersKeptOut: the program's store stays OPEN while every read of it
// fails. The store is on a drive that gives no shared memory, so it is kept
// with a rollback journal, and another program (the registry editor during
// an import) holds the file's exclusive lock: each call waits for it (a
// short wait) and fails, until release() or the end. At the end the
// program's store is opened again where it was, on the machine's own drive.
#include "platform/store/Registry.h"

#include <cerrno>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#include <memory>

#include <sqlite3.h>

namespace qvtest {

class RefusedWrites {
public:
    RefusedWrites(const QString& storePath, int n) : m_path(storePath)
    {
        const QByteArray sql =
            "CREATE TABLE IF NOT EXISTS test_fault(remaining INTEGER);"
            "DELETE FROM test_fault;"
            "INSERT INTO test_fault VALUES(" + QByteArray::number(n) + ");"
            + trigger("test_fault_vi", "INSERT ON vals") + trigger("test_fault_vd", "DELETE ON vals")
            + trigger("test_fault_kd", "DELETE ON keys");
        m_ok = run(sql);
    }
    ~RefusedWrites()
    {
        run("DROP TRIGGER IF EXISTS test_fault_vi; DROP TRIGGER IF EXISTS test_fault_vd;"
            "DROP TRIGGER IF EXISTS test_fault_kd; DROP TABLE IF EXISTS test_fault;");
    }
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

    bool isSet() const { return m_ok; }

    // The text a refused write fails with.
    static QString refusal() { return QStringLiteral("the disk refused this write"); }

private:
    static QByteArray trigger(const char* name, const char* on)
    {
        return QByteArray("CREATE TRIGGER ") + name + " BEFORE " + on
               + " BEGIN UPDATE test_fault SET remaining = remaining - 1;"
                 " SELECT RAISE(ABORT, '" + refusal().toUtf8() + "')"
                 " WHERE (SELECT remaining FROM test_fault) <= 0; END;";
    }

    bool run(const QByteArray& sql) const
    {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open(QFile::encodeName(m_path).constData(), &db) == SQLITE_OK;
        if (ok) {
            sqlite3_busy_timeout(db, 5000);
            ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        sqlite3_close(db);
        return ok;
    }

    QString m_path;
    bool m_ok = false;
};

class HeldWriteLock {
public:
    explicit HeldWriteLock(const QString& storePath)
    {
        if (sqlite3_open(QFile::encodeName(storePath).constData(), &m_db) != SQLITE_OK)
            return;
        sqlite3_busy_timeout(m_db, 5000);
        m_held = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~HeldWriteLock()
    {
        release();
        sqlite3_close(m_db);
    }
    HeldWriteLock(const HeldWriteLock&) = delete;
    HeldWriteLock& operator=(const HeldWriteLock&) = delete;

    bool isHeld() const { return m_held; }
    void release()
    {
        if (m_held)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_held = false;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

class ShutStore {
public:
    explicit ShutStore(const QString& scratchFolder)
        : m_original(qv::RegistryStore::instance().path()), m_blocker(scratchFolder + QStringLiteral("/blocked"))
    {
        QFile file(m_blocker);
        m_shut = file.open(QIODevice::WriteOnly);
        file.close();
        m_shut = m_shut && !qv::RegistryStore::instance().reopen(storePath());
    }
    ~ShutStore()
    {
        qv::RegistryStore::instance().reopen(m_original);
        QDir(m_blocker).removeRecursively();
        QFile::remove(m_blocker);
    }
    ShutStore(const ShutStore&) = delete;
    ShutStore& operator=(const ShutStore&) = delete;

    bool isShut() const { return m_shut; }
    // Where the program looks for its store meanwhile.
    QString storePath() const { return m_blocker + QStringLiteral("/registry.db"); }
    bool comeBack() { return QFile::remove(m_blocker); }

private:
    QString m_original;
    QString m_blocker;
    bool m_shut = false;
};

class ExclusiveHold {
public:
    explicit ExclusiveHold(const QString& storePath)
    {
        if (sqlite3_open(QFile::encodeName(storePath).constData(), &m_db) != SQLITE_OK)
            return;
        sqlite3_busy_timeout(m_db, 5000);
        // A write in exclusive locking mode keeps the file's lock until the
        // connection closes.
        m_held = sqlite3_exec(m_db,
                              "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                              "CREATE TABLE IF NOT EXISTS test_hold(x); COMMIT;",
                              nullptr, nullptr, nullptr)
                 == SQLITE_OK;
    }
    ~ExclusiveHold() { release(); }
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;

    bool isHeld() const { return m_held; }
    void release()
    {
        sqlite3_close(m_db);
        m_db = nullptr;
        m_held = false;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

class HeldStore {
public:
    explicit HeldStore(const QString& scratchFolder, int waitMs = 200)
        : m_path(qv::RegistryStore::instance().path()), m_timeout(qv::RegistryStore::busyTimeout())
    {
        qv::RegistryStore& registry = qv::RegistryStore::instance();
        qv::RegistryStore::setBusyTimeout(waitMs);
        // A hold cannot be taken while a connection has the store open: the
        // program lets go of it for a moment, as when it is between calls.
        registry.reopen(scratchFolder + QStringLiteral("/elsewhere.db"));
        m_hold = std::make_unique<ExclusiveHold>(m_path);
        m_held = m_hold->isHeld() && !registry.reopen(m_path);
    }
    ~HeldStore()
    {
        release();
        qv::RegistryStore::setBusyTimeout(m_timeout);
        qv::RegistryStore::instance().reopen(m_path);
    }
    HeldStore(const HeldStore&) = delete;
    HeldStore& operator=(const HeldStore&) = delete;

    bool isHeld() const { return m_held; }
    void release() { m_hold.reset(); }

private:
    QString m_path;
    int m_timeout;
    std::unique_ptr<ExclusiveHold> m_hold;
    bool m_held = false;
};

class ReadersKeptOut {
public:
    explicit ReadersKeptOut(int waitMs = 200)
        : m_path(qv::RegistryStore::instance().path()), m_timeout(qv::RegistryStore::busyTimeout())
    {
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.zName = "quorvex-test-readers-kept-out";
        m_vfs.pNext = nullptr;
        m_vfs.xOpen = &open;
        if (sqlite3_vfs_register(&m_vfs, 1) != SQLITE_OK)
            return;
        m_registered = true;
        qv::RegistryStore& registry = qv::RegistryStore::instance();
        qv::RegistryStore::setBusyTimeout(waitMs);
        // The program's store, opened again on that drive, takes turns with
        // other programs through the file's locks.
        if (!registry.reopen(m_path))
            return;
        if (sqlite3_open(QFile::encodeName(m_path).constData(), &m_writer) != SQLITE_OK)
            return;
        // An import under way: the editor's exclusive lock keeps readers out.
        m_held = sqlite3_exec(m_writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ReadersKeptOut()
    {
        release();
        if (!m_registered)
            return;
        sqlite3_vfs_register(s_real, 1);
        qv::RegistryStore::setBusyTimeout(m_timeout);
        qv::RegistryStore::instance().reopen(m_path);
        sqlite3_vfs_unregister(&m_vfs);
    }
    ReadersKeptOut(const ReadersKeptOut&) = delete;
    ReadersKeptOut& operator=(const ReadersKeptOut&) = delete;

    // The program's store is open, and its reads fail.
    bool isSet() const { return m_held && qv::RegistryStore::instance().isOpen(); }
    // The import ends without a change: the program reads the store again.
    void release()
    {
        if (m_writer) {
            sqlite3_exec(m_writer, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(m_writer);
        }
        m_writer = nullptr;
        m_held = false;
    }

private:
    static int refusedMap(sqlite3_file*, int, int, int, void volatile**)
    {
        errno = EPERM;
        return SQLITE_IOERR_SHMOPEN;
    }
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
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
    QString m_path;
    int m_timeout;
    sqlite3_vfs m_vfs{};
    sqlite3* m_writer = nullptr;
    bool m_registered = false;
    bool m_held = false;
};

// A store the program cannot read, either way the tests make one: shut by
// another program's hold (the program's store closed, so its next opening
// fails first) or open with its readers kept out (the opening succeeds and
// the reads fail). release() lets the program read it again.
class UnreadableStoreOf {
public:
    enum How { Held, KeptOut };
    // A test's rows, one for each way, in the int column "how".
    static void addRows()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("held at opening") << int(Held);
        QTest::newRow("open, reads kept out") << int(KeptOut);
    }
    UnreadableStoreOf(How how, const QString& scratchFolder)
    {
        if (how == Held)
            m_held = std::make_unique<HeldStore>(scratchFolder);
        else
            m_keptOut = std::make_unique<ReadersKeptOut>();
    }
    bool isSet() const { return m_held ? m_held->isHeld() : m_keptOut->isSet(); }
    void release()
    {
        if (m_held)
            m_held->release();
        else
            m_keptOut->release();
    }

private:
    std::unique_ptr<HeldStore> m_held;
    std::unique_ptr<ReadersKeptOut> m_keptOut;
};

} // namespace qvtest
