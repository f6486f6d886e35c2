#pragma once
// The machine-wide registry store that stands in for HKEY_LOCAL_MACHINE.
//
// One SQLite file holds every key and value. Key paths are relative to the
// root and use backslashes ("Software\\Quorvex\\Inventory\\Calderune").
// Key and value names compare without regard to case and keep their case.
// No call throws; every call reports success or failure.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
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

// Encoding helpers for the Win32 data layouts.
QByteArray regStringData(const QString& text);          // UTF-16LE plus terminator
QString regStringFromData(const QByteArray& data);      // stops at the first terminator
QByteArray regDwordData(uint32_t value);                // 4 bytes little-endian
bool regDwordFromData(const QByteArray& data, uint32_t* value);
QByteArray regQwordData(uint64_t value);
QByteArray regMultiStringData(const QStringList& list);
QStringList regMultiStringFromData(const QByteArray& data);

class RegistryStore {
public:
    // The process-wide store at defaultPath(), opened on first use.
    static RegistryStore& instance();
    // $QUORVEX_REGISTRY when set, else <XDG data dir>/Quorvex/registry.db.
    static QString defaultPath();

    explicit RegistryStore(const QString& path);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    bool isOpen() const;
    QString path() const;
    QString lastError() const;

    bool keyExists(const QString& key);
    bool createKey(const QString& key);                       // creates missing parents
    bool readValue(const QString& key, const QString& name, RegValue* out);
    bool writeValue(const QString& key, const QString& name, uint32_t type,
                    const QByteArray& data);                  // creates the key
    bool deleteValue(const QString& key, const QString& name);
    // Sub-key names in the text order of their folded names ("1", "10", "2").
    bool subKeys(const QString& key, QStringList* names);
    // Values in the order they were first written.
    bool values(const QString& key, QList<RegValue>* out);
    bool deleteKey(const QString& key);                       // fails when it has sub-keys
    bool deleteTree(const QString& key);                      // one transaction
    bool copyTree(const QString& from, const QString& to);    // one transaction

    // Several calls as one transaction (an import). Nested calls are counted.
    bool beginTransaction();
    bool commitTransaction();
    void rollbackTransaction();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Folds a key path for lookup: separators normalised, case folded.
QString regFoldPath(const QString& key);

} // namespace qv
