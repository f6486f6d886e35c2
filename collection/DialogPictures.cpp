/*
 * Paints the pictures of the choice and about dialogs with QPainter. ScenePicture makes a pixmap
 * of the requested size and paints a starry sky with two moons and hills. Then, by scene, it adds
 * one or two standard-bearer figures and a booster pack or export sheet, and finally a dark frame.
 * Every coordinate is a fraction of the target rectangle, so a picture scales with the size asked
 * for. The helpers share nothing but the painter passed to them.
 */
#include "collection/DialogPictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace dialogpictures {

namespace {

// The outline runs from the top centre straight to the right shoulder, 18% down. It curves to the
// bottom point, then back up to the left shoulder, mirroring the right side within r.
QPainterPath shieldPath(const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.left() + r.width() * 0.5, r.top());
    path.lineTo(r.right(), r.top() + r.height() * 0.18);
    path.cubicTo(r.right(), r.top() + r.height() * 0.62, r.left() + r.width() * 0.75, r.bottom() - r.height() * 0.1,
                 r.left() + r.width() * 0.5, r.bottom());
    path.cubicTo(r.left() + r.width() * 0.25, r.bottom() - r.height() * 0.1, r.left(), r.top() + r.height() * 0.62,
                 r.left(), r.top() + r.height() * 0.18);
    path.closeSubpath();
    return path;
}

// A simple pseudo-random sequence so the stars stand in the same places
// every time.
struct StarField {
    // The seed is fixed and drawSky starts a new StarField on every call, so a given size always
    // gets the same stars.
    quint32 state = 20090131u;
    // A linear congruential step whose modulus 2^32 comes from unsigned wrap-around. The low 8
    // bits are dropped before taking the remainder, so the result lies in 0 to n-1; n must be at
    // least 1.
    int next(int n) { state = state * 1103515245u + 12345u; return int((state >> 8) % quint32(n)); }
};

void drawSky(QPainter& p, const QRectF& r)
{
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0.0, QColor(12, 14, 40));
    sky.setColorAt(0.65, QColor(46, 28, 84));
    sky.setColorAt(1.0, QColor(92, 48, 96));
    p.fillRect(r, sky);

    StarField stars;
    p.setPen(Qt::NoPen);
    // One star per 180 square pixels, so 180 by 120 gives 120 stars. The stars stay within the top
    // 70% of the height.
    for (int i = 0; i < int(r.width() * r.height() / 180); ++i) {
        const qreal x = r.left() + stars.next(int(r.width()));
        const qreal y = r.top() + stars.next(int(r.height() * 0.7));
        // Brightness runs from 150 to 254 in red and green, with blue at full, giving a bluish
        // white.
        const int bright = 150 + stars.next(105);
        p.setBrush(QColor(bright, bright, 255));
        // About one star in five is 2 pixels across; the rest are 1.
        const qreal d = stars.next(5) == 0 ? 2.0 : 1.0;
        p.drawEllipse(QRectF(x, y, d, d));
    }

    // Two moons of the game's home world, a large pale one and a small red one.
    const qreal mr = r.width() * 0.09;
    const QPointF mc(r.right() - mr * 2.2, r.top() + mr * 1.8);
    // The gradient's centre sits up and to the left of the moon's centre, so that side reads as
    // lit.
    QRadialGradient moon(mc - QPointF(mr * 0.3, mr * 0.3), mr * 1.4);
    moon.setColorAt(0.0, QColor(238, 236, 222));
    moon.setColorAt(1.0, QColor(140, 146, 160));
    p.setBrush(moon);
    p.drawEllipse(mc, mr, mr);
    p.setBrush(QColor(200, 90, 70));
    // The small red moon has 0.32 of the large one's radius and sits to its left and a little
    // lower.
    p.drawEllipse(mc + QPointF(-mr * 2.6, mr * 0.9), mr * 0.32, mr * 0.32);

    // The ground the figure stands on.
    QLinearGradient ground(QPointF(0, r.bottom() - r.height() * 0.22), r.bottomLeft());
    ground.setColorAt(0.0, QColor(58, 44, 60));
    ground.setColorAt(1.0, QColor(26, 20, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    QPainterPath hills;
    hills.moveTo(r.left(), r.bottom());
    hills.lineTo(r.left(), r.bottom() - r.height() * 0.18);
    hills.cubicTo(r.left() + r.width() * 0.3, r.bottom() - r.height() * 0.26,
                  r.left() + r.width() * 0.6, r.bottom() - r.height() * 0.14,
                  r.right(), r.bottom() - r.height() * 0.22);
    hills.lineTo(r.right(), r.bottom());
    hills.closeSubpath();
    p.drawPath(hills);
}

// A painted standard-bearer on a round miniature base: plated coat, crested
// helm, and a pole carrying a pennant in the scene's colour.
void drawFigure(QPainter& p, const QPointF& foot, qreal height, const QColor& pennant)
{
    // The figure's width is 42% of its height, and every part is placed relative to the foot point
    // and that height.
    const qreal w = height * 0.42;
    // The base.
    QLinearGradient base(foot - QPointF(0, height * 0.06), foot + QPointF(0, height * 0.08));
    base.setColorAt(0.0, QColor(110, 110, 118));
    base.setColorAt(1.0, QColor(30, 30, 36));
    p.setPen(QPen(QColor(20, 20, 24), 1));
    p.setBrush(base);
    // The base is an ellipse centred just below the foot, 0.75 of the width across and 7% of the
    // height deep.
    p.drawEllipse(foot + QPointF(0, height * 0.02), w * 0.75, height * 0.07);

    // The pole, planted beside the figure, and its pennant.
    const QPointF poleFoot = foot + QPointF(-w * 0.42, -height * 0.01);
    // The pole stands 1.02 times the figure's height, so the pennant flies above the crest.
    const QPointF poleTop = poleFoot - QPointF(0, height * 1.02);
    // Pen widths have a floor of 1.5 pixels, so lines still show in small pictures.
    p.setPen(QPen(QColor(92, 70, 44), qMax<qreal>(1.5, height * 0.025), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(poleFoot, poleTop);
    QPainterPath flag;
    // The pennant is swallow-tailed: one tip at 0.95 of the width, a notch back at 0.62, a second
    // tip at 0.9, then a curve back to the pole.
    flag.moveTo(poleTop + QPointF(0, height * 0.02));
    flag.cubicTo(poleTop + QPointF(w * 0.35, -height * 0.03), poleTop + QPointF(w * 0.6, height * 0.08),
                 poleTop + QPointF(w * 0.95, height * 0.06));
    flag.lineTo(poleTop + QPointF(w * 0.62, height * 0.14));
    flag.lineTo(poleTop + QPointF(w * 0.9, height * 0.24));
    flag.cubicTo(poleTop + QPointF(w * 0.55, height * 0.25), poleTop + QPointF(w * 0.3, height * 0.18),
                 poleTop + QPointF(0, height * 0.24));
    flag.closeSubpath();
    p.setPen(QPen(pennant.darker(170), 1));
    p.setBrush(pennant);
    p.drawPath(flag);

    // The plated coat, flaring to the knees.
    const QPointF neck = foot - QPointF(0, height * 0.74);
    QPainterPath coat;
    coat.moveTo(neck + QPointF(-w * 0.22, 0));
    coat.lineTo(neck + QPointF(w * 0.22, 0));
    coat.lineTo(foot + QPointF(w * 0.4, -height * 0.22));
    coat.lineTo(foot + QPointF(w * 0.18, -height * 0.22));
    coat.lineTo(foot + QPointF(w * 0.16, -height * 0.02));
    coat.lineTo(foot + QPointF(-w * 0.16, -height * 0.02));
    coat.lineTo(foot + QPointF(-w * 0.18, -height * 0.22));
    coat.lineTo(foot + QPointF(-w * 0.4, -height * 0.22));
    coat.closeSubpath();
    QLinearGradient metal(foot - QPointF(w, 0), foot + QPointF(w, 0));
    metal.setColorAt(0.0, QColor(70, 76, 86));
    metal.setColorAt(0.5, QColor(168, 174, 182));
    metal.setColorAt(1.0, QColor(62, 66, 74));
    p.setPen(QPen(QColor(22, 24, 28), 1));
    p.setBrush(metal);
    p.drawPath(coat);
    // A sash in the pennant's colour across the chest.
    p.setPen(QPen(pennant, qMax<qreal>(1.5, height * 0.04)));
    p.drawLine(neck + QPointF(-w * 0.2, height * 0.04), neck + QPointF(w * 0.3, height * 0.3));

    // The arm that holds the pole.
    p.setPen(QPen(QColor(120, 126, 134), qMax<qreal>(1.5, height * 0.05), Qt::SolidLine, Qt::RoundCap));
    // The arm runs from the shoulder down to the pole at 30% of the height below the neck.
    p.drawLine(neck + QPointF(-w * 0.18, height * 0.06), QPointF(poleFoot.x(), neck.y() + height * 0.3));

    // The helm with its crest.
    const QPointF head = neck - QPointF(0, height * 0.08);
    p.setPen(QPen(QColor(22, 24, 28), 1));
    p.setBrush(QColor(150, 156, 164));
    p.drawEllipse(head, height * 0.075, height * 0.09);
    p.setBrush(QColor(24, 26, 30));
    p.drawRect(QRectF(head.x() - height * 0.05, head.y() - height * 0.005, height * 0.1, height * 0.02));
    QPainterPath crest;
    crest.moveTo(head + QPointF(-height * 0.06, -height * 0.06));
    crest.quadTo(head + QPointF(0, -height * 0.2), head + QPointF(height * 0.09, -height * 0.1));
    crest.quadTo(head + QPointF(0, -height * 0.11), head + QPointF(-height * 0.06, -height * 0.06));
    p.setBrush(pennant.darker(120));
    p.drawPath(crest);
}

void drawBoosterPack(QPainter& p, const QRectF& r)
{
    QPainterPath pack;
    // The corners are rounded by 8% of the pack's width on both axes.
    pack.addRoundedRect(r, r.width() * 0.08, r.width() * 0.08);
    QLinearGradient foil(r.topLeft(), r.bottomRight());
    foil.setColorAt(0.0, QColor(210, 214, 226));
    foil.setColorAt(0.35, QColor(150, 156, 178));
    foil.setColorAt(0.55, QColor(236, 238, 246));
    foil.setColorAt(1.0, QColor(120, 124, 146));
    p.setPen(QPen(QColor(60, 60, 76), 1));
    p.setBrush(foil);
    p.drawPath(pack);

    // Crimped ends.
    p.setPen(QPen(QColor(90, 92, 110), 1));
    // Crimp lines every 4 pixels, each reaching 6% of the height in from the top and bottom edges.
    for (qreal x = r.left() + 3; x < r.right() - 2; x += 4) {
        p.drawLine(QPointF(x, r.top() + 2), QPointF(x, r.top() + r.height() * 0.06));
        p.drawLine(QPointF(x, r.bottom() - r.height() * 0.06), QPointF(x, r.bottom() - 2));
    }

    // The window with the emblem and the title band.
    const QRectF band(r.left() + r.width() * 0.1, r.top() + r.height() * 0.14, r.width() * 0.8, r.height() * 0.16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 24, 30));
    p.drawRect(band);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // The largest size at which the title fits the band.
    const QString title = QStringLiteral("ASTRAVEL");
    // The search starts at 60% of the band's height, and at no less than 7 pixels. It steps down
    // until the title fits 90% of the band's width. For a 16-pixel band it starts at 9. If even 7
    // is too wide, the loop ends at 6 with the font still set to 7.
    int pixels = int(qMax<qreal>(7, band.height() * 0.6));
    for (; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).horizontalAdvance(title) <= band.width() * 0.9)
            break;
    }
    p.setFont(font);
    p.setPen(QColor(250, 226, 150));
    p.drawText(band, Qt::AlignCenter, title);

    const QRectF shield(r.left() + r.width() * 0.28, r.top() + r.height() * 0.38, r.width() * 0.44, r.height() * 0.4);
    p.setPen(QPen(QColor(60, 40, 20), 1.5));
    QLinearGradient gold(shield.topLeft(), shield.bottomRight());
    gold.setColorAt(0.0, QColor(250, 220, 120));
    gold.setColorAt(1.0, QColor(170, 120, 40));
    p.setBrush(gold);
    p.drawPath(shieldPath(shield));
    p.setPen(QColor(90, 40, 20));
    // The same bold font is reused at 30% of the shield's height, again no less than 7 pixels.
    font.setPixelSize(int(qMax<qreal>(7, shield.height() * 0.3)));
    p.setFont(font);
    // The text rectangle is raised by 8% of the shield's height to centre the digit in the wider
    // upper part.
    p.drawText(shield.adjusted(0, -shield.height() * 0.08, 0, 0), Qt::AlignCenter, QStringLiteral("7"));
}

void drawExportSheet(QPainter& p, const QRectF& r)
{
    // A sheet with lines of data and an arrow leaving it.
    QPainterPath sheet;
    // The folded corner is 28% of the width on each side and is drawn as a darker triangle over
    // the sheet.
    const qreal fold = r.width() * 0.28;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 76), 1));
    p.setBrush(QColor(246, 244, 236));
    p.drawPath(sheet);
    p.setBrush(QColor(210, 206, 196));
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.drawPath(corner);
    p.setPen(QPen(QColor(120, 130, 170), qMax<qreal>(1, r.height() * 0.025)));
    // Six data lines, spaced 10% of the height apart below the fold. Odd lines stop 30% of the
    // width short of the right edge and even ones 14%, so the lengths alternate.
    for (int i = 0; i < 6; ++i) {
        const qreal y = r.top() + fold + r.height() * 0.1 + i * r.height() * 0.1;
        p.drawLine(QPointF(r.left() + r.width() * 0.14, y),
                   QPointF(r.right() - r.width() * (i % 2 ? 0.3 : 0.14), y));
    }
    // The arrow.
    const qreal a = r.width() * 0.32;
    const QPointF start(r.left() + r.width() * 0.3, r.bottom() - r.height() * 0.08);
    QPainterPath arrow;
    arrow.moveTo(start + QPointF(0, -a * 0.18));
    arrow.lineTo(start + QPointF(a, -a * 0.18));
    arrow.lineTo(start + QPointF(a, -a * 0.45));
    arrow.lineTo(start + QPointF(a * 1.55, 0));
    arrow.lineTo(start + QPointF(a, a * 0.45));
    arrow.lineTo(start + QPointF(a, a * 0.18));
    arrow.lineTo(start + QPointF(0, a * 0.18));
    arrow.closeSubpath();
    p.setPen(QPen(QColor(20, 70, 30), 1));
    p.setBrush(QColor(70, 170, 90));
    p.drawPath(arrow);
}

} // namespace

QPixmap ScenePicture(Scene scene, const QSize& size)
{
    QPixmap pixmap(size);
    // A new QPixmap's contents are undefined until filled; the sky then covers the whole
    // rectangle.
    pixmap.fill(Qt::black);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(size));
    drawSky(p, r);

    // Each figure is 62% of the picture's height tall, with its foot 10% above the bottom edge.
    const qreal figureHeight = r.height() * 0.62;
    // A scene value without a case here gets only the sky and the frame.
    switch (scene) {
    case Scene::Booster: {
        drawFigure(p, QPointF(r.width() * 0.34, r.bottom() - r.height() * 0.1), figureHeight, QColor(60, 140, 255));
        const QRectF pack(r.width() * 0.56, r.height() * 0.36, r.width() * 0.36, r.height() * 0.54);
        drawBoosterPack(p, pack);
        break;
    }
    case Scene::Export: {
        drawFigure(p, QPointF(r.width() * 0.3, r.bottom() - r.height() * 0.1), figureHeight, QColor(70, 210, 110));
        const QRectF sheet(r.width() * 0.56, r.height() * 0.42, r.width() * 0.34, r.height() * 0.44);
        drawExportSheet(p, sheet);
        break;
    }
    case Scene::About:
        drawFigure(p, QPointF(r.width() * 0.4, r.bottom() - r.height() * 0.1), figureHeight, QColor(230, 60, 60));
        // The second about figure is drawn at 0.8 of the size with its foot higher, and because it
        // is painted later it appears over anything it overlaps.
        drawFigure(p, QPointF(r.width() * 0.72, r.bottom() - r.height() * 0.12), figureHeight * 0.8, QColor(60, 140, 255));
        break;
    }

    p.setPen(QPen(QColor(20, 16, 24), 2));
    p.setBrush(Qt::NoBrush);
    // The 2-pixel frame is inset by 1 pixel, so the whole stroke falls inside the pixmap.
    p.drawRect(r.adjusted(1, 1, -1, -1));
    return pixmap;
}

} // namespace dialogpictures
