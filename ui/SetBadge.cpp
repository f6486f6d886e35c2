/*
 * Keeps each set's badge in one table and makes badge images either by drawing them or by taking
 * the build's predrawn pixels. The table's order is the badge index: SetBadgeIndex finds it by
 * name, and PredrawnSetBadge uses it to pick one image from the resource for a size.
 */
#include "ui/SetBadge.h"

#include "platform/system/FontFamilies.h"
#include "ui/PredrawnPixels.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

const QList<SetBadgeStyle>& SetBadgeTable()
{
    // The predrawn resources hold one badge per entry in this order, and their byte size must
    // equal the table's length times one badge, so order and count here must match what the build
    // stored.
    static const QList<SetBadgeStyle> badges = {
        {"Calderune", "CU", 0x8c2f1b}, {"Pellaric", "PL", 0x1b5e8c}, {"Tolvaran", "TL", 0x3b7a2a},
        {"Myrkessel", "MK", 0x6a3b8c}, {"Wistraven", "WV", 0x2a7a74}, {"Gorvantis", "GV", 0x8c6a1b},
        {"Voidclash", "VC", 0x22305a}, {"Sethmire", "SH", 0x5a5a22}, {"Ixenvale", "IX", 0x8c1b5e},
        {"Urvessin", "UV", 0x1b8c6a}, {"Drummoral", "D1", 0x7a3b2a}, {"Nethrisse", "NH", 0x2a3b7a},
        {"Obrastyn", "OB", 0x4a4a4a}, {"Lirrenhold", "LH", 0x6b8e23}, {"Caltheryn", "CT", 0xb8860b},
        {"Yarlonde", "YL", 0x4682b4}, {"Velkarro", "VK", 0xa0522d}, {"Supplemental", "SUP", 0x705838},
        {"All Sets", "ALL", 0x303840},
    };
    return badges;
}

int SetBadgeIndex(const QString& setName)
{
    QString name = setName.trimmed();
    // A name such as " Pellaric" with a trailing registered sign is trimmed and loses the sign,
    // then matches index 1 regardless of case.
    if (name.endsWith(QChar(0x00AE)))
        name.chop(1);
    const QList<SetBadgeStyle>& badges = SetBadgeTable();
    for (int i = 0; i < badges.size(); ++i)
        if (name.compare(QLatin1String(badges.at(i).Name), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QImage DrawSetBadge(const QString& code, const QColor& colour, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour.darker(140));
    p.setBrush(g);
    p.setPen(QPen(colour.darker(200), 1));
    p.drawRoundedRect(QRectF(1.5, 1.5, size - 3, size - 3), size * 0.2, size * 0.2);
    QFont f = qv::NamedFont(QStringLiteral("Verdana"));
    f.setBold(true);
    // Three-letter codes use a smaller face: at size 24, SUP gets 7 pixels and CU gets 10, because
    // setPixelSize takes the product truncated to an int.
    f.setPixelSize(code.size() > 2 ? size * 0.30 : size * 0.42);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, code);
    return image;
}

QList<int> PredrawnSetBadgeSizes()
{
    // The tool bars 32, the squad builder's set menu 24, the query builder 18.
    return {18, 24, 32};
}

QString PredrawnSetBadgesResource(int size)
{
    return QStringLiteral(":/emblems/sets_%1.argb").arg(size);
}

QImage PredrawnSetBadge(int index, int size)
{
    if (!PredrawnSetBadgeSizes().contains(size))
        return QImage();
    return PredrawnImage(PredrawnSetBadgesResource(size), index, int(SetBadgeTable().size()), size, size);
}
