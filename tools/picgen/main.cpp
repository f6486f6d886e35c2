// picgen: draws a placeholder card picture for every catalogue record.
//
//   picgen --out DIR --qrc FILE catalogue.json...
//
// Each record's CharacterJPGImage becomes DIR/<name>.jpg, a card in the
// faction's colour with the figure's name, set code and number; FILE is a
// resource list that serves them as ":/jpeg/<name>". Run it with the offscreen
// platform: it paints text, so it needs fonts but no display.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr int kQuality = 80;

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "picgen: %s\n", qPrintable(message));
    std::exit(1);
}

// Card colours by faction bit; anything else is drawn in slate.
QColor factionColour(int factionBit)
{
    switch (factionBit) {
    case 1: return QColor(0x2E, 0x6F, 0xB8);     // Orrinth blue
    case 2: return QColor(0x9E, 0x1F, 0x24);     // Dravik crimson
    case 4: return QColor(0xC8, 0x8A, 0x1E);     // Veskaran amber
    case 8: return QColor(0x3C, 0x8D, 0x5A);     // Kholvaris green
    case 16: return QColor(0x6B, 0x5B, 0x4A);    // Ruskarel umber
    case 32: return QColor(0x5C, 0x8F, 0xC9);    // Aldrevin sky
    case 64: return QColor(0x1F, 0x8C, 0x8C);    // Sarnethi teal
    case 128: return QColor(0x7A, 0x4E, 0x9E);   // Kastovel violet
    case 256: return QColor(0x3A, 0x1E, 0x2E);   // Morrak plum
    case 512: return QColor(0x8C, 0x8C, 0x2E);   // Vorkellan olive
    default: return QColor(0x55, 0x60, 0x6E);
    }
}

QImage drawCard(const QString& name, const QString& faction, int factionBit, const QString& code, int number)
{
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    const QColor base = factionColour(factionBit);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, kHeight);
    bg.setColorAt(0, base.lighter(135));
    bg.setColorAt(1, base.darker(170));
    p.fillRect(img.rect(), bg);

    // Frame and the figure's silhouette.
    p.setPen(QPen(QColor(240, 232, 210), 4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 6, kWidth - 12, kHeight - 12), 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(QPointF(kWidth / 2.0, 112), 34, 34);
    QPainterPath body;
    body.moveTo(kWidth / 2.0 - 62, 236);
    body.cubicTo(kWidth / 2.0 - 56, 160, kWidth / 2.0 + 56, 160, kWidth / 2.0 + 62, 236);
    body.closeSubpath();
    p.drawPath(body);

    // Set code and number at the top, name and faction in the banner below.
    QFont small(QStringLiteral("DejaVu Sans"), 11, QFont::Bold);
    p.setFont(small);
    p.setPen(QColor(250, 246, 235));
    p.drawText(QRect(16, 14, kWidth - 32, 24), Qt::AlignLeft | Qt::AlignVCenter, code);
    p.drawText(QRect(16, 14, kWidth - 32, 24), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("#%1").arg(number, 2, 10, QLatin1Char('0')));

    const QRect banner(12, 244, kWidth - 24, 64);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 24, 170));
    p.drawRoundedRect(banner, 8, 8);
    QFont title(QStringLiteral("DejaVu Sans"), 12, QFont::Bold);
    // Shrink long names until they fit on two lines.
    for (int size = 12; size >= 7; --size) {
        title.setPointSize(size);
        const QRect need = QFontMetrics(title).boundingRect(banner.adjusted(6, 4, -6, -20),
                                                            Qt::TextWordWrap | Qt::AlignCenter, name);
        if (need.height() <= banner.height() - 22)
            break;
    }
    p.setFont(title);
    p.setPen(QColor(250, 246, 235));
    p.drawText(banner.adjusted(6, 2, -6, -20), Qt::TextWordWrap | Qt::AlignCenter, name);
    QFont sub(QStringLiteral("DejaVu Sans"), 8);
    p.setFont(sub);
    p.setPen(QColor(220, 214, 196));
    p.drawText(banner.adjusted(6, 0, -6, -4), Qt::AlignHCenter | Qt::AlignBottom, faction);
    p.end();
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString outDir, qrcPath;
    QStringList inputs;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size())
            outDir = args[++i];
        else if (args[i] == "--qrc" && i + 1 < args.size())
            qrcPath = args[++i];
        else
            inputs.append(args[i]);
    }
    if (outDir.isEmpty() || qrcPath.isEmpty())
        fail("usage: picgen --out DIR --qrc FILE catalogue.json...");
    QDir().mkpath(outDir);

    QString qrc;
    QTextStream qs(&qrc);
    qs << "<RCC>\n  <qresource prefix=\"/jpeg\">\n";
    const QString relDir = QFileInfo(qrcPath).absoluteDir().relativeFilePath(QDir(outDir).absolutePath());
    for (const QString& input : inputs) {
        QFile f(input);
        if (!f.open(QIODevice::ReadOnly))
            fail("cannot read " + input);
        const QJsonObject set = QJsonDocument::fromJson(f.readAll()).object();
        const QString code = set.value("PictureCode").toString();
        for (const QJsonValue& v : set.value("Records").toArray()) {
            const QJsonObject r = v.toObject();
            const QString picture = r.value("CharacterJPGImage").toString();
            if (picture.isEmpty())
                continue;
            const QImage img = drawCard(r.value("Name").toString(), r.value("Faction").toString(),
                                        r.value("FactionID").toInt(), code, r.value("Number").toInt());
            const QString file = picture + ".jpg";
            if (!img.save(outDir + "/" + file, "JPEG", kQuality))
                fail("cannot write " + file);
            qs << "    <file alias=\"" << picture << "\">" << relDir << "/" << file << "</file>\n";
            // An animated record's frames: the same card, its figure turned a
            // step further in each frame.
            const QJsonArray frames = r.value("AnimationFrames").toArray();
            for (int i = 0; i < frames.size(); ++i) {
                const QString frame = frames[i].toString();
                if (frame.isEmpty())
                    continue;
                QImage still = img.copy();
                QPainter fp(&still);
                fp.setRenderHint(QPainter::Antialiasing);
                fp.setPen(QPen(QColor(250, 246, 235, 200), 6));
                const int slot = i == 0 ? 12 : i;
                fp.drawArc(QRectF(kWidth / 2.0 - 50, 62, 100, 100), (90 - slot * 30) * 16, 40 * 16);
                fp.end();
                if (!still.save(outDir + "/" + frame + ".jpg", "JPEG", kQuality))
                    fail("cannot write " + frame);
                qs << "    <file alias=\"" << frame << "\">" << relDir << "/" << frame << ".jpg</file>\n";
            }
        }
    }
    qs << "  </qresource>\n</RCC>\n";
    QFile out(qrcPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(qrc.toUtf8()) < 0)
        fail("cannot write " + qrcPath);
    return 0;
}
