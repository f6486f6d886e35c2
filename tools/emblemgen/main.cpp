// emblemgen --out DIR --qrc FILE
// Draws the faction emblems at every predrawn size into DIR/faction_<size>.argb
// (the twelve images' pixels one after the other) and the sets' badges into
// DIR/sets_<size>.argb (the badge table's order) and the splash picture into
// DIR/splash.argb, and lists them in FILE, a
// resource list serving them as ":/emblems/<name>", stored uncompressed. Run
// it with the offscreen platform: it paints text.
#include "ui/FactionEmblem.h"
#include "ui/SetBadge.h"
#include "ui/SplashPicture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

bool write(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "emblemgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const qsizetype outAt = args.indexOf(QStringLiteral("--out"));
    const qsizetype qrcAt = args.indexOf(QStringLiteral("--qrc"));
    if (outAt < 0 || outAt + 1 >= args.size() || qrcAt < 0 || qrcAt + 1 >= args.size()) {
        std::fprintf(stderr, "usage: emblemgen --out DIR --qrc FILE\n");
        return 2;
    }
    const QDir out(args.at(outAt + 1));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "emblemgen: cannot make %s\n", qPrintable(out.path()));
        return 1;
    }
    QByteArray qrc = "<RCC>\n  <qresource prefix=\"/emblems\">\n";
    for (int size : PredrawnFactionEmblemSizes()) {
        QByteArray pixels;
        for (int i = 0; i < kFactionEmblemCount; ++i) {
            const QImage image = DrawFactionEmblem(i, size);
            for (int y = 0; y < size; ++y)
                pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(size) * 4);
        }
        const QString name = QStringLiteral("faction_%1.argb").arg(size);
        if (!write(out.filePath(name), pixels))
            return 1;
        qrc += "    <file compression-algorithm=\"none\" alias=\"" + name.toUtf8() + "\">"
            + out.absoluteFilePath(name).toUtf8() + "</file>\n";
    }
    for (int size : PredrawnSetBadgeSizes()) {
        QByteArray pixels;
        for (const SetBadgeStyle& badge : SetBadgeTable()) {
            const QImage image = DrawSetBadge(QString::fromLatin1(badge.Code), QColor(badge.Colour), size);
            for (int y = 0; y < size; ++y)
                pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(size) * 4);
        }
        const QString name = QStringLiteral("sets_%1.argb").arg(size);
        if (!write(out.filePath(name), pixels))
            return 1;
        qrc += "    <file compression-algorithm=\"none\" alias=\"" + name.toUtf8() + "\">"
            + out.absoluteFilePath(name).toUtf8() + "</file>\n";
    }
    {
        const QImage image = DrawSplashPicture();
        QByteArray pixels;
        for (int y = 0; y < image.height(); ++y)
            pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(image.width()) * 4);
        const QString name = QStringLiteral("splash.argb");
        if (!write(out.filePath(name), pixels))
            return 1;
        qrc += "    <file compression-algorithm=\"none\" alias=\"" + name.toUtf8() + "\">"
            + out.absoluteFilePath(name).toUtf8() + "</file>\n";
    }
    qrc += "  </qresource>\n</RCC>\n";
    return write(args.at(qrcAt + 1), qrc) ? 0 : 1;
}
