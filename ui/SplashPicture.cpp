#include "ui/SplashPicture.h"

#include "ui/PredrawnPixels.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

QImage DrawSplashPicture()
{
    QImage image(kSplashPictureWidth, kSplashPictureHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // A dark disc of sky keeps the picture whole on any window colour and
    // gives the window icon a clear outline.
    QRadialGradient sky(48, 46, 52);
    sky.setColorAt(0, QColor(34, 38, 70));
    sky.setColorAt(1, QColor(10, 12, 28));
    p.setBrush(sky);
    p.drawEllipse(QRectF(1, 1, 95, 102));

    // Nothing is drawn outside the sky.
    QPainterPath frame;
    frame.addEllipse(QRectF(1, 1, 95, 102));
    p.setClipPath(frame);

    // A few stars.
    p.setBrush(QColor(235, 235, 250));
    const QPointF stars[] = {{20, 18}, {33, 9}, {52, 14}, {84, 48}, {12, 40}, {76, 78}, {62, 92}};
    for (const QPointF& s : stars)
        p.drawEllipse(s, 0.9, 0.9);

    // The world: lit from the upper left, amber sea fading into a violet
    // night side, with a tilted ring whose far half passes behind it.
    const QPointF centre(42, 66);
    const qreal radius = 25;
    const QRectF ring(-37, -8, 74, 16);
    auto drawRing = [&](int from, int span) {
        p.save();
        p.translate(centre);
        p.rotate(-16);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(214, 222, 236, 220), 2.2));
        p.drawArc(ring, from * 16, span * 16);
        p.restore();
    };
    drawRing(0, 180);
    QRadialGradient world(centre + QPointF(-10, -10), radius * 1.6);
    world.setColorAt(0, QColor(240, 190, 104));
    world.setColorAt(0.45, QColor(160, 100, 122));
    world.setColorAt(1, QColor(36, 24, 58));
    p.setPen(Qt::NoPen);
    p.setBrush(world);
    p.drawEllipse(centre, radius, radius);
    drawRing(180, 180);

    // The ship: a long keel with two forward-swept vanes and a drive
    // burning pale green, climbing away from the world.
    p.save();
    p.translate(66, 27);
    p.rotate(-30);
    p.scale(0.7, 0.7);
    QLinearGradient drive(-34, 0, -18, 0);
    drive.setColorAt(0, QColor(120, 255, 190, 0));
    drive.setColorAt(1, QColor(170, 255, 210, 230));
    p.setPen(Qt::NoPen);
    p.setBrush(drive);
    p.drawEllipse(QRectF(-36, -3, 20, 6));
    QLinearGradient hull(0, -8, 0, 8);
    hull.setColorAt(0, QColor(226, 230, 238));
    hull.setColorAt(1, QColor(112, 120, 140));
    p.setBrush(hull);
    QPainterPath keel;
    keel.moveTo(28, 0);
    keel.lineTo(6, -4);
    keel.lineTo(-18, -3);
    keel.lineTo(-18, 3);
    keel.lineTo(6, 4);
    keel.closeSubpath();
    p.drawPath(keel);
    QPainterPath vanes;
    vanes.moveTo(-4, -3);
    vanes.lineTo(10, -15);
    vanes.lineTo(4, -3);
    vanes.closeSubpath();
    vanes.moveTo(-4, 3);
    vanes.lineTo(10, 15);
    vanes.lineTo(4, 3);
    vanes.closeSubpath();
    p.setBrush(QColor(176, 120, 70));
    p.drawPath(vanes);
    p.setBrush(QColor(120, 230, 255));
    p.drawEllipse(QRectF(12, -1.5, 5, 3));                    // the bridge light
    p.restore();
    return image;
}

QString PredrawnSplashPictureResource()
{
    return QStringLiteral(":/emblems/splash.argb");
}

QImage PredrawnSplashPicture()
{
    return PredrawnImage(PredrawnSplashPictureResource(), 0, 1, kSplashPictureWidth, kSplashPictureHeight);
}
