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
#include <algorithm>
#include <cmath>
#include <vector>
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

// ---- Maps and tiles ---------------------------------------------------------

// A small fixed generator, so that a picture is the same in every build.
class Dice {
public:
    explicit Dice(quint32 seed) : m_state(seed * 2654435761u + 12345u) {}
    int roll(int n)   // 0 .. n-1
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return n > 0 ? int(m_state % quint32(n)) : 0;
    }

private:
    quint32 m_state;
};

// Floor colours of one product: each origin keeps one look across its maps
// and tiles.
struct FloorLook {
    QColor floor;
    QColor grid;
    QColor wall;
    QColor rough;
};

FloorLook lookOf(const QString& origin)
{
    static const FloorLook looks[] = {
        {QColor(196, 170, 124), QColor(150, 126, 88), QColor(70, 52, 36), QColor(168, 122, 70)},    // sand
        {QColor(168, 174, 182), QColor(120, 126, 136), QColor(46, 52, 64), QColor(120, 140, 160)},  // steel
        {QColor(150, 178, 134), QColor(108, 136, 96), QColor(48, 64, 40), QColor(96, 130, 70)},     // moss
        {QColor(200, 188, 170), QColor(156, 142, 124), QColor(84, 64, 56), QColor(170, 120, 96)},   // stone
        {QColor(176, 196, 206), QColor(128, 150, 164), QColor(40, 60, 80), QColor(210, 226, 236)},  // ice
        {QColor(186, 150, 138), QColor(140, 106, 96), QColor(74, 38, 34), QColor(150, 90, 70)},     // rust
    };
    return looks[qHash(origin) % (sizeof(looks) / sizeof(looks[0]))];
}

// One plan of cols x rows squares: true where there is floor.
using Plan = std::vector<std::vector<bool>>;

// Rooms spread over a three-by-three field of zones, each joined to the one
// before by a two-square corridor, so the floor is one piece.
Plan carvePlan(Dice& dice, int cols, int rows, int rooms)
{
    Plan floor(size_t(rows), std::vector<bool>(size_t(cols), false));
    const auto carve = [&](int x0, int y0, int w, int h) {
        for (int y = std::max(0, y0); y < std::min(rows, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(cols, x0 + w); ++x)
                floor[size_t(y)][size_t(x)] = true;
    };
    // The zones in a snaking walk, with some left out.
    static const int walk[9] = {0, 1, 2, 5, 4, 3, 6, 7, 8};
    const int zoneW = cols / 3;
    const int zoneH = rows / 3;
    int skip = 9 - std::clamp(rooms, 2, 9);
    QPoint previous(-1, -1);
    for (int i = 0; i < 9; ++i) {
        if (skip > 0 && i > 0 && i < 8 && dice.roll(3) == 0) {
            --skip;
            continue;
        }
        const int zx = (walk[i] % 3) * zoneW;
        const int zy = (walk[i] / 3) * zoneH;
        const int w = std::min(zoneW, 3 + dice.roll(3));
        const int h = std::min(zoneH, 3 + dice.roll(3));
        const int x = zx + dice.roll(zoneW - w + 1);
        const int y = zy + dice.roll(zoneH - h + 1);
        carve(x, y, w, h);
        const QPoint centre(x + w / 2 - 1 + dice.roll(2), y + h / 2 - 1 + dice.roll(2));
        if (previous.x() >= 0) {
            // An L-shaped corridor to the room before.
            const int xa = std::min(previous.x(), centre.x());
            const int xb = std::max(previous.x(), centre.x());
            const int ya = std::min(previous.y(), centre.y());
            const int yb = std::max(previous.y(), centre.y());
            carve(xa, previous.y(), xb - xa + 2, 2);
            carve(centre.x(), ya, 2, yb - ya + 2);
        }
        previous = centre;
    }
    return floor;
}

// Draws the plan's squares, their grid lines, rough and blocking squares and
// the walls where floor meets the outside.
void drawPlan(QPainter& p, const Plan& floor, const QRectF& area, qreal cell, const FloorLook& look,
              Dice& dice, bool startAreas)
{
    const int rows = int(floor.size());
    const int cols = rows ? int(floor[0].size()) : 0;
    const auto square = [&](int x, int y) {
        return QRectF(area.left() + x * cell, area.top() + y * cell, cell, cell);
    };
    const auto isFloor = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < cols && y < rows && floor[size_t(y)][size_t(x)];
    };
    p.setPen(QPen(look.grid, 1));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            if (!isFloor(x, y))
                continue;
            const int roll = dice.roll(100);
            QColor fill = look.floor;
            if (roll < 6)
                fill = look.rough;
            p.setBrush(fill);
            p.drawRect(square(x, y));
            if (roll < 6) {
                // Rough ground: cross-hatched.
                p.save();
                p.setPen(QPen(look.wall, 1));
                p.setBrush(QBrush(look.wall, Qt::BDiagPattern));
                p.drawRect(square(x, y));
                p.restore();
            } else if (roll < 10) {
                // A blocking crate or column.
                p.save();
                p.setBrush(look.wall.lighter(150));
                p.setPen(QPen(look.wall, 2));
                p.drawRoundedRect(square(x, y).adjusted(cell * 0.15, cell * 0.15, -cell * 0.15, -cell * 0.15), 3, 3);
                p.restore();
            }
        }

    if (startAreas) {
        // The two sides' deployment squares, in opposite corners of the floor.
        const QColor sides[2] = {QColor(70, 110, 200, 150), QColor(200, 70, 60, 150)};
        const char* labels[2] = {"A", "B"};
        for (int side = 0; side < 2; ++side) {
            int found = 0;
            for (int i = 0; i < rows * cols && found < 4; ++i) {
                const int index = side == 0 ? i : rows * cols - 1 - i;
                const int x = index % cols;
                const int y = index / cols;
                if (!isFloor(x, y))
                    continue;
                p.fillRect(square(x, y).adjusted(1, 1, -1, -1), sides[side]);
                if (found++ == 0) {
                    p.setPen(QColor(250, 250, 250));
                    p.setFont(QFont(QStringLiteral("DejaVu Sans"), int(cell * 0.35), QFont::Bold));
                    p.drawText(square(x, y), Qt::AlignCenter, QString::fromLatin1(labels[side]));
                }
            }
        }
    }

    // Walls: every edge between floor and the outside.
    p.setPen(QPen(look.wall, std::max<qreal>(3, cell / 7), Qt::SolidLine, Qt::SquareCap));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            if (!isFloor(x, y))
                continue;
            const QRectF r = square(x, y);
            if (!isFloor(x, y - 1))
                p.drawLine(r.topLeft(), r.topRight());
            if (!isFloor(x, y + 1))
                p.drawLine(r.bottomLeft(), r.bottomRight());
            if (!isFloor(x - 1, y))
                p.drawLine(r.topLeft(), r.bottomLeft());
            if (!isFloor(x + 1, y))
                p.drawLine(r.topRight(), r.bottomRight());
        }
}

// A title banner: the name in bold and a smaller second line.
void drawBanner(QPainter& p, const QRectF& box, const QString& title, const QString& line, int titleSize)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 22, 28, 215));
    p.drawRoundedRect(box, 8, 8);
    QFont font(QStringLiteral("DejaVu Sans"), titleSize, QFont::Bold);
    for (int size = titleSize; size >= 7; --size) {
        font.setPointSize(size);
        if (QFontMetrics(font).horizontalAdvance(title) <= box.width() - 16)
            break;
    }
    p.setFont(font);
    p.setPen(QColor(250, 246, 235));
    p.drawText(box.adjusted(8, 4, -8, -box.height() * 0.42), Qt::AlignCenter, title);
    QFont small(QStringLiteral("DejaVu Sans"), std::max(7, titleSize / 2));
    p.setFont(small);
    p.setPen(QColor(214, 206, 186));
    p.drawText(box.adjusted(8, box.height() * 0.55, -8, -4), Qt::AlignCenter, line);
}

constexpr int kMapWidth = 600;
constexpr int kMapHeight = 720;
constexpr int kMapCols = 15;
constexpr int kMapRows = 15;

QImage drawMap(const QString& name, const QString& origin, int number)
{
    QImage img(kMapWidth, kMapHeight, QImage::Format_RGB32);
    const FloorLook look = lookOf(origin);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, kMapHeight);
    bg.setColorAt(0, QColor(34, 36, 44));
    bg.setColorAt(1, QColor(18, 18, 24));
    p.fillRect(img.rect(), bg);

    const qreal cell = 36;
    const QRectF area((kMapWidth - kMapCols * cell) / 2, 96, kMapCols * cell, kMapRows * cell);
    // The outside: a faint grid, so the plan reads as squares all over.
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    for (int i = 0; i <= kMapCols; ++i)
        p.drawLine(QPointF(area.left() + i * cell, area.top()), QPointF(area.left() + i * cell, area.bottom()));
    for (int i = 0; i <= kMapRows; ++i)
        p.drawLine(QPointF(area.left(), area.top() + i * cell), QPointF(area.right(), area.top() + i * cell));

    Dice dice{quint32(number)};
    const Plan floor = carvePlan(dice, kMapCols, kMapRows, 6 + dice.roll(3));
    drawPlan(p, floor, area, cell, look, dice, true);

    drawBanner(p, QRectF(16, 12, kMapWidth - 32, 72), name, origin, 20);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10, QFont::Bold));
    p.setPen(QColor(214, 206, 186));
    p.drawText(QRectF(16, kMapHeight - 52, kMapWidth - 32, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Map %1").arg(number, 2, 10, QLatin1Char('0')));
    p.drawText(QRectF(16, kMapHeight - 52, kMapWidth - 32, 40), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("1 square = 1 space"));
    p.end();
    return img;
}

QImage drawTile(const QString& name, const QString& origin, int number)
{
    Dice dice(quint32(number) + 1000u);
    // Tiles come in a few shapes: 2x2, 2x4, 4x2, 3x3 and 4x4 squares.
    static const QSize shapes[] = {{2, 2}, {2, 4}, {4, 2}, {3, 3}, {4, 4}};
    const QSize shape = shapes[dice.roll(5)];
    const qreal cell = 48;
    const int margin = 14;
    const int banner = 60;
    const int width = std::max(int(shape.width() * cell) + 2 * margin, 220);
    const int height = int(shape.height() * cell) + 2 * margin + banner;
    QImage img(width, height, QImage::Format_RGB32);
    const FloorLook look = lookOf(origin);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), QColor(30, 32, 40));
    const QRectF area((width - shape.width() * cell) / 2, margin, shape.width() * cell, shape.height() * cell);
    // A tile is floor all over; one or two of its edges are walls.
    Plan floor(size_t(shape.height()), std::vector<bool>(size_t(shape.width()), true));
    drawPlan(p, floor, area, cell, look, dice, false);
    p.setPen(QPen(look.wall, 6, Qt::SolidLine, Qt::SquareCap));
    const int walls = 1 + dice.roll(2);
    for (int i = 0; i < walls; ++i) {
        switch (dice.roll(4)) {
        case 0: p.drawLine(area.topLeft(), area.topRight()); break;
        case 1: p.drawLine(area.bottomLeft(), area.bottomRight()); break;
        case 2: p.drawLine(area.topLeft(), area.bottomLeft()); break;
        default: p.drawLine(area.topRight(), area.bottomRight()); break;
        }
    }
    drawBanner(p, QRectF(8, height - banner - 6, width - 16, banner), name,
               QStringLiteral("Tile %1 \u00B7 %2").arg(number).arg(origin), 12);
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
            if (r.contains("MediaType")) {
                const QString picture = r.value("ImageName").toString();
                const QString name = r.value("Name").toString();
                const QString origin = r.value("Origin").toString();
                const int number = r.value("Number").toInt();
                const QImage img = r.value("MediaType").toInt() == 32 ? drawTile(name, origin, number)
                                                                       : drawMap(name, origin, number);
                if (picture.isEmpty() || !img.save(outDir + "/" + picture + ".jpg", "JPEG", kQuality))
                    fail("cannot write the picture of media record " + QString::number(number));
                qs << "    <file alias=\"" << picture << "\">" << relDir << "/" << picture << ".jpg</file>\n";
                continue;
            }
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
