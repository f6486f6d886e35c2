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
#include "platform/Registry.h"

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

} // namespace qvtest
