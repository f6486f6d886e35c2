#pragma once
// The machine-wide registry store that stands in for HKEY_LOCAL_MACHINE.
//
// One SQLite file holds every key and value. Key paths are relative to the
// root and use backslashes ("Software\\Quorvex\\Inventory\\Calderune"); the
// empty path is the root itself. Key and value names compare without regard
// to case (folded to upper case one character at a time, as Win32 does) and
// keep the case they were created with. A key's row holds its own name and
// its parent's row, so that a key costs its name however deep it lies;
// stores kept in the first layout (each key's whole path on its row) are
// moved to that one when opened for writing, in one transaction, and read
// through a copy in memory when opened for reading only.
// No call throws; every call reports success or failure, and lastError()
// says why the last call failed.
//
// Every write is committed before the call returns. The file is kept in WAL
// mode, so the program and the registry editor may use it at the same time:
// reads never wait, and a write that meets another program's lock waits for
// it (busyTimeout(), 10 s unless set) and then fails with a text that says
// so; a call that meets the lock more than once waits that long in all.
// Every write transaction takes the write lock when it begins, so the wait
// always applies. On a drive that gives no shared memory (which WAL needs)
// the file is kept with a rollback journal instead, and reads wait for a
// write as well. A store that could not be opened is opened again by the
// next call that needs it: a write waits for another program's lock then, a
// read fails at once. One store object serves one thread at a time.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace qv {

enum RegType : uint32_t {
    RegNone = 0,
    RegSz = 1,
    RegExpandSz = 2,
    RegBinary = 3,
    RegDword = 4,
    RegDwordBigEndian = 5,
    RegLink = 6,
    RegMultiSz = 7,
    RegResourceList = 8,
    RegFullResourceDescriptor = 9,
    RegResourceRequirementsList = 10,
    RegQword = 11,
};

struct RegValue {
    QString name;       // empty for the key's default value
    uint32_t type = RegNone;
    QByteArray data;    // raw bytes as Win32 stores them (REG_SZ: UTF-16LE with terminator)
};

// A key's name with its own values, as RegistryStore::subKeysWithValues()
// reads them.
struct RegKeyValues {
    QString name;               // as created
    QList<RegValue> values;     // in the order values() gives
    // The value of that name, compared as the store compares value names;
    // null when the key has none.
    const RegValue* value(const QString& valueName) const;
};

// Encoding helpers for the Win32 data layouts.
QByteArray regStringData(const QString& text);          // UTF-16LE plus terminator
QString regStringFromData(const QByteArray& data);      // stops at the first terminator
QByteArray regDwordData(uint32_t value);                // 4 bytes little-endian
bool regDwordFromData(const QByteArray& data, uint32_t* value);
QByteArray regQwordData(uint64_t value);
QByteArray regMultiStringData(const QStringList& list);
QStringList regMultiStringFromData(const QByteArray& data);

// A sub-key as RegistryStore::subKeyTrees() lists it.
struct RegSubKeyTree {
    QString name;               // as subKeys() lists it
    // Whether the key's path by that name leads to this key: earlier
    // versions listed some keys under a name that leads to another key or
    // to none.
    bool foundByName = true;
    // The keys of its tree, itself included; counted only where its name is
    // no key's (isRegKeyName()) or does not lead to it, else 1.
    qint64 keys = 1;
};

class RegistryStore {
public:
    // Told true when a call starts to wait for another program's lock and
    // false when that call's wait is over (the lock came free or the wait
    // gave up). The windows show a busy cursor meanwhile. One observer for
    // every store of the process; an empty one ends the notices.
    using WaitObserver = std::function<void(bool waiting)>;
    static void setWaitObserver(WaitObserver observer);
    static const WaitObserver& waitObserver();
    // The longest a call waits for another program's lock, in milliseconds,
    // for every store of the process (10,000 unless set).
    static void setBusyTimeout(int ms);
    static int busyTimeout();

    // The process-wide store at defaultPath(), opened on first use.
    static RegistryStore& instance();
    // $QUORVEX_REGISTRY when set, else <XDG data dir>/Quorvex/registry.db.
    static QString defaultPath();

    // Opens (and creates when missing, with its folder) the store at path.
    explicit RegistryStore(const QString& path);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // Closes the store and opens the one at path (defaultPath() when empty).
    // Tests use instance().reopen(...) after changing QUORVEX_REGISTRY;
    // references to the store stay valid. An open transaction is rolled back.
    bool reopen(const QString& path = QString());
    // The same for reading only (an export from a folder the store cannot be
    // written in): nothing in the file or its folder changes, and every
    // write fails. reopen() opens it for writing again.
    bool reopenForReading(const QString& path = QString());

    // Whether the file is open now. A store that failed to open is tried
    // again by the next call that reads or writes.
    bool isOpen() const;
    // Opens the store now unless it is open; false (with lastError()) when
    // it still cannot be.
    bool ensureOpen();
    QString path() const;
    QString lastError() const;
    // Whether the last call failed only because the key or value it asked
    // for is not there: the store was read and holds nothing of that name.
    // False after a call that succeeded or that could not read the store
    // (shut, or held by another program past the wait).
    bool lastCallFoundNothing() const;
    // For a caller that refuses a call before it reaches the store (a name
    // no key may have): lastError() says why. Always false.
    bool refuse(const QString& why);

    bool keyExists(const QString& key);
    bool createKey(const QString& key);                       // creates missing parents
    // False (with lastError()) when the key or the value does not exist.
    bool readValue(const QString& key, const QString& name, RegValue* out);
    bool writeValue(const QString& key, const QString& name, uint32_t type,
                    const QByteArray& data);                  // creates the key
    bool deleteValue(const QString& key, const QString& name);  // false when absent
    // Sub-key names in the text order of their folded names ("1", "10", "2").
    bool subKeys(const QString& key, QStringList* names);
    // Values in the order they were first written.
    bool values(const QString& key, QList<RegValue>* out);
    // The key's sub-keys in subKeys() order, each with its own values (not
    // its sub-keys') in values() order. One query, where subKeys() and a
    // values() call per sub-key would take one per sub-key.
    bool subKeysWithValues(const QString& key, QList<RegKeyValues>* out);
    // The key's sub-keys in subKeys() order, each with whether its listed
    // name leads to it and, where it cannot be reached so, the size of its
    // tree.
    bool subKeyTrees(const QString& key, QList<RegSubKeyTree>* out);
    // Deletes the key with its values; fails when it has sub-keys or is absent.
    bool deleteKey(const QString& key);
    // Deletes the key with everything below it, as one transaction. A key
    // that does not exist counts as deleted (true). The root cannot be deleted.
    bool deleteTree(const QString& key);
    // Creates `to` (and its parents) and copies into it every value and
    // sub-key of `from`, recursively, as one transaction; `from` stays and
    // must exist. Values already in `to` with the same names are replaced.
    bool copyTree(const QString& from, const QString& to);

    // Several calls as one transaction (an import). Nested calls are counted:
    // an inner commit or rollback acts on that inner part only, and nothing
    // reaches the file until the outermost commit.
    bool beginTransaction();
    bool commitTransaction();
    void rollbackTransaction();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Folds a key path for lookup: separators normalised, case folded.
QString regFoldPath(const QString& key);

// The longest name of one key, in UTF-16 units.
inline constexpr int RegMaxKeyNameLength = 255;

// The one rule for what the name of one key may hold, so that every key the
// program makes exports to a .reg file that imports back whole: 1 to 255
// UTF-16 units, no backslash (it separates the names of a path), no line
// break or NUL (a line of the file cannot carry them) and no half of a
// surrogate pair without its other half. Empty when the name may be a key's;
// else what is wrong with it, worded to follow "the key name "..."" ("is
// longer than 255 characters").
QString regKeyNameProblem(QStringView name);
bool isRegKeyName(QStringView name);
// A name as a message shows it: its first 60 characters (then "..."), with
// each line break, NUL or lone surrogate shown as U+FFFD.
QString regNameForMessage(QStringView name);

} // namespace qv
