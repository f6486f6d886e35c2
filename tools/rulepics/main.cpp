// Draws the six pictures of the starship rule documents and writes them as
// GIF files (Qt reads GIF but cannot write it, so the small LZW writer below
// does). Run once by hand when a picture changes:
//   QT_QPA_PLATFORM=offscreen rulepics resources/html
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QHash>

#include <cstdio>

namespace {

// ---- GIF writer ----------------------------------------------------------------

class BitWriter {
public:
    // Codes are packed least significant bit first, as GIF expects: each code goes in above the
    // bits still pending, and whole bytes are taken from the bottom. The accumulator never holds
    // more than 7 pending bits plus one code of at most 12 bits, so 32 bits are enough.
    void put(int code, int size)
    {
        m_acc |= quint32(code) << m_bits;
        m_bits += size;
        while (m_bits >= 8) {
            m_bytes.append(char(m_acc & 0xFF));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    // Any last partial byte is written with its unused high bits as zero; finish does not reset
    // the writer, so each BitWriter serves one stream.
    QByteArray finish()
    {
        if (m_bits > 0)
            m_bytes.append(char(m_acc & 0xFF));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_acc = 0;
    int m_bits = 0;
};

// Encodes the 8-bit pixel indices, row after row, as one LZW stream. Code 256 is the clear code
// and 257 the end code, so new table entries start at 258. The stream opens with a clear code at 9
// bits, and the width grows by one bit each time the newest code reaches the next power of two.
// When code 4095 has been assigned, a clear code is sent and the table and width start over.
QByteArray lzw(const QImage& indexed)
{
    constexpr int minCodeSize = 8;
    constexpr int clearCode = 1 << minCodeSize;
    BitWriter out;
    int codeSize = minCodeSize + 1;
    int maxCode = clearCode + 1;
    QHash<quint32, int> table;
    out.put(clearCode, codeSize);
    int current = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int pixel = line[x];
            if (current < 0) {
                current = pixel;
                continue;
            }
            // A table key is the code for the string seen so far plus the next pixel. The code
            // needs at most 12 bits, so the key fits in 20 bits with no collisions.
            const quint32 key = (quint32(current) << 8) | quint32(pixel);
            const auto it = table.constFind(key);
            if (it != table.constEnd()) {
                current = it.value();
                continue;
            }
            out.put(current, codeSize);
            // Before this insert, maxCode is the last code assigned, so the pre-increment gives
            // the new string the next free code. For example, the first miss assigns 258.
            table.insert(key, ++maxCode);
            // When 511 is assigned, maxCode is still below 512 and the width stays 9. When 512 is
            // assigned, the width becomes 10 for every code written after it. The width stops at
            // 12, because the reset at 4095 comes before 4096 could raise it.
            if (maxCode >= (1 << codeSize))
                ++codeSize;
            if (maxCode == 4095) {
                // The clear code is written at the current width, 12 bits, before the width drops
                // back to 9.
                out.put(clearCode, codeSize);
                table.clear();
                codeSize = minCodeSize + 1;
                maxCode = clearCode + 1;
            }
            current = pixel;
        }
    }
    // The string still pending when the pixels run out is flushed here, followed by the end code,
    // both at the final width.
    out.put(current, codeSize);
    out.put(clearCode + 1, codeSize);
    return out.finish();
}

bool writeGif(const QImage& picture, const QString& path)
{
    // The picture is reduced to at most 256 indexed colours without dithering, so flat areas stay
    // flat.
    const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QVector<QRgb> palette = indexed.colorTable();
    // The palette is padded with black to exactly 256 entries, because the header flag below
    // declares a table of that size. The decoder then reads exactly 768 colour bytes.
    palette.resize(256, qRgb(0, 0, 0));
    QByteArray gif("GIF89a");
    auto word = [&gif](int v) {
        gif.append(char(v & 0xFF));
        gif.append(char((v >> 8) & 0xFF));
    };
    word(indexed.width());
    word(indexed.height());
    gif.append(char(0xF7));   // global colour table of 256 entries, 8 bits
    // These two bytes are the background colour index and the pixel aspect ratio, both set to
    // zero.
    gif.append(char(0));
    gif.append(char(0));
    for (QRgb c : palette) {
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }
    // This is the image descriptor. The image sits at 0,0 and covers the whole screen, and the
    // zero flag byte means no local colour table and no interlacing.
    gif.append(',');
    word(0);
    word(0);
    word(indexed.width());
    word(indexed.height());
    gif.append(char(0));
    // The LZW minimum code size must match minCodeSize in lzw, or the decoder would read the clear
    // and end codes wrongly.
    gif.append(char(8));
    const QByteArray data = lzw(indexed);
    // The compressed data is cut into sub-blocks of at most 255 bytes, each prefixed with its
    // length. For example, 600 bytes become blocks of 255, 255 and 90.
    for (int at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    // A zero-length block ends the image data, and ';' is the file trailer.
    gif.append(char(0));
    gif.append(';');
    QFile file(path);
    // The result is true only if the file opens and every byte is written. The file is closed when
    // QFile goes out of scope.
    return file.open(QIODevice::WriteOnly) && file.write(gif) == gif.size();
}

// ---- The pictures ------------------------------------------------------------------

const QColor kNight(18, 22, 40);
const QColor kPelloran(150, 156, 168);
const QColor kGravunde(86, 70, 64);
const QColor kAmber(232, 170, 60);
const QColor kInk(40, 40, 48);

QFont font(int pixels, bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void stars(QPainter& p, const QRect& area, int count, quint32 seed)
{
    // The fixed seed makes every run draw the same stars, so running the tool again does not
    // change pictures that are otherwise untouched.
    QRandomGenerator random(seed);
    for (int i = 0; i < count; ++i) {
        const int x = area.left() + random.bounded(area.width());
        const int y = area.top() + random.bounded(area.height());
        // bounded(115) returns 0 to 114, so the brightness is 140 to 254. The blue channel is 20
        // higher and is capped at 255.
        const int v = 140 + random.bounded(115);
        p.setPen(QColor(v, v, std::min(255, v + 20)));
        p.drawPoint(x, y);
    }
}

// A ship token seen from above: a hull pointing right.
void ship(QPainter& p, const QPointF& at, double size, const QColor& colour, double angle = 0)
{
    // The save and restore keep this translate and rotate from shifting everything drawn after the
    // ship.
    p.save();
    p.translate(at);
    p.rotate(angle);
    QPainterPath hull;
    // The nose is at +size on the x axis, and the notch at -0.35 size gives the tail its V shape.
    // The angle, in degrees, turns the nose away from pointing right.
    hull.moveTo(size, 0);
    hull.lineTo(-size * 0.6, -size * 0.5);
    hull.lineTo(-size * 0.35, 0);
    hull.lineTo(-size * 0.6, size * 0.5);
    hull.closeSubpath();
    p.setPen(QPen(colour.lighter(150), 1.5));
    p.setBrush(colour);
    p.drawPath(hull);
    p.restore();
}

QImage logo()
{
    QImage img(480, 120, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), kNight);
    stars(p, img.rect(), 160, 7);
    // The planet's centre lies 30 pixels below the bottom edge of the 120-pixel-high image, so
    // only its upper cap shows.
    QRadialGradient world(QPointF(420, 150), 110);
    world.setColorAt(0, QColor(90, 120, 170));
    world.setColorAt(1, QColor(30, 40, 70));
    p.setBrush(world);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(420, 150), 100, 100);
    QLinearGradient gold(0, 30, 0, 90);
    gold.setColorAt(0, QColor(255, 220, 140));
    gold.setColorAt(1, kAmber.darker(130));
    // The title is turned into a path so that it can be filled with the gradient and outlined at
    // the same time.
    QPainterPath word;
    word.addText(24, 78, font(54), QStringLiteral("VOIDCLASH"));
    p.setBrush(gold);
    p.setPen(QPen(QColor(90, 50, 10), 1.5));
    p.drawPath(word);
    p.setPen(QColor(200, 210, 230));
    p.setFont(font(13, false));
    p.drawText(QRect(26, 86, 430, 22), Qt::AlignLeft, QStringLiteral("Fleet battles of the Astravel skies"));
    ship(p, QPointF(390, 34), 12, kPelloran, 200);
    ship(p, QPointF(440, 58), 9, kGravunde.lighter(140), 20);
    return img;
}

// 1: reading a stat card.
QImage statCard()
{
    QImage img(460, 270, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), QColor(250, 248, 240));
    const QRect card(20, 20, 250, 230);
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(236, 236, 236));
    p.drawRoundedRect(card, 10, 10);
    p.setBrush(QColor(72, 72, 72));
    p.drawRoundedRect(QRect(30, 30, 230, 92), 8, 8);
    p.setPen(Qt::white);
    p.setFont(font(14));
    p.drawText(QRect(30, 34, 230, 20), Qt::AlignCenter, QStringLiteral("Ashvane Picket"));
    p.setFont(font(12));
    const char* lines[] = {"Class: 2", "Hull: 140", "Point Defense: +2", "Command: 1"};
    for (int i = 0; i < 4; ++i)
        p.drawText(QRect(48, 56 + i * 15, 160, 15), Qt::AlignLeft, QString::fromLatin1(lines[i]));
    p.setFont(font(24, false));
    p.drawText(QRect(200, 62, 54, 30), Qt::AlignCenter, QStringLiteral("34"));
    p.setBrush(QColor(123, 178, 74));
    p.setPen(Qt::NoPen);
    p.drawRect(QRect(30, 130, 230, 110));
    p.setPen(kInk);
    p.setFont(font(11, false));
    p.drawText(QRect(38, 136, 214, 100), Qt::TextWordWrap,
               QStringLiteral("Full-Strength\nTwin Batteries: attack twice against one target.\nEscort: an adjacent class 1 ship gains +2 Point Defense."));
    // Callouts.
    struct Callout { QPoint from; QPoint to; const char* text; };
    // Each callout runs from a point on the card to a label whose text starts 4 pixels to the
    // right of the line's end, at x 304.
    const Callout callouts[] = {
        {{205, 77}, {300, 40}, "Cost in fleet points"},
        {{90, 63}, {300, 80}, "Class 1 to 4"},
        {{95, 78}, {300, 120}, "Hull: damage it can take"},
        {{130, 93}, {300, 160}, "Point Defense: bonus against attacks"},
        {{100, 108}, {300, 200}, "Command: orders it can give"},
        {{150, 190}, {300, 240}, "Side text: what the ship can do"},
    };
    p.setFont(font(11));
    for (const Callout& c : callouts) {
        p.setPen(QPen(kAmber.darker(150), 1.5));
        p.drawLine(c.from, c.to);
        p.setBrush(kAmber);
        p.drawEllipse(c.from, 3, 3);
        p.setPen(kInk);
        p.drawText(QRect(c.to.x() + 4, c.to.y() - 9, 160, 30), Qt::TextWordWrap, QString::fromLatin1(c.text));
    }
    return img;
}

// 2: set-up on the play area.
QImage setUp()
{
    QImage img(460, 300, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), kNight);
    stars(p, img.rect(), 220, 11);
    p.setPen(QPen(QColor(90, 100, 140), 1));
    // The grid lines lie 30 pixels apart: 15 vertical lines from x 20 to 440 and 9 horizontal
    // lines from y 20 to 280.
    for (int x = 20; x <= 440; x += 30)
        p.drawLine(x, 20, x, 280);
    for (int y = 20; y <= 280; y += 30)
        p.drawLine(20, y, 440, y);
    p.setPen(Qt::NoPen);
    // An alpha of 70 tints the two deployment strips and leaves the grid and stars visible through
    // them.
    p.setBrush(QColor(150, 156, 168, 70));
    p.drawRect(QRect(20, 20, 90, 260));
    p.setBrush(QColor(180, 110, 90, 70));
    p.drawRect(QRect(350, 20, 90, 260));
    p.setBrush(QColor(120, 110, 100));
    for (const QPointF& rock : {QPointF(230, 95), QPointF(200, 200), QPointF(265, 170)})
        p.drawEllipse(rock, 14, 11);
    for (int i = 0; i < 4; ++i) {
        ship(p, QPointF(65, 60 + i * 60), 14, kPelloran, 0);
        // Four ships face each other at y 60, 120, 180 and 240, and the rotation of 180 turns the
        // right-hand fleet to point left.
        ship(p, QPointF(395, 60 + i * 60), 14, kGravunde.lighter(160), 180);
    }
    p.setPen(Qt::white);
    p.setFont(font(12));
    p.drawText(QRect(20, 284, 90, 14), Qt::AlignCenter, QStringLiteral("Pelloran edge"));
    p.drawText(QRect(350, 284, 90, 14), Qt::AlignCenter, QStringLiteral("Gravunde edge"));
    p.drawText(QRect(150, 284, 160, 14), Qt::AlignCenter, QStringLiteral("drift rocks"));
    return img;
}

// 3: a round and its phases.
QImage round()
{
    QImage img(500, 140, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), QColor(250, 248, 240));
    const char* phases[] = {"1 Command", "2 Manoeuvre", "3 Fire", "4 Recovery"};
    for (int i = 0; i < 4; ++i) {
        const QRect box(12 + i * 122, 40, 100, 56);
        QLinearGradient g(box.topLeft(), box.bottomLeft());
        g.setColorAt(0, QColor(70, 90, 140));
        g.setColorAt(1, QColor(30, 40, 80));
        p.setBrush(g);
        p.setPen(QPen(kInk, 1.5));
        p.drawRoundedRect(box, 10, 10);
        p.setPen(Qt::white);
        p.setFont(font(13));
        p.drawText(box, Qt::AlignCenter, QString::fromLatin1(phases[i]));
        if (i < 3) {
            p.setPen(QPen(kAmber, 3));
            // The arrows fill the 22-pixel gap between boxes, because QRect::right() is left + 99
            // and the next box starts 122 further on.
            p.drawLine(box.right() + 4, 68, box.right() + 18, 68);
            p.drawLine(box.right() + 12, 62, box.right() + 18, 68);
            p.drawLine(box.right() + 12, 74, box.right() + 18, 68);
        }
    }
    p.setPen(QPen(kAmber, 2, Qt::DashLine));
    // Qt measures arc angles in sixteenths of a degree. Starting at 180 degrees with a 180-degree
    // span draws the lower half of the ellipse, under the boxes.
    p.drawArc(QRect(60, 88, 380, 44), 180 * 16, 180 * 16);
    p.setPen(kInk);
    p.setFont(font(11, false));
    p.drawText(QRect(0, 8, 500, 20), Qt::AlignCenter, QStringLiteral("Each round both admirals pass through four phases"));
    return img;
}

// 4: firing range and arcs.
QImage ranges()
{
    QImage img(400, 300, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), kNight);
    stars(p, img.rect(), 120, 19);
    const QPointF centre(150, 150);
    const QColor bands[] = {QColor(200, 80, 60, 120), QColor(220, 160, 60, 90), QColor(120, 170, 220, 70)};
    // The bands are drawn from the largest radius, 135, down to the smallest, 45, so that each
    // smaller band lies on top of the larger ones.
    for (int i = 2; i >= 0; --i) {
        p.setBrush(bands[i]);
        p.setPen(QPen(QColor(255, 255, 255, 90), 1));
        const double r = 45.0 * (i + 1);
        // The pie runs from -60 to +60 degrees, centred on the right-pointing nose of the ship
        // drawn at angle 0.
        p.drawPie(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), -60 * 16, 120 * 16);
    }
    ship(p, centre, 18, kPelloran, 0);
    ship(p, QPointF(270, 120), 13, kGravunde.lighter(160), 200);
    p.setPen(Qt::white);
    p.setFont(font(11));
    p.drawText(QPointF(178, 156), QStringLiteral("close"));
    p.drawText(QPointF(222, 186), QStringLiteral("mid"));
    p.drawText(QPointF(262, 224), QStringLiteral("long"));
    p.drawText(QRect(10, 270, 380, 20), Qt::AlignCenter, QStringLiteral("The forward arc: 120 degrees in three range bands"));
    return img;
}

// 5: a class 4 ship, full-strength and reduced.
QImage flagship()
{
    QImage img(460, 220, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), QColor(250, 248, 240));
    const struct { int x; QColor colour; const char* title; const char* stats; } sides[] = {
        {16, QColor(123, 178, 74), "Full-Strength", "Hull 320\nPoint Defense +4\nCommand 3"},
        {240, QColor(206, 123, 57), "Reduced", "Hull 160\nPoint Defense +2\nCommand 1"},
    };
    for (const auto& s : sides) {
        const QRect box(s.x, 16, 204, 188);
        p.setPen(QPen(kInk, 2));
        p.setBrush(s.colour);
        p.drawRoundedRect(box, 10, 10);
        p.setPen(kInk);
        p.setFont(font(15));
        p.drawText(QRect(box.x(), box.y() + 8, box.width(), 22), Qt::AlignCenter, QString::fromLatin1(s.title));
        // An angle of -90 points the hull up. The right-hand box, at x 240, adds 12 degrees, so
        // the reduced ship is tilted.
        ship(p, QPointF(box.center().x(), box.y() + 70), 34, QColor(72, 72, 72), -90 + (s.x > 100 ? 12 : 0));
        p.setFont(font(12, false));
        p.drawText(QRect(box.x() + 10, box.y() + 112, box.width() - 20, 70), Qt::AlignCenter,
                   QString::fromLatin1(s.stats));
    }
    p.setPen(QPen(kInk, 3));
    p.drawLine(222, 110, 236, 110);
    p.drawLine(230, 104, 236, 110);
    p.drawLine(230, 116, 236, 110);
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    // A QGuiApplication, not a QCoreApplication, is needed because the pictures use fonts and
    // text. Run it offscreen where there is no display.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: rulepics <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QList<QPair<QString, QImage>> pictures{
        {QStringLiteral("VC_LOGO_LG"), logo()},
        {QStringLiteral("VC_RULEBOOK_01"), statCard()},
        {QStringLiteral("VC_RULEBOOK_02"), setUp()},
        {QStringLiteral("VC_RULEBOOK_03"), round()},
        {QStringLiteral("VC_RULEBOOK_04"), ranges()},
        {QStringLiteral("VC_RULEBOOK_05"), flagship()},
    };
    // The loop stops at the first picture that fails, so the files written before it stay.
    for (const auto& [name, image] : pictures) {
        const QString path = out.filePath(name + QStringLiteral(".gif"));
        // Each file is read back with Qt's own GIF reader, so a stream that does not decode counts
        // as a failure, just like a failed write.
        if (!writeGif(image, path) || QImage(path).isNull()) {
            std::fprintf(stderr, "rulepics: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
