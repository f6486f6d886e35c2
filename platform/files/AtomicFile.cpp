#include "platform/files/AtomicFile.h"

#include "platform/system/Process.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

constexpr QLatin1String kMarker(".quorvex-save-");
constexpr int kRandom = 6;

AtomicWriteFault& plantedFault()
{
    static AtomicWriteFault fault;
    return fault;
}

// The errno a planted fault gives the step, 0 when it goes on.
int planted(AtomicWriteStep step, int count)
{
    const AtomicWriteFault& fault = plantedFault();
    return fault ? fault(step, count) : 0;
}

QString randomPart()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString part;
    for (int i = 0; i < kRandom; ++i)
        part += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return part;
}

// A temporary's name beside the target. A target whose name leaves no room
// for the marker within the system's limit gets one without it.
QString temporaryName(const QString& targetName)
{
    const QString named = QLatin1Char('.') + targetName + kMarker + randomPart();
    if (QFile::encodeName(named).size() <= NAME_MAX)
        return named;
    return QLatin1Char('.') + kMarker + randomPart();
}

bool isRandomPart(QStringView text)
{
    if (text.size() != kRandom)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')))
            return false;
    }
    return true;
}

// Whether fileName is a temporary of ours; *target then names what it stood
// for, empty for one whose target's name was too long to go in it.
bool isTemporary(const QString& fileName, QString* target)
{
    const qsizetype marker = fileName.size() - kRandom - kMarker.size();
    if (marker < 1 || !fileName.startsWith(QLatin1Char('.'))
        || QStringView(fileName).mid(marker, kMarker.size()) != kMarker
        || !isRandomPart(QStringView(fileName).mid(marker + kMarker.size())))
        return false;
    *target = fileName.mid(1, marker - 1);
    return true;
}

int writeAll(int fd, const QByteArray& bytes)
{
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    int count = 0;
    while (left > 0) {
        if (const int fault = planted(AtomicWriteStep::Write, ++count))
            return fault;
        const ssize_t written = ::write(fd, at, size_t(std::min(left, AtomicWriteChunk)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC;
        at += written;
        left -= written;
    }
    return 0;
}

} // namespace

QString fileErrorText(int err)
{
    // The texts the program gives elsewhere for a file it cannot write; the
    // system's own words where it has none of its own.
    const int code = systemErrorFromErrno(err);
    const QString text = code == 1117 ? QString() : systemErrorText(code);
    return text.isEmpty() ? qt_error_string(err) : text;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    int failure = 0;
    const auto fail = [&](int err) {
        failure = err ? err : EIO;
        if (error)
            *error = fileErrorText(failure);
        errno = failure;
        return false;
    };

    QFileInfo existing(path);
    if (existing.isDir())
        return fail(EISDIR);
    if (existing.exists() && !existing.isWritable())
        return fail(EACCES);
    // A link stays a link: the file it leads to is the one replaced.
    QString finalPath = existing.absoluteFilePath();
    for (int depth = 0; depth < 128 && existing.isSymLink(); ++depth) {
        existing.setFile(existing.symLinkTarget());
        finalPath = existing.absoluteFilePath();
    }
    const QString directory = existing.absolutePath();
    const QByteArray nativeDirectory = QFile::encodeName(directory);
    const QByteArray nativeFinal = QFile::encodeName(finalPath);

    struct stat old {};
    const bool replacing = ::stat(nativeFinal.constData(), &old) == 0;
    // The new file keeps the old one's permissions; until it has them nobody
    // else may read it.
    const mode_t mode = replacing ? 0600 : 0666;

    QByteArray nativeTemporary;
    int fd = ::open(nativeDirectory.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    const bool unnamed = fd >= 0;
    if (!unnamed) {
        // A file system without unnamed files: the temporary has its name
        // from the start.
        for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
            nativeTemporary = QFile::encodeName(directory + QLatin1Char('/') + temporaryName(existing.fileName()));
            fd = ::open(nativeTemporary.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0)
            return fail(errno);
    }
    const auto discard = [&](int err) {
        ::close(fd);
        if (!nativeTemporary.isEmpty())
            ::unlink(nativeTemporary.constData());
        return fail(err);
    };

    // Keeping the permissions is worth a try, not a failed save: a file
    // system that keeps none (FAT, some shared folders) refuses them, and the
    // file it holds is the same with or without. Until then the new file is
    // its owner's alone, so a refusal never lets more people read it.
    if (replacing && planted(AtomicWriteStep::Permissions, 1) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    if (const int err = writeAll(fd, bytes))
        return discard(err);
    // A disk that is full may refuse the data only when it is flushed.
    if (const int fault = planted(AtomicWriteStep::Sync, 1))
        return discard(fault);
    if (::fdatasync(fd) != 0 && errno != EINVAL)
        return discard(errno);

    if (unnamed) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        int err = EEXIST;
        for (int attempt = 0; attempt < 16 && err == EEXIST; ++attempt) {
            nativeTemporary = QFile::encodeName(directory + QLatin1Char('/') + temporaryName(existing.fileName()));
            err = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, nativeTemporary.constData(), AT_SYMLINK_FOLLOW) == 0
                ? 0 : errno;
        }
        if (err) {
            nativeTemporary.clear();
            return discard(err);
        }
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(nativeTemporary.constData());
        return fail(err);
    }
    int err = planted(AtomicWriteStep::Replace, 1);
    if (!err && ::rename(nativeTemporary.constData(), nativeFinal.constData()) != 0)
        err = errno;
    if (err) {
        ::unlink(nativeTemporary.constData());
        return fail(err);
    }

    // Earlier saves of this file that were killed half-way left theirs.
    const QString name = existing.fileName();
    removeStaleTemporaries(directory, [&](const QString& other) { return other == name; });
    errno = 0;
    return true;
}

void setAtomicWriteFault(AtomicWriteFault fault)
{
    plantedFault() = std::move(fault);
}

QString temporaryTargetName(const QString& fileName)
{
    QString target;
    return isTemporary(fileName, &target) ? target : QString();
}

int removeStaleTemporaries(const QString& directory, const std::function<bool(const QString&)>& isOurs,
                           int staleSeconds)
{
    if (directory.isEmpty() || !isOurs)
        return 0;
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-staleSeconds);
    int removed = 0;
    const QFileInfoList files = QDir(directory).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& file : files) {
        QString target;
        if (!isTemporary(file.fileName(), &target))
            continue;
        // One without its target's name in it can only be ours as well.
        if (!target.isEmpty() && !isOurs(target))
            continue;
        if (file.lastModified().toUTC() >= before)
            continue;
        if (QFile::remove(file.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

} // namespace qv
