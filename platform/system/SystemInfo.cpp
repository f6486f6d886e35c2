#include "platform/system/SystemInfo.h"

#include "platform/store/Registry.h"

#include <QFileInfo>
#include <QSysInfo>
#include <QFile>
#include <QStringList>

#include <cstdio>

#ifndef QUORVEX_VERSION
#define QUORVEX_VERSION "0.0.0"
#endif

namespace qv {

namespace {

QString executablePath()
{
    // /proc/self/exe works before (and without) an application object. The
    // executable does not change while it runs, and every record built asks
    // for its folder: the link is read once.
    static const QString target = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return target;
}

void standardErrorSink(const QString& line)
{
    const QByteArray bytes = line.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void (*g_sink)(const QString&) = standardErrorSink;

QString& programDirectoryStandIn()
{
    static QString dir;
    return dir;
}

} // namespace

QString computerName()
{
    return QSysInfo::machineHostName();
}

QString applicationDirectory()
{
    QString dir = qEnvironmentVariable("QUORVEX_APPDIR");
    if (dir.isEmpty())
        dir = programDirectoryStandIn();
    if (dir.isEmpty())
        dir = QFileInfo(executablePath()).absolutePath();
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

void setProgramDirectoryForTests(const QString& directory)
{
    programDirectoryStandIn() = directory;
}

QString userDataDirectory()
{
    if (!qEnvironmentVariable("QUORVEX_APPDIR").isEmpty())
        return applicationDirectory();
    return QFileInfo(RegistryStore::defaultPath()).absolutePath();
}

QString executableFileName()
{
    return QFileInfo(executablePath()).fileName();
}

QString fileVersion()
{
    // The project's version has three numbers; the version text shows four.
    QStringList parts = QString::fromLatin1(QUORVEX_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    for (QString& part : parts) {
        bool ok = false;
        part = QString::number(part.toUInt(&ok));
    }
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

QDateTime executableFileDate()
{
    return QFileInfo(executablePath()).lastModified();
}

WindowsVersion windowsVersion()
{
    // Not a system of the NT line.
    return {};
}

quint64 totalPhysicalMemory()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    // /proc files report a size of 0, so the whole text is read at once.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (!line.startsWith("MemTotal:"))
            continue;
        const QList<QByteArray> fields = line.mid(9).simplified().split(' ');
        if (fields.isEmpty())
            return 0;
        bool ok = false;
        const quint64 kb = fields.first().toULongLong(&ok);
        return ok ? kb * 1024 : 0;
    }
    return 0;
}

void debugOutput(const QString& line)
{
    if (g_sink)
        g_sink(line);
}

void setDebugOutputSink(void (*sink)(const QString&))
{
    g_sink = sink ? sink : standardErrorSink;
}

} // namespace qv
