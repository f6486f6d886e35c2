/*
 * Writes files through QSaveFile and tidies up the temporaries that interrupted writes leave
 * behind. The write keeps the errno of the failing step past the QSaveFile's destruction. After a
 * successful commit it sweeps stale temporaries for the same target name, which
 * temporaryTargetName recognises by a dot and a six-character suffix.
 */
#include "platform/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace qv {

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    bool written = false;
    int failure = 0;
    {
        QSaveFile file(path);
        // errno is cleared before each step, so the value caught afterwards belongs to that step.
        errno = 0;
        written = file.open(QIODevice::WriteOnly);
        if (written && file.write(bytes) != bytes.size()) {
            written = false;
            // Caught before cancelWriting, whose own calls may change errno.
            failure = errno;
            file.cancelWriting();
        } else if (written) {
            errno = 0;
            written = file.commit();
        }
        if (!written && failure == 0)
            failure = errno;
        if (!written && error)
            *error = file.errorString();
    }   // the temporary file of a failed write is gone here
    if (!written) {
        // Restored after the scope, because destroying the QSaveFile may change errno.
        errno = failure;
        return false;
    }
    // Earlier saves of this file that were killed half-way left theirs.
    const QFileInfo target(path);
    const QString name = target.fileName();
    removeStaleTemporaries(target.absolutePath(), [&](const QString& other) { return other == name; });
    errno = 0;
    return true;
}

QString temporaryTargetName(const QString& fileName)
{
    constexpr int kRandom = 6;
    // For "a.ini.Ab3dE9" (12 characters) dot is 5, a '.', so the result is "a.ini". The dot must
    // be at index 1 or later, so ".Ab3dE9" gives an empty text.
    const qsizetype dot = fileName.size() - kRandom - 1;
    if (dot < 1 || fileName.at(dot) != QLatin1Char('.'))
        return {};
    for (qsizetype i = dot + 1; i < fileName.size(); ++i) {
        const char16_t c = fileName.at(i).unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return {};
    }
    return fileName.left(dot);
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
        const QString target = temporaryTargetName(file.fileName());
        if (target.isEmpty() || !isOurs(target))
            continue;
        // Both times are compared in UTC, so a local time-zone change does not make a file look
        // fresh or stale.
        if (file.lastModified().toUTC() >= before)
            continue;
        if (QFile::remove(file.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

} // namespace qv
