#include "platform/store/RegistryFirstLayout.h"

#include <QHash>
#include <QString>

#include <sqlite3.h>

#include <array>
#include <functional>

namespace qv::registrylayout {

namespace {

// The first layout, in which every store was kept until its tables were
// moved to today's; its tables are completed, should a file lack one,
// before their rows are moved.
const char* const kFirstLayout =
    "CREATE TABLE IF NOT EXISTS main.keys ("
    "  path TEXT PRIMARY KEY,"          // full path, folded
    "  parent TEXT NOT NULL,"           // parent's full path, folded
    "  leaf TEXT NOT NULL,"             // own name, folded
    "  name TEXT NOT NULL"              // own name as created
    ");"
    "CREATE TABLE IF NOT EXISTS main.vals ("
    "  id INTEGER PRIMARY KEY,"         // order of first write
    "  key TEXT NOT NULL,"              // owning key's full path, folded
    "  folded TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  UNIQUE(key, folded)"
    ");";

} // namespace

// Gives back to the disk the room the first layout took, where most of
// the file is free after the move (a file made large by deep keys).
// Only a saving: a full disk or another program's lock leaves it as is.
void reclaimSpace(Connection& store)
{
    sqlite3* const db = store.handle();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT (SELECT freelist_count FROM pragma_freelist_count), "
                               "(SELECT page_count FROM pragma_page_count), "
                               "(SELECT page_size FROM pragma_page_size)",
                           -1, &st, nullptr)
        != SQLITE_OK)
        return;
    const bool large = sqlite3_step(st) == SQLITE_ROW
                       && sqlite3_column_int64(st, 0) * 2 > sqlite3_column_int64(st, 1)
                       && sqlite3_column_int64(st, 0) * sqlite3_column_int64(st, 2) > (qint64(1) << 20);
    sqlite3_finalize(st);
    const QString keep = store.errorText();
    if (large) {
        // Not worth a wait: another program writing now leaves it as is.
        const bool wait = store.waitsForLocks();
        store.setWaitsForLocks(false);
        store.exec("VACUUM");
        store.setWaitsForLocks(wait);
    }
    store.setErrorText(keep);
}

// Copies the first layout's rows into today's tables: in place of the
// file's own (inPlace), or into this connection's temporary tables of
// the same names, which then stand in for them. A key keeps its row's
// number; a parent that has no row of its own (where a key's path leads
// through none) is given one, named as its path names it, so that
// nothing the file holds is lost. Runs inside a transaction.
bool copyFirstLayout(Connection& store, bool inPlace)
{
    sqlite3* const db = store.handle();
    const char* keysTo = inPlace ? "main.keys_layout2" : "temp.keys";
    const char* valsTo = inPlace ? "main.vals_layout2" : "temp.vals";
    if (inPlace && !store.exec(kFirstLayout))
        return false;
    if (!store.exec(layoutSql(keysTo, valsTo).constData()))
        return false;
    struct Statements {
        std::array<sqlite3_stmt*, 6> st{};
        ~Statements()
        {
            for (sqlite3_stmt* s : st)
                sqlite3_finalize(s);
        }
    } own;
    const QByteArray sql[6] = {
        "SELECT rowid, path, name FROM main.keys ORDER BY path",
        "SELECT rowid FROM main.keys WHERE path = ?1",
        QByteArray("INSERT INTO ") + keysTo + "(id, parent, leaf, name) VALUES (?1, ?2, ?3, ?4)",
        "SELECT id, key, folded, name, type, data FROM main.vals ORDER BY id",
        QByteArray("INSERT INTO ") + valsTo + "(id, key, folded, name, type, data) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
        "SELECT coalesce(max(rowid), 0) + 1 FROM main.keys",
    };
    for (int i = 0; i < 6; ++i)
        if (sqlite3_prepare_v2(db, sql[i].constData(), -1, &own.st[i], nullptr) != SQLITE_OK)
            return store.failDb("Cannot read the registry file");
    sqlite3_stmt* const readKeys = own.st[0];
    sqlite3_stmt* const findOld = own.st[1];
    sqlite3_stmt* const insertKey = own.st[2];
    sqlite3_stmt* const readVals = own.st[3];
    sqlite3_stmt* const insertVal = own.st[4];
    if (sqlite3_step(own.st[5]) != SQLITE_ROW)
        return store.failDb("Cannot read the registry file");
    qint64 nextId = sqlite3_column_int64(own.st[5], 0);
    const auto bytesAt = [](sqlite3_stmt* st, int column) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
        return QByteArray(p ? p : "", sqlite3_column_bytes(st, column));
    };
    const auto parentOfPath = [](const QByteArray& path) {
        const qsizetype cut = path.lastIndexOf('\\');
        return cut < 0 ? QByteArray() : path.left(cut);
    };
    const auto leafOfPath = [](const QByteArray& path) {
        return path.mid(path.lastIndexOf('\\') + 1);
    };
    const auto insertRow = [&](qint64 id, qint64 parent, const QByteArray& leaf, const QByteArray& name) {
        sqlite3_reset(insertKey);
        sqlite3_bind_int64(insertKey, 1, id);
        sqlite3_bind_int64(insertKey, 2, parent);
        sqlite3_bind_text(insertKey, 3, leaf.constData(), int(leaf.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insertKey, 4, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        return sqlite3_step(insertKey) == SQLITE_DONE || store.failDb("Cannot move the registry file to its new layout");
    };
    // The new row of the key at an old path, made when it has none.
    QHash<QByteArray, qint64> made;
    std::function<bool(const QByteArray&, qint64*)> idOf = [&](const QByteArray& path, qint64* id) {
        *id = 0;
        if (path.isEmpty())
            return true;
        if (const auto it = made.constFind(path); it != made.constEnd()) {
            *id = it.value();
            return true;
        }
        sqlite3_reset(findOld);
        sqlite3_bind_text(findOld, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(findOld);
        if (rc == SQLITE_ROW) {
            *id = sqlite3_column_int64(findOld, 0);
            return true;
        }
        if (rc != SQLITE_DONE)
            return store.failDb("Cannot read the registry file");
        qint64 parent = 0;
        if (!idOf(parentOfPath(path), &parent))
            return false;
        *id = nextId++;
        made.insert(path, *id);
        return insertRow(*id, parent, leafOfPath(path), leafOfPath(path));
    };
    int rc;
    while ((rc = sqlite3_step(readKeys)) == SQLITE_ROW) {
        const QByteArray path = bytesAt(readKeys, 1);
        if (path.isEmpty())
            continue;           // the root has no row
        qint64 parent = 0;
        if (!idOf(parentOfPath(path), &parent)
            || !insertRow(sqlite3_column_int64(readKeys, 0), parent, leafOfPath(path), bytesAt(readKeys, 2)))
            return false;
    }
    if (rc != SQLITE_DONE)
        return store.failDb("Cannot read the registry file");
    while ((rc = sqlite3_step(readVals)) == SQLITE_ROW) {
        qint64 key = 0;
        if (!idOf(bytesAt(readVals, 1), &key))
            return false;
        sqlite3_reset(insertVal);
        sqlite3_bind_int64(insertVal, 1, sqlite3_column_int64(readVals, 0));
        sqlite3_bind_int64(insertVal, 2, key);
        for (int column : {2, 3}) {
            const QByteArray text = bytesAt(readVals, column);
            sqlite3_bind_text(insertVal, column + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_int64(insertVal, 5, sqlite3_column_int64(readVals, 4));
        const void* blob = sqlite3_column_blob(readVals, 5);
        sqlite3_bind_blob(insertVal, 6, blob ? blob : "", sqlite3_column_bytes(readVals, 5), SQLITE_TRANSIENT);
        if (sqlite3_step(insertVal) != SQLITE_DONE)
            return store.failDb("Cannot move the registry file to its new layout");
    }
    if (rc != SQLITE_DONE)
        return store.failDb("Cannot read the registry file");
    if (!inPlace)
        return true;
    for (sqlite3_stmt*& st : own.st) {
        sqlite3_finalize(st);           // no statement may read the old tables as they go
        st = nullptr;
    }
    return store.exec("DROP TABLE main.vals; DROP TABLE main.keys;"
                "ALTER TABLE main.keys_layout2 RENAME TO keys;"
                "ALTER TABLE main.vals_layout2 RENAME TO vals;")
           && store.exec(layoutNumberSql().constData());
}

} // namespace qv::registrylayout
