/*
 * Paints the squad picture into a pixmap of the requested size, every measure a fraction of that
 * size, so any size gives the same scene. SquadTablePicture lays a wall gradient over the top 45%,
 * then a felt table below it as a trapezoid with a perspective grid. It then calls drawMiniature
 * three times, back figures first so the front one overlaps them, and ends with a dark frame.
 * drawMiniature scales every part from its height and its foot point.
 */
#include "squads/SquadArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

// One miniature: a round base, a body widening to the shoulders, a head and
// a pennant pole, shaded from the upper left.
void drawMiniature(QPainter& p, const QPointF& foot, qreal height, const QColor& colour)
{
    // Every measure is a fraction of height: at height 100 the base is 62 wide and 18 tall, the
    // body top stands 72 above the foot and the pole is 92 tall.
    const qreal baseW = height * 0.62;
    const QRectF base(foot.x() - baseW / 2, foot.y() - height * 0.09, baseW, height * 0.18);
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(QColor(46, 46, 52));
    // A darker copy shifted down by 3% of the height is drawn first, so the base shows a rim under
    // the lighter top.
    p.drawEllipse(base.translated(0, height * 0.03));
    p.setBrush(QColor(70, 70, 78));
    p.drawEllipse(base);

    QPainterPath body;
    const qreal top = foot.y() - height * 0.72;
    body.moveTo(foot.x() - height * 0.2, foot.y() - height * 0.02);
    body.cubicTo(foot.x() - height * 0.22, top + height * 0.3, foot.x() - height * 0.17, top + height * 0.12,
                 foot.x() - height * 0.1, top + height * 0.08);
    body.lineTo(foot.x() + height * 0.1, top + height * 0.08);
    body.cubicTo(foot.x() + height * 0.17, top + height * 0.12, foot.x() + height * 0.22, top + height * 0.3,
                 foot.x() + height * 0.2, foot.y() - height * 0.02);
    body.closeSubpath();
    // The gradient runs corner to corner, light at the upper left and dark at the lower right, to
    // light the body from the upper left.
    QLinearGradient shade(foot.x() - height * 0.2, top, foot.x() + height * 0.2, foot.y());
    shade.setColorAt(0, colour.lighter(150));
    shade.setColorAt(1, colour.darker(160));
    p.setBrush(shade);
    p.drawPath(body);

    const qreal head = height * 0.17;
    // The gradient's centre sits up and to the left of the head's centre, so the head is lit from
    // the same side as the body.
    QRadialGradient skin(QPointF(foot.x() - head * 0.2, top - head * 0.3), head);
    skin.setColorAt(0, QColor(236, 210, 180));
    skin.setColorAt(1, QColor(150, 118, 92));
    p.setBrush(skin);
    p.drawEllipse(QPointF(foot.x(), top - head * 0.35), head * 0.55, head * 0.6);

    // The pennant on its pole.
    const QPointF pole(foot.x() + height * 0.24, foot.y() - height * 0.04);
    // The width never drops below 1 pixel, so the pole still shows in a small picture.
    p.setPen(QPen(QColor(120, 96, 60), std::max<qreal>(1, height * 0.025)));
    p.drawLine(pole, pole - QPointF(0, height * 0.92));
    QPainterPath flag;
    flag.moveTo(pole - QPointF(0, height * 0.92));
    flag.lineTo(pole - QPointF(-height * 0.22, height * 0.84));
    flag.lineTo(pole - QPointF(0, height * 0.76));
    flag.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour.lighter(120));
    p.drawPath(flag);
}

} // namespace

QPixmap SquadTablePicture(const QSize& size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(size));

    // The wall behind the table, lit from above.
    QLinearGradient wall(r.topLeft(), QPointF(r.left(), r.height() * 0.45));
    wall.setColorAt(0, QColor(52, 60, 78));
    wall.setColorAt(1, QColor(96, 100, 112));
    p.fillRect(QRectF(0, 0, r.width(), r.height() * 0.45), wall);

    // The table top with its square grid in perspective.
    const qreal horizon = r.height() * 0.45;
    QPainterPath table;
    table.moveTo(r.width() * 0.12, horizon);
    table.lineTo(r.width() * 0.88, horizon);
    // The bottom corners lie outside the pixmap, at -10% and 110% of the width, so the table's
    // sides run off the image.
    table.lineTo(r.width() * 1.1, r.height());
    table.lineTo(-r.width() * 0.1, r.height());
    table.closeSubpath();
    QLinearGradient felt(QPointF(0, horizon), QPointF(0, r.height()));
    felt.setColorAt(0, QColor(58, 96, 64));
    felt.setColorAt(1, QColor(92, 140, 88));
    p.fillPath(table, felt);
    p.setPen(QPen(QColor(255, 255, 255, 46), 1));
    for (int i = 0; i <= 8; ++i) {
        const qreal t = i / 8.0;
        p.drawLine(QPointF(r.width() * (0.12 + 0.76 * t), horizon), QPointF(r.width() * (-0.1 + 1.2 * t), r.height()));
    }
    for (int j = 1; j <= 5; ++j) {
        // The power 1.6 bunches the cross lines toward the horizon: j = 1 gives t ≈ 0.076, j = 5
        // gives 1, the bottom edge. The inset follows the table's sides, 12% of the width at the
        // horizon and -10% at the bottom.
        const qreal t = std::pow(j / 5.0, 1.6);
        const qreal y = horizon + (r.height() - horizon) * t;
        const qreal inset = r.width() * (0.12 - 0.22 * t);
        p.drawLine(QPointF(inset, y), QPointF(r.width() - inset, y));
    }

    // A squad of three, the leader in front.
    const qreal h = r.height() * 0.5;
    // The side figures are 80% of the leader's height and stand higher, so they read as further
    // back; drawn before the leader, they are covered by him.
    drawMiniature(p, QPointF(r.width() * 0.26, r.height() * 0.7), h * 0.8, QColor(196, 132, 30));
    drawMiniature(p, QPointF(r.width() * 0.74, r.height() * 0.7), h * 0.8, QColor(44, 120, 70));
    drawMiniature(p, QPointF(r.width() * 0.5, r.height() * 0.86), h, QColor(40, 90, 170));

    p.setPen(QPen(QColor(20, 16, 24), 2));
    p.setBrush(Qt::NoBrush);
    // Inset by 1 so the 2-pixel pen lies inside the pixmap.
    p.drawRect(r.adjusted(1, 1, -1, -1));
    return pixmap;
}
