/*
 * Draws a faction emblem, a gradient-filled shield with a white outline and two letters, and looks
 * up the copies the build drew at fixed sizes. PredrawnFactionEmblem reads a resource only for
 * sizes in the predrawn list. For other sizes it returns a null image, and callers draw with
 * DrawFactionEmblem.
 */
#include "ui/FactionEmblem.h"

#include "model/FactionColours.h"
#include "platform/system/FontFamilies.h"
#include "ui/PredrawnPixels.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {
const char* const kFactionInitials[] = {"", "Or", "Dr", "Ve", "Kh", "Ru", "Al", "Sa", "Ka", "Mo", "Vo", "Cu"};
// Ties the initials table to the emblem count, so a count and table of different lengths fail to
// compile.
static_assert(sizeof(kFactionInitials) / sizeof(kFactionInitials[0]) == kFactionEmblemCount);
} // namespace

QImage DrawFactionEmblem(int index, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Index 0 and indices outside the table give a fully transparent image of the asked size.
    if (index <= 0 || index >= kFactionEmblemCount)
        return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = ColorFromBgr(FactionImageColor(index));
    // For size 32: a margin of 1.92 px on each side, an outline 2 px wide and lettering 13 px
    // high.
    const qreal m = size * 0.06;
    const QRectF r(m, m, size - 2 * m, size - 2 * m);
    // The highlight centre sits up and to the left of the shield's middle, so the top-left looks
    // lit.
    QRadialGradient g(r.center() - QPointF(size * 0.18, size * 0.18), size * 0.75);
    g.setColorAt(0, base.lighter(170));
    g.setColorAt(0.6, base);
    g.setColorAt(1, base.darker(160));
    p.setBrush(g);
    p.setPen(QPen(QColor(255, 255, 255, 200), qMax<qreal>(1.0, size / 16.0)));
    // A shield outline: the factions' emblems share one shape and differ by
    // colour and initials.
    QPainterPath shield;
    shield.moveTo(r.left(), r.top() + r.height() * 0.12);
    shield.quadTo(r.center().x(), r.top() - r.height() * 0.05, r.right(), r.top() + r.height() * 0.12);
    shield.lineTo(r.right(), r.top() + r.height() * 0.5);
    shield.quadTo(r.right(), r.bottom() - r.height() * 0.1, r.center().x(), r.bottom());
    shield.quadTo(r.left(), r.bottom() - r.height() * 0.1, r.left(), r.top() + r.height() * 0.5);
    shield.closeSubpath();
    p.drawPath(shield);
    QFont f = qv::NamedFont(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(qMax(6, int(size * 0.42)));
    p.setFont(f);
    p.setPen(Qt::white);
    // The text area is raised by 6% of the size, towards the shield's wider top.
    p.drawText(r.adjusted(0, -size * 0.06, 0, 0), Qt::AlignCenter, QString::fromLatin1(kFactionInitials[index]));
    return image;
}

QList<int> PredrawnFactionEmblemSizes()
{
    // Every size a window asks for: the main list 14, the tool bar 32, the
    // card 36; the dialogs' lists and pages the others.
    return {14, 16, 18, 22, 24, 32, 36};
}

QString PredrawnFactionEmblemsResource(int size)
{
    return QStringLiteral(":/emblems/faction_%1.argb").arg(size);
}

QImage PredrawnFactionEmblem(int index, int size)
{
    if (!PredrawnFactionEmblemSizes().contains(size))
        return QImage();
    return PredrawnImage(PredrawnFactionEmblemsResource(size), index, kFactionEmblemCount, size, size);
}
