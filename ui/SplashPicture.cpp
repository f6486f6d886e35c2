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
    // A round base with a standing figure: the miniature the program is about.
    QRadialGradient base(48, 92, 40);
    base.setColorAt(0, QColor(90, 90, 110));
    base.setColorAt(1, QColor(30, 30, 45));
    p.setPen(Qt::NoPen);
    p.setBrush(base);
    p.drawEllipse(QRectF(10, 80, 77, 20));
    QLinearGradient body(30, 10, 70, 90);
    body.setColorAt(0, QColor(205, 170, 90));
    body.setColorAt(1, QColor(120, 80, 30));
    p.setBrush(body);
    p.drawEllipse(QRectF(38, 8, 22, 22));                     // head
    QPainterPath cloak;
    cloak.moveTo(49, 28);
    cloak.cubicTo(72, 34, 76, 70, 70, 88);
    cloak.lineTo(28, 88);
    cloak.cubicTo(22, 70, 26, 34, 49, 28);
    p.drawPath(cloak);
    p.setPen(QPen(QColor(70, 170, 255), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(70, 56), QPointF(88, 14));             // a blade of light
    p.setPen(QPen(QColor(220, 240, 255), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(70, 56), QPointF(88, 14));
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
