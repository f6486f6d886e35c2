#include "platform/store/Registry.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/EightBitText.h"
#include "platform/store/NameFolding.h"
#include "platform/store/RegistryFirstLayout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QUrl>
#include <QVarLengthArray>
#include <QtEndian>

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace qv {

// ---------------------------------------------------------------------------
// Win32 data layouts

QByteArray regStringData(const QString& text)
{
    QByteArray out;
    out.resize((text.size() + 1) * 2);
    char* p = out.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), p + i * 2);
    qToLittleEndian<quint16>(0, p + text.size() * 2);
    return out;
}

QString regStringFromData(const QByteArray& data)
{
    QString out;
    const qsizetype units = data.size() / 2;
    out.reserve(units);
    for (qsizetype i = 0; i < units; ++i) {
        const quint16 c = qFromLittleEndian<quint16>(data.constData() + i * 2);
        if (c == 0)
            break;
        out.append(QChar(c));
    }
    return out;
}

QByteArray regDwordData(uint32_t value)
{
    QByteArray out(4, Qt::Uninitialized);
    qToLittleEndian<quint32>(value, out.data());
    return out;
}

bool regDwordFromData(const QByteArray& data, uint32_t* value)
{
    if (data.size() != 4 || !value)
        return false;
    *value = qFromLittleEndian<quint32>(data.constData());
    return true;
}

QByteArray regQwordData(uint64_t value)
{
    QByteArray out(8, Qt::Uninitialized);
    qToLittleEndian<quint64>(value, out.data());
    return out;
}

QByteArray regMultiStringData(const QStringList& list)
{
    // Each string with its terminator, then one more terminator. An empty
    // string would end the list early, so it is left out.
    QByteArray out;
    for (const QString& s : list) {
        if (!s.isEmpty())
            out += regStringData(s);
    }
    out += regStringData(QString());
    return out;
}

QStringList regMultiStringFromData(const QByteArray& data)
{
    QStringList out;
    QString current;
    const qsizetype units = data.size() / 2;
    for (qsizetype i = 0; i < units; ++i) {
        const quint16 c = qFromLittleEndian<quint16>(data.constData() + i * 2);
        if (c != 0) {
            current.append(QChar(c));
            continue;
        }
        if (current.isEmpty())
            break;                      // the empty string ends the list
        out.append(current);
        current.clear();
    }
    if (!current.isEmpty())             // last string without its terminator
        out.append(current);
    return out;
}

// ---------------------------------------------------------------------------
// Names and paths

// Names compare and enumerate by the one rule of platform/store/NameFolding.h.
namespace {

// Splits a key path into its names, dropping empty parts ("\\a\\\\b\\" is
// "a", "b").
QStringList splitPath(const QString& key)
{
    return key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

} // namespace

QString regFoldPath(const QString& key)
{
    // One pass: fold, drop leading and trailing separators, collapse doubled
    // ones.
    QString out(key.size(), Qt::Uninitialized);
    QChar* o = out.data();
    qsizetype n = 0;
    bool pendingSeparator = false;
    for (const QChar ch : key) {
        const char16_t c = ch.unicode();
        if (c == u'\\') {
            pendingSeparator = n > 0;
            continue;
        }
        if (pendingSeparator) {
            o[n++] = QLatin1Char('\\');
            pendingSeparator = false;
        }
        o[n++] = QChar(qv::foldNameUnit(c));
    }
    out.truncate(n);
    return out;
}

namespace {

enum class KeyNameFault { None, Empty, TooLong, Separator, LineBreak, Nul, LoneSurrogate };

KeyNameFault keyNameFault(QStringView name)
{
    if (name.isEmpty())
        return KeyNameFault::Empty;
    if (name.size() > RegMaxKeyNameLength)
        return KeyNameFault::TooLong;
    for (const QChar c : name) {
        switch (c.unicode()) {
        case u'\\': return KeyNameFault::Separator;
        case u'\n':
        case u'\r': return KeyNameFault::LineBreak;
        case u'\0': return KeyNameFault::Nul;
        default: break;
        }
    }
    return hasLoneSurrogate(name) ? KeyNameFault::LoneSurrogate : KeyNameFault::None;
}

} // namespace

bool isRegKeyName(QStringView name)
{
    return keyNameFault(name) == KeyNameFault::None;
}

QString regKeyNameProblem(QStringView name)
{
    switch (keyNameFault(name)) {
    case KeyNameFault::None: return QString();
    case KeyNameFault::Empty: return QStringLiteral("is empty");
    case KeyNameFault::TooLong:
        return QStringLiteral("is longer than %1 characters").arg(RegMaxKeyNameLength);
    case KeyNameFault::Separator:
        return QStringLiteral("holds a backslash (\\), which separates the names of a key's path");
    case KeyNameFault::LineBreak: return QStringLiteral("holds a line break");
    case KeyNameFault::Nul: return QStringLiteral("holds a NUL character");
    case KeyNameFault::LoneSurrogate: return QStringLiteral("holds a lone UTF-16 surrogate");
    }
    return QString();
}

QString regNameForMessage(QStringView name)
{
    constexpr qsizetype kShown = 60;
    QString out;
    for (qsizetype i = 0; i < name.size() && i < kShown; ++i) {
        const QChar c = name.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
        if (pair) {
            out.append(c).append(name.at(++i));
        } else if (c.isSurrogate() || c == u'\n' || c == u'\r' || c == u'\0') {
            out.append(QChar(QChar::ReplacementCharacter));
        } else {
            out.append(c);
        }
    }
    return name.size() > kShown ? out + QStringLiteral("...") : out;
}

// ---------------------------------------------------------------------------
// The store

namespace {

enum Stmt {
    StChild,
    StInsertKey,
    StReadValue,
    StUpsertValue,
    StDeleteValue,
    StSubKeys,
    StValues,
    StHasChildren,
    StDeleteKeyRow,
    StDeleteKeyValues,
    StDeleteTreeValues,
    StDeleteTreeKeys,
    StTreeKeys,
    StTreeValues,
    StSubKeysWithValues,
    StSubKeyTrees,
    StTreeSize,
    StCount
};

// The key ?1 and every key below it, as the table "tree" of a statement. A
// key lies at most 512 levels below the root; the bound keeps a damaged
// file whose rows lead in a circle from running the walk without end.
#define QV_TREE_OF_KEY \
    "WITH RECURSIVE tree(id, depth) AS (SELECT ?1, 0 UNION ALL SELECT k.id, tree.depth + 1 " \
    "FROM keys k JOIN tree ON k.parent = tree.id WHERE tree.depth < 600) "

const char* const kStatements[StCount] = {
    "SELECT id FROM keys WHERE parent = ?1 AND leaf = ?2",
    "INSERT INTO keys(parent, leaf, name) VALUES (?1, ?2, ?3)",
    "SELECT name, type, data FROM vals WHERE key = ?1 AND folded = ?2",
    // An existing value keeps its place and the case of its name.
    "INSERT INTO vals(key, folded, name, type, data) VALUES (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data",
    "DELETE FROM vals WHERE key = ?1 AND folded = ?2",
    "SELECT name FROM keys WHERE parent = ?1 ORDER BY leaf",
    "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id",
    "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1",
    "DELETE FROM keys WHERE id = ?1",
    "DELETE FROM vals WHERE key = ?1",
    QV_TREE_OF_KEY "DELETE FROM vals WHERE key IN (SELECT id FROM tree)",
    QV_TREE_OF_KEY "DELETE FROM keys WHERE id IN (SELECT id FROM tree)",
    // The keys below ?1, each after its parent.
    QV_TREE_OF_KEY "SELECT k.id, k.parent, k.leaf, k.name FROM tree JOIN keys k ON k.id = tree.id "
                   "WHERE tree.depth > 0 ORDER BY tree.depth",
    QV_TREE_OF_KEY "SELECT key, name, type, data FROM vals WHERE key IN (SELECT id FROM tree) ORDER BY id",
    // A sub-key without values gives one row whose value columns are null.
    "SELECT k.id, k.name, v.name, v.type, v.data FROM keys k LEFT JOIN vals v ON v.key = k.id "
    "WHERE k.parent = ?1 ORDER BY k.leaf, v.id",
    "SELECT id, name, leaf FROM keys WHERE parent = ?1 ORDER BY leaf",
    QV_TREE_OF_KEY "SELECT count(*) FROM tree",
};

#undef QV_TREE_OF_KEY

// The store's layout. A key's row holds its own name and its parent's row,
// never its whole path: a key costs the same however deep it lies, and a
// value the same whatever its key's path. (The first layout kept each key's
// whole path and its parent's on its row and on each of its values, so that
// a file of one key 500 levels deep took a thousand times its size.)
constexpr int kLayout = 2;              // PRAGMA user_version; 0 was the first layout

} // namespace

QByteArray registrylayout::layoutSql(const char* keys, const char* vals)
{
    return QByteArray("CREATE TABLE ") + keys + " ("
           "  id INTEGER PRIMARY KEY,"
           "  parent INTEGER NOT NULL,"     // the parent's id; 0 for a key right under the root
           "  leaf TEXT NOT NULL,"          // own name, folded
           "  name TEXT NOT NULL,"          // own name as created
           "  UNIQUE(parent, leaf)"
           ");"
           "CREATE TABLE " + vals + " ("
           "  id INTEGER PRIMARY KEY,"      // order of first write
           "  key INTEGER NOT NULL,"        // the owning key's id; 0 for the root
           "  folded TEXT NOT NULL,"
           "  name TEXT NOT NULL,"
           "  type INTEGER NOT NULL,"
           "  data BLOB NOT NULL,"
           "  UNIQUE(key, folded)"
           ");";
}

QByteArray registrylayout::layoutNumberSql()
{
    return "PRAGMA main.user_version = " + QByteArray::number(kLayout) + ";";
}

namespace {

using registrylayout::layoutNumberSql;
using registrylayout::layoutSql;

// The most levels one statement walks down a path; a deeper path takes one
// statement for each such part of it.
constexpr int kWalkLevels = 16;

// The statement that walks `levels` names down from the key ?1 (the names
// ?2 onwards, folded) and gives the last key's row; with a value, the value
// of that key whose folded name follows the names.
QByteArray walkSql(int levels, bool withValue)
{
    QByteArray sql = QByteArray("SELECT k") + QByteArray::number(levels) + ".id";
    if (withValue)
        sql += ", v.name, v.type, v.data";
    sql += " FROM keys k1";
    for (int i = 2; i <= levels; ++i) {
        const QByteArray k = "k" + QByteArray::number(i);
        sql += " JOIN keys " + k + " ON " + k + ".parent = k" + QByteArray::number(i - 1) + ".id AND " + k
               + ".leaf = ?" + QByteArray::number(i + 1);
    }
    if (withValue)
        sql += " JOIN vals v ON v.key = k" + QByteArray::number(levels) + ".id AND v.folded = ?"
               + QByteArray::number(levels + 2);
    sql += " WHERE k1.parent = ?1 AND k1.leaf = ?2";
    return sql;
}

// Texts go to the store and come back in UTF-8, the file's own encoding.
// SQLite's UTF-16 side would take a leading U+FEFF or U+FFFE for a
// byte-order mark and give U+FFFE and U+FFFF back as U+FFFD; in UTF-8 every
// character of a name is kept as it was written. Rows written through the
// UTF-16 side were converted to UTF-8 then, and read the same.
void bindText(sqlite3_stmt* st, int index, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    sqlite3_bind_text(st, index, bytes.isNull() ? "" : bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

QString columnText(sqlite3_stmt* st, int column)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    const int bytes = sqlite3_column_bytes(st, column);
    if (!p)
        return QString(QLatin1String(""));
    return decodeUtf8(QByteArrayView(p, bytes));
}

QByteArray columnBlob(sqlite3_stmt* st, int column)
{
    const void* p = sqlite3_column_blob(st, column);
    const int bytes = sqlite3_column_bytes(st, column);
    return p ? QByteArray(static_cast<const char*>(p), bytes) : QByteArray("", 0);
}

// Resets a kept statement when the call that used it is done.
struct StmtUse {
    sqlite3_stmt* st;
    explicit StmtUse(sqlite3_stmt* s) : st(s) {}
    ~StmtUse()
    {
        if (st) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;
};

// A value from the columns name, type, data starting at `first`.
RegValue valueAt(sqlite3_stmt* st, int first)
{
    RegValue v;
    v.name = columnText(st, first);
    v.type = uint32_t(sqlite3_column_int64(st, first + 1));
    v.data = columnBlob(st, first + 2);
    return v;
}

const QString& notOpenText()
{
    static const QString text = QStringLiteral("The registry store is not open");
    return text;
}

RegistryStore::WaitObserver& observerSlot()
{
    static RegistryStore::WaitObserver observer;
    return observer;
}

int g_busyTimeoutMs = 10000;

// A failed open is tried again by the next write at once, by a read only
// after this pause: a catalogue load makes thousands of reads, and each must
// not pay for another failing open.
constexpr qint64 kReadRetryPauseMs = 2000;

QString secondsText(int ms)
{
    return QString::number(ms / 1000.0, 'g', 3);
}

// Whether the store's failure rc, with the system's errno err, is a disk
// without room: SQLite words it as "database or disk is full" or, where the
// system refused a write or a flush, "disk I/O error".
bool isNoSpace(int rc, int err)
{
    return (rc & 0xff) == SQLITE_FULL || ((rc & 0xff) == SQLITE_IOERR && (err == ENOSPC || err == EDQUOT));
}

// The text of a failure of the store: a full disk in the words the file
// saves use, any other in SQLite's.
QString storeErrorText(sqlite3* db, const char* message)
{
    if (db && isNoSpace(sqlite3_extended_errcode(db), sqlite3_system_errno(db)))
        return fileErrorText(ENOSPC);
    return QString::fromUtf8(message ? message : db ? sqlite3_errmsg(db) : "no database");
}

// Whether the store's file may share memory with the other programs that
// open it (the program and the registry editor), which the write-ahead log
// needs: the same map of its index that SQLite itself makes, made and given
// back at once. Some drives refuse it (a FAT stick through FUSE); on a full
// disk the index has no room (*err is then ENOSPC).
bool sharedMemoryWorks(sqlite3* db, int* err)
{
    *err = 0;
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods || file->pMethods->iVersion < 2 || !file->pMethods->xShmMap)
        return true;            // nothing to ask: the journal mode itself tells
    volatile void* region = nullptr;
    errno = 0;
    const int rc = file->pMethods->xShmMap(file, 0, 32768, 1, &region);
    *err = errno;
    file->pMethods->xShmUnmap(file, 0);
    return rc == SQLITE_OK;
}

// What the file at a store's path is, found before SQLite opens it: an
// open makes the store's files beside it (its log and the log's index)
// before it reads a byte, and a file that is no store, or one that may not
// be written, must not get them.
enum class StoreFile { Missing, Folder, Empty, Store, Other, Unreadable };

StoreFile storeFileKind(const QString& path, int* err)
{
    *err = 0;
    const QFileInfo info(path);
    if (!info.exists())
        return StoreFile::Missing;
    if (info.isDir())
        return StoreFile::Folder;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *err = errno;
        return StoreFile::Unreadable;
    }
    static constexpr char kHeader[] = "SQLite format 3";   // and its NUL: 16 bytes
    const QByteArray head = file.read(sizeof kHeader);
    if (head.isEmpty())
        return file.atEnd() ? StoreFile::Empty : StoreFile::Unreadable;
    return head == QByteArray(kHeader, sizeof kHeader) ? StoreFile::Store : StoreFile::Other;
}

bool mayWrite(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// The words for a file at the store's path that cannot be a store, or for
// one that is not there when it is to be read; empty for a store (or an
// empty file, which becomes one when opened for writing).
QString storeFileProblem(const QString& path, StoreFile kind, int err)
{
    const QString shown = QDir::toNativeSeparators(path);
    switch (kind) {
    case StoreFile::Missing: {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QFileInfo(folder).isDir())
            return QStringLiteral("The registry file %1 does not exist: there is no folder %2")
                .arg(shown, QDir::toNativeSeparators(folder));
        return QStringLiteral("The registry file %1 does not exist").arg(shown);
    }
    case StoreFile::Folder:
        return QStringLiteral("The registry file %1 is a folder, not a file").arg(shown);
    case StoreFile::Other:
        return QStringLiteral("The file %1 is not a registry file: it holds something else").arg(shown);
    case StoreFile::Unreadable:
        return QStringLiteral("The registry file %1 cannot be read: %2").arg(shown, fileErrorText(err ? err : EIO));
    case StoreFile::Empty:
    case StoreFile::Store: break;
    }
    return QString();
}

// A file beside the store (its log, the log's index) that may not be
// written keeps every program from writing to the store, and SQLite tells
// it as something else; earlier versions left such files beside a store
// that was read-only. Empty when there is none.
QString shutCompanionProblem(const QString& path)
{
    for (const char* suffix : {"-shm", "-wal"}) {
        const QString companion = path + QLatin1String(suffix);
        if (QFileInfo::exists(companion) && !mayWrite(companion))
            return QStringLiteral("The file %1 beside the registry file is read-only, which keeps every program "
                                  "from writing to the store: delete it or let it be written, then try again")
                .arg(QDir::toNativeSeparators(companion));
    }
    return QString();
}

} // namespace

struct RegistryStore::Impl final : registrylayout::Connection {
    sqlite3* db = nullptr;
    QString path;
    QString error;
    int depth = 0;
    std::array<sqlite3_stmt*, StCount> stmts{};
    std::array<sqlite3_stmt*, 2 * kWalkLevels> walks{};   // walkSql(levels, withValue)
    bool waiting = false;           // the observer was told of a wait
    bool waited = false;            // the last busy failure came after a wait
    bool absent = false;            // the call failed only on a key or value that is not there
    bool waitForLocks = true;       // false: a lock fails the call at once
    QElapsedTimer waitClock;        // the current lock wait
    QElapsedTimer lastOpenAttempt;
    bool readOnly = false;          // opened for an export only
    bool fileShut = false;          // opened for writing, but the file may not be written: read as it stands

    enum class Layout { Empty, First, Current, Newer };

    ~Impl() { close(); }

    // What the first layout's move asks of the connection.
    sqlite3* handle() const override { return db; }
    bool waitsForLocks() const override { return waitForLocks; }
    void setWaitsForLocks(bool wait) override { waitForLocks = wait; }
    QString errorText() const override { return error; }
    void setErrorText(const QString& text) override { error = text; }

    // SQLite's busy handler: waits for another program's lock in growing
    // steps up to the process's busy timeout, counted from the start of the
    // call's wait, and tells the observer when a wait begins.
    static int onBusy(void* self, int count)
    {
        auto* d = static_cast<Impl*>(self);
        if (!d->waitForLocks)
            return 0;
        // One wait per call, however many statements of it meet the lock:
        // opening the store runs several, and each must not start the time
        // again.
        if (!d->waiting) {
            d->waitClock.start();
            d->waiting = true;
            if (const WaitObserver& observer = observerSlot())
                observer(true);
        }
        d->waited = true;
        const qint64 left = g_busyTimeoutMs - d->waitClock.elapsed();
        if (left <= 0)
            return 0;
        // Short steps: another program's writes take milliseconds each, and a
        // long sleep could miss every gap between them until the time is up.
        static constexpr int kSteps[] = {1, 1, 2, 2, 3, 3, 4};
        constexpr int kStepCount = int(sizeof kSteps / sizeof kSteps[0]);
        const qint64 step = std::min<qint64>(kSteps[std::min(count, kStepCount - 1)], left);
        std::this_thread::sleep_for(std::chrono::milliseconds(step));
        return 1;
    }

    // Ends a call's lock wait, if it had one, when the call returns: the
    // observer's busy cursor lasts as long as the call.
    struct WaitScope {
        Impl& d;
        explicit WaitScope(Impl& impl) : d(impl)
        {
            d.waited = false;
            d.absent = false;
        }
        ~WaitScope() { d.endWait(); }
        WaitScope(const WaitScope&) = delete;
        WaitScope& operator=(const WaitScope&) = delete;
    };

    // Ends the wait the observer was told of, when there was one.
    void endWait()
    {
        if (!waiting)
            return;
        waiting = false;
        if (const WaitObserver& observer = observerSlot())
            observer(false);
    }

    // The store is open, or it was opened now. A write tries a failed open
    // again at once, a read after a pause (kReadRetryPauseMs).
    bool ready(bool forWrite)
    {
        // A store file made writable while the program ran takes writes from
        // then on.
        if (db && fileShut && forWrite && depth == 0 && mayWrite(path))
            return open(path);
        if (db)
            return true;
        if (path.isEmpty())
            return fail(error.isEmpty() ? notOpenText() : error);
        if (!forWrite && lastOpenAttempt.isValid() && lastOpenAttempt.elapsed() < kReadRetryPauseMs)
            return fail(error.isEmpty() ? notOpenText() : error);
        // A read does not wait for another program's lock to open the store:
        // a catalogue load would wait once for every pause between its reads.
        if (open(path, forWrite))
            return true;
        lastOpenAttempt.start();        // the pause counts from the failure
        return false;
    }

    // Whether the connection's last call failed on another program's lock.
    bool lockedOut() const { return db && (sqlite3_extended_errcode(db) & 0xff) == SQLITE_BUSY; }

    // The text of the connection's last error; a lock that another program
    // kept says so in words.
    QString dbErrorText() const
    {
        if (!db)
            return QStringLiteral("no database");
        if (fileShut && (sqlite3_extended_errcode(db) & 0xff) == SQLITE_READONLY)
            return QStringLiteral("The registry file %1 is read-only").arg(QDir::toNativeSeparators(path));
        if (!lockedOut())
            return storeErrorText(db, nullptr);
        if (waited)
            return QStringLiteral("Another program, such as the registry editor, is using the registry store "
                                  "and did not let go of it within %1 seconds. Nothing was changed; try again "
                                  "when that program is done.")
                .arg(secondsText(g_busyTimeoutMs));
        return QStringLiteral("Another program, such as the registry editor, is using the registry store. "
                              "Nothing was changed; try again when that program is done.");
    }

    void close()
    {
        for (auto& st : stmts) {
            sqlite3_finalize(st);
            st = nullptr;
        }
        for (auto& st : walks) {
            sqlite3_finalize(st);
            st = nullptr;
        }
        if (db) {
            if (depth > 0)
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close_v2(db);
            db = nullptr;
        }
        depth = 0;
    }

    bool fail(const QString& text)
    {
        error = text;
        return false;
    }

    // The store answered: there is nothing of that name.
    bool failAbsent(const QString& text)
    {
        absent = true;
        return fail(text);
    }

    bool failDb(const char* what) override
    {
        // A lock is told on its own: "Cannot write a registry value" adds
        // nothing to it.
        if (lockedOut())
            error = dbErrorText();
        else
            error = QStringLiteral("%1: %2").arg(QLatin1String(what), dbErrorText());
        return false;
    }

    bool open(const QString& p, bool wait = true)
    {
        waitForLocks = wait;
        struct WaitAgain {
            bool& flag;
            ~WaitAgain() { flag = true; }
        } waitAgain{waitForLocks};
        close();
        path = p;
        error.clear();
        fileShut = false;
        lastOpenAttempt.start();
        if (p.isEmpty())
            return fail(QStringLiteral("No registry file was given"));
        if (readOnly)
            return openForReading(p);
        const QFileInfo info(p);
        if (!QDir().mkpath(info.absolutePath()))
            return fail(QStringLiteral("Cannot create the folder %1").arg(info.absolutePath()));
        // Nothing is made beside a file that cannot be a store or may not be
        // written: a failed open leaves the folder as it found it.
        int err = 0;
        const StoreFile kind = storeFileKind(p, &err);
        if (kind != StoreFile::Missing) {
            const QString problem = storeFileProblem(p, kind, err);
            if (!problem.isEmpty())
                return fail(problem);
            if (!mayWrite(p)) {
                // A store that may not be written is read as it stands, and
                // each write says why it fails.
                fileShut = true;
                if (openForReading(p))
                    return true;
                fileShut = false;
                return false;
            }
            const QString companion = shutCompanionProblem(p);
            if (!companion.isEmpty())
                return fail(companion);
        }
        if (!openFile(p, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
            return false;
        // FULL: a committed write survives a power failure as well, which is
        // the promise the registry makes to its callers. A store that has
        // its tables opens without a write lock, so another program writing
        // at the time does not keep it shut.
        int shared = 0;
        bool prepared = false;
        bool journalRefused = false;
        if (sharedMemoryWorks(db, &shared)) {
            prepared = exec("PRAGMA journal_mode=WAL");
        } else if (shared == ENOSPC || shared == EDQUOT) {
            fail(fileErrorText(ENOSPC));
        } else {
            // A drive that gives no shared memory: a rollback journal, with
            // which the program and the editor take turns instead. A store
            // kept in WAL mode so far can leave it only without shared
            // memory, which holds it for this connection alone until then.
            prepared = exec("PRAGMA locking_mode=EXCLUSIVE") && setJournalMode("delete")
                       && exec("PRAGMA locking_mode=NORMAL");
            journalRefused = !prepared;
        }
        prepared = prepared && exec("PRAGMA synchronous=FULL") && prepareLayout();
        endWait();
        if (!prepared) {
            // The store's files beside it could not be made or used: a
            // folder that takes no new file says so; without shared memory,
            // a drive that also refuses what a rollback journal needs (its
            // file, its locks) cannot keep the store.
            const int rc = sqlite3_extended_errcode(db) & 0xff;
            const bool refused = shared != ENOSPC && shared != EDQUOT
                                 && !isNoSpace(sqlite3_extended_errcode(db), sqlite3_system_errno(db))
                                 && !lockedOut()
                                 && (rc == SQLITE_IOERR || rc == SQLITE_CANTOPEN || journalRefused);
            QString why = error;
            close();
            const bool folderShut = ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) != 0;
            if (refused && folderShut)
                why = fileErrorText(errno);
            if (refused && !folderShut && shared != 0)
                error = QStringLiteral("The collection cannot be kept in the folder %1: its drive does not give "
                                       "the shared access that the collection store needs.")
                            .arg(QDir::toNativeSeparators(info.absolutePath()));
            else
                error = QStringLiteral("Cannot prepare the registry file %1: %2").arg(p, why);
            return false;
        }
        return true;
    }

    // Opens the file with SQLite's flags; false with the reason when it
    // cannot be.
    bool openFile(const QString& name, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(name).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            error = QStringLiteral("Cannot open the registry file %1: %2")
                        .arg(path, db ? storeErrorText(db, nullptr) : QString::fromUtf8(sqlite3_errstr(rc)));
            sqlite3_close_v2(db);
            db = nullptr;
            return false;
        }
        sqlite3_busy_handler(db, &Impl::onBusy, this);
        sqlite3_extended_result_codes(db, 1);
        return true;
    }

    // A store opened only to read it (an export) changes nothing in its
    // file or its folder. Where the write-ahead log's files can be neither
    // found nor made (a read-only folder, a full disk) and no log holds
    // writes, the file is read as it stands, which is whole: nobody can be
    // writing to it there.
    bool openForReading(const QString& p)
    {
        Layout layout = Layout::Empty;
        int err = 0;
        const StoreFile kind = storeFileKind(p, &err);
        if (kind == StoreFile::Empty)
            return fail(QStringLiteral("The registry file %1 holds no keys").arg(p));
        if (kind != StoreFile::Store)
            return fail(storeFileProblem(p, kind, err));
        // Where the store and its folder may be written, it is opened as the
        // program opens it, so that the last one to close it takes away the
        // log and its index that the open made; but nothing is written, and
        // a log that holds changes (a program killed before it closed the
        // store) is left as it was found, not folded into the store.
        const QFileInfo journal(p + QStringLiteral("-journal"));
        const QFileInfo log(p + QStringLiteral("-wal"));
        if (!fileShut && mayWrite(p) && mayWrite(QFileInfo(p).absolutePath()) && shutCompanionProblem(p).isEmpty()
            && !(journal.exists() && journal.size() > 0)) {
            if (openFile(p, SQLITE_OPEN_READWRITE)) {
                if (log.exists() && log.size() > 0)
                    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                if (readLayout(&layout))
                    return readLayoutReady(layout);
            }
            // Shut out another way (a full disk, a drive without shared
            // memory): read as it stands below, where that is sound.
            if (lockedOut())
                return failDb("Cannot read the registry file");
            close();
            error.clear();
        }
        // A store file that may not be written has no writer: it is read as
        // it stands. An open that used its log would make the log's files
        // beside it with the file's own read-only permission, which would
        // then keep out every program that may write to the store.
        // Where the log and its index are both there to be used (a program
        // was killed with the store open), they are read, and nothing is
        // made.
        const QString index = p + QStringLiteral("-shm");
        const bool companions = log.exists() && log.size() > 0 && QFileInfo::exists(index) && mayWrite(index)
                                && mayWrite(log.filePath());
        const bool shut = !mayWrite(p) && !companions;
        if (shut || !(openFile(p, SQLITE_OPEN_READONLY) && readLayout(&layout))) {
            const QString why = shut ? QStringLiteral("The registry file %1 is read-only").arg(p) : error;
            // Read as it stands only where the log's files were missing,
            // never past another program's lock: it may be writing. SQLite
            // tells a folder that takes no new file (mode 555) as a store
            // that is read-only, a medium that refuses the files (a
            // read-only share) as a failed open or read. A journal left by
            // a write that never ended is never read past.
            const int extended = db ? sqlite3_extended_errcode(db) : SQLITE_CANTOPEN;
            const int rc = extended & 0xff;
            const bool logMissing = shut
                                    || (!lockedOut() && extended != SQLITE_READONLY_ROLLBACK
                                        && (rc == SQLITE_CANTOPEN || rc == SQLITE_IOERR || rc == SQLITE_READONLY));
            close();
            if (!logMissing)
                return fail(why);
            if (journal.exists() && journal.size() > 0)
                return fail(why);
            // A log that holds writes (a program killed before it closed
            // the store) can be read only with its index beside it; the
            // file as it stands would lack those writes.
            if (log.exists() && log.size() > 0)
                return fail(QStringLiteral("The registry file %1 cannot be read: %2 holds changes that cannot be "
                                           "read where no file can be made beside it")
                                .arg(QDir::toNativeSeparators(p), QDir::toNativeSeparators(log.filePath())));
            const QString asIs = QUrl::fromLocalFile(p).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1");
            if (!(openFile(asIs, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) && readLayout(&layout))) {
                close();
                return fail(why);
            }
        }
        return readLayoutReady(layout);
    }

    // Makes a store opened for reading ready for the layout it holds.
    bool readLayoutReady(Layout layout)
    {
        bool ready = layout == Layout::Current && exec("PRAGMA query_only=1");
        if (layout == Layout::Newer)
            fail(newerLayoutText());
        else if (layout == Layout::Empty)
            fail(QStringLiteral("The registry file %1 holds no keys").arg(path));
        // A file in the first layout, which cannot be changed here, is read
        // through a copy in today's layout kept in memory for this
        // connection alone: its tables stand in for the file's.
        else if (layout == Layout::First)
            ready = exec("PRAGMA temp_store=MEMORY") && atomically([&] { return registrylayout::copyFirstLayout(*this, false); })
                    && exec("PRAGMA query_only=1");    // the copy takes no write either
        if (ready)
            return true;
        const QString why = error;
        close();
        return fail(why);
    }

    static QString newerLayoutText()
    {
        return QStringLiteral("The registry file was written by a newer version of Quorvex, whose layout "
                              "this version cannot read");
    }

    // Which layout the file holds.
    bool readLayout(Layout* layout)
    {
        *layout = Layout::Empty;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT (SELECT user_version FROM pragma_user_version), "
                               "(SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('keys', 'vals'))",
                               -1, &st, nullptr)
            != SQLITE_OK)
            return failDb("Cannot read the registry file");
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const int version = sqlite3_column_int(st, 0);
            const int tables = sqlite3_column_int(st, 1);
            *layout = version > kLayout    ? Layout::Newer
                      : version == kLayout ? Layout::Current
                      : tables > 0         ? Layout::First
                                           : Layout::Empty;
        }
        sqlite3_finalize(st);
        return rc == SQLITE_ROW || failDb("Cannot read the registry file");
    }

    // Makes the store's tables in a new file, and brings a file of the
    // first layout to today's, in one transaction: a program killed on the
    // way leaves the file as it was. A file in today's layout opens without
    // a write lock, so another program writing at the time does not keep it
    // shut.
    bool prepareLayout()
    {
        Layout layout = Layout::Empty;
        if (!readLayout(&layout))
            return false;
        if (layout == Layout::Current)
            return true;
        if (layout == Layout::Newer)
            return fail(newerLayoutText());
        bool moved = false;
        const bool done = atomically([&] {
            // Another program may have done it while this one waited.
            if (!readLayout(&layout))
                return false;
            if (layout == Layout::Newer)
                return fail(newerLayoutText());
            if (layout == Layout::Empty)
                return exec((layoutSql("main.keys", "main.vals") + layoutNumberSql()).constData());
            moved = layout == Layout::First;
            return !moved || registrylayout::copyFirstLayout(*this, true);
        });
        if (done && moved)
            registrylayout::reclaimSpace(*this);
        return done;
    }

    // Sets the journal mode; false when SQLite kept another.
    bool setJournalMode(const char* mode)
    {
        const QByteArray sql = QByteArray("PRAGMA journal_mode=") + mode;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            return failDb("Cannot set the journal of the registry file");
        const int rc = sqlite3_step(st);
        const bool set = rc == SQLITE_ROW
                         && qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), mode) == 0;
        sqlite3_finalize(st);
        return set || failDb("Cannot set the journal of the registry file");
    }

    bool exec(const char* sql) override
    {
        char* msg = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
            error = lockedOut() || !msg ? dbErrorText() : storeErrorText(db, msg);
            sqlite3_free(msg);
            return false;
        }
        return true;
    }

    sqlite3_stmt* stmt(Stmt id)
    {
        if (!stmts[id]) {
            if (sqlite3_prepare_v3(db, kStatements[id], -1, SQLITE_PREPARE_PERSISTENT,
                                   &stmts[id], nullptr) != SQLITE_OK) {
                failDb("Cannot prepare a registry query");
                stmts[id] = nullptr;
            }
        }
        return stmts[id];
    }

    // Runs a kept statement: bind() sets its parameters, row() takes each
    // row it returns; `what` names the work in the error text.
    template <typename Bind, typename Row>
    bool query(Stmt id, const char* what, Bind bind, Row row)
    {
        sqlite3_stmt* st = stmt(id);
        if (!st)
            return false;
        StmtUse use(st);
        bind(st);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            row(st);
        if (rc != SQLITE_DONE)
            return failDb(what);
        return true;
    }

    // Runs a kept statement whose rows, if any, do not matter.
    template <typename Bind>
    bool execute(Stmt id, const char* what, Bind bind)
    {
        return query(id, what, bind, [](sqlite3_stmt*) {});
    }

    // The row of the key; fails unless the store is open and the key
    // exists.
    bool requireKey(const QString& key, qint64* id, bool forWrite = false)
    {
        if (!ready(forWrite))
            return false;
        bool exists = false;
        if (!findKey(key, id, &exists))
            return false;
        if (!exists)
            return failAbsent(QStringLiteral("The key %1 does not exist").arg(key));
        return true;
    }

    // A listing of what lies under a key, for one call: *out is emptied
    // first and filled only once fill(row, list) has read the whole listing
    // for the key's row; false, with *out empty, when the store is not open,
    // the key is absent or the listing fails.
    template <typename List, typename Fill>
    bool listUnder(const QString& key, List* out, Fill fill)
    {
        const WaitScope scope(*this);
        if (out)
            out->clear();
        qint64 id = 0;
        if (!requireKey(key, &id))
            return false;
        List found;
        if (!fill(id, found))
            return false;
        if (out)
            *out = std::move(found);
        return true;
    }

    bool begin()
    {
        // A store opened to read only takes no write lock: its transaction
        // is one consistent picture of the file all the same.
        const QByteArray sql = depth == 0 ? QByteArray(readOnly || fileShut ? "BEGIN" : "BEGIN IMMEDIATE")
                                          : "SAVEPOINT sp" + QByteArray::number(depth);
        if (!exec(sql.constData()))
            return false;
        ++depth;
        return true;
    }

    bool commit()
    {
        if (depth == 0)
            return fail(QStringLiteral("No transaction is open"));
        if (depth == 1) {
            if (!exec("COMMIT")) {
                const QString why = error;
                exec("ROLLBACK");
                depth = 0;
                error = why;
                return false;
            }
            depth = 0;
            return true;
        }
        --depth;
        const QByteArray sql = "RELEASE sp" + QByteArray::number(depth);
        return exec(sql.constData());
    }

    void rollback()
    {
        if (depth == 0)
            return;
        const QString keep = error;
        if (sqlite3_get_autocommit(db)) {
            depth = 0;                  // SQLite already rolled it all back
            return;
        }
        if (depth == 1) {
            exec("ROLLBACK");
        } else {
            const QByteArray n = QByteArray::number(depth - 1);
            exec(("ROLLBACK TO sp" + n + "; RELEASE sp" + n).constData());
        }
        --depth;
        error = keep;
    }

    // Folds an ASCII name or path into buf, in UTF-8; anything else takes
    // the general road.
    static void foldUtf8(QStringView text, bool path, QByteArray* buf)
    {
        buf->resize(text.size());
        char* o = buf->data();
        qsizetype n = 0;
        bool pendingSeparator = false;
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            if (c >= 0x80) {
                *buf = (path ? regFoldPath(text.toString()) : foldName(text)).toUtf8();
                return;
            }
            if (path && c == u'\\') {
                pendingSeparator = n > 0;
                continue;
            }
            if (pendingSeparator) {
                o[n++] = '\\';
                pendingSeparator = false;
            }
            o[n++] = char(c >= 'a' && c <= 'z' ? c - 32 : c);
        }
        buf->resize(n);
    }

    // The names of a folded path in UTF-8 (a backslash is never part of a
    // longer character there).
    static QVarLengthArray<QByteArrayView, 16> namesOf(QByteArrayView folded)
    {
        QVarLengthArray<QByteArrayView, 16> names;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= folded.size(); ++i) {
            if (i == folded.size() || folded.at(i) == '\\') {
                if (i > start)
                    names.append(folded.sliced(start, i - start));
                start = i + 1;
            }
        }
        return names;
    }

    sqlite3_stmt* walkStmt(int levels, bool withValue)
    {
        sqlite3_stmt*& st = walks[size_t((levels - 1) * 2 + (withValue ? 1 : 0))];
        if (!st) {
            const QByteArray sql = walkSql(levels, withValue);
            if (sqlite3_prepare_v3(db, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
                failDb("Cannot prepare a registry query");
                st = nullptr;
            }
        }
        return st;
    }

    // Walks from the key `from` down `names`, kWalkLevels of them a
    // statement: *id is the key reached, *exists false when a name leads
    // nowhere. With valueName, the last statement also reads that value of
    // the key into *value (*found when there is one).
    bool walk(qint64 from, const QVarLengthArray<QByteArrayView, 16>& names, qint64* id, bool* exists,
              QByteArrayView valueName = {}, sqlite3_stmt** valueRow = nullptr)
    {
        *id = from;
        *exists = true;
        for (qsizetype at = 0; at < names.size();) {
            const int levels = int(std::min<qsizetype>(kWalkLevels, names.size() - at));
            const bool last = at + levels == names.size();
            const bool withValue = last && valueRow;
            sqlite3_stmt* st = walkStmt(levels, withValue);
            if (!st)
                return false;
            sqlite3_bind_int64(st, 1, *id);
            for (int i = 0; i < levels; ++i) {
                const QByteArrayView name = names.at(at + i);
                sqlite3_bind_text(st, i + 2, name.data(), int(name.size()), SQLITE_STATIC);
            }
            if (withValue)
                sqlite3_bind_text(st, levels + 2, valueName.data(), int(valueName.size()), SQLITE_STATIC);
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW && withValue) {
                *valueRow = st;             // the caller reads and resets it
                *id = sqlite3_column_int64(st, 0);
                return true;
            }
            StmtUse use(st);
            if (rc == SQLITE_DONE) {
                // A value that is not there leaves the key's own presence
                // to be asked for (readValue does when it must).
                *exists = false;
                return true;
            }
            if (rc != SQLITE_ROW)
                return failDb(withValue ? "Cannot read a registry value" : "Cannot look up a registry key");
            *id = sqlite3_column_int64(st, 0);
            at += levels;
        }
        return true;
    }

    // The row of the key at `key` (any path, folded here): *exists false
    // when there is none; the root is row 0.
    bool findKey(QStringView key, qint64* id, bool* exists)
    {
        QByteArray folded;
        foldUtf8(key, true, &folded);
        return walk(0, namesOf(folded), id, exists);
    }

    // The row of the sub-key of `parent` with the folded name leaf.
    bool findChild(qint64 parent, const QByteArray& leaf, qint64* id, bool* exists)
    {
        *exists = false;
        return query(
            StChild, "Cannot look up a registry key",
            [&](sqlite3_stmt* st) {
                sqlite3_bind_int64(st, 1, parent);
                sqlite3_bind_text(st, 2, leaf.constData(), int(leaf.size()), SQLITE_STATIC);
            },
            [&](sqlite3_stmt* st) {
                *id = sqlite3_column_int64(st, 0);
                *exists = true;
            });
    }

    // The sub-key of `parent` of that folded name, made with `name` when
    // there is none.
    bool childOrNew(qint64 parent, const QByteArray& leaf, const QString& name, qint64* id)
    {
        bool exists = false;
        if (!findChild(parent, leaf, id, &exists))
            return false;
        if (exists)
            return true;
        if (!execute(StInsertKey, "Cannot create a registry key", [&](sqlite3_stmt* st) {
                sqlite3_bind_int64(st, 1, parent);
                sqlite3_bind_text(st, 2, leaf.constData(), int(leaf.size()), SQLITE_STATIC);
                bindText(st, 3, name);
            }))
            return false;
        *id = sqlite3_last_insert_rowid(db);
        return true;
    }

    // Creates the key named by `names` and every missing parent; *id is its
    // row.
    bool ensureKey(const QStringList& names, qint64* id)
    {
        *id = 0;
        qsizetype from = 0;
        // Mostly the parent is there already (an import goes down a tree
        // from the top): one walk finds it, and only the key itself is
        // added.
        if (names.size() > 1) {
            bool parentExists = false;
            qint64 parent = 0;
            if (!findKey(names.first(names.size() - 1).join(QLatin1Char('\\')), &parent, &parentExists))
                return false;
            if (parentExists) {
                *id = parent;
                from = names.size() - 1;
            }
        }
        for (qsizetype i = from; i < names.size(); ++i) {
            if (!childOrNew(*id, foldName(names.at(i)).toUtf8(), names.at(i), id))
                return false;
        }
        return true;
    }

    bool upsertValue(qint64 key, const QString& name, uint32_t type, const QByteArray& data)
    {
        return execute(StUpsertValue, "Cannot write a registry value", [&](sqlite3_stmt* st) {
            sqlite3_bind_int64(st, 1, key);
            bindText(st, 2, foldName(name));
            bindText(st, 3, name);
            sqlite3_bind_int64(st, 4, type);
            sqlite3_bind_blob(st, 5, data.constData(), int(data.size()), SQLITE_TRANSIENT);
        });
    }

    // The hot path of every catalogue load: one statement that walks down
    // the key's path and reads the value, with the texts folded straight
    // into UTF-8 (the file's own encoding, so SQLite need not convert them)
    // in buffers kept between calls.
    QByteArray keyBuf;
    QByteArray nameBuf;

    bool readValue(const QString& key, const QString& name, RegValue* out, bool* found)
    {
        *found = false;
        foldUtf8(key, true, &keyBuf);
        foldUtf8(name, false, &nameBuf);
        const auto names = namesOf(keyBuf);
        sqlite3_stmt* st = nullptr;
        qint64 id = 0;
        bool exists = false;
        if (names.isEmpty()) {
            // The root's own values.
            st = stmt(StReadValue);
            if (!st)
                return false;
            sqlite3_bind_int64(st, 1, 0);
            sqlite3_bind_text(st, 2, nameBuf.constData(), int(nameBuf.size()), SQLITE_STATIC);
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_ROW) {
                StmtUse use(st);
                return rc == SQLITE_DONE || failDb("Cannot read a registry value");
            }
        } else {
            if (!walk(0, names, &id, &exists, nameBuf, &st))
                return false;
            if (!st)
                return true;
        }
        StmtUse use(st);
        // The walk's columns come first: the key's row, then the value.
        const int first = names.isEmpty() ? 0 : 1;
        *found = true;
        if (out) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, first));
            const int bytes = sqlite3_column_bytes(st, first);
            // Usually the caller spelled the name as stored: share its text.
            bool same = bytes == name.size();
            for (int i = 0; same && i < bytes; ++i)
                same = name.at(i).unicode() == uchar(text[i]);
            out->name = same ? name : decodeUtf8(QByteArrayView(text, bytes));
            out->type = uint32_t(sqlite3_column_int64(st, first + 1));
            out->data = columnBlob(st, first + 2);
        }
        return true;
    }

    // Runs `body` as one transaction (or one nested part of the caller's).
    template <typename F>
    bool atomically(F body)
    {
        if (!begin())
            return false;
        if (!body()) {
            rollback();
            return false;
        }
        return commit();
    }
};

namespace {

std::unique_ptr<RegistryStore>& instanceSlot()
{
    static std::unique_ptr<RegistryStore> store;
    return store;
}

} // namespace

RegistryStore& RegistryStore::instance()
{
    auto& slot = instanceSlot();
    if (!slot)
        slot = std::make_unique<RegistryStore>(defaultPath());
    return *slot;
}

void RegistryStore::setWaitObserver(WaitObserver observer)
{
    observerSlot() = std::move(observer);
}

const RegistryStore::WaitObserver& RegistryStore::waitObserver()
{
    return observerSlot();
}

void RegistryStore::setBusyTimeout(int ms)
{
    g_busyTimeoutMs = std::max(0, ms);
}

int RegistryStore::busyTimeout()
{
    return g_busyTimeoutMs;
}

QString RegistryStore::defaultPath()
{
    const QString env = qEnvironmentVariable("QUORVEX_REGISTRY");
    if (!env.isEmpty())
        return env;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Quorvex/registry.db");
}

RegistryStore::RegistryStore(const QString& path) : d(std::make_unique<Impl>())
{
    d->open(path);
}

RegistryStore::~RegistryStore() = default;

bool RegistryStore::reopen(const QString& path)
{
    const Impl::WaitScope scope(*d);
    d->readOnly = false;
    return d->open(path.isEmpty() ? defaultPath() : path);
}

bool RegistryStore::reopenForReading(const QString& path)
{
    const Impl::WaitScope scope(*d);
    d->readOnly = true;
    return d->open(path.isEmpty() ? defaultPath() : path);
}

bool RegistryStore::isOpen() const { return d->db != nullptr; }

bool RegistryStore::ensureOpen()
{
    const Impl::WaitScope scope(*d);
    return d->ready(true);
}
QString RegistryStore::path() const { return d->path; }
QString RegistryStore::lastError() const { return d->error; }
bool RegistryStore::lastCallFoundNothing() const { return d->absent; }
bool RegistryStore::refuse(const QString& why) { return d->fail(why); }

bool RegistryStore::keyExists(const QString& key)
{
    const Impl::WaitScope scope(*d);
    qint64 id = 0;
    return d->requireKey(key, &id);
}

bool RegistryStore::createKey(const QString& key)
{
    const Impl::WaitScope scope(*d);
    if (!d->ready(true))
        return false;
    const QStringList names = splitPath(key);
    if (names.isEmpty())
        return true;
    qint64 id = 0;
    return d->atomically([&] { return d->ensureKey(names, &id); });
}

bool RegistryStore::readValue(const QString& key, const QString& name, RegValue* out)
{
    const Impl::WaitScope scope(*d);
    if (!d->ready(false))
        return false;
    bool found = false;
    if (!d->readValue(key, name, out, &found))
        return false;
    if (!found)
        return d->failAbsent(QStringLiteral("The value \"%1\" of %2 does not exist").arg(name, key));
    return true;
}

bool RegistryStore::writeValue(const QString& key, const QString& name, uint32_t type,
                               const QByteArray& data)
{
    const Impl::WaitScope scope(*d);
    if (!d->ready(true))
        return false;
    // The key is looked up inside a transaction: another program deleting it
    // in between would leave the value under no key, unseen. An open one
    // holds the write lock already, and a value of a key that is there is
    // one walk and one statement: an import's thousands of writes need no
    // savepoint each. (SQLite may have ended a transaction that failed;
    // then there is none.)
    if (d->depth > 0 && !sqlite3_get_autocommit(d->db)) {
        bool exists = false;
        qint64 id = 0;
        if (!d->findKey(key, &id, &exists))
            return false;
        if (exists)
            return d->upsertValue(id, name, type, data);
    }
    return d->atomically([&] {
        bool exists = false;
        qint64 id = 0;
        if (!d->findKey(key, &id, &exists))
            return false;
        return (exists || d->ensureKey(splitPath(key), &id)) && d->upsertValue(id, name, type, data);
    });
}

bool RegistryStore::deleteValue(const QString& key, const QString& name)
{
    const Impl::WaitScope scope(*d);
    if (!d->ready(true))
        return false;
    const auto absent = [&] {
        return d->failAbsent(QStringLiteral("The value \"%1\" of %2 does not exist").arg(name, key));
    };
    bool exists = false;
    bool deleted = false;
    const bool done = d->atomically([&] {
        qint64 id = 0;
        if (!d->findKey(key, &id, &exists))
            return false;
        if (!exists)
            return true;
        const QString folded = foldName(name);
        if (!d->execute(StDeleteValue, "Cannot delete a registry value", [&](sqlite3_stmt* st) {
                sqlite3_bind_int64(st, 1, id);
                bindText(st, 2, folded);
            }))
            return false;
        deleted = sqlite3_changes(d->db) > 0;
        return true;
    });
    if (!done)
        return false;
    return deleted || absent();
}

bool RegistryStore::subKeys(const QString& key, QStringList* names)
{
    return d->listUnder(key, names, [&](qint64 id, QStringList& found) {
        return d->query(
            StSubKeys, "Cannot list registry keys",
            [&](sqlite3_stmt* st) { sqlite3_bind_int64(st, 1, id); },
            [&](sqlite3_stmt* st) { found.append(columnText(st, 0)); });
    });
}

bool RegistryStore::subKeyTrees(const QString& key, QList<RegSubKeyTree>* out)
{
    return d->listUnder(key, out, [&](qint64 id, QList<RegSubKeyTree>& found) {
        QList<qint64> ids;
        QByteArray folded;
        if (!d->query(
                StSubKeyTrees, "Cannot list registry keys",
                [&](sqlite3_stmt* st) { sqlite3_bind_int64(st, 1, id); },
                [&](sqlite3_stmt* st) {
                    RegSubKeyTree tree;
                    tree.name = columnText(st, 1);
                    // A path finds the key whose folded name is the listed
                    // name's folding, and never by an empty name or one that
                    // holds its separator.
                    Impl::foldUtf8(tree.name, false, &folded);
                    const QByteArrayView leaf(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                              sqlite3_column_bytes(st, 2));
                    tree.foundByName =
                        !tree.name.isEmpty() && !tree.name.contains(QLatin1Char('\\')) && leaf == folded;
                    found.append(tree);
                    ids.append(sqlite3_column_int64(st, 0));
                }))
            return false;
        // Only a key that a path cannot reach by its listed name has its tree
        // counted: the count walks the whole tree.
        for (qsizetype i = 0; i < found.size(); ++i) {
            RegSubKeyTree& tree = found[i];
            if (tree.foundByName && isRegKeyName(tree.name))
                continue;
            if (!d->query(
                    StTreeSize, "Cannot list registry keys",
                    [&](sqlite3_stmt* st) { sqlite3_bind_int64(st, 1, ids.at(i)); },
                    [&](sqlite3_stmt* st) { tree.keys = sqlite3_column_int64(st, 0); }))
                return false;
        }
        return true;
    });
}

bool RegistryStore::values(const QString& key, QList<RegValue>* out)
{
    return d->listUnder(key, out, [&](qint64 id, QList<RegValue>& found) {
        return d->query(
            StValues, "Cannot list registry values",
            [&](sqlite3_stmt* st) { sqlite3_bind_int64(st, 1, id); },
            [&](sqlite3_stmt* st) { found.append(valueAt(st, 0)); });
    });
}

bool RegistryStore::subKeysWithValues(const QString& key, QList<RegKeyValues>* out)
{
    return d->listUnder(key, out, [&](qint64 id, QList<RegKeyValues>& found) {
        qint64 lastKey = -1;
        return d->query(
            StSubKeysWithValues, "Cannot list registry keys",
            [&](sqlite3_stmt* st) { sqlite3_bind_int64(st, 1, id); },
            [&](sqlite3_stmt* st) {
                const qint64 row = sqlite3_column_int64(st, 0);
                if (found.isEmpty() || row != lastKey) {
                    found.append(RegKeyValues{columnText(st, 1), {}});
                    lastKey = row;
                }
                if (sqlite3_column_type(st, 2) != SQLITE_NULL)
                    found.last().values.append(valueAt(st, 2));
            });
    });
}

const RegValue* RegKeyValues::value(const QString& valueName) const
{
    for (const RegValue& v : values)
        if (sameName(v.name, valueName))
            return &v;
    return nullptr;
}

bool RegistryStore::deleteKey(const QString& key)
{
    const Impl::WaitScope scope(*d);
    if (!d->ready(true))
        return false;
    if (splitPath(key).isEmpty())
        return d->fail(QStringLiteral("The root key cannot be deleted"));
    return d->atomically([&] {
        qint64 id = 0;
        if (!d->requireKey(key, &id, true))
            return false;
        const auto bindKey = [&](sqlite3_stmt* st) { sqlite3_bind_int64(st, 1, id); };
        bool hasChildren = false;
        if (!d->query(StHasChildren, "Cannot list registry keys", bindKey,
                      [&](sqlite3_stmt*) { hasChildren = true; }))
            return false;
        if (hasChildren)
            return d->fail(QStringLiteral("The key %1 has sub-keys").arg(key));
        return d->execute(StDeleteKeyValues, "Cannot delete a registry key", bindKey)
               && d->execute(StDeleteKeyRow, "Cannot delete a registry key", bindKey);
    });
}

bool RegistryStore::deleteTree(const QString& key)
{
    const Impl::WaitScope scope(*d);
    if (!d->ready(true))
        return false;
    if (splitPath(key).isEmpty())
        return d->fail(QStringLiteral("The root key cannot be deleted"));
    return d->atomically([&] {
        qint64 id = 0;
        bool exists = false;
        if (!d->findKey(key, &id, &exists))
            return false;
        if (!exists)
            return true;
        const auto bindTree = [&](sqlite3_stmt* st) { sqlite3_bind_int64(st, 1, id); };
        return d->execute(StDeleteTreeValues, "Cannot delete a registry key tree", bindTree)
               && d->execute(StDeleteTreeKeys, "Cannot delete a registry key tree", bindTree);
    });
}

bool RegistryStore::copyTree(const QString& from, const QString& to)
{
    const Impl::WaitScope scope(*d);
    if (!d->ready(true))
        return false;
    const QStringList targetNames = splitPath(to);
    if (splitPath(from).isEmpty() || targetNames.isEmpty()) {
        qint64 id = 0;
        if (!d->requireKey(from, &id, true))
            return false;
        return d->fail(QStringLiteral("The root key cannot be copied"));
    }

    // Everything is read before anything is written, so a copy into the
    // source's own tree copies the tree as it was; reading inside the
    // transaction keeps another program from changing it in between.
    struct KeyRow { qint64 id, parent; QByteArray leaf; QString name; };
    struct ValueRow { qint64 key; RegValue value; };
    QList<KeyRow> keys;
    QList<ValueRow> vals;
    const char* const reading = "Cannot read a registry key tree";
    return d->atomically([&] {
        qint64 source = 0;
        if (!d->requireKey(from, &source, true))
            return false;
        const auto bindSource = [&](sqlite3_stmt* st) { sqlite3_bind_int64(st, 1, source); };
        const bool read =
            d->query(StTreeKeys, reading, bindSource,
                     [&](sqlite3_stmt* st) {
                         const auto* leaf = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                         keys.append({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1),
                                      QByteArray(leaf ? leaf : "", sqlite3_column_bytes(st, 2)),
                                      columnText(st, 3)});
                     })
            && d->query(StTreeValues, reading, bindSource,
                        [&](sqlite3_stmt* st) { vals.append({sqlite3_column_int64(st, 0), valueAt(st, 1)}); });
        qint64 target = 0;
        if (!read || !d->ensureKey(targetNames, &target))
            return false;
        // Each key after its parent: the parent's copy is known by then. A
        // key there already keeps its name.
        QHash<qint64, qint64> copies{{source, target}};
        for (const KeyRow& k : keys) {
            qint64 copy = 0;
            if (!d->childOrNew(copies.value(k.parent), k.leaf, k.name, &copy))
                return false;
            copies.insert(k.id, copy);
        }
        for (const ValueRow& v : vals) {
            if (!d->upsertValue(copies.value(v.key), v.value.name, v.value.type, v.value.data))
                return false;
        }
        return true;
    });
}

bool RegistryStore::beginTransaction()
{
    const Impl::WaitScope scope(*d);
    if (!d->ready(true))
        return false;
    return d->begin();
}

bool RegistryStore::commitTransaction()
{
    const Impl::WaitScope scope(*d);
    if (!d->db)
        return d->fail(notOpenText());
    return d->commit();
}

void RegistryStore::rollbackTransaction()
{
    const Impl::WaitScope scope(*d);
    if (d->db)
        d->rollback();
}

} // namespace qv
