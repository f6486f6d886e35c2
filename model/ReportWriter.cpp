#include "model/ReportWriter.h"

#include "platform/files/AtomicFile.h"
#include "platform/system/Process.h"
#include "platform/system/SystemInfo.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace {

constexpr int kErrorPathNotFound = 3;
constexpr int kErrorAccessDenied = 5;
constexpr int kErrorWriteFault = 29;

bool hasSurrogates(const QString& text)
{
    for (const QChar c : text)
        if (c.isSurrogate())
            return true;
    return false;
}

} // namespace

QString ReportPadOrCut(const QString& text, int width)
{
    if (width <= 0)
        return QString();
    if (!hasSurrogates(text)) {
        if (text.size() >= width)
            return text.left(width);
        return text + QString(width - text.size(), QLatin1Char(' '));
    }
    // Count code points so that a character outside the basic plane counts
    // once and is never cut in half.
    QString out;
    int count = 0;
    for (int i = 0; i < text.size() && count < width; ++count) {
        const int step = (text.at(i).isHighSurrogate() && i + 1 < text.size()
                          && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        out += text.mid(i, step);
        i += step;
    }
    if (count < width)
        out += QString(width - count, QLatin1Char(' '));
    return out;
}

QString ReportNumber(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char(' '));
}

int ReportTextToInt(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

QByteArray ReportBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

bool WriteReportFile(const QString& path, const QStringList& lines, int* systemError)
{
    auto fail = [systemError](int code) {
        if (systemError)
            *systemError = code ? code : kErrorWriteFault;
        return false;
    };
    if (systemError)
        *systemError = 0;
    if (path.isEmpty())
        return fail(kErrorPathNotFound);
    // A name without a folder goes with the player's other files, never
    // among the files the program ships.
    const QString target = QDir(qv::userDataDirectory()).absoluteFilePath(path);
    const QFileInfo info(target);
    if (!info.dir().exists())
        return fail(kErrorPathNotFound);
    if (info.isDir())
        return fail(kErrorAccessDenied);
    // A file the player marked read-only stays, whoever runs the program.
    // (Only the file's own mode bits count: "writable by the current user"
    // is always true for an administrator.)
    constexpr auto anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.exists() && !(QFile::permissions(target) & anyWrite))
        return fail(kErrorAccessDenied);

    const QByteArray bytes = ReportBytes(lines);
    if (!qv::writeFileAtomically(target, bytes))
        return fail(qv::systemErrorFromErrno(errno));
    return true;
}
