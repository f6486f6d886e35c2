// Picture, INI and custom-file figures for files another player may send: a
// progressive picture whose first scan of detail is repeated until the file is 400 KB,
// 3.9 MB and 9.9 MB; a progressive picture of 5792 by 5792 pixels on a
// custom record and in the resource library; the same picture in one pass;
// progressive pictures of 4000 by 3000 and 2400 by 1800 pixels;
// 64 scans over a grey picture of 5784 by 5784 pixels, coded either way;
// a picture carrying 250 segments of camera data of 64 KB; a picture in one
// pass whose components come in scans of their own, claiming 5792 by 5792;
// an INI file of a million keys in one section and one of a section name of
// 10 MB; and a custom-miniature file of 100,000 sections named alike beside
// one of 100,000 names that differ. Each case runs in a process of its own,
// which reports its time, the processor time it took and the peak memory it
// added.
//
// Goal: every picture shown or refused within half a second of processor
// time, every INI file read within a second; each under 50 MB beyond the
// file's own size; the sections named alike read in no more than 1.25 times
// the time of those named apart (a read linear in the file).
#include "BenchSupport.h"
#include "model/CustomFiles.h"
#include "model/MiniatureList.h"
#include "model/Utilities.h"
#include "platform/files/IniFile.h"
#include "platform/system/SystemInfo.h"
#include "tests/support/CostlyPictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>

namespace {

constexpr double kGoalPictureCpuMs = 500;
constexpr double kGoalIniCpuMs = 1000;
constexpr double kGoalExtraMB = 50;
constexpr int kGiveUpMs = 120000;

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A picture of width by height pixels, mostly plain, so that it is small.
QByteArray largePicture(bool progressive, int width = 5792, int height = 5792)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(210, 200, 180));
    {
        QPainter painter(&image);
        painter.setBrush(QColor(40, 90, 150));
        painter.drawEllipse(QRect(width / 6, height / 6, width * 2 / 3, height * 2 / 3));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(50);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A plain progressive picture with its first scan of detail repeated until
// the file is about `bytes` long.
QByteArray repeatedScans(qint64 bytes)
{
    const QByteArray plain = qvtest::plainProgressiveJpeg(QSize(2896, 2896));
    const auto [from, to] = qvtest::scanAt(plain, 1);
    const qint64 scan = to - from;
    return qvtest::withScanRepeated(plain, 1, int(std::max<qint64>(0, (bytes - plain.size()) / scan)));
}

QByteArray customsNamed(bool alike)
{
    QByteArray text;
    for (int i = 0; i < 100000; ++i) {
        const QByteArray name = alike ? QByteArray("Rex") : "Rex " + QByteArray::number(i);
        text += "[" + name + "]\r\nName=" + name + "\r\nSet=Home Brew\r\n";
    }
    return text;
}

struct Case {
    const char* what;
    const char* kind;   // "file", "library", "ini" or "customs"
    QString path;       // the picture file, the library's folder or the customs' folder
    QString name;       // the picture's name in the library
};

// One case in this process: prints its time and the memory it added.
int runOne(const Case& c)
{
    QPixmap picture;
    const long before = bench::resetPeakKb();
    int count = 0;
    const std::clock_t cpuBefore = std::clock();
    const double ms = bench::medianMs([&] {
        if (std::strcmp(c.kind, "file") == 0) {
            try {
                LoadJpegFromFile(c.path, &picture);
            } catch (const std::exception&) {
            }
            count = picture.isNull() ? 0 : picture.width();
        } else if (std::strcmp(c.kind, "library") == 0) {
            LoadJpegFromResourceDll(c.name, &picture);
            count = picture.isNull() ? 0 : picture.width();
        } else if (std::strcmp(c.kind, "ini") == 0) {
            const qv::IniFile ini(c.path);
            const QStringList sections = ini.sections();
            count = int(sections.size() + ini.readString(sections.value(0), QStringLiteral("k999999"), QString()).size());
        } else {
            TMiniatureList list;
            ReadCustomMiniatureFile(nullptr, QStringLiteral("\\\\Bench"), c.path, &list);
            count = list.Count();
        }
    }, 1);
    const double cpuMs = double(std::clock() - cpuBefore) * 1000.0 / CLOCKS_PER_SEC;
    std::printf("%.2f %.1f %d %.2f\n", ms, double(std::max(0L, bench::statusKb("VmHWM:") - before)) / 1024.0, count, cpuMs);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--case") == 0) {
        // The library is looked for in the program folder: the case's own.
        if (std::strcmp(argv[3], "library") == 0)
            qputenv("QUORVEX_APPDIR", argv[4]);
        QApplication app(argc, argv);
        const Case c{"", argv[3], QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5])};
        return runOne(c);
    }
    bench::ScratchWorld world;
    QApplication app(argc, argv);
    const QString dir = world.path();
    QList<Case> cases;
    const auto addFile = [&](const char* what, const QString& name, const QByteArray& bytes) {
        const QString path = dir + QLatin1Char('/') + name;
        writeBytes(path, bytes);
        cases.append({what, "file", path, QStringLiteral("-")});
    };
    addFile("progressive, a scan repeated: 400 KB", QStringLiteral("scans400k.jpg"), repeatedScans(400 * 1024));
    addFile("progressive, a scan repeated: 3.9 MB", QStringLiteral("scans4m.jpg"), repeatedScans(3900 * 1024));
    addFile("progressive, a scan repeated: 9.9 MB", QStringLiteral("scans10m.jpg"), repeatedScans(9900 * 1024));
    const QByteArray progressive = largePicture(true);
    addFile("progressive 5792 by 5792 on a custom record", QStringLiteral("large.jpg"), progressive);
    addFile("the same in one pass", QStringLiteral("largebaseline.jpg"), largePicture(false));
    addFile("progressive 4000 by 3000 on a custom record", QStringLiteral("camera.jpg"), largePicture(true, 4000, 3000));
    addFile("progressive 2400 by 1800 on a custom record", QStringLiteral("web.jpg"), largePicture(true, 2400, 1800));
    {
        const QByteArray grey = qvtest::plainProgressiveJpeg(QSize(5784, 5784));
        addFile("64 scans over 5784 by 5784", QStringLiteral("scans64.jpg"), qvtest::withScanRepeated(grey, 1, 58));
        addFile("64 scans over 5784 by 5784, arithmetic-coded", QStringLiteral("scans64a.jpg"),
                qvtest::arithmeticCoded(qvtest::withScanRepeated(grey, 3, 58)));
    }
    addFile("250 segments of camera data of 64 KB, 640 by 480", QStringLiteral("camera250.jpg"),
            qvtest::withCameraData(qvtest::encodedJpeg(QSize(640, 480), false), 250, 65535));
    addFile("a scan for each component, claiming 5792 by 5792", QStringLiteral("components.jpg"),
            qvtest::withFrameSize(qvtest::componentsInScansOfTheirOwn(QSize(724, 724)), 5792, 5792));
    const auto addIni = [&](const char* what, const QString& name, const QByteArray& bytes) {
        const QString path = dir + QLatin1Char('/') + name;
        writeBytes(path, bytes);
        cases.append({what, "ini", path, QStringLiteral("-")});
    };
    {
        QByteArray keys = "[Keys]\n";
        for (int i = 0; i < 1000000; ++i)
            keys += "k" + QByteArray::number(i) + "=1\n";
        addIni("INI: 1,000,000 keys in one section", QStringLiteral("keys.ini"), keys);
        addIni("INI: a section name of 10 MB", QStringLiteral("name.ini"),
               "[" + QByteArray(10 * 1024 * 1024, 'n') + "]\nk=1\n");
    }
    {
        const QByteArray shipped = readBytes(qv::applicationDirectory() + QStringLiteral("/QuorvexResources.dll"));
        const QString libraryDir = dir + QStringLiteral("/library");
        QDir().mkpath(libraryDir);
        if (shipped.size() > 24) {
            writeBytes(libraryDir + QStringLiteral("/QuorvexResources.dll"), qvtest::libraryCarrying(shipped, progressive));
            cases.append({"progressive 5792 by 5792 in the resource library", "library", libraryDir,
                          qvtest::firstFileName(shipped)});
        }
    }
    for (const bool alike : {true, false}) {
        const QString customs = dir + (alike ? QStringLiteral("/alike") : QStringLiteral("/differ"));
        QDir().mkpath(customs);
        writeBytes(customs + QStringLiteral("/QuorvexCustoms.ini"), customsNamed(alike));
        cases.append({alike ? "100,000 custom sections named alike" : "100,000 custom sections named apart", "customs",
                      customs, QStringLiteral("-")});
    }

    bool met = true;
    double alikeMs = -1;
    for (const Case& c : cases) {
        const QString file = c.kind == QLatin1String("customs") ? c.path + QStringLiteral("/QuorvexCustoms.ini")
                             : c.kind == QLatin1String("library") ? c.path + QStringLiteral("/QuorvexResources.dll")
                                                                  : c.path;
        const double fileMB = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--case"), QStringLiteral("0"), QString::fromLatin1(c.kind), c.path, c.name});
        double ms = 0, mb = 0, cpuMs = 0;
        int count = 0;
        bool ended = child.waitForFinished(kGiveUpMs);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        } else {
            ended = std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %d %lf", &ms, &mb, &count, &cpuMs)
                    == 4;
        }
        // The sections named alike come first; the verdict on them stands
        // on the line of those named apart, their measure.
        const bool customs = c.kind == QLatin1String("customs");
        const bool first = customs && alikeMs < 0;
        if (first)
            alikeMs = ms;
        const double goalCpuMs = c.kind == QLatin1String("ini") ? kGoalIniCpuMs : kGoalPictureCpuMs;
        const bool ok = ended
                        && (customs ? (first || alikeMs <= 1.25 * ms)
                                    : cpuMs < goalCpuMs && mb < fileMB + kGoalExtraMB);
        met &= ok;
        if (ended)
            std::printf("%-52s %7.2f MB file %9.2f ms %9.2f ms cpu %8.1f MB  result %d  (%s)\n", c.what, fileMB, ms,
                        cpuMs, mb, count, ok ? "met" : "MISSED");
        else
            std::printf("%-52s %7.2f MB file  not ended in %d s, stopped  (MISSED)\n", c.what, fileMB,
                        kGiveUpMs / 1000);
        std::fflush(stdout);
    }
    return met ? 0 : 1;
}
