#pragma once
// A small file system mounted for one test where the system lets it (a run
// as administrator), so that a full disk is the kernel's own and not a fault
// planted in our code. Unmounted, and its empty folder removed, when the
// object goes.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

namespace qvtest {

class SmallDisk {
public:
    SmallDisk(const QString& path, int kilobytes) : m_path(path)
    {
        QDir().mkpath(path);
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        m_mounted = ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
        QDir().rmdir(m_path);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }

    // Gives every block the disk has left to a file of the player's, "filler".
    bool fill() const
    {
        QFile fill(m_path + QStringLiteral("/filler"));
        if (!fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (fill.write(block) == block.size()) {
        }
        return true;
    }

private:
    QString m_path;
    bool m_mounted = false;
};

} // namespace qvtest
