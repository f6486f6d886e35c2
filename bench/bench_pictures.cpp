// Picture and custom-file figures for files another player may send: a
// progressive picture whose first scan of detail is repeated until the file is 400 KB,
// 3.9 MB and 9.9 MB; a progressive picture of 5792 by 5792 pixels on a
// custom record and in the resource library; the same picture in one pass;
// and a custom-miniature file of 100,000 sections named alike beside one of
// 100,000 names that differ. Each case runs in a process of its own, which
// reports its time and the peak memory it added.
//
// Goal: every picture under 1 s and under 50 MB beyond the file's own size;
// the sections named alike read in no more than 1.25 times the time of
// those named apart (a read linear in the file).
#include "BenchSupport.h"
#include "model/CustomFiles.h"
#include "model/MiniatureList.h"
#include "model/Utilities.h"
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
#include <exception>

namespace {

constexpr double kGoalMs = 1000;
constexpr double kGoalExtraMB = 50;
constexpr int kGiveUpMs = 120000;

long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Resident memory now, with the peak set back to it (the start of the
// application peaks well above what it keeps): what a case adds is its
// peak above this.
long residentKb()
{
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    return statusKb("VmRSS:");
}

long peakKb()
{
    return statusKb("VmHWM:");
}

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
    const char* kind;   // "file", "library" or "customs"
    QString path;       // the picture file, the library's folder or the customs' folder
    QString name;       // the picture's name in the library
};

// One case in this process: prints its time and the memory it added.
int runOne(const Case& c)
{
    QPixmap picture;
    const long before = residentKb();
    int count = 0;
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
        } else {
            TMiniatureList list;
            ReadCustomMiniatureFile(nullptr, QStringLiteral("\\\\Bench"), c.path, &list);
            count = list.Count();
        }
    }, 1);
    std::printf("%.2f %.1f %d\n", ms, double(std::max(0L, peakKb() - before)) / 1024.0, count);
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
        double ms = 0, mb = 0;
        int count = 0;
        bool ended = child.waitForFinished(kGiveUpMs);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        } else {
            ended = std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %d", &ms, &mb, &count) == 3;
        }
        // The sections named alike come first; the verdict on them stands
        // on the line of those named apart, their measure.
        const bool customs = c.kind == QLatin1String("customs");
        const bool first = customs && alikeMs < 0;
        if (first)
            alikeMs = ms;
        const bool ok = ended
                        && (customs ? (first || alikeMs <= 1.25 * ms)
                                    : ms < kGoalMs && mb < fileMB + kGoalExtraMB);
        met &= ok;
        if (ended)
            std::printf("%-52s %7.2f MB file %9.2f ms %8.1f MB  result %d  (%s)\n", c.what, fileMB, ms, mb, count,
                        ok ? "met" : "MISSED");
        else
            std::printf("%-52s %7.2f MB file  not ended in %d s, stopped  (MISSED)\n", c.what, fileMB,
                        kGiveUpMs / 1000);
        std::fflush(stdout);
    }
    return met ? 0 : 1;
}
