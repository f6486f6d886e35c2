#pragma once
// A pie chart drawn by the program itself: slices in the order added, laid
// clockwise from a start angle, each filled with its own brush and outlined
// with its own pen (Qt::NoPen for none), over a flat background, with a
// legend of the slices' labels along the bottom. The pie takes 0.8 of the
// room above the legend and stands in its middle.
//
// Angles are in degrees, 0 at twelve o'clock, growing clockwise: a falling
// start angle turns the pie against the clock. A brush in the object
// bounding mode (a radial gradient, say) spans the slice it fills.
#include <QBrush>
#include <QList>
#include <QPen>
#include <QString>
#include <QWidget>

class TPieChart : public QWidget {
    Q_OBJECT
public:
    explicit TPieChart(QWidget* parent = nullptr);

    void clear();
    void append(const QString& label, double value, const QBrush& brush, const QPen& pen);

    int sliceCount() const { return static_cast<int>(m_Slices.size()); }
    QString sliceLabel(int index) const { return m_Slices.value(index).label; }
    double sliceValue(int index) const { return m_Slices.value(index).value; }
    QPen slicePen(int index) const { return m_Slices.value(index).pen; }

    void setStartAngle(qreal degrees);
    qreal startAngle() const { return m_StartAngle; }

    // Where the pie stands in the widget (its bounding square) and the
    // legend's row, for the widget's present size.
    QRectF pieRect() const;
    QRect legendRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Slice {
        QString label;
        double value = 0;
        QBrush brush;
        QPen pen;
    };
    void paintLegend(QPainter& painter) const;

    QList<Slice> m_Slices;
    qreal m_StartAngle = 0;
};
