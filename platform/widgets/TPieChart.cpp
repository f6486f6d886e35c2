#include "platform/widgets/TPieChart.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargin = 4;
// The share of the room the pie and its rim take at a zoom of 100.
constexpr qreal kPieShare = 0.6;
constexpr int kMarkerGap = 5;    // between a marker and its label
constexpr int kItemGap = 12;     // between one legend entry and the next
const QColor kLegendText(64, 64, 64);

// The label as the legend shows it on one row: the blanks that line the
// percentages up in a column would only leave a gap between the words here.
QString legendText(const QString& label) { return label.simplified(); }

int markerSide(const QFontMetrics& metrics) { return std::max(6, metrics.ascent() * 2 / 3); }

} // namespace

TPieChart::TPieChart(QWidget* parent)
    : QWidget(parent)
{
    QFont legendFont = font();
    legendFont.setPixelSize(12);
    setFont(legendFont);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TPieChart::clear()
{
    m_Slices.clear();
    update();
}

void TPieChart::append(const QString& label, double value, const QBrush& brush, const QPen& pen)
{
    m_Slices.append(Slice{label, value, brush, pen});
    update();
}

void TPieChart::setStartAngle(qreal degrees)
{
    m_StartAngle = degrees;
    update();
}

void TPieChart::setView(const PieView& view)
{
    m_View = view;
    update();
}

QRect TPieChart::legendRect() const
{
    const QRect inner = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // A line's height of air round the labels keeps them clear of the pie
    // and of what stands under the chart.
    const int height = 2 * fontMetrics().height();
    return QRect(inner.left(), inner.bottom() + 1 - height, inner.width(), height);
}

QRectF TPieChart::room() const
{
    const QRect inner = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    return QRectF(inner.left(), inner.top(), inner.width(), std::max(0, legendRect().top() - inner.top()));
}

namespace {

// How much of the radius the top keeps upright, and how much of the
// thickness shows as rim, seen from that elevation.
qreal topShare(int elevation) { return std::abs(std::sin(qDegreesToRadians(qreal(elevation)))); }
qreal rimShare(int elevation) { return std::abs(std::cos(qDegreesToRadians(qreal(elevation)))); }

// The bounds of the top and rim together, and the radius, for the view.
struct PieBounds {
    QRectF extent;
    qreal radius = 0;
};

PieBounds pieBounds(const QRectF& room, const PieView& view, qreal legendWidth)
{
    const qreal thickness = std::max(0, view.DepthPercent) / 100.0;
    const qreal high = 2 * topShare(view.Elevation) + thickness * rimShare(view.Elevation);
    if (room.isEmpty())
        return {QRectF(room.center(), QSizeF()), 0};
    // The largest radius the room holds, and the share of it the zoom asks for.
    const qreal fits = std::min(room.width() / 2, high > 0 ? room.height() / high : room.width() / 2);
    const qreal radius = std::min(fits, fits * kPieShare * std::max(0, view.ZoomPercent) / 100.0);
    QRectF extent(0, 0, 2 * radius, radius * high);
    // The offsets move the pie off the middle, but on a chart too small for
    // them it keeps air on both sides: it takes at most half the room left
    // on the side it moves to, beside the pie or the legend under it,
    // whichever is wider.
    const qreal spareX = std::max<qreal>(0, room.width() - std::max(extent.width(), legendWidth)) / 4;
    const qreal spareY = std::max<qreal>(0, room.height() - extent.height()) / 4;
    extent.moveCenter(room.center()
                      + QPointF(std::clamp<qreal>(view.HorizontalOffset, -spareX, spareX),
                                std::clamp<qreal>(view.VerticalOffset, -spareY, spareY)));
    return {extent, radius};
}

// The point of the ellipse in `box` at that angle (degrees clockwise from
// twelve o'clock).
QPointF onEllipse(const QRectF& box, qreal degrees)
{
    const qreal a = qDegreesToRadians(degrees);
    return {box.center().x() + box.width() / 2 * std::sin(a), box.center().y() - box.height() / 2 * std::cos(a)};
}

// A brush in the object bounding mode spans the whole top, so that a radial
// gradient lights the pie from its middle, not each slice from its own.
QBrush brushOverTop(const QBrush& brush, const QRectF& top)
{
    const QGradient* gradient = brush.gradient();
    if (!gradient || gradient->coordinateMode() != QGradient::ObjectBoundingMode)
        return brush;
    QGradient spanning = *gradient;
    spanning.setCoordinateMode(QGradient::LogicalMode);
    QBrush out(spanning);
    out.setTransform(QTransform(top.width(), 0, 0, top.height(), top.x(), top.y()));
    return out;
}

// The side of a slice: its colour in shade, lit a little from the left so
// that the rim reads as round.
QBrush sideBrush(const QColor& colour, const QRectF& top)
{
    QLinearGradient shade(top.left(), 0, top.right(), 0);
    shade.setColorAt(0.0, colour.darker(165));
    shade.setColorAt(0.35, colour.darker(125));
    shade.setColorAt(1.0, colour.darker(210));
    return QBrush(shade);
}

} // namespace

QRectF TPieChart::pieRect() const
{
    int legendWidth = 0;
    legendTexts(&legendWidth);
    const PieBounds b = pieBounds(room(), m_View, legendWidth);
    return QRectF(b.extent.topLeft(), QSizeF(b.extent.width(), 2 * b.radius * topShare(m_View.Elevation)));
}

qreal TPieChart::rimDepth() const
{
    int legendWidth = 0;
    legendTexts(&legendWidth);
    const PieBounds b = pieBounds(room(), m_View, legendWidth);
    return b.radius * std::max(0, m_View.DepthPercent) / 100.0 * rimShare(m_View.Elevation);
}

QColor TPieChart::faceColour(const QBrush& brush)
{
    if (const QGradient* gradient = brush.gradient(); gradient && !gradient->stops().isEmpty())
        return gradient->stops().constLast().second;
    return brush.color();
}

void TPieChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Window));

    double total = 0;
    for (const Slice& s : m_Slices)
        total += std::max(0.0, s.value);
    const QRectF top = pieRect();
    if (total > 0 && !top.isEmpty()) {
        struct Laid {
            const Slice* slice;
            qreal from;   // degrees clockwise from twelve, 0 to 360
            qreal span;
        };
        QList<Laid> laid;
        qreal angle = std::fmod(m_StartAngle + m_View.Rotation, 360.0);
        if (angle < 0)
            angle += 360.0;
        for (const Slice& s : m_Slices) {
            if (s.value <= 0)
                continue;
            const qreal span = 360.0 * s.value / total;
            laid.append({&s, angle, span});
            angle = std::fmod(angle + span, 360.0);
        }

        // The rim: only the front half, from three o'clock through six to
        // nine, is seen. Each slice's part of it is painted from the back
        // forwards, so that a nearer side covers a farther one.
        const qreal depth = rimDepth();
        if (depth >= 0.5) {
            struct Side {
                const Slice* slice;
                qreal from;
                qreal to;
                qreal nearness;   // -cos of the middle: 1 at six o'clock
            };
            QList<Side> sides;
            for (const Laid& l : laid)
                for (const qreal front : {90.0, 450.0}) {
                    const qreal from = std::max(l.from, front);
                    const qreal to = std::min(l.from + l.span, front + 180.0);
                    if (to > from)
                        sides.append({l.slice, from, to, -std::cos(qDegreesToRadians((from + to) / 2))});
                }
            std::stable_sort(sides.begin(), sides.end(),
                             [](const Side& a, const Side& b) { return a.nearness < b.nearness; });
            const QRectF bottom = top.translated(0, depth);
            for (const Side& side : sides) {
                QPainterPath path;
                path.moveTo(onEllipse(top, side.from));
                path.arcTo(top, 90.0 - side.from, -(side.to - side.from));
                path.lineTo(onEllipse(bottom, side.to));
                path.arcTo(bottom, 90.0 - side.to, side.to - side.from);
                path.closeSubpath();
                painter.setPen(side.slice->pen);
                painter.setBrush(sideBrush(faceColour(side.slice->brush), top));
                painter.drawPath(path);
            }
        }

        // The top over the rim.
        for (const Laid& l : laid) {
            QPainterPath path;
            if (l.span >= 360.0) {
                // A slice that is the whole pie has no edges to draw.
                path.addEllipse(top);
            } else {
                // The painter counts from three o'clock against the clock.
                path.moveTo(top.center());
                path.arcTo(top, 90.0 - l.from, -l.span);
                path.closeSubpath();
            }
            painter.setPen(l.slice->pen);
            painter.setBrush(brushOverTop(l.slice->brush, top));
            painter.drawPath(path);
        }
    }
    paintLegend(painter);
}

QStringList TPieChart::legendTexts(int* width) const
{
    const QFontMetrics metrics = fontMetrics();
    const int marker = markerSide(metrics);
    const int count = static_cast<int>(m_Slices.size());
    *width = 0;
    if (count == 0)
        return {};
    // Entries share the row; a label too long for its share is cut with an
    // ellipsis rather than run past the chart's edge.
    const int share = (legendRect().width() - (count - 1) * kItemGap) / count - marker - kMarkerGap;
    QStringList texts;
    *width = (count - 1) * kItemGap;
    for (const Slice& s : m_Slices) {
        QString text = legendText(s.label);
        if (metrics.horizontalAdvance(text) > share)
            text = metrics.elidedText(text, Qt::ElideRight, std::max(0, share));
        texts.append(text);
        *width += marker + kMarkerGap + metrics.horizontalAdvance(text);
    }
    return texts;
}

void TPieChart::paintLegend(QPainter& painter) const
{
    if (m_Slices.isEmpty())
        return;
    const QFontMetrics metrics = fontMetrics();
    const QRect row = legendRect();
    const int marker = markerSide(metrics);
    const int count = static_cast<int>(m_Slices.size());
    int width = 0;
    const QStringList texts = legendTexts(&width);
    // Centred under the pie, as far as the row allows.
    const int middle = qRound(pieRect().center().x());
    int x = std::clamp(middle - width / 2, row.left(), std::max(row.left(), row.right() + 1 - width));
    const int y = row.center().y();
    for (int i = 0; i < count; ++i) {
        const Slice& s = m_Slices[i];
        painter.setPen(s.pen);
        painter.setBrush(s.brush);
        painter.drawRect(QRectF(x + 0.5, y - marker / 2 + 0.5, marker - 1, marker - 1));
        x += marker + kMarkerGap;
        const int advance = metrics.horizontalAdvance(texts[i]);
        painter.setPen(kLegendText);
        painter.drawText(QRect(x, row.top(), advance, row.height()), Qt::AlignLeft | Qt::AlignVCenter, texts[i]);
        x += advance + kItemGap;
    }
}

#include "moc_TPieChart.cpp"
