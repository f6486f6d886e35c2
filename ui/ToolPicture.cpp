/*
 * Draws the program's tool-bar pictures with QPainter on a 32-unit grid scaled to the requested
 * square size, or takes them predrawn from the build's resources. Each picture has its own drawing
 * helper, built from a few shared pieces: the outline pen, polygon helpers, a mirror about the
 * grid's middle, a figure and a tray. DrawToolPicture picks the helper by enum, and
 * PredrawnToolPicture picks the same picture from the resource for a size by the enum's numeric
 * value.
 */
#include "ui/ToolPicture.h"

#include "ui/PredrawnPixels.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

// Every picture is laid out on a 32-unit grid and scaled to its size. The
// outer outlines are 2 units wide and run along odd units, so that they fall
// on whole pixels both at 32 and at 16.
constexpr qreal kGrid = 32;

// The shared palette; kInk is the default outline colour.
const QColor kInk(40, 44, 52);
const QColor kPaper(251, 248, 239);
const QColor kBlue(47, 109, 181);
const QColor kDeepBlue(29, 79, 138);
const QColor kRed(192, 57, 43);
const QColor kDeepRed(142, 42, 32);
const QColor kGreen(58, 138, 58);
const QColor kGold(242, 194, 48);
const QColor kGrey(122, 128, 138);

// Round caps and joins, so the ends and corners of every outline are rounded rather than square or
// mitred.
QPen outline(qreal width = 2, const QColor& colour = kInk)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPolygonF shape(std::initializer_list<QPointF> points)
{
    return QPolygonF(QList<QPointF>(points));
}

// The same points seen in a mirror standing on the grid's middle.
QPolygonF mirrored(const QPolygonF& polygon)
{
    QPolygonF out;
    // x becomes 32 minus x and y stays, so (5, 13) maps to (27, 13); the point order is kept.
    for (const QPointF& point : polygon)
        out << QPointF(kGrid - point.x(), point.y());
    return out;
}

void drawShape(QPainter& p, const QPolygonF& polygon, const QColor& fill, qreal width = 2)
{
    p.setPen(outline(width));
    p.setBrush(fill);
    p.drawPolygon(polygon);
}

// A standing figure: a head over rounded shoulders, `scale` times 14 units
// wide, its head's top at `top`.
void drawFigure(QPainter& p, qreal centre, qreal top, qreal scale, const QColor& fill)
{
    p.setPen(outline());
    p.setBrush(fill);
    QPainterPath body;
    // The shoulders run from 9 to 19 units below the top and the head, radius 4, is centred 4
    // below it, all times scale: at scale 1.15 and top 7 the body ends at 28.85.
    body.moveTo(centre - 7 * scale, top + 19 * scale);
    body.lineTo(centre - 7 * scale, top + 14 * scale);
    body.quadTo(centre - 7 * scale, top + 9 * scale, centre, top + 9 * scale);
    body.quadTo(centre + 7 * scale, top + 9 * scale, centre + 7 * scale, top + 14 * scale);
    body.lineTo(centre + 7 * scale, top + 19 * scale);
    body.closeSubpath();
    p.drawPath(body);
    p.drawEllipse(QPointF(centre, top + 4 * scale), 4 * scale, 4 * scale);
}

// The open tray that the import and export arrows point into and out of.
void drawTray(QPainter& p)
{
    drawShape(p, shape({{3, 17}, {7, 17}, {7, 23}, {25, 23}, {25, 17}, {29, 17}, {29, 28}, {3, 28}}), kGrey);
}

void drawMagnifier(QPainter& p)
{
    // The handle comes first, so the lens drawn over it hides its inner end.
    p.setPen(QPen(QColor(90, 61, 34), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20.5, 20.5), QPointF(27, 27));
    p.setPen(outline(3));
    p.setBrush(QColor(214, 232, 248));
    p.drawEllipse(QPointF(13, 13), 9, 9);
    p.setPen(outline(2, Qt::white));
    p.setBrush(Qt::NoBrush);
    // A short white arc from 100 to 170 degrees lights the lens's upper left.
    p.drawArc(QRectF(7.5, 7.5, 11, 11), 100 * 16, 70 * 16);
}

void drawHelp(QPainter& p)
{
    p.setPen(outline(2, kDeepBlue));
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(16, 16), 13, 13);
    QPainterPath hook;
    hook.moveTo(11.5, 11);
    // The curl starts at the left point of a 9-unit circle and sweeps 230 degrees clockwise (a
    // negative sweep) before dropping to the stem.
    hook.arcTo(QRectF(11.5, 6.5, 9, 9), 180, -230);
    hook.lineTo(16, 17);
    hook.lineTo(16, 18.5);
    p.setPen(outline(3.5, Qt::white));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 23.5), 2.1, 2.1);
}

void drawSave(QPainter& p)
{
    drawShape(p, shape({{5, 5}, {23, 5}, {27, 9}, {27, 27}, {5, 27}}), kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(223, 228, 234));
    p.drawRect(QRectF(10, 6, 11, 7));
    p.setBrush(kBlue);
    p.drawRect(QRectF(17, 7, 2.5, 5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 16, 14, 10));
    p.setBrush(QColor(160, 166, 174));
    p.drawRect(QRectF(11, 19, 10, 1.5));
    p.drawRect(QRectF(11, 22, 10, 1.5));
}

void drawCommandSheet(QPainter& p)
{
    p.setPen(outline());
    p.setBrush(QColor(168, 116, 58));
    p.drawRoundedRect(QRectF(6, 5, 20, 25), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 9, 14, 18));
    p.setPen(outline(1.5));
    p.setBrush(QColor(154, 163, 173));
    p.drawRoundedRect(QRectF(11, 3, 10, 5), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    // Four checklist rows 4 units apart from y 12, each a red box and a text bar; the last bar is
    // 5 long instead of 7.5.
    for (int line = 0; line < 4; ++line) {
        const qreal y = 12 + 4 * line;
        p.setBrush(kRed);
        p.drawRect(QRectF(10.5, y - 1, 2, 2));
        p.setBrush(QColor(74, 80, 88));
        p.drawRect(QRectF(14, y - 0.75, line == 3 ? 5 : 7.5, 1.5));
    }
}

void drawRules(QPainter& p)
{
    drawShape(p, shape({{2, 9}, {16, 11}, {30, 9}, {30, 27}, {16, 29}, {2, 27}}), QColor(155, 45, 45));
    const QPolygonF leftPage = shape({{4, 7}, {15.5, 9.5}, {15.5, 26}, {4, 24}});
    drawShape(p, leftPage, kPaper, 1.5);
    // The right page is the left one mirrored, and the ruled lines below are mirrored by hand with
    // kGrid minus x.
    drawShape(p, mirrored(leftPage), kPaper, 1.5);
    p.setPen(QPen(QColor(138, 143, 150), 1.2));
    for (int line = 0; line < 4; ++line) {
        const qreal y = 11 + 3 * line;
        p.drawLine(QPointF(6, y), QPointF(13.5, y + 1.5));
        p.drawLine(QPointF(kGrid - 6, y), QPointF(kGrid - 13.5, y + 1.5));
    }
}

void drawClose(QPainter& p)
{
    p.setPen(outline(2, kDeepRed));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.setPen(outline(3.5, Qt::white));
    p.drawLine(QPointF(11, 11), QPointF(21, 21));
    p.drawLine(QPointF(21, 11), QPointF(11, 21));
}

void drawInventoryOverview(QPainter& p)
{
    const QRectF round(3, 3, 26, 26);
    p.setPen(QPen(Qt::white, 1.5));
    const struct {
        int start, span;
        QColor colour;
    } slices[] = {{90, -150, kBlue}, {-60, -120, kGreen}, {180, -90, kGold}};
    for (const auto& slice : slices) {
        p.setBrush(slice.colour);
        p.drawPie(round, slice.start * 16, slice.span * 16);
    }
    // One ring drawn last, over the white slice borders.
    p.setPen(outline());
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(round);
}

void drawTrade(QPainter& p)
{
    const QPolygonF right = shape({{4, 8}, {19, 8}, {19, 4}, {29, 10.5}, {19, 17}, {19, 13}, {4, 13}});
    drawShape(p, right, kGreen);
    // The same arrow mirrored to point left and moved 11 units down, in orange, lies under the
    // green one, pointing the other way.
    drawShape(p, mirrored(right).translated(0, 11), QColor(217, 131, 36));
}

void drawMedia(QPainter& p)
{
    drawShape(p, shape({{3, 8}, {11, 5}, {21, 8}, {29, 5}, {29, 25}, {21, 28}, {11, 25}, {3, 28}}),
              QColor(232, 220, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 194, 131));
    p.drawPolygon(shape({{11, 6}, {21, 9}, {21, 27}, {11, 24}}));
    QPainterPath river;
    river.moveTo(4, 21);
    river.cubicTo(10, 14, 18, 24, 28, 13);
    p.setPen(outline(2, kBlue));
    p.setBrush(Qt::NoBrush);
    p.drawPath(river);
    p.setPen(outline(1.5));
    p.drawLine(QPointF(11, 5), QPointF(11, 25));
    p.drawLine(QPointF(21, 8), QPointF(21, 28));
    p.setPen(outline(1.5, kDeepRed));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(16, 12), 2.5, 2.5);
}

void drawImport(QPainter& p)
{
    drawTray(p);
    // The arrow points down into the tray; the export arrow below points up out of it.
    drawShape(p, shape({{13, 3}, {19, 3}, {19, 11}, {24, 11}, {16, 20}, {8, 11}, {13, 11}}), kGreen);
}

void drawExport(QPainter& p)
{
    drawTray(p);
    drawShape(p, shape({{16, 3}, {24, 12}, {19, 12}, {19, 20}, {13, 20}, {13, 12}, {8, 12}}), kBlue);
}

void drawSquadBuilder(QPainter& p)
{
    drawFigure(p, 11, 4, 1.1, kBlue);
    QPainterPath plus;
    plus.addRect(QRectF(17, 20, 14, 5));
    plus.addRect(QRectF(21.5, 15.5, 5, 14));
    p.setPen(outline(1.5, QColor(28, 84, 28)));
    p.setBrush(kGreen);
    // simplified merges the two bars into one outline, so their overlap shows no inner edges.
    p.drawPath(plus.simplified());
}

void drawSquadViewer(QPainter& p)
{
    const QColor behind(109, 143, 184);
    // The two side figures come first, so the larger middle figure overlaps them.
    drawFigure(p, 8, 6, 0.9, behind);
    drawFigure(p, 24, 6, 0.9, behind);
    drawFigure(p, 16, 7, 1.15, kBlue);
}

void drawBooster(QPainter& p)
{
    // A sealed pack: a crimped band across its top, a star on its face.
    p.setPen(outline());
    p.setBrush(QColor(106, 59, 140));
    p.drawRect(QRectF(7, 3, 18, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 36, 96));
    p.drawRect(QRectF(8, 4, 16, 5));
    p.setBrush(QColor(160, 120, 196));
    for (qreal x = 10; x < 24; x += 3)
        p.drawRect(QRectF(x, 4, 1, 5));
    QPolygonF star;
    // Ten points alternate between radius 8 and 3.4, 36 degrees apart, starting at the top: point
    // 0 has angle -pi/2 and lands at (16, 11.5).
    for (int point = 0; point < 10; ++point) {
        const qreal radius = point % 2 ? 3.4 : 8;
        const qreal angle = M_PI * (point / 5.0 - 0.5);
        star << QPointF(16 + radius * std::cos(angle), 19.5 + radius * std::sin(angle));
    }
    drawShape(p, star, kGold, 1.5);
}

void drawCustomWizard(QPainter& p)
{
    p.setPen(QPen(kInk, 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 27), QPointF(19, 14));
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16.5, 16.5), QPointF(18.5, 14.5));
    p.setPen(outline(1.5, QColor(154, 116, 16)));
    p.setBrush(kGold);
    p.drawPolygon(shape({{23, 2}, {25, 7}, {30, 9}, {25, 11}, {23, 16}, {21, 11}, {16, 9}, {21, 7}}));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(28, 18), 1.6, 1.6);
    p.drawEllipse(QPointF(13, 5), 1.3, 1.3);
}

QPolygonF rightArrow()
{
    return shape({{5, 13}, {17, 13}, {17, 6}, {28, 16}, {17, 26}, {17, 19}, {5, 19}});
}

} // namespace

QImage DrawToolPicture(ToolPicture picture, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // One grid unit becomes size/32 pixels, so a 16-pixel picture is drawn at half scale and the
    // 2-unit outlines on odd units fall on whole pixels.
    p.scale(size / kGrid, size / kGrid);
    switch (picture) {
    case ToolPicture::Help: drawHelp(p); break;
    case ToolPicture::Save: drawSave(p); break;
    case ToolPicture::Query: drawMagnifier(p); break;
    case ToolPicture::CommandSheet: drawCommandSheet(p); break;
    case ToolPicture::Rules: drawRules(p); break;
    case ToolPicture::Close: drawClose(p); break;
    case ToolPicture::InventoryOverview: drawInventoryOverview(p); break;
    case ToolPicture::Trade: drawTrade(p); break;
    case ToolPicture::Media: drawMedia(p); break;
    case ToolPicture::Import: drawImport(p); break;
    case ToolPicture::Export: drawExport(p); break;
    case ToolPicture::SquadBuilder: drawSquadBuilder(p); break;
    case ToolPicture::SquadViewer: drawSquadViewer(p); break;
    case ToolPicture::Booster: drawBooster(p); break;
    case ToolPicture::CustomWizard: drawCustomWizard(p); break;
    // Back is Next's arrow mirrored, so the two always match.
    case ToolPicture::Back: drawShape(p, mirrored(rightArrow()), kBlue); break;
    case ToolPicture::Next: drawShape(p, rightArrow(), kBlue); break;
    }
    return image;
}

QList<int> PredrawnToolPictureSizes()
{
    // The command bar's 16 (and the wizard's buttons), the other bars' 32.
    return {16, 32};
}

QString PredrawnToolPicturesResource(int size)
{
    return QStringLiteral(":/emblems/tools_%1.argb").arg(size);
}

QImage PredrawnToolPicture(ToolPicture picture, int size)
{
    // A size the build does not draw gives a null image.
    if (!PredrawnToolPictureSizes().contains(size))
        return QImage();
    // The enum's value is the image's place in the resource and kToolPictureCount the number of
    // images, so the enum's order must match the build's.
    return PredrawnImage(PredrawnToolPicturesResource(size), int(picture), kToolPictureCount, size, size);
}
