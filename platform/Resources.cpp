#include "platform/Resources.h"

#include "platform/CompactBytes.h"
#include "platform/ResourceBundle.h"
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

// What is known of the resource library's file: whether its tree is whole,
// and the index of its pictures, for the file as it was (path, size and time
// of change) when it was read. A file is read once; another file in its
// place is read anew.
class LibraryCheck {
public:
    // Opens the file when it has to be read.
    bool usable(const QString& path, const QFileInfo& info, QFile* file)
    {
        const qint64 size = info.size();
        const QDateTime modified = info.lastModified();
        if (!(m_checked && path == m_path && size == m_size && modified == m_modified)) {
            m_checked = true;
            m_path = path;
            m_size = size;
            m_modified = modified;
            m_usable = (file->isOpen() || file->open(QIODevice::ReadOnly)) && m_index.read(file);
        }
        return m_usable;
    }
    const ResourceBundleIndex& index() const { return m_index; }

    QMutex& mutex() { return m_mutex; }

private:
    QMutex m_mutex;
    bool m_checked = false;
    bool m_usable = false;
    QString m_path;
    qint64 m_size = -1;
    QDateTime m_modified;
    ResourceBundleIndex m_index;
};

LibraryCheck& libraryCheck()
{
    static LibraryCheck check;
    return check;
}

// Runs use(index, file) on the resource library, under the check's lock,
// where a whole library lies there: its tree was checked whole when the file
// was first seen (and again once it changed). The file is open for this one
// call and released afterwards. False when there is no whole library.
template <typename Use>
bool withResourceLibrary(Use use)
{
    const QString path = resourceLibraryPath();
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    LibraryCheck& check = libraryCheck();
    const QMutexLocker locker(&check.mutex());
    QFile file(path);
    return check.usable(path, info, &file) && use(check.index(), file);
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

QImage decodeJpeg(const QByteArray& data, QSize* oversize)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // The format is forced: data of another kind must fail, not be guessed.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    // The size comes from the header alone; the reader refuses a picture
    // past its allocation limit with the same error as damaged data.
    const QSize size = reader.size();
    QImage image = reader.read();
    if (image.isNull() && oversize && size.isValid()) {
        const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        // Four bytes a pixel: the decoder's widest form.
        if (limit > 0 && qint64(size.width()) * size.height() * 4 > limit)
            *oversize = size;
    }
    return image;
}

QString resourceLibraryPath()
{
    return applicationDirectory() + QStringLiteral("/QuorvexResources.dll");
}

bool resourceLibraryExists()
{
    return withResourceLibrary([](const ResourceBundleIndex&, QFile&) { return true; });
}

bool loadFromResourceLibrary(const QString& name, const QString& type, QByteArray* data)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return false;
    // The library is data only, read with our own reader: each load reads
    // the picture's bytes anew, checked against the file as it is now.
    return withResourceLibrary([&](const ResourceBundleIndex& index, QFile& file) {
        if (!file.isOpen() && !file.open(QIODevice::ReadOnly))
            return false;
        for (const QString& folder : foldersForType(type)) {
            if (index.load(&file, folder, name, data))
                return true;
        }
        return false;
    });
}

} // namespace qv
