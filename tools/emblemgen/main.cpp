// emblemgen --out DIR --qrc FILE
// Draws the faction emblems at every predrawn size into DIR/faction_<size>.argb
// (the twelve images' pixels one after the other) and the sets' badges into
// DIR/sets_<size>.argb (the badge table's order), the tool buttons' pictures
// into DIR/tools_<size>.argb (their table's order) and the splash picture into
// DIR/splash.argb, and lists them in FILE, a
// resource list serving them as ":/emblems/<name>", stored uncompressed. Run
// it with the offscreen platform: it paints text.
#include "platform/system/FontFamilies.h"
#include "ui/FactionEmblem.h"
#include "ui/PredrawnPixels.h"
#include "ui/SetBadge.h"
#include "ui/SplashPicture.h"
#include "ui/ToolPicture.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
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
    // The letters must come out in the faces every machine that ran the
    // set-up has, never in a substitute the font system picks for a missing
    // one: that would differ from machine to machine.
    for (const QString& named : {QStringLiteral("Arial"), QStringLiteral("Verdana")}) {
        QFont font = qv::NamedFont(named);
        font.setBold(true);
        const QString got = QFontInfo(font).family();
        if (got != qv::StandInFamily(named)) {
            std::fprintf(stderr, "emblemgen: %s would be drawn in %s instead of %s; run scripts/setup.sh\n",
                         qPrintable(named), qPrintable(got), qPrintable(qv::StandInFamily(named)));
            return 1;
        }
    }
    const QDir out(args.at(outAt + 1));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "emblemgen: cannot make %s\n", qPrintable(out.path()));
        return 1;
    }
    QByteArray qrc = "<RCC>\n  <qresource prefix=\"/emblems\">\n";
    // Writes the images one after the other into DIR/name and lists the file.
    const auto add = [&](const QString& name, const QList<QImage>& images) {
        QByteArray pixels;
        for (const QImage& image : images)
            pixels += PredrawnPixelsOf(image);
        if (!write(out.filePath(name), pixels))
            return false;
        qrc += "    <file compression-algorithm=\"none\" alias=\"" + name.toUtf8() + "\">"
            + out.absoluteFilePath(name).toUtf8() + "</file>\n";
        return true;
    };
    for (int size : PredrawnFactionEmblemSizes()) {
        QList<QImage> images;
        for (int i = 0; i < kFactionEmblemCount; ++i)
            images.append(DrawFactionEmblem(i, size));
        if (!add(QStringLiteral("faction_%1.argb").arg(size), images))
            return 1;
    }
    for (int size : PredrawnSetBadgeSizes()) {
        QList<QImage> images;
        for (const SetBadgeStyle& badge : SetBadgeTable())
            images.append(DrawSetBadge(QString::fromLatin1(badge.Code), QColor(badge.Colour), size));
        if (!add(QStringLiteral("sets_%1.argb").arg(size), images))
            return 1;
    }
    for (int size : PredrawnToolPictureSizes()) {
        QList<QImage> images;
        for (int i = 0; i < kToolPictureCount; ++i)
            images.append(DrawToolPicture(ToolPicture(i), size));
        if (!add(QStringLiteral("tools_%1.argb").arg(size), images))
            return 1;
    }
    if (!add(QStringLiteral("splash.argb"), {DrawSplashPicture()}))
        return 1;
    qrc += "  </qresource>\n</RCC>\n";
    return write(args.at(qrcAt + 1), qrc) ? 0 : 1;
}
