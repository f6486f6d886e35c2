#include "platform/Registry.h"

#include "platform/AtomicFile.h"
#include "platform/EightBitText.h"
#include "platform/NameFolding.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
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

// Names compare and enumerate by the one rule of platform/NameFolding.h.
namespace {

// Splits a key path into its names, dropping empty parts ("\\a\\\\b\\" is
// "a", "b").
QStringList splitPath(const QString& key)
{
    return key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

QString parentOf(const QString& folded)
{
    const qsizetype cut = folded.lastIndexOf(QLatin1Char('\\'));
    return cut < 0 ? QString() : folded.left(cut);
}

QString leafOf(const QString& folded)
{
    const qsizetype cut = folded.lastIndexOf(QLatin1Char('\\'));
    return cut < 0 ? folded : folded.mid(cut + 1);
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
    StKeyExists,
    StInsertKey,
    StReadValue,
    StUpsertValue,
    StDeleteValue,
    StSubKeys,
    StValues,
    StHasChildren,
    StDeleteKeyRow,
    StDeleteKeyValues,
    StDeleteTreeKeys,
    StDeleteTreeValues,
    StTreeKeys,
    StTreeValues,
    StSubKeysWithValues,
    StCount
};

const char* const kStatements[StCount] = {
    "SELECT 1 FROM keys WHERE path = ?1",
    "INSERT OR IGNORE INTO keys(path, parent, leaf, name) VALUES (?1, ?2, ?3, ?4)",
    "SELECT name, type, data FROM vals WHERE key = ?1 AND folded = ?2",
    // An existing value keeps its place and the case of its name.
    "INSERT INTO vals(key, folded, name, type, data) VALUES (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data",
    "DELETE FROM vals WHERE key = ?1 AND folded = ?2",
    "SELECT name FROM keys WHERE parent = ?1 ORDER BY leaf",
    "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id",
    "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1",
    "DELETE FROM keys WHERE path = ?1",
    "DELETE FROM vals WHERE key = ?1",
    // ?2 and ?3 bound the key's descendants (bindDescendants).
    "DELETE FROM keys WHERE path = ?1 OR (path >= ?2 AND path < ?3)",
    "DELETE FROM vals WHERE key = ?1 OR (key >= ?2 AND key < ?3)",
    "SELECT path, name FROM keys WHERE path >= ?1 AND path < ?2 ORDER BY path",
    "SELECT key, folded, name, type, data FROM vals "
    "WHERE key = ?1 OR (key >= ?2 AND key < ?3) ORDER BY id",
    // A sub-key without values gives one row whose value columns are null.
    "SELECT k.path, k.name, v.name, v.type, v.data FROM keys k LEFT JOIN vals v ON v.key = k.path "
    "WHERE k.parent = ?1 ORDER BY k.leaf, v.id",
};

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS keys ("
    "  path TEXT PRIMARY KEY,"          // full path, folded
    "  parent TEXT NOT NULL,"           // parent's full path, folded
    "  leaf TEXT NOT NULL,"             // own name, folded
    "  name TEXT NOT NULL"              // own name as created
    ");"
    "CREATE INDEX IF NOT EXISTS keys_children ON keys(parent, leaf);"
    "CREATE TABLE IF NOT EXISTS vals ("
    "  id INTEGER PRIMARY KEY,"         // order of first write
    "  key TEXT NOT NULL,"              // owning key's full path, folded
    "  folded TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  UNIQUE(key, folded)"
    ");";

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

// Binds the bounds of a key's descendants: the paths from "KEY\" up to
// "KEY]" ('\' and ']' are neighbours in byte order).
void bindDescendants(sqlite3_stmt* st, int first, const QString& folded)
{
    bindText(st, first, folded + QLatin1Char('\\'));
    bindText(st, first + 1, folded + QLatin1Char(']'));
}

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

} // namespace

struct RegistryStore::Impl {
    sqlite3* db = nullptr;
    QString path;
    QString error;
    int depth = 0;
    std::array<sqlite3_stmt*, StCount> stmts{};
    bool waiting = false;           // the observer was told of a wait
    bool waited = false;            // the last busy failure came after a wait
    bool absent = false;            // the call failed only on a key or value that is not there
    bool waitForLocks = true;       // false: a lock fails the call at once
    QElapsedTimer waitClock;        // the current lock wait
    QElapsedTimer lastOpenAttempt;
    bool readOnly = false;          // opened for an export only

    ~Impl() { close(); }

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

    bool failDb(const char* what)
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
        lastOpenAttempt.start();
        if (p.isEmpty())
            return fail(QStringLiteral("No registry file was given"));
        if (readOnly)
            return openForReading(p);
        const QFileInfo info(p);
        if (!QDir().mkpath(info.absolutePath()))
            return fail(QStringLiteral("Cannot create the folder %1").arg(info.absolutePath()));
        if (!openFile(p, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
            return false;
        // FULL: a committed write survives a power failure as well, which is
        // the promise the registry makes to its callers. A store that has
        // its tables opens without a write lock, so another program writing
        // at the time does not keep it shut.
        bool ready = false;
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
        prepared = prepared && exec("PRAGMA synchronous=FULL") && hasSchema(&ready)
                   && (ready || (begin() && exec(kSchema) && commit()));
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
        bool ready = false;
        if (!(openFile(p, SQLITE_OPEN_READONLY) && hasSchema(&ready))) {
            const QString why = error;
            // Read as it stands only where the log's files were missing,
            // never past another program's lock: it may be writing.
            const int rc = db ? sqlite3_extended_errcode(db) & 0xff : SQLITE_CANTOPEN;
            const bool logMissing = !lockedOut() && (rc == SQLITE_CANTOPEN || rc == SQLITE_IOERR);
            close();
            if (!logMissing)
                return fail(why);
            // A log that holds writes (a program killed before it closed
            // the store) can be read only with its index beside it; the
            // file as it stands would lack those writes.
            const QFileInfo log(p + QStringLiteral("-wal"));
            if (log.exists() && log.size() > 0)
                return fail(QStringLiteral("%1 (%2 holds changes that cannot be read where no file can be made "
                                           "beside it)")
                                .arg(why, QDir::toNativeSeparators(log.filePath())));
            const QString asIs = QUrl::fromLocalFile(p).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1");
            if (!(openFile(asIs, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) && hasSchema(&ready))) {
                close();
                return fail(why);
            }
        }
        if (ready)
            return true;
        close();
        return fail(QStringLiteral("The registry file %1 holds no keys").arg(p));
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

    bool exec(const char* sql)
    {
        char* msg = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
            error = lockedOut() || !msg ? dbErrorText() : storeErrorText(db, msg);
            sqlite3_free(msg);
            return false;
        }
        return true;
    }

    // Whether the file holds every table and index of the store already.
    bool hasSchema(bool* complete)
    {
        *complete = false;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT count(*) FROM sqlite_master "
                               "WHERE name IN ('keys', 'keys_children', 'vals')",
                               -1, &st, nullptr)
            != SQLITE_OK)
            return failDb("Cannot read the registry file");
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            *complete = sqlite3_column_int(st, 0) == 3;
        sqlite3_finalize(st);
        return rc == SQLITE_ROW || failDb("Cannot read the registry file");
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

    // Folds key into *folded; fails unless the store is open and the key
    // exists.
    bool requireKey(const QString& key, QString* folded, bool forWrite = false)
    {
        if (!ready(forWrite))
            return false;
        *folded = regFoldPath(key);
        bool exists = false;
        if (!keyExists(*folded, &exists))
            return false;
        if (!exists)
            return failAbsent(QStringLiteral("The key %1 does not exist").arg(key));
        return true;
    }

    bool begin()
    {
        // A store opened to read only takes no write lock: its transaction
        // is one consistent picture of the file all the same.
        const QByteArray sql = depth == 0 ? QByteArray(readOnly ? "BEGIN" : "BEGIN IMMEDIATE")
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

    bool keyExists(const QString& folded, bool* exists)
    {
        *exists = folded.isEmpty();     // the root always exists
        if (*exists)
            return true;
        return query(
            StKeyExists, "Cannot look up a registry key",
            [&](sqlite3_stmt* st) { bindText(st, 1, folded); },
            [&](sqlite3_stmt*) { *exists = true; });
    }

    // Adds one key row unless the key is there already.
    bool insertKey(const QString& folded, const QString& parent, const QString& leaf,
                   const QString& name)
    {
        return execute(StInsertKey, "Cannot create a registry key", [&](sqlite3_stmt* st) {
            bindText(st, 1, folded);
            bindText(st, 2, parent);
            bindText(st, 3, leaf);
            bindText(st, 4, name);
        });
    }

    // Creates the key named by `names` and every missing parent.
    bool ensureKey(const QStringList& names)
    {
        // Mostly the parent is there already (an import goes down a tree
        // from the top): then only the key itself is added, so that a deep
        // key costs one row, not one statement per level.
        if (names.size() > 1) {
            const QString parent = foldName(names.first(names.size() - 1).join(QLatin1Char('\\')));
            bool parentExists = false;
            if (!keyExists(parent, &parentExists))
                return false;
            if (parentExists) {
                const QString leaf = foldName(names.last());
                return insertKey(parent + QLatin1Char('\\') + leaf, parent, leaf, names.last());
            }
        }
        QString folded;
        for (const QString& name : names) {
            const QString leaf = foldName(name);
            const QString parent = folded;
            folded = folded.isEmpty() ? leaf : folded + QLatin1Char('\\') + leaf;
            if (!insertKey(folded, parent, leaf, name))
                return false;
        }
        return true;
    }

    bool upsertValue(const QString& key, const QString& name, uint32_t type,
                     const QByteArray& data)
    {
        return execute(StUpsertValue, "Cannot write a registry value", [&](sqlite3_stmt* st) {
            bindText(st, 1, key);
            bindText(st, 2, foldName(name));
            bindText(st, 3, name);
            sqlite3_bind_int64(st, 4, type);
            sqlite3_bind_blob(st, 5, data.constData(), int(data.size()), SQLITE_TRANSIENT);
        });
    }

    // The hot path of every catalogue load: one indexed lookup, with the
    // texts folded straight into UTF-8 (the file's own encoding, so SQLite
    // need not convert them) in buffers kept between calls.
    QByteArray keyBuf;
    QByteArray nameBuf;

    // Folds an ASCII name or path into buf; anything else takes the general
    // road.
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

    bool readValue(const QString& key, const QString& name, RegValue* out, bool* found)
    {
        *found = false;
        sqlite3_stmt* st = stmt(StReadValue);
        if (!st)
            return false;
        foldUtf8(key, true, &keyBuf);
        foldUtf8(name, false, &nameBuf);
        StmtUse use(st);
        sqlite3_bind_text(st, 1, keyBuf.constData(), int(keyBuf.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, nameBuf.constData(), int(nameBuf.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            return true;
        if (rc != SQLITE_ROW)
            return failDb("Cannot read a registry value");
        *found = true;
        if (out) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const int bytes = sqlite3_column_bytes(st, 0);
            // Usually the caller spelled the name as stored: share its text.
            bool same = bytes == name.size();
            for (int i = 0; same && i < bytes; ++i)
                same = name.at(i).unicode() == uchar(text[i]);
            out->name = same ? name : decodeUtf8(QByteArrayView(text, bytes));
            out->type = uint32_t(sqlite3_column_int64(st, 1));
            out->data = columnBlob(st, 2);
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
    QString folded;
    return d->requireKey(key, &folded);
}

bool RegistryStore::createKey(const QString& key)
{
    const Impl::WaitScope scope(*d);
    if (!d->ready(true))
        return false;
    const QStringList names = splitPath(key);
    if (names.isEmpty())
        return true;
    return d->atomically([&] { return d->ensureKey(names); });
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
    const QString folded = regFoldPath(key);
    // The key is looked up inside a transaction: another program deleting it
    // in between would leave the value under no key, unseen. An open one
    // holds the write lock already, and a value of a key that is there is
    // one statement: an import's thousands of writes need no savepoint each.
    // (SQLite may have ended a transaction that failed; then there is none.)
    if (d->depth > 0 && !sqlite3_get_autocommit(d->db)) {
        bool exists = false;
        if (!d->keyExists(folded, &exists))
            return false;
        if (exists)
            return d->upsertValue(folded, name, type, data);
    }
    return d->atomically([&] {
        bool exists = false;
        if (!d->keyExists(folded, &exists))
            return false;
        return (exists || d->ensureKey(splitPath(key))) && d->upsertValue(folded, name, type, data);
    });
}

bool RegistryStore::deleteValue(const QString& key, const QString& name)
{
    const Impl::WaitScope scope(*d);
    if (!d->ready(true))
        return false;
    const bool done = d->execute(StDeleteValue, "Cannot delete a registry value",
                                 [&](sqlite3_stmt* st) {
                                     bindText(st, 1, regFoldPath(key));
                                     bindText(st, 2, foldName(name));
                                 });
    if (!done)
        return false;
    if (sqlite3_changes(d->db) == 0)
        return d->failAbsent(QStringLiteral("The value \"%1\" of %2 does not exist").arg(name, key));
    return true;
}

bool RegistryStore::subKeys(const QString& key, QStringList* names)
{
    const Impl::WaitScope scope(*d);
    if (names)
        names->clear();
    QString folded;
    if (!d->requireKey(key, &folded))
        return false;
    QStringList found;
    if (!d->query(
            StSubKeys, "Cannot list registry keys",
            [&](sqlite3_stmt* st) { bindText(st, 1, folded); },
            [&](sqlite3_stmt* st) { found.append(columnText(st, 0)); }))
        return false;
    if (names)
        *names = found;
    return true;
}

bool RegistryStore::values(const QString& key, QList<RegValue>* out)
{
    const Impl::WaitScope scope(*d);
    if (out)
        out->clear();
    QString folded;
    if (!d->requireKey(key, &folded))
        return false;
    QList<RegValue> found;
    if (!d->query(
            StValues, "Cannot list registry values",
            [&](sqlite3_stmt* st) { bindText(st, 1, folded); },
            [&](sqlite3_stmt* st) { found.append(valueAt(st, 0)); }))
        return false;
    if (out)
        *out = found;
    return true;
}

bool RegistryStore::subKeysWithValues(const QString& key, QList<RegKeyValues>* out)
{
    const Impl::WaitScope scope(*d);
    if (out)
        out->clear();
    QString folded;
    if (!d->requireKey(key, &folded))
        return false;
    QList<RegKeyValues> found;
    QString lastPath;
    if (!d->query(
            StSubKeysWithValues, "Cannot list registry keys",
            [&](sqlite3_stmt* st) { bindText(st, 1, folded); },
            [&](sqlite3_stmt* st) {
                const QString path = columnText(st, 0);
                if (found.isEmpty() || path != lastPath) {
                    found.append(RegKeyValues{columnText(st, 1), {}});
                    lastPath = path;
                }
                if (sqlite3_column_type(st, 2) != SQLITE_NULL)
                    found.last().values.append(valueAt(st, 2));
            }))
        return false;
    if (out)
        *out = std::move(found);
    return true;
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
    QString folded;
    if (!d->requireKey(key, &folded, true))
        return false;
    if (folded.isEmpty())
        return d->fail(QStringLiteral("The root key cannot be deleted"));
    const auto bindKey = [&](sqlite3_stmt* st) { bindText(st, 1, folded); };
    return d->atomically([&] {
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
    const QString folded = regFoldPath(key);
    if (folded.isEmpty())
        return d->fail(QStringLiteral("The root key cannot be deleted"));
    const auto bindTree = [&](sqlite3_stmt* st) {
        bindText(st, 1, folded);
        bindDescendants(st, 2, folded);
    };
    return d->atomically([&] {
        return d->execute(StDeleteTreeValues, "Cannot delete a registry key tree", bindTree)
               && d->execute(StDeleteTreeKeys, "Cannot delete a registry key tree", bindTree);
    });
}

bool RegistryStore::copyTree(const QString& from, const QString& to)
{
    const Impl::WaitScope scope(*d);
    QString source;
    if (!d->requireKey(from, &source, true))
        return false;
    const QStringList targetNames = splitPath(to);
    const QString target = foldName(targetNames.join(QLatin1Char('\\')));
    if (source.isEmpty() || target.isEmpty())
        return d->fail(QStringLiteral("The root key cannot be copied"));
    const auto moved = [&](const QString& path) { return target + path.mid(source.size()); };

    // Everything is read before anything is written, so a copy into the
    // source's own tree copies the tree as it was; reading inside the
    // transaction keeps another program from changing it in between.
    struct KeyRow { QString path, name; };
    QList<KeyRow> keys;
    QList<RegValue> vals;
    QStringList valKeys;
    const char* const reading = "Cannot read a registry key tree";
    return d->atomically([&] {
        const bool read =
            d->query(
                StTreeKeys, reading, [&](sqlite3_stmt* st) { bindDescendants(st, 1, source); },
                [&](sqlite3_stmt* st) { keys.append({columnText(st, 0), columnText(st, 1)}); })
            && d->query(
                StTreeValues, reading,
                [&](sqlite3_stmt* st) {
                    bindText(st, 1, source);
                    bindDescendants(st, 2, source);
                },
                [&](sqlite3_stmt* st) {
                    valKeys.append(columnText(st, 0));
                    vals.append(valueAt(st, 2));
                });
        if (!read || !d->ensureKey(targetNames))
            return false;
        // Sorted by path, so every parent is inserted before its children.
        for (const KeyRow& k : keys) {
            const QString path = moved(k.path);
            if (!d->insertKey(path, parentOf(path), leafOf(path), k.name))
                return false;
        }
        for (qsizetype i = 0; i < vals.size(); ++i) {
            const RegValue& v = vals.at(i);
            if (!d->upsertValue(moved(valKeys.at(i)), v.name, v.type, v.data))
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
