#pragma once
// A binary resource bundle ("qres", the form the build writes the resource
// library in), read by the program itself: the library lies in the program
// folder, where a disk error, a half-copied folder or a changed file can
// leave it damaged, so no offset or length in it is followed before it has
// been checked against the file.
//
// The bundle: a header ("qres", the version 1 to 3, the offsets of the tree,
// the data and the names, from version 3 on the flags of the bundle), a tree
// of nodes (a folder names its children as a run of nodes, a file the place
// of its data), the names (length, hash and UTF-16 text) and the data (each
// file's length and bytes). Every number is big-endian.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class QIODevice;

namespace qv {

// The largest file the bundle may hold: the library holds pictures of a few
// hundred kilobytes, and a length beyond this is damage, never a picture.
inline constexpr qint64 kMaxBundleFileBytes = 16 * 1024 * 1024;
// The most nodes a bundle's tree may have; the library has a few hundred.
inline constexpr int kMaxBundleNodes = 65536;

class ResourceBundleIndex {
public:
    // Reads the whole tree of the bundle on the device and checks it: every
    // offset and length inside the device's bytes, every node reached once
    // (no loop, no node shared by two folders), the root and each node's
    // kind known, no file compressed (the build writes none), no name
    // longer than a name may be, every name matching the hash kept with it,
    // no file larger than kMaxBundleFileBytes, no two files' data
    // overlapping, and at least one file in a folder below the root.
    // False, with an empty index, when anything is out of place.
    bool read(QIODevice* device);

    // The data of the file named `name` in the folder `folder` below the
    // root: the exact name first, then the first name in the folder's order
    // that matches it without regard to case. The bytes are read from the
    // device again, and the load fails unless they are still where the
    // index found them. False, with data untouched, when there is no such
    // file or its bytes cannot be read.
    bool load(QIODevice* device, const QString& folder, const QString& name, QByteArray* data) const;

    bool isEmpty() const { return m_folders.isEmpty(); }

private:
    struct File {
        QString name;
        qint64 at = 0;      // the data's length word
        qint64 size = 0;
    };
    QHash<QString, QList<File>> m_folders;   // the folders just below the root
};

} // namespace qv
