#include "platform/Resources.h"

#include "platform/CompactBytes.h"
#include "platform/SystemInfo.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QResource>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <utility>

namespace qv {

namespace {

// Resource types and the folders that hold them; GIF pictures sit beside the
// HTML documents that show them.
QStringList foldersForType(const QString& type)
{
    const QString t = type.toLower();
    if (t == QLatin1String("gif"))
        return {QStringLiteral("html"), QStringLiteral("gif")};
    return {t};
}

// Resource names compare without regard to case, as they do on Windows:
// an exact hit first, then the folded name in a listing of the folder.
QString findInFolder(const QString& root, const QString& folder, const QString& name)
{
    const QString exact = root + folder + QLatin1Char('/') + name;
    if (QFileInfo(exact).isFile())
        return exact;
    const QDir dir(root + folder);
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

bool readResource(const QString& root, const QString& name, const QString& type, QByteArray* data)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return false;
    for (const QString& folder : foldersForType(type)) {
        const QString path = findInFolder(root, folder, name);
        if (path.isEmpty())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        if (data)
            *data = file.readAll();
        return true;
    }
    return false;
}

// The ids and texts of a string file's text, in its order; keys that are no
// number are left out.
QList<std::pair<int, QString>> jsonStrings(const QByteArray& json)
{
    QList<std::pair<int, QString>> out;
    const QJsonObject strings = QJsonDocument::fromJson(json).object().value(QLatin1String("strings")).toObject();
    for (auto it = strings.begin(); it != strings.end(); ++it) {
        bool ok = false;
        const int id = it.key().toInt(&ok);
        if (ok)
            out.append({id, it.value().toString()});
    }
    return out;
}

// The compact form: "QVST", version 1, the count, then each id and its
// text's UTF-16 length in bytes and units, all little-endian.
constexpr char kCompactStringsMagic[4] = {'Q', 'V', 'S', 'T'};
constexpr quint32 kCompactStringsVersion = 1;

void appendLittleEndian(QByteArray* out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out->append(char((value >> (8 * i)) & 0xFF));
}

bool readCompactStrings(const QByteArray& bytes, bool inPlace, QList<std::pair<int, QString>>* entries)
{
    if (bytes.size() < 4 || std::memcmp(bytes.constData(), kCompactStringsMagic, 4) != 0)
        return false;
    CompactReader in(bytes, inPlace);
    in.number<quint32>();   // the magic, checked above
    const quint32 version = in.number<quint32>();
    const quint32 count = in.number<quint32>();
    // Each entry takes at least eight bytes: a count beyond them is damage.
    if (!in.ok() || version != kCompactStringsVersion || count > quint32(bytes.size()) / 8)
        return false;
    QList<std::pair<int, QString>> out;
    out.reserve(count);
    for (quint32 i = 0; i < count && in.ok(); ++i) {
        const int id = in.number<qint32>();
        out.append({id, in.string()});
    }
    if (!in.ok() || !in.atEnd())
        return false;
    *entries = std::move(out);
    return true;
}

// A folder of the resource tree, whose names Qt keeps to its subclasses.
struct ResourceFolder : QResource {
    using QResource::QResource;
    using QResource::children;
};

// The string tables, read a language at a time: a start in English never
// decodes the French and Spanish texts. French texts sit 10000 above the
// English ones and the Spanish ones 20000 above; a file named for a language
// ("name.fr.json", "name_fr.json") holds texts of that language only, and a
// file named for none is read with the first text asked for.
class StringTables {
public:
    QString text(int id)
    {
        const QMutexLocker locker(&m_mutex);
        if (!m_listed) {
            // The names come from the resource tree alone: a folder listing
            // would look at every file of every language (touching the first
            // page of each, and with it the pages around it), and its name
            // filter would compile a regular expression and load its library.
            const QString folder = QStringLiteral(":/strings");
            QStringList names = ResourceFolder(folder).children();
            std::sort(names.begin(), names.end());
            for (const QString& name : std::as_const(names))
                if (name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
                    m_unread.append({folder + QLatin1Char('/') + name, stringLanguageOfFile(name)});
            m_listed = true;
        }
        const int language = stringLanguageOfId(id);
        bool& done = m_read[language + 1];
        if (!done) {
            done = true;
            for (auto it = m_unread.begin(); it != m_unread.end();) {
                if (it->second == -1 || it->second == language) {
                    read(it->first);
                    it = m_unread.erase(it);
                } else {
                    ++it;
                }
            }
        }
        return m_table.value(id);
    }

private:
    void read(const QString& path)
    {
        if (readCompact(compactStringTablePath(path)))
            return;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        for (const auto& [id, text] : jsonStrings(file.readAll()))
            m_table.insert(id, text);
    }

    // The compact form, when it is there and whole. Built into the program
    // uncompressed, its texts are used where they lie.
    bool readCompact(const QString& path)
    {
        QByteArray bytes;
        bool inPlace = false;
        if (!builtFileBytes(path, &bytes, &inPlace))
            return false;
        QList<std::pair<int, QString>> entries;
        if (!readCompactStrings(bytes, inPlace, &entries))
            return false;
        for (const auto& [id, text] : entries)
            m_table.insert(id, text);
        return true;
    }

    QMutex m_mutex;
    bool m_listed = false;
    bool m_read[4] = {};                            // no language, English, French, Spanish
    QList<std::pair<QString, int>> m_unread;        // path and language, in name order
    QHash<int, QString> m_table;
};

// Whether the file is a resource bundle as the build writes it: "qres", the
// format's version (1 to 3), the offsets of its tree, data and names, each
// within the file, and from version 3 on flags that name no more than the
// two kinds of compression. Qt keeps the mapping of a file it refuses as a
// bundle, so a file is registered only once it has passed this look.
bool isResourceBundle(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const QByteArray head = file.read(24);
    if (head.size() < 20 || !head.startsWith("qres"))
        return false;
    const auto word = [&head](int at) { return qFromBigEndian<quint32>(head.constData() + at); };
    const quint32 version = word(4);
    if (version < 1 || version > 3 || (version >= 3 && head.size() < 24))
        return false;
    for (const int at : {8, 12, 16})
        if (qint64(word(at)) >= size)
            return false;
    constexpr quint32 kCompressionFlags = 0x1 | 0x4;   // zlib, zstd
    return version < 3 || (word(20) & ~kCompressionFlags) == 0;
}

// What is known of the resource library's file: whether it is a bundle that
// can be mapped, for the file as it was (path, size and time of change) when
// it was looked at. A file is looked at once; another file in its place is
// looked at anew.
class LibraryCheck {
public:
    bool usable(const QString& path, const QFileInfo& info)
    {
        const qint64 size = info.size();
        const QDateTime modified = info.lastModified();
        if (!(m_checked && path == m_path && size == m_size && modified == m_modified)) {
            m_checked = true;
            m_path = path;
            m_size = size;
            m_modified = modified;
            m_usable = isResourceBundle(path);
        }
        return m_usable;
    }
    // The file passed the look but could not be mapped: it is not tried again.
    void refused() { m_usable = false; }

    QMutex& mutex() { return m_mutex; }

private:
    QMutex m_mutex;
    bool m_checked = false;
    bool m_usable = false;
    QString m_path;
    qint64 m_size = -1;
    QDateTime m_modified;
};

LibraryCheck& libraryCheck()
{
    static LibraryCheck check;
    return check;
}

} // namespace

QString compactFormPath(const QString& jsonPath, QLatin1String extension)
{
    QString path = jsonPath;
    if (path.endsWith(QLatin1String(".json")))
        path.chop(5);
    return path + extension;
}

QString compactStringTablePath(const QString& jsonPath)
{
    return compactFormPath(jsonPath, QLatin1String(".strtab"));
}

QByteArray compactStringTable(const QByteArray& json)
{
    const QList<std::pair<int, QString>> entries = jsonStrings(json);
    QByteArray out(kCompactStringsMagic, 4);
    appendLittleEndian(&out, kCompactStringsVersion);
    appendLittleEndian(&out, quint32(entries.size()));
    for (const auto& [id, text] : entries) {
        appendLittleEndian(&out, quint32(id));
        appendLittleEndian(&out, quint32(text.size() * 2));
        for (const QChar c : text) {
            out.append(char(c.unicode() & 0xFF));
            out.append(char(c.unicode() >> 8));
        }
    }
    return out;
}

bool findResource(const QString& name, const QString& type, QByteArray* data)
{
    return readResource(QStringLiteral(":/"), name, type, data);
}

int stringLanguageOfId(int id)
{
    return id < 0 || id >= 30000 ? -1 : id / 10000;
}

int stringLanguageOfFile(const QString& fileName)
{
    static const char* const tags[] = {"en", "fr", "es"};
    for (int language = 0; language < 3; ++language) {
        const QString tag = QString::fromLatin1(tags[language]) + QStringLiteral(".json");
        if (fileName.endsWith(QLatin1Char('.') + tag) || fileName.endsWith(QLatin1Char('_') + tag))
            return language;
    }
    return -1;
}

QString stringTableText(int id)
{
    static StringTables tables;
    return tables.text(id);
}

QImage decodeJpeg(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // The format is forced: data of another kind must fail, not be guessed.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

QString resourceLibraryPath()
{
    return applicationDirectory() + QStringLiteral("/QuorvexResources.dll");
}

bool resourceLibraryExists()
{
    return QFileInfo(resourceLibraryPath()).isFile();
}

bool loadFromResourceLibrary(const QString& name, const QString& type, QByteArray* data)
{
    const QString path = resourceLibraryPath();
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    LibraryCheck& check = libraryCheck();
    const QMutexLocker locker(&check.mutex());
    if (!check.usable(path, info))
        return false;
    // The library is a binary resource bundle: data only. It is mapped under a
    // root of its own for this one load and released afterwards: while it is
    // mapped, its files are found without the root too, among the
    // executable's own.
    static const QString root = QStringLiteral("/quorvex-resource-library");
    if (!QResource::registerResource(path, root)) {
        check.refused();
        return false;
    }
    QByteArray bytes;
    const bool found = readResource(QLatin1Char(':') + root + QLatin1Char('/'), name, type, &bytes);
    QResource::unregisterResource(path, root);
    if (found && data)
        *data = bytes;
    return found;
}

} // namespace qv
