#pragma once
// A pie chart drawn by the program itself: slices in the order added, laid
// clockwise from a start angle, each filled with its own brush and outlined
// with its own pen (Qt::NoPen for none), over a flat background, with a
// legend of the slices' labels along the bottom.
//
// The pie is a round slab seen from a view (PieView): looked at from above
// at an angle its top is an ellipse, and the rim below the front half of it
// shows each slice's side in a darker shade of the slice's colour. Seen
// straight from above (the default view) it is a flat disc.
//
// Angles are in degrees, 0 at twelve o'clock (the far side of a tilted
// pie), growing clockwise: a falling start angle turns the pie against the
// clock. A brush in the object bounding mode (a radial gradient, say) spans
// the pie's whole top, whichever slice it fills.
#include <QBrush>
#include <QList>
#include <QPen>
#include <QString>
#include <QWidget>

// Where the pie is seen from.
struct PieView {
    // The slab's thickness, in hundredths of its radius.
    int DepthPercent = 0;
    // 270 looks straight down on the top; 360 at the rim, edge on; in
    // between the top tilts away from the viewer.
    int Elevation = 270;
    // Turns the slices about the pie's axis, clockwise seen from above.
    int Rotation = 360;
    // Pixels the pie stands right of and below the middle of its room, where
    // the room leaves it air on both sides; the legend stands under it.
    int HorizontalOffset = 0;
    int VerticalOffset = 0;
    // At 100 the pie with its rim takes 0.6 of the room above the legend.
    int ZoomPercent = 100;
};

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

    void setView(const PieView& view);
    PieView view() const { return m_View; }

    // Where the pie's top stands in the widget (the bounding rectangle of
    // its ellipse), how far its rim reaches below the top, and the legend's
    // row, for the widget's present size.
    QRectF pieRect() const;
    qreal rimDepth() const;
    QRect legendRect() const;

    // The colour a slice drawn with that brush shows: a plain brush's own,
    // a gradient's at its outer end.
    static QColor faceColour(const QBrush& brush);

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
    // The legend's labels as the row shows them, and the width they take
    // with their markers.
    QStringList legendTexts(int* width) const;
    // The room above the legend, inside the margins.
    QRectF room() const;

    QList<Slice> m_Slices;
    qreal m_StartAngle = 0;
    PieView m_View;
};
