#include "platform/files/Resources.h"

#include "platform/files/CompactBytes.h"
#include "platform/files/ResourceBundle.h"
#include "platform/system/SystemInfo.h"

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

JpegLayout readJpegLayout(const QByteArray& data)
{
    JpegLayout layout;
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    if (n < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return layout;
    qsizetype at = 2;
    const auto word = [&](qsizetype i) { return (int(bytes[i]) << 8) | bytes[i + 1]; };
    // The frame's components: their ids and how many 8 by 8 blocks each
    // holds, its rows and columns padded to its sampling.
    struct Component {
        int id = 0;
        qint64 blocks = 0;
    };
    QList<Component> components;
    qint64 wholeBlocks = 0;
    // What the passes over the blocks cost: each scan visits every block
    // of the components it covers, and within each block the coefficients
    // of its band.
    qint64 passes = 0;
    qint64 codedBytes = 0;
    while (at < n) {
        // Between segments a decoder skips to the next marker; fill bytes
        // (0xFF runs) may stand before it.
        if (bytes[at] != 0xFF) {
            ++at;
            continue;
        }
        while (at < n && bytes[at] == 0xFF)
            ++at;
        if (at >= n)
            break;
        const uchar marker = bytes[at++];
        if (marker == 0xD9)
            break;                                  // the end of the picture: nothing after it is read
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;                               // markers without a length
        if (at + 2 > n)
            break;
        const int length = word(at);
        if (length < 2 || at + length > n)
            break;
        const qsizetype segment = at + 2;
        // Comments, and the application segments that carry camera data
        // and colour profiles, are kept whole by the decoder while it reads.
        if (marker == 0xFE || marker == 0xE1 || marker == 0xE2)
            layout.metadataBytes += length - 2;
        // Frame headers are the markers 0xC0 to 0xCF except the tables of
        // codes (0xC4), of arithmetic conditioning (0xCC) and 0xC8, which
        // is reserved; the tables may come before the frame.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && !layout.framed && length >= 8) {
            layout.framed = true;
            layout.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            layout.arithmetic = marker >= 0xC9;
            const int height = word(segment + 1);
            const int width = word(segment + 3);
            const int count = bytes[segment + 5];
            layout.size = QSize(width, height);
            if (length >= 8 + 3 * count && count > 0) {
                int hMax = 1, vMax = 1;
                for (int c = 0; c < count; ++c) {
                    const uchar sampling = bytes[segment + 6 + 3 * c + 1];
                    hMax = std::max(hMax, sampling >> 4);
                    vMax = std::max(vMax, sampling & 0x0F);
                }
                // What the decoder keeps of the whole picture when it
                // cannot decode it in one pass: 64 coefficients of two
                // bytes for each 8 by 8 block of each component, the
                // component's rows and columns of blocks padded to its
                // sampling.
                for (int c = 0; c < count; ++c) {
                    const uchar sampling = bytes[segment + 6 + 3 * c + 1];
                    const qint64 h = std::max(1, sampling >> 4), v = std::max(1, sampling & 0x0F);
                    const qint64 columns = (qint64(width) * h + 8 * hMax - 1) / (8 * hMax);
                    const qint64 rows = (qint64(height) * v + 8 * vMax - 1) / (8 * vMax);
                    const qint64 blocks = ((columns + h - 1) / h * h) * ((rows + v - 1) / v * v);
                    components.append({bytes[segment + 6 + 3 * c], blocks});
                    wholeBlocks += blocks;
                }
                layout.wholePictureBytes = wholeBlocks * 128;
            }
        }
        at += length;
        if (marker != 0xDA)
            continue;
        ++layout.scans;
        // The blocks the scan covers and its band of coefficients; a
        // header that does not read is taken as covering every block and
        // every coefficient.
        qint64 blocks = 0;
        int band = 64;
        int covered = int(components.size());
        const int inScan = length >= 3 ? bytes[segment] : 0;
        if (inScan > 0 && length == 6 + 2 * inScan) {
            covered = 0;
            for (int i = 0; i < inScan; ++i) {
                const int id = bytes[segment + 1 + 2 * i];
                for (const Component& component : std::as_const(components)) {
                    if (component.id == id) {
                        blocks += component.blocks;
                        ++covered;
                        break;
                    }
                }
            }
            const int from = bytes[segment + 1 + 2 * inScan];
            const int to = bytes[segment + 2 + 2 * inScan];
            band = std::clamp(to - from + 1, 1, 64);
        } else {
            blocks = wholeBlocks;
        }
        // A first scan that leaves components out makes the decoder keep
        // the whole picture for those to come, however many follow.
        if (layout.scans == 1 && covered < components.size())
            layout.firstScanPartial = true;
        passes += blocks * (kJpegScanBlockWork + band);
        // The scan's coded data runs to the next marker other than a
        // restart (0xFF 0x00 is a coded 0xFF).
        const qsizetype coded = at;
        while (at < n) {
            const void* found = std::memchr(bytes + at, 0xFF, size_t(n - at));
            if (!found) {
                at = n;
                break;
            }
            at = static_cast<const uchar*>(found) - bytes;
            if (at + 1 >= n) {
                at = n;
                break;
            }
            const uchar next = bytes[at + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
                ++at;
                continue;
            }
            break;
        }
        codedBytes += at - coded;
    }
    // Every block is put out; a picture decoded in several passes is read
    // back whole for it. Its coded bytes cost by how they are coded.
    const qint64 byteWork = layout.arithmetic ? kJpegArithmeticByteWork
        : layout.progressive                  ? kJpegProgressiveHuffmanByteWork
                                              : kJpegHuffmanByteWork;
    layout.work = passes + wholeBlocks * (kJpegBlockWork + (layout.multiScan() ? kJpegBufferedBlockWork : 0))
        + codedBytes * byteWork;
    return layout;
}

QImage decodeJpeg(const QByteArray& data, const QSize& bound, JpegRefusal* refusal)
{
    if (refusal)
        *refusal = JpegRefusal();
    // The work a picture costs is known from its markers before any of it
    // is decoded: a picture may claim a size its few bytes never fill, or
    // repeat its scans thousands of times, each a pass over every block.
    const JpegLayout layout = readJpegLayout(data);
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (layout.size.isValid() && !layout.size.isEmpty()) {
        // Four bytes a pixel: the decoder's widest form, whatever size it
        // is shown at.
        if (limit > 0 && qint64(layout.size.width()) * layout.size.height() * 4 > limit) {
            if (refusal)
                refusal->oversize = layout.size;
            return QImage();
        }
        if (layout.multiScan() && layout.wholePictureBytes > kMaxJpegWholePictureBytes) {
            if (refusal)
                refusal->oversize = layout.size;
            return QImage();
        }
    }
    if (layout.scans > kMaxJpegScans) {
        if (refusal)
            refusal->scans = layout.scans;
        return QImage();
    }
    if (layout.work > kMaxJpegDecodeWork) {
        if (refusal)
            refusal->work = layout.work;
        return QImage();
    }
    if (layout.metadataBytes > kMaxJpegMetadataBytes) {
        if (refusal)
            refusal->metadataBytes = layout.metadataBytes;
        return QImage();
    }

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
    if (bound.isValid() && size.isValid() && (size.width() > bound.width() || size.height() > bound.height())) {
        // Decoded no larger than its largest place: the reader then skips
        // most of the transform's work, and the whole picture is never
        // held at its full size.
        QSize scaled = size.scaled(bound, Qt::KeepAspectRatio);
        scaled = scaled.expandedTo(QSize(1, 1));
        reader.setScaledSize(scaled);
    }
    QImage image = reader.read();
    if (image.isNull() && refusal && size.isValid()) {
        if (limit > 0 && qint64(size.width()) * size.height() * 4 > limit)
            refusal->oversize = size;
    }
    return image;
}

QImage decodeJpeg(const QByteArray& data, QSize* oversize)
{
    JpegRefusal refusal;
    QImage image = decodeJpeg(data, QSize(), &refusal);
    if (oversize && refusal.oversize.isValid())
        *oversize = refusal.oversize;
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
