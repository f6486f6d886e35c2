#include "model/RegistryFunctions.h"

#include "platform/store/NameFolding.h"
#include "platform/store/Registry.h"

namespace {

qv::RegistryStore& store()
{
    return qv::RegistryStore::instance();
}

// Finds a value by name (without regard to case); names longer than the
// store's limit are never found.
bool findValue(const QString& keyPath, const QString& valueName, qv::RegValue* value)
{
    if (valueName.size() > RegMaxValueNameLength)
        return false;
    return store().readValue(keyPath, valueName, value);
}

QString joinKey(const QString& parent, const QString& child)
{
    return parent + QLatin1Char('\\') + child;
}

// A set text names a key of its own: one that breaks the rule of key names
// would land on another set's key, on the parent key or on one that no
// export can carry, so it names none (reads find nothing, writes fail).
bool isSetKeyName(const QString& setText)
{
    return qv::isRegKeyName(setText);
}

bool refuseSetText(const QString& setText)
{
    return store().refuse(QStringLiteral("The set name \"%1\" %2, so nothing can be kept under it")
                              .arg(qv::regNameForMessage(setText), qv::regKeyNameProblem(setText)));
}

QString inventoryKey(const QString& setText)
{
    return joinKey(QString::fromLatin1(InventoryKeyPath), setText);
}

QString mercaviaKey(const QString& setText, int number)
{
    return joinKey(joinKey(QString::fromLatin1(MercaviaKeyPath), setText), QString::number(number));
}

} // namespace

bool RegWriteAtomically(const std::function<bool()>& writes)
{
    qv::RegistryStore& registry = store();
    if (!registry.beginTransaction())
        return false;
    if (!writes()) {
        registry.rollbackTransaction();
        return false;
    }
    return registry.commitTransaction();
}

QString RegLastError()
{
    return store().lastError();
}

bool RegNothingStored()
{
    return store().lastCallFoundNothing();
}

bool RegStringOf(const qv::RegValue* value, QString* text, int maxLength)
{
    if (!text)
        return false;
    text->clear();
    if (!value)
        return false;
    switch (value->type) {
    case qv::RegSz:
    case qv::RegExpandSz: {
        QString read = qv::regStringFromData(value->data);
        // A cut never leaves half of a character outside the basic plane.
        *text = maxLength > 0 ? qv::cutWhole(read, maxLength) : read;
        return true;
    }
    case qv::RegBinary:
    case qv::RegFullResourceDescriptor: {
        QByteArray bytes = value->data;
        if (maxLength > 0 && bytes.size() > maxLength)
            bytes.truncate(maxLength);
        *text = QString::fromLatin1(bytes);
        return true;
    }
    default:
        return false;
    }
}

bool RegDwordOf(const qv::RegValue* value, int* number)
{
    if (!number)
        return false;
    *number = 0;
    uint32_t read = 0;
    if (!value || value->type != qv::RegDword || !qv::regDwordFromData(value->data, &read))
        return false;
    *number = static_cast<int>(read);
    return true;
}

bool RegReadString(HKEY /*root*/, const QString& keyPath, const QString& valueName,
                   QString* text, int maxLength)
{
    if (!text)
        return false;
    text->clear();
    qv::RegValue value;
    if (!findValue(keyPath, valueName, &value))
        return false;
    return RegStringOf(&value, text, maxLength);
}

bool RegReadDword(HKEY /*root*/, const QString& keyPath, const QString& valueName, int* value)
{
    if (!value)
        return false;
    *value = 0;
    qv::RegValue read;
    if (!findValue(keyPath, valueName, &read))
        return false;
    return RegDwordOf(&read, value);
}

int RegCountSubKeys(HKEY /*root*/, const QString& keyPath)
{
    QStringList names;
    if (!store().subKeys(keyPath, &names))
        return 0;
    return static_cast<int>(names.size());
}

bool RegSubKeyName(HKEY root, const QString& keyPath, int index, QString* name, int maxLength)
{
    if (!name)
        return false;
    name->clear();
    QStringList names;
    if (!RegSubKeyNames(root, keyPath, &names, maxLength) || index < 0 || index >= names.size())
        return false;
    *name = names.at(index);
    return true;
}

bool RegSubKeyNames(HKEY /*root*/, const QString& keyPath, QStringList* names, int maxLength)
{
    if (!names)
        return false;
    if (!store().subKeys(keyPath, names))
        return false;
    const int limit = maxLength > 0 ? maxLength : RegMaxSubKeyNameLength;
    for (QString& name : *names)
        if (name.size() > limit)
            name.truncate(limit);
    return true;
}

bool RegReadSubKeys(HKEY /*root*/, const QString& keyPath, QList<qv::RegKeyValues>* keys)
{
    if (!keys)
        return false;
    return store().subKeysWithValues(keyPath, keys);
}

bool RegWriteString(HKEY /*root*/, const QString& keyPath, const QString& valueName,
                    const QString& text)
{
    return store().writeValue(keyPath, valueName, qv::RegSz, qv::regStringData(text));
}

bool RegWriteDword(HKEY /*root*/, const QString& keyPath, const QString& valueName, int value)
{
    return store().writeValue(keyPath, valueName, qv::RegDword,
                              qv::regDwordData(static_cast<uint32_t>(value)));
}

bool RegKeyExists(const QString& keyPath)
{
    if (keyPath.isEmpty())
        return false;
    return store().keyExists(keyPath);
}

bool RegDeleteKeyTree(HKEY root, const QString& keyPath)
{
    if (keyPath.size() > RegMaxDeletePathLength)
        return false;
    // The walk deletes key by key; as one transaction a failure half-way (a
    // squad's members gone but not the squad) leaves the tree as it was.
    return RegWriteAtomically([&] {
        QString path = keyPath;
        return RegDeleteKeyRecursive(root, &path);
    });
}

bool RegDeleteKeyRecursive(HKEY root, QString* path)
{
    if (!path || path->isEmpty())
        return false;                       // never the whole root
    qv::RegistryStore& registry = store();
    if (registry.deleteKey(*path))
        return true;
    if (!registry.isOpen())
        return false;
    if (!registry.keyExists(*path))
        return true;

    const QString original = *path;
    QString base = original;
    if (!base.endsWith(QLatin1Char('\\')))
        base += QLatin1Char('\\');
    QString previous;
    for (;;) {
        QStringList children;
        if (!registry.subKeys(base, &children) || children.isEmpty())
            break;
        const QString child = children.first();
        // A name over the limit, a path too deep for the working space, or a
        // sub-key that stayed although its delete reported success ends the
        // loop; the parent's delete then fails.
        if (child.size() > RegMaxSubKeyNameLength
            || base.size() + child.size() > RegMaxDeletePathLength
            || child.compare(previous, Qt::CaseInsensitive) == 0)
            break;
        previous = child;
        *path = base + child;
        if (!RegDeleteKeyRecursive(root, path))
            break;
    }
    *path = original;
    QString own = base;
    own.chop(1);
    return registry.deleteKey(own);
}

bool RegCopyKey(HKEY /*root*/, const QString& sourceKeyPath, const QString& newKeyPath)
{
    if (sourceKeyPath.isEmpty() || newKeyPath.isEmpty())
        return false;
    // One transaction that also creates the new key: a failed copy leaves no
    // empty key behind (a renamed squad that lost its members).
    return store().copyTree(sourceKeyPath, newKeyPath);
}

bool RegDeleteValueAt(const QString& /*machineName*/, const QString& keyPath,
                      const QString& valueName)
{
    // Every write goes to the local store, so the delete goes there as well:
    // deleting through another connection could miss the value just written.
    qv::RegistryStore& registry = store();
    if (!registry.keyExists(keyPath))
        return false;
    return registry.deleteValue(keyPath, valueName);
}

bool WriteInventoryCount(const QString& machineName, const QString& setText, int number,
                         int count)
{
    if (!isSetKeyName(setText))
        return refuseSetText(setText);
    const QString key = inventoryKey(setText);
    const QString name = QString::number(number);
    if (count != 0)
        return RegWriteDword(HKEY_LOCAL_MACHINE, key, name, count);
    if (RegDeleteValueAt(machineName, key, name))
        return true;
    // Nothing to delete is as good as deleted; a store that cannot be read
    // or a value that is still there is a failure.
    qv::RegistryStore& registry = store();
    qv::RegValue value;
    return registry.isOpen() && !registry.readValue(key, name, &value);
}

int ReadInventoryCount(const QString& /*machineName*/, const QString& setText, int number)
{
    int count = 0;
    if (!isSetKeyName(setText))
        return count;
    RegReadDword(HKEY_LOCAL_MACHINE, inventoryKey(setText), QString::number(number), &count);
    return count;
}

QHash<int, int> ReadInventoryCounts(const QString& /*machineName*/, const QString& setText)
{
    QHash<int, int> counts;
    QList<qv::RegValue> values;
    if (!isSetKeyName(setText) || !store().values(inventoryKey(setText), &values))
        return counts;
    for (const qv::RegValue& value : values) {
        // Only the name a Number is written under finds the value ("7", not "07").
        bool isNumber = false;
        const int number = value.name.toInt(&isNumber);
        uint32_t count = 0;
        if (isNumber && value.name == QString::number(number) && value.type == qv::RegDword
            && qv::regDwordFromData(value.data, &count))
            counts.insert(number, static_cast<int>(count));
    }
    return counts;
}

bool WriteMercaviaValue(const QString& /*machineName*/, const QString& valueName,
                        const QString& setText, int number, int value)
{
    if (!isSetKeyName(setText))
        return refuseSetText(setText);
    return RegWriteDword(HKEY_LOCAL_MACHINE, mercaviaKey(setText, number), valueName, value);
}

int ReadMercaviaValue(const QString& /*machineName*/, const QString& valueName,
                      const QString& setText, int number)
{
    int value = 0;
    if (isSetKeyName(setText))
        RegReadDword(HKEY_LOCAL_MACHINE, mercaviaKey(setText, number), valueName, &value);
    return value;
}

int ReadSetting(const QString& valueName, int defaultValue)
{
    int value = 0;
    if (RegReadDword(HKEY_LOCAL_MACHINE, QString::fromLatin1(QuorvexKeyPath), valueName, &value))
        return value;
    return defaultValue;
}

bool WriteSetting(const QString& valueName, int value)
{
    return RegWriteDword(HKEY_LOCAL_MACHINE, QString::fromLatin1(QuorvexKeyPath), valueName, value);
}
