#pragma once
// A pair of arrow buttons bound to a number box: each press steps the box's
// number by the increment, held within the range (no wrap-around). The range
// binds the arrows; the box's validator binds typing.
#include <QWidget>

class QLineEdit;

class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit* associate, int minimum, int maximum, int increment, QWidget* parent = nullptr);
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Increment() const { return m_increment; }
    // One step up (+1) or down (-1).
    void Step(int direction);

private:
    QLineEdit* m_associate;
    int m_min;
    int m_max;
    int m_increment;
};
