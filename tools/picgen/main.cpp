// picgen: draws a placeholder card picture for every catalogue record.
//
//   picgen --out DIR --qrc FILE catalogue.json...
//
// Each record's CharacterJPGImage becomes DIR/<name>.jpg, a card in the
// faction's colour of the cards' own colour table, with the silhouette of
// what the figure is (droid, vehicle, creature or person), its name, set code
// and number; FILE is a resource list that serves them as ":/jpeg/<name>".
// Run it with the offscreen platform: it paints text, so it needs fonts but
// no display.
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
#include <QSet>
#include <QTextStream>
#include <cmath>
#include <cstdio>

#include "model/AbilityBitTable.h"
#include "model/FactionColours.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr int kQuality = 80;

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "picgen: %s\n", qPrintable(message));
    std::exit(1);
}

enum class FigureKind { Person, Droid, Vehicle, Creature, Starship };

bool hasAbility(const QJsonObject& record, const char* caption)
{
    const AbilityBitRow* row = FindAbilityCaption(caption);
    if (!row)
        fail(QStringLiteral("no ability named %1").arg(QString::fromLatin1(caption)));
    const QString word = QStringLiteral("AbilitiesMask%1").arg(row->Word);
    // The masks are written as hexadecimal texts ("0x..."); a word the
    // record lacks is 0.
    const quint64 mask = record.value(word).toString().toULongLong(nullptr, 0);
    return (mask & row->Mask()) != 0;
}

// What the figure is, from its ability bits: droids by their trait, beasts
// and their riders by savagery or the charge, vehicles by their guns, crews
// and hulls; everyone else is a person.
FigureKind kindOf(const QJsonObject& record)
{
    // Starship picture lists name their kind: ships carry no ability masks.
    if (record.value("Kind").toString() == QLatin1String("Starship"))
        return FigureKind::Starship;
    if (hasAbility(record, "Droid"))
        return FigureKind::Droid;
    if (hasAbility(record, "Savage") || hasAbility(record, "Galloping Attack"))
        return FigureKind::Creature;
    for (const char* sign : {"Mounted Weapon", "Gunner", "Accelerate", "Rigid"})
        if (hasAbility(record, sign))
            return FigureKind::Vehicle;
    return FigureKind::Person;
}

// The figure's silhouette standing on the card's ground line at `centre`.
void drawFigure(QPainter& p, FigureKind kind, QPointF centre)
{
    const qreal x = centre.x();
    const qreal y = centre.y();   // the ground line
    QPainterPath path;
    switch (kind) {
    case FigureKind::Person:
        path.addEllipse(QPointF(x, y - 124), 30, 30);
        path.moveTo(x - 62, y);
        path.cubicTo(x - 56, y - 76, x + 56, y - 76, x + 62, y);
        path.closeSubpath();
        break;
    case FigureKind::Droid:
        // Boxy head with an antenna, a square trunk and two legs.
        path.addRoundedRect(QRectF(x - 26, y - 150, 52, 38), 6, 6);
        path.addRect(QRectF(x - 2, y - 168, 4, 18));
        path.addEllipse(QPointF(x, y - 170), 5, 5);
        path.addRoundedRect(QRectF(x - 40, y - 106, 80, 62), 8, 8);
        path.addRect(QRectF(x - 34, y - 44, 20, 44));
        path.addRect(QRectF(x + 14, y - 44, 20, 44));
        path.addRoundedRect(QRectF(x - 58, y - 100, 14, 46), 6, 6);
        path.addRoundedRect(QRectF(x + 44, y - 100, 14, 46), 6, 6);
        break;
    case FigureKind::Vehicle:
        // A hull on its tracks with a turret and a long gun.
        path.addRoundedRect(QRectF(x - 88, y - 34, 176, 34), 16, 16);
        path.addRoundedRect(QRectF(x - 78, y - 76, 156, 46), 10, 10);
        path.addRoundedRect(QRectF(x - 34, y - 110, 68, 38), 12, 12);
        path.addRect(QRectF(x + 30, y - 98, 62, 10));
        break;
    case FigureKind::Starship:
        // A long rounded hull seen from the side, with a bridge tower,
        // two engine pods and a spine fin.
        path.addRoundedRect(QRectF(x - 96, y - 78, 192, 36), 18, 18);
        path.addRoundedRect(QRectF(x - 40, y - 104, 58, 30), 8, 8);
        path.addEllipse(QRectF(x - 104, y - 50, 60, 22));
        path.addEllipse(QRectF(x - 104, y - 98, 60, 22));
        path.moveTo(x + 10, y - 104);
        path.lineTo(x + 54, y - 126);
        path.lineTo(x + 64, y - 76);
        path.closeSubpath();
        break;
    case FigureKind::Creature:
        // A four-legged beast with a raised head and a tail.
        path.addEllipse(QRectF(x - 70, y - 96, 128, 62));
        path.addEllipse(QRectF(x + 38, y - 138, 46, 36));
        path.moveTo(x + 40, y - 88);
        path.lineTo(x + 52, y - 124);
        path.lineTo(x + 70, y - 118);
        path.lineTo(x + 56, y - 76);
        path.closeSubpath();
        for (const qreal legX : {-58.0, -32.0, 18.0, 40.0})
            path.addRoundedRect(QRectF(x + legX, y - 52, 14, 52), 5, 5);
        path.moveTo(x - 66, y - 78);
        path.quadTo(x - 96, y - 84, x - 92, y - 120);
        path.lineTo(x - 84, y - 118);
        path.quadTo(x - 86, y - 92, x - 62, y - 70);
        path.closeSubpath();
        break;
    }
    path.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawPath(path);
}

// `step` moves the figure: 0 stands it in the middle, the frames of an
// animated record walk it to and fro.
QImage drawCard(const QString& name, const QString& faction, FigureKind kind, const QString& code, int number,
                qreal step = 0)
{
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    const QColor base = ColorFromBgr(FactionColorTable(faction).Color);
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
    p.save();
    p.setClipRect(QRectF(10, 40, kWidth - 20, 200));
    const qreal sway = 18 * std::sin(step * 2 * M_PI);
    const qreal bob = 6 * std::abs(std::sin(step * 4 * M_PI));
    drawFigure(p, kind, QPointF(kWidth / 2.0 + sway, 236 - bob));
    p.restore();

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
    // A file of several products lists each with its own picture code.
    QList<QJsonObject> sets;
    for (const QString& input : inputs) {
        QFile f(input);
        if (!f.open(QIODevice::ReadOnly))
            fail("cannot read " + input);
        const QJsonObject data = QJsonDocument::fromJson(f.readAll()).object();
        if (!data.contains("Products"))
            sets.append(data);
        for (const QJsonValue& product : data.value("Products").toArray())
            sets.append(product.toObject());
    }
    QSet<QString> drawn;
    for (const QJsonObject& set : sets) {
        const QString code = set.value("PictureCode").toString();
        for (const QJsonValue& v : set.value("Records").toArray()) {
            const QJsonObject r = v.toObject();
            const QString picture = r.value("CharacterJPGImage").toString();
            // A record that shows a repeated record's picture draws none: the
            // record it repeats does.
            if (picture.isEmpty() || r.value("SharedPicture").toBool())
                continue;
            if (drawn.contains(picture))
                fail("two records draw the picture " + picture);
            drawn.insert(picture);
            const FigureKind kind = kindOf(r);
            const QString name = r.value("Name").toString();
            const QString faction = r.value("Faction").toString();
            const int number = r.value("Number").toInt();
            const QImage img = drawCard(name, faction, kind, code, number);
            const QString file = picture + ".jpg";
            if (!img.save(outDir + "/" + file, "JPEG", kQuality))
                fail("cannot write " + file);
            qs << "    <file alias=\"" << picture << "\">" << relDir << "/" << file << "</file>\n";
            // An animated record's frames: the same card, its figure a step
            // further along its walk in each.
            const QJsonArray frames = r.value("AnimationFrames").toArray();
            for (int i = 0; i < frames.size(); ++i) {
                const QString frame = frames[i].toString();
                if (frame.isEmpty())
                    continue;
                const QImage still = drawCard(name, faction, kind, code, number, qreal(i) / frames.size());
                if (!still.save(outDir + "/" + frame + ".jpg", "JPEG", kQuality))
                    fail("cannot write " + frame);
                qs << "    <file alias=\"" << frame << "\">" << relDir << "/" << frame << ".jpg</file>\n";
            }
        }
    }
    // Pictures a product carries that no record names: one small plain card each.
    for (const QJsonObject& set : sets) {
        for (const QJsonValue& v : set.value("UnnamedPictures").toArray()) {
            const QString picture = v.toString();
            if (drawn.contains(picture))
                fail("two records draw the picture " + picture);
            drawn.insert(picture);
            QImage img(60, 80, QImage::Format_RGB32);
            img.fill(QColor(90, 96, 104));
            if (!img.save(outDir + "/" + picture + ".jpg", "JPEG", kQuality))
                fail("cannot write " + picture);
            qs << "    <file alias=\"" << picture << "\">" << relDir << "/" << picture << ".jpg</file>\n";
        }
    }
    qs << "  </qresource>\n</RCC>\n";
    QFile out(qrcPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(qrc.toUtf8()) < 0)
        fail("cannot write " + qrcPath);
    return 0;
}
