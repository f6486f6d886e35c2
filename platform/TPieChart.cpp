#include "platform/TPieChart.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int kMargin = 4;
constexpr qreal kPieShare = 0.8;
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

QRect TPieChart::legendRect() const
{
    const QRect inner = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // A line's height of air round the labels keeps them clear of the pie
    // and of what stands under the chart.
    const int height = 2 * fontMetrics().height();
    return QRect(inner.left(), inner.bottom() + 1 - height, inner.width(), height);
}

QRectF TPieChart::pieRect() const
{
    const QRect inner = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QRectF room(inner.left(), inner.top(), inner.width(), std::max(0, legendRect().top() - inner.top()));
    const qreal side = std::max<qreal>(0, kPieShare * std::min(room.width(), room.height()));
    return QRectF(room.center().x() - side / 2, room.center().y() - side / 2, side, side);
}

void TPieChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Window));

    double total = 0;
    for (const Slice& s : m_Slices)
        total += std::max(0.0, s.value);
    const QRectF pie = pieRect();
    if (total > 0 && !pie.isEmpty()) {
        qreal angle = m_StartAngle;
        for (const Slice& s : m_Slices) {
            if (s.value <= 0)
                continue;
            const qreal span = 360.0 * s.value / total;
            QPainterPath path;
            if (span >= 360.0) {
                // A slice that is the whole pie has no edges to draw.
                path.addEllipse(pie);
            } else {
                // The painter counts from three o'clock against the clock.
                path.moveTo(pie.center());
                path.arcTo(pie, 90.0 - angle, -span);
                path.closeSubpath();
            }
            painter.setPen(s.pen);
            painter.setBrush(s.brush);
            painter.drawPath(path);
            angle += span;
        }
    }
    paintLegend(painter);
}

void TPieChart::paintLegend(QPainter& painter) const
{
    if (m_Slices.isEmpty())
        return;
    const QFontMetrics metrics = fontMetrics();
    const QRect row = legendRect();
    const int marker = markerSide(metrics);
    const int count = static_cast<int>(m_Slices.size());
    // Entries share the row; a label too long for its share is cut with an
    // ellipsis rather than run past the chart's edge.
    const int share = (row.width() - (count - 1) * kItemGap) / count - marker - kMarkerGap;
    QStringList texts;
    int width = (count - 1) * kItemGap;
    for (const Slice& s : m_Slices) {
        QString text = legendText(s.label);
        if (metrics.horizontalAdvance(text) > share)
            text = metrics.elidedText(text, Qt::ElideRight, std::max(0, share));
        texts.append(text);
        width += marker + kMarkerGap + metrics.horizontalAdvance(text);
    }
    int x = row.left() + std::max(0, (row.width() - width) / 2);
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
