#pragma once
// A small file system mounted for one test where the system lets it (a run
// as administrator), so that a full disk is the kernel's own and not a fault
// planted in our code. Unmounted, and its empty folder removed, when the
// object goes.
//
// FatDisk: a FAT file system, as on a USB stick, mounted through FUSE where
// the system has the tools (fusefat, mkfs.vfat) and lets it: it keeps no
// permissions and gives no shared memory map of a file.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <sys/mount.h>
#include <sys/stat.h>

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

    // Makes the disk read-only, as a medium that takes no write at all.
    bool makeReadOnly() const
    {
        return m_mounted
               && ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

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

class FatDisk {
public:
    FatDisk(const QString& path, int kilobytes) : m_path(path), m_image(path + QStringLiteral(".img"))
    {
        const QString format = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"),
                                                              {QStringLiteral("/sbin"), QStringLiteral("/usr/sbin")});
        const QString fuse = QStandardPaths::findExecutable(QStringLiteral("fusefat"));
        if (format.isEmpty() || fuse.isEmpty()) {
            m_why = QStringLiteral("mkfs.vfat or fusefat is not installed");
            return;
        }
        QDir().mkpath(path);
        QFile::remove(m_image);
        QFile image(m_image);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(kilobytes) * 1024)) {
            m_why = QStringLiteral("no image file");
            return;
        }
        image.close();
        if (run(format, {m_image}) != 0)
            m_why = QStringLiteral("mkfs.vfat failed");
        // fusefat returns once the file system is mounted; where it may not
        // open /dev/fuse (a user's run), it says so and still ends with 0,
        // so the folder itself tells: a mounted one lies on another device
        // than the folder that holds it.
        else if (run(fuse, {QStringLiteral("-o"), QStringLiteral("rw+"), m_image, path}) != 0 || !mountedAt(path))
            m_why = QStringLiteral("fusefat cannot mount here (no /dev/fuse, or not allowed)");
        else
            m_mounted = true;
    }
    ~FatDisk()
    {
        if (m_mounted)
            run(QStringLiteral("fusermount"), {QStringLiteral("-u"), QStringLiteral("-z"), m_path});
        QDir().rmdir(m_path);
        QFile::remove(m_image);
    }
    FatDisk(const FatDisk&) = delete;
    FatDisk& operator=(const FatDisk&) = delete;

    bool mounted() const { return m_mounted; }
    // Why it is not mounted.
    QString why() const { return m_why; }

private:
    static bool mountedAt(const QString& path)
    {
        struct stat own{}, holder{};
        return ::stat(QFile::encodeName(path).constData(), &own) == 0
               && ::stat(QFile::encodeName(path + QStringLiteral("/..")).constData(), &holder) == 0
               && own.st_dev != holder.st_dev;
    }

    // Runs a tool to its end, its words unshown; its exit code, -1 when it
    // did not run.
    static int run(const QString& program, const QStringList& arguments)
    {
        QProcess tool;
        tool.start(program, arguments);
        if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit)
            return -1;
        return tool.exitCode();
    }

    QString m_path;
    QString m_image;
    QString m_why;
    bool m_mounted = false;
};

} // namespace qvtest
