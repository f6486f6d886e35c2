#pragma once
// Damaged copies of a resource library, the way a disk error, a half-copied
// program folder or a changed file leaves one: each offset and length of the
// bundle pointed past the file's end, the header alone, a tree with a loop or
// a node two folders share, compressed files (one that claims 4 GB), a kind
// of node the build never writes, a root or folder with no file in it, the
// shipped library cut short at several lengths, bytes flipped, one bit of a
// picture's name flipped (so that it names another picture), one file's
// data pointed at another's and one file's data running into the next's.
// Every one of them must load nothing and count as no library at all.
//
// The bundle: "qres", the version, the offsets of the tree, the data and the
// names, the flags; tree nodes of 22 bytes (name offset, flags, then a
// folder's child count and first child or a file's language and data
// offset, then a time); a name is its length, hash and UTF-16 text; a file's
// data its length and bytes. Every number is big-endian.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>

#include <utility>

namespace qvtest {

struct DamagedLibrary {
    QString what;
    QByteArray bytes;
};

namespace damaged {

inline quint32 word(const QByteArray& b, qint64 at)
{
    return qFromBigEndian<quint32>(b.constData() + at);
}
inline QByteArray put32(QByteArray b, qint64 at, quint32 value)
{
    qToBigEndian<quint32>(value, b.data() + at);
    return b;
}
inline QByteArray put16(QByteArray b, qint64 at, quint16 value)
{
    qToBigEndian<quint16>(value, b.data() + at);
    return b;
}
inline QByteArray flipped(QByteArray b, qint64 from, qint64 to)
{
    for (qint64 i = from; i < to && i < b.size(); ++i)
        b[i] = char(b[i] ^ 0xFF);
    return b;
}

// Where the parts of a library lie: the root, its first folder and that
// folder's first file, that file's name and data.
struct Layout {
    qint64 tree = 0, data = 0, names = 0;
    qint64 root = 0, folder = 0, file = 0;
    quint32 rootFirst = 0, folderIndex = 0, folderFirst = 0;
    qint64 fileName = 0, fileData = 0;
    explicit Layout(const QByteArray& b)
        : tree(word(b, 8)), data(word(b, 12)), names(word(b, 16))
    {
        const auto node = [this](quint32 i) { return tree + qint64(i) * 22; };
        root = node(0);
        rootFirst = word(b, root + 10);
        folderIndex = rootFirst;
        folder = node(folderIndex);
        folderFirst = word(b, folder + 10);
        file = node(folderFirst);
        fileName = names + word(b, file);
        fileData = data + word(b, file + 10);
    }
};

} // namespace damaged

// The damaged copies of `library` (a whole one of the build, a root with one
// folder of pictures) and cuts of `shipped` (the library the program ships).
inline QList<DamagedLibrary> damagedLibraries(const QByteArray& library, const QByteArray& shipped)
{
    using namespace damaged;
    const Layout at(library);
    const qint64 size = library.size();
    QList<DamagedLibrary> out;
    const auto add = [&out](const char* what, const QByteArray& bytes) { out.append({QString::fromUtf8(what), bytes}); };

    // Offsets and lengths past the end, one kind at a time.
    add("a file's data offset past the end", put32(library, at.file + 10, 0x7FFFFFF0u));
    add("a file's data offset two bytes before the end", put32(library, at.file + 10, quint32(size - at.data - 2)));
    add("a file's data length past the end", put32(library, at.fileData, 0x7FFFFFFFu));
    add("a file's data length one byte past the end", put32(library, at.fileData, quint32(size - at.fileData - 4 + 1)));
    add("a folder's child offset past the end", put32(library, at.folder + 10, 0x00FFFFFFu));
    add("the root's child offset past the end", put32(library, at.root + 10, 0x7FFFFFFFu));
    add("a folder's child count past the end", put32(library, at.folder + 6, 0x7FFFFFFFu));
    add("a name offset past the end", put32(library, at.file, 0x7FFFFFF0u));
    add("a name length past the end", put16(library, at.fileName, 0x7FFF));
    add("the tree offset past the end", put32(library, 8, 0x7FFFFFF0u));
    add("the names offset past the end", put32(library, 16, quint32(size)));

    // Headers with nothing behind them.
    add("the header alone", library.left(24));
    QByteArray zeros("qres", 4);
    zeros = put32(zeros + QByteArray(28, '\0'), 4, 3);
    add("32 bytes: qres, version 3 and zero offsets", zeros);

    // Trees that are no trees.
    add("a loop: a folder its own child", put32(library, at.folder + 10, at.folderIndex));
    add("a loop: the root a child of its folder", put32(library, at.folder + 10, 0));
    add("a node reached twice: the root lists its folder's file too",
        put32(library, at.root + 6, at.folderFirst - at.rootFirst + 1));
    add("a file marked a folder", put16(library, at.file + 4, 0x2));
    add("the root marked a file", put16(library, at.root + 4, 0x0));
    add("a kind of node the build never writes", put16(library, at.file + 4, 0x8));

    // Compressed files: the build writes none. One claims 4 GB; its data,
    // 64 MB of zeros packed, is put behind the library's end.
    {
        // The build's compressed form: the length, then the size it unpacks
        // to and the zlib stream.
        QByteArray packed = qCompress(QByteArray(64 * 1024 * 1024, '\0'), 9);
        packed = put32(packed, 0, 0xFFFFFFFFu);
        QByteArray claim(4, '\0');
        claim = put32(claim, 0, quint32(packed.size())) + packed;
        QByteArray bytes = put16(library, at.file + 4, 0x1);
        bytes = put32(bytes, 20, 0x1);
        bytes = put32(bytes, at.file + 10, quint32(size - at.data));
        add("a compressed file that claims 4 GB", bytes + claim);
    }
    add("a file compressed with zstd", put32(put16(library, at.file + 4, 0x4), 20, 0x4));

    // Nothing to show.
    add("a root with no child", put32(library, at.root + 6, 0));
    add("a folder with no file", put32(library, at.folder + 6, 0));

    // Bytes flipped.
    add("the tree's bytes flipped", flipped(library, at.tree, size));
    add("the header's offsets flipped", flipped(library, 8, 20));

    // The shipped library with one picture's name or place changed: each
    // would show another picture than its row's.
    {
        const Layout ship(shipped);
        // "MD_M16_JPEG" in UTF-16, big-endian; one bit makes its 6 a 2.
        QByteArray name;
        for (const char c : QByteArrayLiteral("MD_M16_JPEG"))
            name.append('\0').append(c);
        const qint64 text = shipped.indexOf(name);
        if (text >= 0) {
            QByteArray bytes = shipped;
            bytes[text + 2 * 5 + 1] = char(bytes[text + 2 * 5 + 1] ^ 0x04);
            add("the shipped library with one bit of a name flipped (MD_M16 read as MD_M12)", bytes);
        }
        if (word(shipped, ship.folder + 6) >= 2) {
            const qint64 second = ship.file + 22;
            add("the shipped library with a picture's data pointed at the next one's",
                put32(shipped, ship.file + 10, word(shipped, second + 10)));
            // Its own start kept, its length reaching a few bytes into the
            // data that follows it.
            qint64 next = -1;
            for (quint32 i = 0; i < word(shipped, ship.folder + 6); ++i) {
                const qint64 at = ship.data + word(shipped, ship.file + 22 * qint64(i) + 10);
                if (at > ship.fileData && (next < 0 || at < next))
                    next = at;
            }
            if (next > 0)
                add("the shipped library with a picture's data running into the next one's",
                    put32(shipped, ship.fileData, quint32(next + 8 - ship.fileData - 4)));
        }
    }

    // The shipped library cut short, as a half-copied folder leaves it.
    const qint64 whole = shipped.size();
    for (const auto& [what, length] : {std::pair{"the shipped library cut to 24 bytes", qint64(24)},
                                       std::pair{"the shipped library cut to a quarter", whole / 4},
                                       std::pair{"the shipped library cut to a half", whole / 2},
                                       std::pair{"the shipped library cut in its names", Layout(shipped).names + 100},
                                       std::pair{"the shipped library cut in its tree", whole - (whole - Layout(shipped).tree) / 2},
                                       std::pair{"the shipped library one byte short", whole - 1}})
        add(what, shipped.left(length));
    return out;
}

// The same, of the files at `libraryPath` and `shippedPath`: none when
// either cannot be read whole (too short to hold a bundle's header).
inline QList<DamagedLibrary> damagedLibraries(const QString& libraryPath, const QString& shippedPath)
{
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray library = bytesOf(libraryPath);
    const QByteArray shipped = bytesOf(shippedPath);
    if (library.size() < 24 || shipped.size() < 24)
        return {};
    return damagedLibraries(library, shipped);
}

// Lays `bytes` down as the resource library of the program folder `folder`.
inline bool writeLibraryInto(const QString& folder, const QByteArray& bytes)
{
    QFile file(QDir(folder).filePath(QStringLiteral("QuorvexResources.dll")));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace qvtest
