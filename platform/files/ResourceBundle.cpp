#include "platform/files/ResourceBundle.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <utility>
#include <vector>

namespace qv {

namespace {

constexpr quint16 kDirectoryFlag = 0x2;
// The longest name the build gives a resource, with room to spare.
constexpr quint16 kMaxNameUnits = 255;

// Exactly `length` bytes from `offset`, or false when any of them lies
// outside the device or cannot be read.
bool readAt(QIODevice* device, qint64 offset, qint64 length, QByteArray* out)
{
    const qint64 size = device->size();
    if (offset < 0 || length < 0 || offset > size || length > size - offset)
        return false;
    if (!device->seek(offset))
        return false;
    *out = device->read(length);
    return out->size() == length;
}

quint16 word16(const QByteArray& bytes, qint64 at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

quint32 word32(const QByteArray& bytes, qint64 at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// The hash the bundle keeps beside each name (the resource compiler's, by
// which a name is looked up): a name whose text no longer gives its hash
// was changed after it was written.
quint32 nameHash(const QString& name)
{
    quint32 h = 0;
    for (const QChar c : name) {
        h = (h << 4) + c.unicode();
        h ^= (h & 0xF0000000u) >> 23;
        h &= 0x0FFFFFFFu;
    }
    return h;
}

} // namespace

bool ResourceBundleIndex::read(QIODevice* device)
{
    m_folders.clear();
    if (!device || !device->isOpen())
        return false;
    const qint64 size = device->size();
    QByteArray head;
    if (!readAt(device, 0, qMin<qint64>(size, 24), &head) || head.size() < 20 || !head.startsWith("qres"))
        return false;
    const quint32 version = word32(head, 4);
    if (version < 1 || version > 3)
        return false;
    // The bundle's flags name the compression its files use: the build
    // compresses none.
    if (version >= 3 && (head.size() < 24 || word32(head, 20) != 0))
        return false;
    const qint64 treeAt = word32(head, 8);
    const qint64 dataAt = word32(head, 12);
    const qint64 namesAt = word32(head, 16);
    const qint64 nodeSize = version >= 2 ? 22 : 14;
    if (treeAt >= size || dataAt >= size || namesAt >= size)
        return false;

    // The tree is read whole, as far as the file or the most nodes a bundle
    // may have go; a node's children must lie inside what was read.
    const qint64 nodeCount = qMin<qint64>((size - treeAt) / nodeSize, kMaxBundleNodes);
    QByteArray tree;
    if (nodeCount < 1 || !readAt(device, treeAt, nodeCount * nodeSize, &tree))
        return false;
    const auto node = [&](qint64 index) { return index * nodeSize; };

    QHash<QString, QList<File>> folders;
    // Where every file's data lies (its length word and bytes): the build
    // writes each file's data apart, so two files whose data overlap point
    // one into the other's.
    std::vector<std::pair<qint64, qint64>> extents;
    std::vector<bool> reached(size_t(nodeCount), false);
    // Folders still to list: the node, how deep it lies (the root 0) and
    // the name of the folder just below the root that holds it.
    struct Pending {
        qint64 index;
        int depth;
        QString top;
    };
    if (word16(tree, node(0) + 4) != kDirectoryFlag)
        return false;
    reached[0] = true;
    QList<Pending> pending{{0, 0, QString()}};
    while (!pending.isEmpty()) {
        const Pending folder = pending.takeLast();
        const qint64 count = word32(tree, node(folder.index) + 6);
        const qint64 first = word32(tree, node(folder.index) + 10);
        if (count == 0)
            continue;
        if (count > nodeCount || first < 1 || first > nodeCount - count)
            return false;
        for (qint64 child = first; child < first + count; ++child) {
            if (reached[size_t(child)])
                return false;   // a loop, or a node two folders share
            reached[size_t(child)] = true;
            const qint64 at = node(child);

            QByteArray nameHead;
            const qint64 nameAt = namesAt + word32(tree, at);
            if (!readAt(device, nameAt, 6, &nameHead))
                return false;
            const quint16 units = word16(nameHead, 0);
            QByteArray nameBytes;
            if (units == 0 || units > kMaxNameUnits || !readAt(device, nameAt + 6, qint64(units) * 2, &nameBytes))
                return false;
            QString name(units, Qt::Uninitialized);
            for (int i = 0; i < units; ++i)
                name[i] = QChar(word16(nameBytes, 2 * i));
            if (word32(nameHead, 2) != nameHash(name))
                return false;   // a name changed: it could find another file's data

            const quint16 flags = word16(tree, at + 4);
            if (flags == kDirectoryFlag) {
                pending.append({child, folder.depth + 1, folder.depth == 0 ? name : folder.top});
                continue;
            }
            if (flags != 0)
                return false;   // compressed, or a kind of node the build never writes
            const qint64 blobAt = dataAt + word32(tree, at + 10);
            QByteArray length;
            if (!readAt(device, blobAt, 4, &length))
                return false;
            const qint64 bytes = word32(length, 0);
            if (bytes > kMaxBundleFileBytes || bytes > size - blobAt - 4)
                return false;
            extents.emplace_back(blobAt, blobAt + 4 + bytes);
            // Only the files of the folders just below the root are looked
            // up; the rest of the tree is checked all the same.
            if (folder.depth == 1)
                folders[folder.top].append({name, blobAt, bytes});
        }
    }
    // A library without a file to show is no library: its windows would
    // open with every picture blank.
    if (folders.isEmpty())
        return false;
    std::sort(extents.begin(), extents.end());
    for (size_t i = 1; i < extents.size(); ++i) {
        if (extents[i].first < extents[i - 1].second)
            return false;
    }
    m_folders = std::move(folders);
    return true;
}

bool ResourceBundleIndex::load(QIODevice* device, const QString& folder, const QString& name, QByteArray* data) const
{
    const auto it = m_folders.constFind(folder);
    if (it == m_folders.constEnd() || !device)
        return false;
    const File* found = nullptr;
    for (const File& file : *it) {
        if (file.name == name) {
            found = &file;
            break;
        }
    }
    if (!found) {
        for (const File& file : *it) {
            if (file.name.compare(name, Qt::CaseInsensitive) == 0) {
                found = &file;
                break;
            }
        }
    }
    if (!found)
        return false;
    QByteArray length;
    QByteArray bytes;
    if (!readAt(device, found->at, 4, &length) || word32(length, 0) != quint32(found->size)
        || !readAt(device, found->at + 4, found->size, &bytes))
        return false;
    if (data)
        *data = std::move(bytes);
    return true;
}

} // namespace qv
